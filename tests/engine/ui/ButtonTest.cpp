// Buttons pressed by injected pointer events: clicks inside, outside, when not interactable, under
// an input blocker, turned into drags; listeners and handlers bound by name.
#include "engine/ui/Button.h"

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiActions.h"

namespace engine::testing {
namespace {

// Every test starts with one button centred at (0, 100) and sized 200 by 60, so it covers x from
// -100 to 100 and y from 70 to 130. The coordinates in the tests are chosen against these edges.
class ButtonTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        button_ = &MakeWidget<Button>("Start", {0, 100}, {200, 60});
        button_->OnClick.AddListener([this] { ++clicks_; });
    }
    // Points into the scene and owns nothing, so it must not be used once the scene has destroyed
    // the button.
    Button* button_ = nullptr;
    int clicks_ = 0;
};

struct ClickCase {
    // Shown by SCOPED_TRACE when a case fails.
    const char* name;
    Vec2 down;
    Vec2 up;
    bool interactable;
    bool blocked;
    int clicks;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnAnInteractableUnblockedButton) {
    // In "near the edge" the press and release are at opposite corners, (99, 71) and (-99, 129),
    // each one unit inside. It still counts as a click, so moving within the button does not
    // cancel it here. "Just outside" uses x 101, one unit past the right edge.
    const ClickCase cases[] = {
        {"inside", {0, 100}, {0, 100}, true, false, 1},
        {"near the edge", {99, 71}, {-99, 129}, true, false, 1},
        {"released outside", {0, 100}, {0, 200}, true, false, 0},
        {"pressed outside", {0, 200}, {0, 100}, true, false, 0},
        {"just outside", {101, 100}, {101, 100}, true, false, 0},
        {"not interactable", {0, 100}, {0, 100}, false, false, 0},
        {"under a blocker", {0, 100}, {0, 100}, true, true, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one button and one counter, so the count starts again each time.
        clicks_ = 0;
        button_->SetInteractable(c.interactable);
        GameObject* blocker = nullptr;
        if (c.blocked) {
            // Made after the button, so it lies on top, and large enough to cover the press point.
            blocker = &MakePanel("Blocker", {0, 0}, {540, 960}).Object();
        }
        Down(c.down);
        Up(c.up);
        EXPECT_EQ(clicks_, c.clicks);
        // The panel stays in the scene after its case, so it is switched off to keep it from
        // blocking any row added later.
        if (blocker != nullptr) {
            blocker->SetActive(false);
        }
    }
}

TEST_F(ButtonTest, BlockerThatIsNotARaycastTargetLetsPressesThrough) {
    MakePanel("Overlay", {0, 0}, {540, 960}).RaycastTarget = false;
    Tap({0, 100});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, PressedLookShowsWhileHeldAndDisabledLookWhenNotInteractable) {
    Image& image = *button_->Object().GetComponent<Image>();
    button_->PressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    Down({0, 100});
    EXPECT_TRUE(button_->IsPressed());
    // The look changes on the press itself, before any release.
    EXPECT_EQ(image.LookTint(), button_->PressedColor);
    Up({0, 100});
    EXPECT_EQ(image.LookTint(), button_->NormalColor);
    // The disabled tint must appear at once, without a frame or a pointer event in between.
    button_->SetInteractable(false);
    EXPECT_EQ(image.LookTint(), button_->DisabledColor);
}

TEST_F(ButtonTest, StateSpriteSwapsAndRestoresTheSpriteTheImageHad) {
    Image& image = *button_->Object().GetComponent<Image>();
    // Assigned after the button was created, so the sprite to restore cannot be one remembered
    // from creation.
    image.Sprite = SpriteRef{"button_normal"};
    button_->PressedSprite = SpriteRef{"button_pressed"};
    Down({0, 100});
    EXPECT_EQ(image.Sprite.name, "button_pressed");
    Up({0, 100});
    EXPECT_EQ(image.Sprite.name, "button_normal");
}

TEST_F(ButtonTest, ChildLabelIsPartOfTheButton) {
    auto& label = MakeObject("Caption", {0, 100}, button_->Handle()).AddComponent<TextLabel>();
    label.Text = "Start";
    // The button finds its label on a child object; nothing here assigns it.
    EXPECT_EQ(button_->Label(), &label);
    // A child image (an icon) hit by the press still belongs to the button.
    MakePanel("Icon", {50, 100}, {30, 30}, button_->Handle());
    // The icon spans x 35 to 65 and y 85 to 115, so this point lies on both the icon and the
    // button behind it.
    Tap({50, 100});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, ListenersAreAddedAndRemovedAtRunTime) {
    int other = 0;
    // The id identifies this one listener for removal and leaves the fixture's own listener in
    // place.
    const ListenerId id = button_->OnClick.AddListener([&other] { ++other; });
    Tap({0, 100});
    button_->OnClick.RemoveListener(id);
    Tap({0, 100});
    EXPECT_EQ(clicks_, 2);
    EXPECT_EQ(other, 1);
    // This also drops the fixture's listener, so the third tap leaves clicks_ at 2.
    button_->OnClick.RemoveAllListeners();
    Tap({0, 100});
    EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, ListenerThatRemovesListenersDuringTheClickIsSafe) {
    // Empties the list, this listener included, while that list is being run. The fixture's
    // listener counts the first tap, and the second tap finds nobody left.
    button_->OnClick.AddListener([this] { button_->OnClick.RemoveAllListeners(); });
    Tap({0, 100});
    Tap({0, 100});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, HandlersBoundByNameRunWithTheirArgument) {
    std::vector<std::string> calls;
    UiActions::Register("Screens.LevelButtonClick", [&calls](std::string_view argument) {
        calls.push_back("level " + std::string(argument));
    });
    UiActions::Register("Screens.Home", [&calls](std::string_view argument) {
        calls.push_back("home" + std::string(argument));
    });
    // A binding is a registered name with an optional argument in parentheses. The first passes
    // "3", the second an empty argument. The last two run nothing and log one line each, and they
    // do not stop the valid ones.
    button_->OnClickBindings = {"Screens.LevelButtonClick(3)", "Screens.Home", "Screens.Missing",
                                "Screens.Home(x"};
    std::vector<std::string> lines;
    const LogSink previous =
        SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Tap({0, 100});
    // The sink and both handlers hold references to local variables, so they are removed before
    // the test ends.
    SetLogSink(previous);
    UiActions::Unregister("Screens.LevelButtonClick");
    UiActions::Unregister("Screens.Home");
    EXPECT_EQ(calls, (std::vector<std::string>{"level 3", "home"}));
    EXPECT_EQ(lines.size(), 2u);  // the unknown handler and the malformed binding
}

TEST_F(ButtonTest, ScriptedClickOnAnObjectPressesItsCentre) {
    EXPECT_TRUE(ui_.ClickObject(*scene_, button_->Handle()));
    EXPECT_EQ(clicks_, 1);
    MakePanel("Blocker", {0, 0}, {540, 960});  // a finger would hit the blocker first
    // Still true although the blocker takes the press: the result does not tell whether the button
    // was clicked, so the counter is checked as well.
    EXPECT_TRUE(ui_.ClickObject(*scene_, button_->Handle()));
    EXPECT_EQ(clicks_, 1);
    button_->Object().SetActive(false);
    // An inactive object or an empty handle gives false.
    EXPECT_FALSE(ui_.ClickObject(*scene_, button_->Handle()));
    EXPECT_FALSE(ui_.ClickObject(*scene_, ObjectHandle{}));
}

TEST(UiActions, IntegerArguments) {
    EXPECT_EQ(ActionIntArgument("42"), 42);
    EXPECT_EQ(ActionIntArgument("-3"), -3);
    // Silences the log while unusable arguments are tried.
    const LogSink previous = SetLogSink([](LogLevel, std::string_view) {});
    // Trailing characters reject the whole text rather than yielding 4. An empty text and a number
    // beyond 32 bits also give the fallback.
    EXPECT_EQ(ActionIntArgument("4x", 7), 7);
    EXPECT_EQ(ActionIntArgument("", 7), 7);
    EXPECT_EQ(ActionIntArgument("99999999999", 7), 7);
    SetLogSink(previous);
}

TEST_F(ButtonTest, ButtonDestroyedDuringItsPressIsForgotten) {
    Down({0, 100});
    scene_->Destroy(button_->Handle());
    Frame();  // destroyed at the end of the frame
    // The release arrives after the pressed object is gone, so the input code must no longer refer
    // to it. From here button_ dangles, and the check uses the fixture's counter instead.
    Up({0, 100});
    EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, TopMostButtonTakesTheClickAndWhatIsBehindGetsTheNextOneWhenItHides) {
    auto& top = MakeWidget<Button>("Top", {0, 100}, {200, 60});  // made later: drawn on top
    int topClicks = 0;
    top.OnClick.AddListener([&top, &topClicks] {
        ++topClicks;
        // Hides the button from inside its own click, so the first tap must not fall through to
        // the one behind.
        top.Object().SetActive(false);
    });
    Tap({0, 100});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks_, 0);
    Tap({0, 100});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, DragInsideAScrollViewCancelsTheClick) {
    auto& view = MakeWidget<ScrollView>("List", {0, 0}, {540, 600});
    GameObject& content = MakeObject("Content", {}, view.Handle());
    // Links the content to the view, so that a drag starting on the row has something to scroll.
    view.Content = ObjectRef(*scene_, content.Handle());
    auto& row = MakeWidget<Button>("Row", {0, 0}, {500, 60}, content.Handle());
    int rowClicks = 0;
    row.OnClick.AddListener([&rowClicks] { ++rowClicks; });
    Frame();
    const Vec2 at = row.GetTransform().Position();
    Down(at);
    // Moves 30 units while held, which the scroll view takes as a drag; the row loses its press
    // and the release does not click.
    Move(at + Vec2{0, 30});
    Up(at + Vec2{0, 30});
    EXPECT_EQ(rowClicks, 0);
    EXPECT_FALSE(row.IsPressed());
    // Reads the position again, since the drag may have moved the row. The tap shows that a
    // cancelled press does not stop later clicks.
    Tap(row.GetTransform().Position());
    EXPECT_EQ(rowClicks, 1);
}

}  // namespace
}  // namespace engine::testing
