// Desktop keys on a form: Tab and Shift+Tab move between the fields on screen, Enter presses the form's
// submit button, Escape its back button, and a popup drawn over the form takes those keys itself.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"

namespace engine::testing {
namespace {

class KeyboardTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        email_ = &MakeWidget<TextInput>("Email", {0, 200});
        password_ = &MakeWidget<TextInput>("Password", {0, 100});
        Button& submit = MakeWidget<Button>("Submit", {0, 0});
        submit.PressedByEnter = true;
        submit.OnClick.AddListener([this] { pressed_.push_back("submit"); });
        Button& back = MakeWidget<Button>("Back", {0, -100});
        back.PressedByEscape = true;
        back.OnClick.AddListener([this] { pressed_.push_back("back"); });
        Button& plain = MakeWidget<Button>("Plain", {0, -200});
        plain.OnClick.AddListener([this] { pressed_.push_back("plain"); });
    }
    // A full-screen popup over the form with its own close button.
    void OpenPopup() {
        MakePanel("Dim", {0, 0}, {540, 960});
        Button& close = MakeWidget<Button>("Close", {0, -300});
        close.PressedByEscape = true;
        close.OnClick.AddListener([this] { pressed_.push_back("close"); });
    }

    TextInput* email_ = nullptr;
    TextInput* password_ = nullptr;
    std::vector<std::string> pressed_;
};

TEST_F(KeyboardTest, TabMovesToTheNextFieldAndShiftTabBack) {
    Tap({0, 200});
    Type("ann@example.com");
    Press(EditKey::Tab);
    EXPECT_EQ(ui_.Focused(), password_->Handle());
    EXPECT_FALSE(email_->IsEditing());
    Type("Secret123");
    Press(EditKey::Tab);  // wraps to the first field
    EXPECT_EQ(ui_.Focused(), email_->Handle());
    Press(EditKey::BackTab);
    EXPECT_EQ(ui_.Focused(), password_->Handle());
    EXPECT_EQ(email_->Text, "ann@example.com");
    EXPECT_EQ(password_->Text, "Secret123");
    EXPECT_TRUE(pressed_.empty());
}

TEST_F(KeyboardTest, TabWithNothingFocusedFocusesTheFirstField) {
    Press(EditKey::Tab);
    EXPECT_EQ(ui_.Focused(), email_->Handle());
}

TEST_F(KeyboardTest, EnterInAFieldSubmitsTheFormAndEscapeGoesBack) {
    Tap({0, 100});
    Type("x");
    Press(EditKey::Enter);
    EXPECT_FALSE(ui_.Focused().IsSet());
    Press(EditKey::Escape);
    Press(EditKey::Enter);
    EXPECT_EQ(pressed_, (std::vector<std::string>{"submit", "back", "submit"}));
}

TEST_F(KeyboardTest, APopupOverTheFormTakesEscapeAndHidesItsButtons) {
    OpenPopup();
    Press(EditKey::Escape);
    Press(EditKey::Enter);  // the submit button is under the popup
    Press(EditKey::Tab);    // so are the fields
    EXPECT_EQ(pressed_, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(ui_.Focused().IsSet());
}

TEST_F(KeyboardTest, AButtonThatCannotBeUsedIsNotPressed) {
    scene_->Get(scene_->Find("Submit"))->GetComponent<Button>()->Interactable = false;
    Press(EditKey::Enter);
    EXPECT_TRUE(pressed_.empty());
}

}  // namespace
}  // namespace engine::testing
