// The --script steps: parsing (with one message for each kind of mistake) and playing them into the
// frames of an engine: calls and clicks run at the start of a frame, "frames:N" lets N frames pass.
#include "app/ScriptDriver.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEventSystem.h"

namespace app {
namespace {

// Covers scripts in two stages. ParseScript turns text into a list of ScriptStep values or one
// ScriptError, and the first tests compare those results directly. The later tests hand the steps
// to a ScriptDriver, add it to an engine as a system and step frames, then look at the driver's
// failure text, its printed output and the input events it sent. Actions and pointer state are
// reached through static calls rather than through an engine, so tests that touch them clean up
// afterwards.
TEST(ScriptParse, ReadsTheStepsInOrder) {
    const auto parsed = ParseScript("call:A.B(3);frames:12;;click:UI/Home/Start");
    const auto* steps = std::get_if<std::vector<ScriptStep>>(&parsed);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].kind, ScriptStep::Kind::Call);
    EXPECT_EQ((*steps)[0].text, "A.B(3)");
    EXPECT_EQ((*steps)[1].kind, ScriptStep::Kind::Frames);
    EXPECT_EQ((*steps)[1].frames, 12);
    EXPECT_EQ((*steps)[2].kind, ScriptStep::Kind::Click);
    EXPECT_EQ((*steps)[2].text, "UI/Home/Start");
}

TEST(ScriptParse, AnEmptyScriptHasNoSteps) {
    const auto parsed = ParseScript("");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed));
    EXPECT_TRUE(std::get<std::vector<ScriptStep>>(parsed).empty());
}

// The expected result of parsing one step. Most kinds keep only what follows the first colon as
// text, while wait, check and fly keep the whole step as written, which lets failure messages
// quote it. Kinds that take no frame count expect 0.
struct StepCase {
    const char* written;
    ScriptStep::Kind kind;
    const char* text;
    long frames;
};

class ScriptStepKinds : public ::testing::TestWithParam<StepCase> {};

TEST_P(ScriptStepKinds, ReadTheirValue) {
    const auto parsed = ParseScript(GetParam().written);
    const auto* steps = std::get_if<std::vector<ScriptStep>>(&parsed);
    // The streamed message is evaluated only when the assertion fails, and then the variant holds
    // the error, so reading it there does not throw.
    ASSERT_NE(steps, nullptr) << std::get<ScriptError>(parsed).message;
    ASSERT_EQ(steps->size(), 1u);
    EXPECT_EQ(steps->front().kind, GetParam().kind);
    EXPECT_EQ(steps->front().text, GetParam().text);
    EXPECT_EQ(steps->front().frames, GetParam().frames);
}

using K = ScriptStep::Kind;
// Blanks around a step are trimmed, and an empty value is accepted for "type:" although "call:"
// refuses one. A drag without @N takes 20 frames, and a wait without a number takes
// kDefaultWaitFrames. Later colons and equals signs stay in the text, as in "check:text:UI/A=B:C".
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptStepKinds,
    ::testing::Values(StepCase{"tap:UI/Login/Email", K::Tap, "UI/Login/Email", 0},
                      StepCase{"type:ann@example.com", K::Type, "ann@example.com", 0},
                      StepCase{"type:", K::Type, "", 0}, StepCase{"  key:Enter  ", K::Key, "Enter", 0},
                      StepCase{"drag:10,20>30,40", K::Drag, "10,20>30,40", 20},
                      StepCase{"drag:10,20>30,40>50,60@45", K::Drag, "10,20>30,40>50,60@45", 45},
                      StepCase{"wait:shown:UI/Home", K::Wait, "wait:shown:UI/Home", kDefaultWaitFrames},
                      StepCase{"wait:90:log:signed in", K::Wait, "wait:90:log:signed in", 90},
                      StepCase{"check:text:UI/A=B:C", K::Check, "check:text:UI/A=B:C", 0},
                      StepCase{"fly:6000:shown:UI/Won", K::Fly, "fly:6000:shown:UI/Won", 6000},
                      StepCase{"screenshot:out/home.png", K::Screenshot, "out/home.png", 0},
                      StepCase{"print:UI/Home/Hint", K::Print, "UI/Home/Hint", 0},
                      StepCase{"touch:/tmp/flag", K::Touch, "/tmp/flag", 0},
                      StepCase{"quit", K::Quit, "", 0}),
    [](const auto& info) { return testing_support::CaseName(info.param.written); });

TEST(ScriptParse, KeysConditionsAndPoints) {
    // Key combinations are parsed into single edit keys, Shift+Tab into BackTab and Ctrl+A into
    // SelectAll. In a text condition '=' asks for the whole text and '~' for a part of it.
    const auto parsed = ParseScript(
        "key:Tab;key:Shift+Tab;key:Ctrl+A;key:Escape;wait:text:UI/A/B=Signed in;wait:text:UI/A~in;"
        "wait:focus:UI/F;wait:file:/tmp/x;drag:1.5,2>3,4");
    const auto& steps = std::get<std::vector<ScriptStep>>(parsed);
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].key, engine::EditKey::Tab);
    EXPECT_EQ(steps[1].key, engine::EditKey::BackTab);
    EXPECT_EQ(steps[2].key, engine::EditKey::SelectAll);
    EXPECT_EQ(steps[3].key, engine::EditKey::Escape);
    EXPECT_EQ(steps[4].condition.kind, ScriptCondition::Kind::TextEquals);
    EXPECT_EQ(steps[4].condition.subject, "UI/A/B");
    EXPECT_EQ(steps[4].condition.value, "Signed in");
    EXPECT_EQ(steps[5].condition.kind, ScriptCondition::Kind::TextContains);
    EXPECT_EQ(steps[6].condition.kind, ScriptCondition::Kind::Focus);
    EXPECT_EQ(steps[7].condition.kind, ScriptCondition::Kind::File);
    EXPECT_EQ(steps[7].condition.subject, "/tmp/x");
    ASSERT_EQ(steps[8].points.size(), 2u);
    EXPECT_FLOAT_EQ(steps[8].points[0].x, 1.5f);
    EXPECT_FLOAT_EQ(steps[8].points[1].y, 4.0f);
}

// What a condition splits into: the path it looks at, the text it compares with and the number it
// compares with. Parts that a kind does not use stay empty or 0.
struct ConditionCase {
    const char* written;
    ScriptCondition::Kind kind;
    const char* subject;
    const char* value;
    float amount;
};

class ScriptConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(ScriptConditions, ReadTheirSubjectAndWhatIsCompared) {
    const auto parsed = ParseScript(GetParam().written);
    const auto* steps = std::get_if<std::vector<ScriptStep>>(&parsed);
    ASSERT_NE(steps, nullptr) << std::get<ScriptError>(parsed).message;
    const ScriptCondition& condition = steps->front().condition;
    EXPECT_EQ(condition.kind, GetParam().kind);
    EXPECT_EQ(condition.subject, GetParam().subject);
    EXPECT_EQ(condition.value, GetParam().value);
    EXPECT_FLOAT_EQ(condition.amount, GetParam().amount);
}

using C = ScriptCondition::Kind;
// The sign picks the kind, '<' for FillBelow and '>' for FillAbove. The 60 in "wait:60:moving:..."
// is the step's frame limit and must not end up in the subject.
INSTANTIATE_TEST_SUITE_P(Conditions, ScriptConditions,
                         ::testing::Values(ConditionCase{"wait:fill:UI/Hud/Bar/Fill<0.5", C::FillBelow,
                                                         "UI/Hud/Bar/Fill", "", 0.5f},
                                           ConditionCase{"check:fill:UI/Bar>0.99", C::FillAbove, "UI/Bar", "",
                                                         0.99f},
                                           ConditionCase{"check:sprite:UI/Nav/Button1=nav_button", C::Sprite,
                                                         "UI/Nav/Button1", "nav_button", 0.0f},
                                           ConditionCase{"wait:60:moving:UI/Loading/Spinner", C::Moving,
                                                         "UI/Loading/Spinner", "", 0.0f}),
                         [](const auto& info) { return testing_support::CaseName(info.param.written); });

TEST(ScriptParse, NewLinesSeparateStepsAndHashLinesAreComments) {
    // Six pieces give four steps because the two '#' lines drop out. Leading blanks, the tab and
    // the '\r' before a line end are removed, while the blank inside "a b" is kept.
    const auto parsed = ParseScript("# sign in\n  tap:UI/Email\n\ttype:a b;call:B\r\n# done\nquit\n");
    const auto& steps = std::get<std::vector<ScriptStep>>(parsed);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].text, "a b");
    EXPECT_EQ(steps[2].text, "B");
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Quit);
}

struct BadScript {
    const char* script;
    const char* message;
    bool conditionHelp = false;  // the message goes on with the list of conditions
};

// Starts with a blank because it is appended straight after the quoted step. The messages are
// compared whole, so a new kind of condition in the parser's help needs adding here too.
constexpr const char* kConditionHelp =
    " needs a condition: shown:PATH, hidden:PATH, text:PATH=TEXT, text:PATH~TEXT, focus:PATH, log:TEXT, "
    "file:FILE, fill:PATH<AMOUNT, fill:PATH>AMOUNT, sprite:PATH=NAME or moving:PATH";

class ScriptMistake : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptMistake, IsOneMessageNamingTheStep) {
    const auto parsed = ParseScript(GetParam().script);
    const auto* error = std::get_if<ScriptError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message,
              std::string(GetParam().message) + (GetParam().conditionHelp ? kConditionHelp : ""));
}

// The cases include values that look nearly right: a drag over 0 frames, a wait whose path is
// empty, a fill compared with a word, and a sprite with no name after '='.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptMistake,
    ::testing::Values(
        BadScript{"frames:x", "script step 'frames:x' needs a whole number of frames"},
        BadScript{"frames:-2", "script step 'frames:-2' needs a whole number of frames"},
        BadScript{"call:", "script step 'call:' needs a value after ':'"},
        BadScript{
            "swipe:UI/A",
            "script step 'swipe:UI/A': unknown action (call, click, tap, type, key, drag, frames, wait, "
            "check, fly, screenshot, print, touch or quit)"},
        BadScript{"frames", "script step 'frames' needs a value after ':'"},
        BadScript{
            "key:F5",
            "script step 'key:F5': unknown key (Enter, Backspace, Delete, Escape, Tab, Shift+Tab, Ctrl+A, "
            "Left, Right, Home or End)"},
        BadScript{"drag:1,2",
                  "script step 'drag:1,2' needs two or more points X,Y>X,Y and at most a frame count @N"},
        BadScript{"drag:1,2>3,x",
                  "script step 'drag:1,2>3,x' needs two or more points X,Y>X,Y and at most a frame "
                  "count @N"},
        BadScript{"drag:1,2>3,4@0",
                  "script step 'drag:1,2>3,4@0' needs two or more points X,Y>X,Y and at most a "
                  "frame count @N"},
        BadScript{"wait:seen:UI/A", "script step 'wait:seen:UI/A'", true},
        BadScript{"wait:20:shown:", "script step 'wait:20:shown:'", true},
        BadScript{"check:text:UI/A", "script step 'check:text:UI/A'", true},
        BadScript{"check:fill:UI/A", "script step 'check:fill:UI/A'", true},
        BadScript{"check:fill:UI/A<half", "script step 'check:fill:UI/A<half'", true},
        BadScript{"check:fill:<0.5", "script step 'check:fill:<0.5'", true},
        BadScript{"check:sprite:UI/B=", "script step 'check:sprite:UI/B='", true},
        BadScript{"check:sprite:UI/A", "script step 'check:sprite:UI/A'", true}),
    [](const auto& info) { return testing_support::CaseName(info.param.script); });

TEST(ScriptText, ReadsAScriptFileAfterAnAtSign) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "script-text-test.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ScriptText reads it.
    std::ofstream(file) << "tap:UI/A\nquit\n";
    // ScriptText only fetches the text: comments, line ends and steps are left for ParseScript.
    EXPECT_EQ(std::get<std::string>(ScriptText("@" + file.string())), "tap:UI/A\nquit\n");
    EXPECT_EQ(std::get<std::string>(ScriptText("frames:3")), "frames:3");
    // Removing the file makes the same path serve as the unreadable one in the next check.
    std::filesystem::remove(file);
    EXPECT_EQ(std::get<ScriptError>(ScriptText("@" + file.string())).message,
              "cannot read the script file " + file.string());
}

TEST(ScriptDriver, RunsCallsAtTheStartOfFramesAndWaitsTheGivenFrames) {
    int calls = 0;
    engine::UiActions::Register("ScriptTest.Count", [&calls](std::string_view) { ++calls; });
    const auto parsed =
        ParseScript("call:ScriptTest.Count;frames:2;call:ScriptTest.Count;call:ScriptTest.Count");
    ScriptDriver driver(std::get<std::vector<ScriptStep>>(parsed));
    engine::Engine engine;
    engine.AddSystem(driver);
    ASSERT_TRUE(engine.LoadSceneText(R"({ "objects": [] })").Ok());
    std::vector<int> seen;
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step(1.0 / 60.0);
        seen.push_back(calls);
    }
    // The first call runs in frame 0, where "frames:2" is also reached. Frames 1 and 2 pass, and
    // frame 3 runs both remaining calls together, since a call does not use up a frame.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 3, 3}));
    // The action holds a reference to the local counter, so it must leave the registry before the
    // counter goes out of scope.
    engine::UiActions::Unregister("ScriptTest.Count");
}

TEST(ScriptDriver, ClicksTheButtonOrFlipsTheToggleAtAPath) {
    int clicks = 0;
    engine::UiActions::Register("ScriptTest.Click", [&clicks](std::string_view) { ++clicks; });
    // The last path names no object; the test looks only at the effect of the two clicks before
    // it.
    const auto parsed = ParseScript("click:Menu/Start;click:Menu/Tab;click:Menu/Nowhere");
    ScriptDriver driver(std::get<std::vector<ScriptStep>>(parsed));
    engine::Engine engine;
    // The scene text names Button and Toggle by type, so both types are registered before it is
    // loaded.
    engine::RegisterUiComponents(engine.Registry());
    engine.AddSystem(driver);
    ASSERT_TRUE(engine
                    .LoadSceneText(R"({ "objects": [ { "name": "Menu", "children": [ { "name": "Start",
                        "components": [ { "type": "Button", "fields": { "OnClick": ["ScriptTest.Click"] } } ] },
                        { "name": "Tab", "components": [ { "type": "Toggle" } ] } ] } ] })")
                    .Ok());
    // One frame is enough for both clicks, as clicks, like calls, follow one another within a
    // frame.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    engine::Scene& scene = engine.GetScene();
    EXPECT_TRUE(scene.Get(scene.Find("Menu/Tab"))->GetComponent<engine::Toggle>()->IsOn);
    engine::UiActions::Unregister("ScriptTest.Click");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A scene with a panel that starts hidden, a label and a text field, driven by a script through the
// same input path as the window's.
class ScriptRun : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Scene& scene = engine_.ResetScene("Script");
        // Creates "Menu" as well, since Make fills in absent parents. Only the panel is hidden
        // below, so "Menu" stays active and showing the panel alone makes it visible.
        panel_ = &Make(scene, "Menu/Panel", {0, 0}, {});
        panel_->SetActive(false);
        label_ = &Make(scene, "Label", {0, 100}, {}).AddComponent<engine::TextLabel>();
        label_->Text = "Signed out";
        engine::GameObject& field = Make(scene, "Field", {0, -200}, {400, 60});
        field_ = &field.AddComponent<engine::TextInput>();
        // Gives scripts a way to change the scene while they run: "call:ScriptRun.Show" makes a
        // later "shown:Menu/Panel" hold.
        engine::UiActions::Register("ScriptRun.Show", [this](std::string_view) { panel_->SetActive(true); });
    }
    void TearDown() override {
        // The action uses panel_, which belongs to the scene, so it is taken out of the registry
        // before the scene is replaced.
        engine::UiActions::Unregister("ScriptRun.Show");
        engine_.ResetScene();
        // Pointer state outlives the engine. A script cut off in the middle of a flight leaves the
        // finger down, and without this reset the next test would begin with it pressed.
        engine::Input::Reset();
    }

    // Creates the object at a slash-separated path, building absent parents by calling itself. For
    // "Menu/Panel" it looks for "Menu", creates it at the origin without a size if it is not
    // there, and then adds "Panel" under it. Parents that exist are reused, but the last name
    // always becomes a new object.
    engine::GameObject& Make(engine::Scene& scene, const std::string& path, engine::Vec2 position,
                             engine::Vec2 size) {
        engine::ObjectHandle parent;
        std::string name = path;
        // Splitting at the last slash leaves the full path of the parent in front, which is the
        // form that Find takes. Without a slash the parent stays unset and the object becomes a
        // root.
        if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) {
            parent = scene.Find(path.substr(0, slash));
            if (!parent.IsSet()) {
                parent = Make(scene, path.substr(0, slash), {}, {}).Handle();
            }
            name = path.substr(slash + 1);
        }
        engine::GameObject& object = *scene.Get(scene.CreateObject(name, parent));
        object.GetTransform().SetPosition(position);
        // Objects without a width get no Image. That keeps parents and plain holders from drawing
        // anything, which the drawn: cases rely on.
        if (size.x > 0) {
            object.AddComponent<engine::Image>().Size = size;
        }
        return object;
    }

    // Runs the script for at most `frames` frames; returns the frames run.
    int Run(const std::string& script, int frames) {
        const auto parsed = ParseScript(script);
        EXPECT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed));
        ScriptHooks hooks;
        // Each event is noted for the test, then fed to the polled input state, then routed to the
        // UI. Tests can therefore check the exact events, what Input::GetPointer reports and what
        // the UI did with them.
        hooks.inject = [this](const engine::InputEvent& event) {
            events_.push_back(event);
            engine::Input::Feed(event);
            ui_.Route(engine_.GetScene(), event);
        };
        hooks.ui = &ui_;
        hooks.out = &out_;
        // The picture source is copied here, so a test that needs one has to set draw_ before it
        // calls Run.
        hooks.draw = draw_;
        // Kept in a member because the tests ask for Failure() and Finished() after Run returns.
        // The engine goes on using this driver, and the tests call Run once each, so it is not
        // replaced while the engine still has it.
        driver_ = std::make_unique<ScriptDriver>(std::get<std::vector<ScriptStep>>(parsed), hooks);
        engine_.AddSystem(*driver_);
        int run = 0;
        // The quit request is looked at before each step, so the frame in which the script quits
        // or fails is still counted. A check that fails at once gives a count of 1.
        while (run < frames && !engine_.GetApplication().QuitRequested()) {
            engine_.Step(1.0 / 60.0);
            ++run;
        }
        // Tells the driver that no more frames will come. A step still in progress then becomes
        // the failure "the run ended during step ...".
        driver_->RunEnded();
        return run;
    }

    engine::Engine engine_;
    std::function<std::optional<engine::CanvasPixels>()> draw_;  // none: no display
    engine::UiEventSystem ui_;
    std::unique_ptr<ScriptDriver> driver_;
    std::vector<engine::InputEvent> events_;
    std::ostringstream out_;
    // These three point into the scene that SetUp builds and are owned by it; they are valid until
    // TearDown resets the scene.
    engine::GameObject* panel_ = nullptr;
    engine::TextLabel* label_ = nullptr;
    engine::TextInput* field_ = nullptr;
};

TEST_F(ScriptRun, TypesAndEditsInTheTappedField) {
    // The tap comes first because typing goes to the focused field. The extra 'x' is there for
    // Backspace to remove, which leaves the address that the check compares.
    Run("tap:Field;type:ann@example.comx;key:Backspace;check:focus:Field;check:text:Field=ann@example.com;"
        "quit",
        10);
    EXPECT_EQ(driver_->Failure(), "");
    EXPECT_EQ(field_->Text, "ann@example.com");
    EXPECT_TRUE(driver_->Finished());
}

TEST_F(ScriptRun, AWaitHoldsOnceTheConditionDoes) {
    // The first frame reaches "frames:3" and three more pass. The fifth frame then runs the call,
    // the wait, the print and the quit, because a condition that already holds costs no extra
    // frame. That gives the count of 5.
    const int frames = Run("frames:3;call:ScriptRun.Show;wait:30:shown:Menu/Panel;print:Label;quit", 100);
    EXPECT_EQ(driver_->Failure(), "");
    EXPECT_EQ(frames, 5);
    EXPECT_NE(out_.str().find("script: ok wait:30:shown:Menu/Panel"), std::string::npos);
    EXPECT_NE(out_.str().find("script: Label = Signed out"), std::string::npos);
}

// "drawn:" holds while something the object or its children draw shows its centre on the canvas: not
// when hidden or gone off the canvas, nor when a panel made later (drawn on top) covers it; its own
// children do not count as covering it.
struct DrawnCase {
    const char* name;
    bool burstShown;
    bool coverShown;
    engine::Vec2 coin;  // where the coins are
    bool drawn;
};

// ScriptRun already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ScriptDrawn : public ScriptRun, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(ScriptDrawn, HoldsOnlyForWhatIsNotCoveredByWhatIsDrawnLater) {
    engine::Scene& scene = engine_.GetScene();
    // The burst has no size and so no Image of its own; whether it counts as drawn depends on its
    // coins.
    engine::GameObject& burst = Make(scene, "Burst", {0, 0}, {});
    Make(scene, "Burst/Coin0", GetParam().coin, {40, 40});
    // Lies exactly over the first coin, which shows that the object's own children are not taken
    // for a cover.
    Make(scene, "Burst/Coin1", GetParam().coin, {40, 40});
    // Made after the coins and as large as the 540 by 960 canvas, so when active it lies over
    // every point where a coin could show.
    Make(scene, "Cover", {0, 0}, {540, 960}).SetActive(GetParam().coverShown);
    burst.SetActive(GetParam().burstShown);
    Run("check:drawn:Burst;quit", 5);
    // The check step fails exactly when the burst is not drawn, so an empty failure text stands
    // for "drawn".
    EXPECT_EQ(driver_->Failure().empty(), GetParam().drawn) << driver_->Failure();
}

// Position {0, 0} is the middle of the canvas, 480 from its lower and upper edges, so a coin of 40
// centred at -900 is wholly outside.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptDrawn,
                         ::testing::Values(DrawnCase{"uncovered", true, false, {0, 0}, true},
                                           DrawnCase{"covered", true, true, {0, 0}, false},
                                           DrawnCase{"hidden", false, false, {0, 0}, false},
                                           DrawnCase{"off the canvas", true, false, {0, -900}, false}),
                         testing_support::NameMember);

struct FailingScript {
    const char* script;
    const char* failure;
    int frames;  // frames run before the app was asked to quit
};

class ScriptFailure : public ScriptRun, public ::testing::WithParamInterface<FailingScript> {};

TEST_P(ScriptFailure, EndsTheRunNamingTheStep) {
    const int frames = Run(GetParam().script, 50);
    EXPECT_EQ(driver_->Failure(), GetParam().failure);
    EXPECT_EQ(frames, GetParam().frames);
}

// A wait of N frames tests its condition in N + 1 frames, the one that reaches it included:
// "wait:3" fails in frame 4. With "frames:1" in front, two frames pass first and "wait:5" uses
// six, giving 8. The wait without a number is still going when Run stops at 50, so this case needs
// kDefaultWaitFrames to be at least 50. "Signed out" does not contain "in", which keeps the '~'
// case from holding.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptFailure,
    ::testing::Values(
        FailingScript{"frames:1;wait:5:shown:Menu/Panel",
                      "script: step 2 'wait:5:shown:Menu/Panel' did not hold within 5 frames", 8},
        FailingScript{"check:text:Label=Signed in",
                      "script: step 1 'check:text:Label=Signed in' does not hold", 1},
        FailingScript{"wait:3:text:Label~in;call:ScriptRun.Show",
                      "script: step 1 'wait:3:text:Label~in' did not hold within 3 frames", 4},
        FailingScript{"tap:Menu/Panel", "script: nothing shown to tap at Menu/Panel", 1},
        FailingScript{"click:Nowhere", "script: no button or toggle at Nowhere", 1},
        FailingScript{"wait:shown:Menu/Panel", "script: the run ended during step 1 'wait:shown:Menu/Panel'",
                      50},
        FailingScript{"screenshot:x.png", "script: cannot take the screenshot x.png: no display to read", 1}),
    [](const auto& info) { return testing_support::CaseName(info.param.script); });

TEST_F(ScriptRun, ADragPressesMovesAndReleasesOverItsFrames) {
    // The path is 200 across and then 200 along y, so each of the four frames moves the finger by
    // 100. With the press before and the release after, that makes six events; the release is an
    // event of its own after the move to the last point.
    Run("drag:100,800>300,800>300,600@4;quit", 10);
    ASSERT_EQ(events_.size(), 6u);
    EXPECT_EQ(events_[0].kind, engine::InputKind::PointerDown);
    EXPECT_FLOAT_EQ(events_[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(events_[1].position.x, 200.0f);
    EXPECT_FLOAT_EQ(events_[2].position.x, 300.0f);
    EXPECT_FLOAT_EQ(events_[3].position.y, 700.0f);
    EXPECT_EQ(events_[4].kind, engine::InputKind::PointerMove);
    EXPECT_FLOAT_EQ(events_[4].position.y, 600.0f);
    EXPECT_EQ(events_[5].kind, engine::InputKind::PointerUp);
}

TEST_F(ScriptRun, AFlightWeavesTheFingerUntilTheConditionHolds) {
    // The log condition does not come true and the limit of 100 is far off, so the five frames end
    // the run in mid-flight.
    Run("fly:100:log:shown;quit", 5);
    EXPECT_EQ(driver_->Failure(), "script: the run ended during step 1 'fly:100:log:shown'");
    ASSERT_GE(events_.size(), 5u);
    EXPECT_EQ(events_[0].kind, engine::InputKind::PointerDown);
    EXPECT_NE(events_[1].position.x, events_[4].position.x);
    // Nothing released the finger, as the flight was cut off rather than completed.
    EXPECT_EQ(engine::Input::GetPointer(), true);
}

TEST_F(ScriptRun, WaitsForALogLineLoggedAfterThePreviousMatch) {
    engine::UiActions::Register("ScriptRun.Log",
                                [](std::string_view) { engine::LogInfo("marketplace: signed in"); });
    // The action logs one line. The first wait finds "signed in" within it and uses it up, so the
    // second wait, though written the same, needs a newer line and runs out of frames.
    Run("call:ScriptRun.Log;wait:5:log:signed in;wait:5:log:signed in", 20);
    EXPECT_EQ(driver_->Failure(), "script: step 3 'wait:5:log:signed in' did not hold within 5 frames");
    engine::UiActions::Unregister("ScriptRun.Log");
}

// A bar (an Image) for the fill:, sprite: and moving: conditions, and a display whose pictures of the
// canvas change within the bar from frame to frame, change elsewhere only, or never.
struct PictureCase {
    // One script with the kind of pictures the display gives. An empty failure means that the
    // script must run through to its quit.
    const char* script;
    const char* failure;
    const char* pictures;  // "bar": the bar's pixels change every frame; "outside": only pixels beside
                           // it; "still": nothing changes; "": no display
};

class ScriptPictures : public ScriptRun, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ScriptPictures, HoldWhenTheImageShowsIt) {
    engine::Image& bar = *Make(engine_.GetScene(), "Bar", {0, 0}, {100, 20}).GetComponent<engine::Image>();
    bar.Sprite.name = "health_fill";
    // Lies between the 0.2 and 0.5 used by the scripts, so both comparisons hold in one case and
    // "fill:Bar>0.5" fails in another.
    bar.FillAmount = 0.25f;
    const std::string pictures = GetParam().pictures;
    int drawn = 0;
    if (!pictures.empty()) {
        // Holds references to two locals although draw_ is a member, so it may be called only
        // until this test body returns; the Run below is where it is used.
        draw_ = [&pictures, &drawn]() -> std::optional<engine::CanvasPixels> {
            engine::CanvasPixels canvas{540, 960, std::vector<engine::Pixel>(540 * 960)};
            // Alternates between 1 and 0, so the red value goes 255, 0, 255 and any two successive
            // pictures differ where pixels are written.
            const int changing = ++drawn % 2;
            // The bar covers x 220..320, y 470..490 of the canvas.
            const int x = pictures == "bar" ? 260 : 10;
            // Both kinds of change use the same rows and 20 columns: 260 to 279 inside the bar, or
            // 10 to 29 well to its side. For "still" the loop does not run, and all pictures are
            // equal.
            for (int y = 470; y < 490 && pictures != "still"; ++y) {
                for (int dx = 0; dx < 20; ++dx) {
                    // Pixels are stored row by row, 540 to a row: x 260 in row 470 is 470 * 540 +
                    // 260 = 254060.
                    canvas.pixels[std::size_t(y) * 540 + std::size_t(x + dx)].r =
                        std::uint8_t(changing * 255);
                }
            }
            return canvas;
        };
    }
    Run(GetParam().script, 30);
    EXPECT_EQ(driver_->Failure(), GetParam().failure);
}

// "moving" holds only for a change within the bar itself. Without a display the wait uses up its
// frames and fails like any other, instead of stopping at once as a screenshot does.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptPictures,
    ::testing::Values(
        PictureCase{"check:fill:Bar<0.5;check:fill:Bar>0.2;check:sprite:Bar=health_fill;quit", "", ""},
        PictureCase{"check:fill:Bar>0.5", "script: step 1 'check:fill:Bar>0.5' does not hold", ""},
        PictureCase{"check:sprite:Bar=health_frame",
                    "script: step 1 'check:sprite:Bar=health_frame' does not hold", ""},
        PictureCase{"wait:5:moving:Bar;quit", "", "bar"},
        PictureCase{"wait:5:moving:Bar", "script: step 1 'wait:5:moving:Bar' did not hold within 5 frames",
                    "outside"},
        PictureCase{"wait:5:moving:Bar", "script: step 1 'wait:5:moving:Bar' did not hold within 5 frames",
                    "still"},
        PictureCase{"wait:5:moving:Bar", "script: step 1 'wait:5:moving:Bar' did not hold within 5 frames",
                    ""}),
    [](const auto& info) {
        // Several cases share the script "wait:5:moving:Bar", so the kind of pictures is added to
        // keep the test names unique.
        return testing_support::CaseName(std::string(info.param.script) + " " + info.param.pictures);
    });

TEST_F(ScriptRun, TwoProcessesMeetThroughFiles) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "script-files-test";
    // A flag left by an earlier run would let the wait hold without the touch, so the directory is
    // emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string flag = (dir / "sold").string();
    // One script plays both sides here: touch creates the file, and the wait, which would
    // otherwise watch for another process's file, finds it.
    Run("touch:" + flag + ";wait:5:file:" + flag + ";quit", 20);
    EXPECT_EQ(driver_->Failure(), "");
    EXPECT_TRUE(std::filesystem::exists(flag));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app
