// Journey: the account forms open clean and a focused empty field shows its caret alone. A refused
// sign-in, a refused code request, a refused reset and a refused sign-up each leave a message and typed
// text; going back and opening the form again shows it empty with no message (the sign-in form keeps the
// e-mail typed, not the password). The reset panel opens with
// the e-mail the code went to. Tapping an empty field hides its placeholder for the caret.
#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kForgot = "Halvorn/Screens/ForgotPassword/";
const std::string kReset = "Halvorn/Screens/ResetPassword/";

// The form at `panel` is shown with no message and the fields `fields` empty, their placeholders shown.
std::string Clean(const std::string& panel, const std::vector<std::string>& fields) {
    std::string checks = "check:hidden:" + panel + "Message";
    for (const std::string& field : fields) {
        checks += "\ncheck:text:" + panel + field + "=\ncheck:shown:" + panel + field + "/Placeholder";
    }
    return checks;
}

TEST_F(Journey, AccountFormsOpenCleanAndTheCaretStandsAlone) {
    const std::string email = Email("forms");
    MakeAccount(email);
    const std::vector<Step> steps = {
        {"sign-in",
         "wait:shown:Halvorn/Screens/Splash/ContinueButton\ntap:Halvorn/Screens/Splash/ContinueButton",
         "wait:shown:Halvorn/Screens/SignIn\n" + Clean(kSignIn, {"Email", "Password"})},
        // The caret of the focused empty field stands alone: its placeholder gives way, the other stays.
        {"email-focused", "tap:" + kSignIn + "Email",
         "check:focus:" + kSignIn + "Email\ncheck:hidden:" + kSignIn +
             "Email/Placeholder\ncheck:shown:" + kSignIn + "Password/Placeholder"},
        {"sign-in-refused",
         "type:" + email + "\ntap:" + kSignIn + "Password\ntype:Wrong1Password\ntap:" + kSignIn +
             "SignInButton",
         "wait:6000:log:EXCEPTION\nwait:text:" + kSignIn + "Message=Something went wrong!"},
        {"forgot", "tap:" + kSignIn + "ForgotLink",
         "wait:shown:Halvorn/Screens/ForgotPassword\n" + Clean(kForgot, {"Email"})},
        {"forgot-refused", "tap:" + kForgot + "SendButton",
         "check:text:" + kForgot + "Message=Email is required!"},
        // The sign-in form keeps the e-mail typed for the next try, not the password nor the message.
        {"sign-in-reopened", "tap:" + kForgot + "BackLink",
         "wait:shown:Halvorn/Screens/SignIn\n" + Clean(kSignIn, {"Password"}) + "\ncheck:text:" + kSignIn +
             "Email=" + email},
        {"forgot-reopened", "tap:" + kSignIn + "ForgotLink",
         "wait:shown:Halvorn/Screens/ForgotPassword\n" + Clean(kForgot, {"Email"})},
        // The code sent, the reset panel carries the e-mail it went to and nothing else.
        {"code-sent", "tap:" + kForgot + "Email\ntype:" + email + "\ntap:" + kForgot + "SendButton",
         "wait:6000:shown:Halvorn/Screens/ResetPassword\ncheck:text:" + kReset + "Email=" + email + "\n" +
             Clean(kReset, {"Code", "Password"})},
        {"reset-refused", "tap:" + kReset + "Password\ntype:Typed1Password\ntap:" + kReset + "ResetButton",
         "check:text:" + kReset + "Message=OTP is required!"},
        {"", "tap:" + kReset + "BackLink\nwait:shown:Halvorn/Screens/SignIn\ntap:" + kSignIn + "ForgotLink",
         "wait:shown:Halvorn/Screens/ForgotPassword\n" + Clean(kForgot, {"Email"})},
        {"reset-reopened", "tap:" + kForgot + "Email\ntype:" + email + "\ntap:" + kForgot + "SendButton",
         "wait:6000:shown:Halvorn/Screens/ResetPassword\ncheck:text:" + kReset + "Email=" + email + "\n" +
             Clean(kReset, {"Code", "Password"})},
        {"sign-up-refused",
         "tap:" + kReset + "BackLink\nwait:shown:Halvorn/Screens/SignIn\ntap:" + kSignIn +
             "SignUpLink\nwait:shown:Halvorn/Screens/SignUp\ntap:" + kSignUp + "Email\ntype:" + email +
             "\nkey:Tab\ntype:short\nkey:Tab\ntype:short\nkey:Enter",
         "check:text:" + kSignUp + "Message=Password must be at least 8 characters long."},
        {"sign-up-reopened",
         "tap:" + kSignUp + "SignInLink\nwait:shown:Halvorn/Screens/SignIn\ntap:" + kSignIn + "SignUpLink",
         "wait:shown:Halvorn/Screens/SignUp\n" + Clean(kSignUp, {"Email", "Password", "Confirm"})},
        {"confirm-focused", "tap:" + kSignUp + "Confirm",
         "check:focus:" + kSignUp + "Confirm\ncheck:hidden:" + kSignUp +
             "Confirm/Placeholder\ncheck:shown:" + kSignUp + "Email/Placeholder"},
    };
    PlayGame("13-forms", "game", steps);
}

}  // namespace
}  // namespace journeys
