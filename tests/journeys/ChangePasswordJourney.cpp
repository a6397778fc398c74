// Journey: changing the password from the marketplace. Signed in through the form, the player opens the
// change-password panel from the marketplace's Home tab (Escape goes back, and it opens again empty); empty
// fields, a wrong current password, a new password the pool's policy refuses and an unchanged one stay on the
// panel with their messages; a good change shows the password-changed panel. After signing out, the old
// password is refused and the new one signs in.
#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kPanel = "Halvorn/Screens/ChangePassword/";
const std::string kNewPassword = "Changed1Salvage";

// Fills the panel with `current` and `proposed` (moving with Tab) and submits it with Enter.
std::string Submit(const std::string& current, const std::string& proposed) {
    return Fill(kPanel + "Password", current) + "\nkey:Tab\nkey:Ctrl+A\ntype:" + proposed + "\nkey:Enter";
}

// A refused change: the pool's answer is logged, the panel stays with "Something went wrong!".
std::string StaysWithTheFailure() {
    return "wait:6000:log:Failed to change password: \nwait:text:" + kPanel +
           "Message=Something went wrong!\ncheck:shown:" + kPanel +
           "Message\ncheck:hidden:" + "Halvorn/Screens/PasswordChanged";
}

// Signs in through the form with `password`, the fields emptied first.
std::string SignInWith(const std::string& email, const std::string& password) {
    return Fill(kSignIn + "Email", email) + "\n" + Fill(kSignIn + "Password", password) + "\ntap:" + kSignIn +
           "SignInButton";
}

std::string Dots(std::size_t count) {
    std::string dots;
    for (std::size_t i = 0; i < count; ++i) {
        dots += "\u2022";
    }
    return dots;
}

TEST_F(Journey, ChangePasswordThenSignInWithTheNewOne) {
    const std::string email = Email("changer");
    MakeAccount(email);
    const std::vector<Step> steps = {
        {"market", "tap:UI/BottomBar/Button3", "wait:6000:shown:Halvorn/Screens/Tabbed"},
        {"panel",
         "wait:shown:" + kTabbed + "HomeTab/Selected/HomeInfo/ChangePasswordButton\ntap:" + kTabbed +
             "HomeTab/Selected/HomeInfo/ChangePasswordButton",
         "wait:shown:Halvorn/Screens/ChangePassword\ncheck:hidden:Halvorn/Screens/Tabbed\ncheck:hidden:" +
             kPanel + "Message"},
        {"empty-fields", "key:Enter", "check:text:" + kPanel + "Message=All fields are required!"},
        {"no-new-password", Fill(kPanel + "Password", kPassword) + "\nkey:Enter",
         "check:text:" + kPanel + "Message=New Password is required!"},
        {"same-password", Submit(kPassword, kPassword),
         "check:text:" + kPanel + "Message=Password and New Password is Same"},
        // Both fields are masked: the labels show one dot per character typed.
        {"wrong-current-password", Submit("Wrong1Password", kNewPassword),
         StaysWithTheFailure() + "\ncheck:text:" + kPanel + "Password/Text=" + Dots(14) +
             "\ncheck:text:" + kPanel + "NewPassword/Text=" + Dots(kNewPassword.size())},
        {"weak-new-password", Submit(kPassword, "weakpass"), StaysWithTheFailure()},
        // Escape goes back to the marketplace; opened again, the panel has no message and no password.
        {"", "key:Escape", "wait:shown:Halvorn/Screens/Tabbed\ncheck:hidden:Halvorn/Screens/ChangePassword"},
        {"reopened", "tap:" + kTabbed + "HomeTab/Selected/HomeInfo/ChangePasswordButton",
         "wait:shown:Halvorn/Screens/ChangePassword\ncheck:hidden:" + kPanel +
             "Message\ncheck:text:" + kPanel + "Password=\ncheck:text:" + kPanel +
             "NewPassword=\ncheck:shown:" + kPanel + "Password/Placeholder"},
        {"changed", Submit(kPassword, kNewPassword),
         "wait:6000:log:Password changed "
         "successfully!\nwait:shown:Halvorn/Screens/PasswordChanged\ncheck:hidden:" +
             kPanel + "Message"},
        {"back-in-market", "key:Enter",
         "wait:shown:Halvorn/Screens/Tabbed\ncheck:hidden:Halvorn/Screens/PasswordChanged"},
        {"signed-out", "tap:" + kTabbed + "HomeTab/Selected/HomeInfo/SignOutButton",
         "wait:6000:log:Logged out successfully!\nwait:shown:Halvorn/Screens/SignIn\ncheck:hidden:UI/Home"},
        {"old-password-refused", SignInWith(email, kPassword),
         "wait:6000:log:EXCEPTION\nwait:text:" + kSignIn +
             "Message=Something went wrong!\ncheck:shown:Halvorn/Screens/SignIn\ncheck:hidden:UI/Home"},
        {"new-password-signs-in", SignInWith(email, kNewPassword),
         "wait:6000:shown:UI/Home\ncheck:hidden:Halvorn/Screens/SignIn"},
    };
    PlayGame("9-change-password", "game", Then(SignIn(email, kPassword), steps));
}

}  // namespace
}  // namespace journeys
