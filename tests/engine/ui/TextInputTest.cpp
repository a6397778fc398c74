// Text fields driven by injected presses, text and keys: focus, typing, editing keys, limits,
// content types, password display, placeholder and the end of editing.
#include "engine/ui/TextInput.h"

#include <functional>
#include <vector>

#include "HeadlessDisplay.h"
#include "UiFixture.h"
#include "engine/render/TextLabel.h"

namespace engine::testing {
namespace {

// Input events are routed through the UI event system to a field with a bound label and
// placeholder, and the tests compare the field's text, its focus and what its two listeners
// recorded. Typed text reaches the field only after a tap has focused it; Enter, a press elsewhere
// or deactivation ends the edit. The field's own text is up to date right after an event, while
// label and placeholder are read after a frame has been stepped. A separate drawing test checks
// clipping by counting pixels.
class TextInputTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        field_ = &MakeWidget<TextInput>("Email", {0, 200}, {400, 60});
        label_ = &MakeObject("Text", {0, 200}, field_->Handle()).AddComponent<TextLabel>();
        field_->TextComponent.Bind(ObjectRef(*scene_, label_->Handle()));
        auto& placeholder = MakeObject("Placeholder", {0, 200}, field_->Handle()).AddComponent<TextLabel>();
        placeholder.Text = "Enter e-mail";
        field_->Placeholder.Bind(ObjectRef(*scene_, placeholder.Handle()));
        // The object is kept rather than the label, because showing and hiding the placeholder is
        // checked through its active state.
        placeholder_ = &placeholder.Object();
        field_->OnValueChanged.AddListener([this](const std::string& text) { changes_.push_back(text); });
        field_->OnEndEdit.AddListener([this](const std::string& text) { ended_.push_back(text); });
    }
    TextInput* field_ = nullptr;
    TextLabel* label_ = nullptr;
    GameObject* placeholder_ = nullptr;
    std::vector<std::string> changes_;
    std::vector<std::string> ended_;
};

TEST_F(TextInputTest, TypingNeedsFocusFromAPress) {
    // Nothing is focused yet, so this text is lost rather than kept for the later tap.
    Type("ignored");
    EXPECT_EQ(field_->Text, "");
    Tap({0, 200});
    EXPECT_TRUE(field_->IsEditing());
    EXPECT_EQ(ui_.Focused(), field_->Handle());
    Type("ann");
    Type("@x.io");
    Frame();
    EXPECT_EQ(field_->Text, "ann@x.io");
    EXPECT_EQ(label_->Text, "ann@x.io");
    EXPECT_FALSE(placeholder_->ActiveSelf());
    // Each routed piece of text gives one notification carrying the whole new text, not one per
    // character.
    EXPECT_EQ(changes_, (std::vector<std::string>{"ann", "ann@x.io"}));
}

TEST_F(TextInputTest, EditingKeysWorkAtTheCaret) {
    Tap({0, 200});
    // The text goes "helo", then "hello" with the l put in before the o, "hell" after End and
    // Backspace, and "ell" after Home and Delete. Those four edits are the four notifications;
    // caret moves add none.
    Type("helo");
    Press(EditKey::Left);
    Type("l");
    Press(EditKey::End);
    Press(EditKey::Backspace);
    Press(EditKey::Home);
    Press(EditKey::Delete);
    EXPECT_EQ(field_->Text, "ell");
    Press(EditKey::Backspace);  // at the start: nothing to delete, no notification
    EXPECT_EQ(changes_.back(), "ell");
    EXPECT_EQ(changes_.size(), 4u);
}

// Ctrl+A selects the whole text: typing replaces it, Backspace clears it, a caret key ends the selection.
TEST_F(TextInputTest, SelectAllThenTypeReplacesTheText) {
    Tap({0, 200});
    Type("old@x.io");
    Press(EditKey::SelectAll);
    Type("new@y.io");
    EXPECT_EQ(field_->Text, "new@y.io");
    Press(EditKey::SelectAll);
    Press(EditKey::Backspace);
    EXPECT_EQ(field_->Text, "");
    EXPECT_EQ(changes_.back(), "");
    Type("abc");
    Press(EditKey::SelectAll);
    // Home drops the selection and puts the caret at the start, so x is inserted before "abc"
    // instead of replacing it.
    Press(EditKey::Home);
    Type("x");
    EXPECT_EQ(field_->Text, "xabc");
    Press(EditKey::SelectAll);
    Press(EditKey::Delete);
    EXPECT_EQ(field_->Text, "");
}

TEST_F(TextInputTest, EnterEndsEditingOnceAndReleasesFocus) {
    Tap({0, 200});
    Type("abc");
    Press(EditKey::Enter);
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_FALSE(ui_.Focused().IsSet());
    EXPECT_EQ(ended_, (std::vector<std::string>{"abc"}));
    // Focus went with Enter, so later text must leave the finished value alone.
    Type("more");
    EXPECT_EQ(field_->Text, "abc");
}

TEST_F(TextInputTest, PressElsewhereEndsEditing) {
    Tap({0, 200});
    Type("abc");
    // The field spans world y 170 to 230, so this press lands well outside it.
    Tap({0, -300});  // empty space
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(ended_, (std::vector<std::string>{"abc"}));
}

TEST_F(TextInputTest, CharacterLimitCutsTypingAndSetText) {
    field_->CharacterLimit = 4;
    Tap({0, 200});
    Type("abcdef");
    EXPECT_EQ(field_->Text, "abcd");
    // Text set by code is cut to the same limit as typed text, and without an error.
    field_->SetText("123456");
    EXPECT_EQ(field_->Text, "1234");
}

TEST_F(TextInputTest, PasswordShowsDotsButKeepsTheText) {
    field_->ContentType = ContentType::Password;
    Tap({0, 200});
    Type("p4ss");
    Frame();
    EXPECT_EQ(field_->Text, "p4ss");
    // Only the label is masked, with one three-byte bullet for each of the four characters; the
    // field still holds the real password for its readers.
    EXPECT_EQ(label_->Text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
}

TEST_F(TextInputTest, IntegerFieldAcceptsOnlyAWholeNumber) {
    field_->ContentType = ContentType::IntegerNumber;
    Tap({0, 200});
    Type("1e2-3.5");
    // The e and the point are not digits, and the minus is refused because it is not first, which
    // leaves 1, 2, 3 and 5.
    EXPECT_EQ(field_->Text, "1235");
}

TEST_F(TextInputTest, NotInteractableFieldTakesNoFocus) {
    field_->SetInteractable(false);
    Tap({0, 200});
    Type("x");
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(field_->Text, "");
}

TEST_F(TextInputTest, SetTextNotifiesAndPlaceholderReturnsWhenEmptied) {
    field_->SetText("abc");
    Frame();
    EXPECT_FALSE(placeholder_->ActiveSelf());
    field_->SetText("");
    Frame();
    EXPECT_TRUE(placeholder_->ActiveSelf());
    // Setting text from code notifies even though the field was never focused, and emptying it
    // counts as a change too.
    EXPECT_EQ(changes_, (std::vector<std::string>{"abc", ""}));
}

// The placeholder shows only in an empty field nobody is typing into: the caret of a focused empty field
// stands alone where the first character will go, not over the placeholder's text.
TEST_F(TextInputTest, PlaceholderGivesWayToTheCaretWhileTheEmptyFieldIsEdited) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool placeholderShown;
    };
    // The rows are steps of one session on the same field, so their order matters: "emptied while
    // editing" deletes the "a" typed by the row before it, and "left empty" needs the focus that
    // is still held.
    const std::vector<Case> cases = {
        {"before a press", [] {}, true},
        {"focused, empty",
         [&] {
             Tap({0, 200});
         },
         false},
        {"typed", [&] { Type("a"); }, false},
        {"emptied while editing", [&] { Press(EditKey::Backspace); }, false},
        {"left empty",
         [&] {
             Tap({0, -300});
         },
         true},
        {"focused again",
         [&] {
             Tap({0, 200});
         },
         false},
        {"ended with Enter", [&] { Press(EditKey::Enter); }, true},
    };
    for (const Case& c : cases) {
        c.act();
        Frame();
        EXPECT_EQ(placeholder_->ActiveSelf(), c.placeholderShown) << c.name;
        // The label must equal the field's text in every state, so neither the caret nor the
        // placeholder's words may end up in it.
        EXPECT_EQ(label_->Text, field_->Text) << c.name;
    }
}

TEST_F(TextInputTest, DeactivatedWhileEditingEndsTheEdit) {
    Tap({0, 200});
    Type("ab");
    field_->Object().SetActive(false);
    // The edit ends inside SetActive, with no frame stepped in between, and the listener still
    // receives the text typed so far.
    EXPECT_FALSE(field_->IsEditing());
    EXPECT_EQ(ended_, (std::vector<std::string>{"ab"}));
    Type("c");
    EXPECT_EQ(field_->Text, "ab");
}

class TextInputDrawTest : public HeadlessDisplay {};

TEST_F(TextInputDrawTest, LongTextIsCutAtTheFieldsEdges) {
    GameObject& fieldObject = MakeObject("Field");
    auto& frame = fieldObject.AddComponent<Image>();
    frame.Size = {100, 40};  // canvas x 220..320
    frame.Color = {0, 0, 0, 1};
    auto& field = fieldObject.AddComponent<TextInput>();
    auto& label = MakeObject("Text", {}, fieldObject.Handle()).AddComponent<TextLabel>();
    label.Size = {100, 40};
    // Left alignment starts the text at the field's left edge, so the twenty wide letters overrun
    // on the right, where the count looks for them.
    label.Alignment = TextAlignment::Left;
    field.SetText("WWWWWWWWWWWWWWWWWWWW");
    engine_.Step(1.0 / 60.0);
    const CanvasPixels canvas = DrawFrame();
    int inside = 0;
    int outside = 0;
    // These rows lie within the field's height, canvas y 460 to 500. The frame is black, so a red
    // value above 128 marks a text pixel, and columns from 320 on lie beyond the right edge.
    for (int y = 465; y < 495; ++y) {
        for (int x = 200; x < 480; ++x) {
            (x < 320 ? inside : outside) += canvas.At(x, y).r > 128 ? 1 : 0;
        }
    }
    // This shows that text was drawn at all; without it, an empty picture would also pass the
    // check for nothing outside.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace engine::testing
