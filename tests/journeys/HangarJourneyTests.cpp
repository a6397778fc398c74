// The journeys of the hangar and of the way back from each screen, played by the built game against the
// real local marketplace and user pool (JourneyTest.h).
#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

// Back from every screen a player reaches from the bottom bar or the sign-in panel: the arrow in the
// top left corner and Escape both go home; Escape on the sign-up form goes back to the sign-in panel,
// and on the sign-in panel (the first screen, nothing behind it) keeps the player there with what
// they typed.
TEST_F(Journey, BackArrowAndEscapeGoBack) {
    if (Missing()) {
        return;
    }
    const std::string email = Email("back");
    MakeAccount(email);
    const std::vector<Step> steps = {
        {"", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"},
        {"sign-in", "key:Enter\nwait:shown:Halvorn/Screens/SignIn\ntap:" + kSignIn + "Email\ntype:" + email,
         "check:text:" + kSignIn + "Email=" + email},
        {"sign-up", "tap:" + kSignIn + "SignUpLink", "wait:shown:Halvorn/Screens/SignUp"},
        {"escape-to-sign-in", "key:Escape",
         "wait:10:shown:Halvorn/Screens/SignIn\ncheck:hidden:Halvorn/Screens/SignUp"},
        {"escape-stays-on-sign-in", "key:Escape\nframes:10",
         "check:shown:Halvorn/Screens/SignIn\ncheck:hidden:Halvorn/Screens/Splash/ContinueButton\n"
         "check:text:" +
             kSignIn + "Email=" + email},
        {"home",
         "tap:" + kSignIn + "Password\ntype:" + kPassword + "\ntap:" + kSignIn +
             "RememberMe\ntap:" + kSignIn + "SignInButton",
         "wait:6000:shown:UI/Home"},
        {"campaigns", "tap:UI/BottomBar/Button1",
         "wait:shown:UI/Campaigns\ncheck:shown:UI/Campaigns/BackButton"},
        {"campaigns-escape-home", "key:Escape", "wait:10:shown:UI/Home\ncheck:hidden:UI/Campaigns"},
        {"hangar", "tap:UI/BottomBar/Button0", "wait:shown:UI/Hangar\ncheck:shown:UI/Hangar/BackButton"},
        {"hangar-arrow-home", "tap:UI/Hangar/BackButton", "wait:10:shown:UI/Home\ncheck:hidden:UI/Hangar"},
        {"resources", "tap:UI/BottomBar/Button2",
         "wait:6000:shown:UI/Resources\ncheck:shown:UI/Resources/BackButton"},
        {"resources-escape-home", "key:Escape", "wait:10:shown:UI/Home\ncheck:hidden:UI/Resources"},
        {"", "tap:UI/BottomBar/Button1\nwait:shown:UI/Campaigns\ntap:UI/Campaigns/BackButton",
         "wait:10:shown:UI/Home"},
        {"", "tap:UI/BottomBar/Button2\nwait:6000:shown:UI/Resources\ntap:UI/Resources/BackButton",
         "wait:10:shown:UI/Home"},
        {"", "tap:UI/BottomBar/Button0\nwait:shown:UI/Hangar\nkey:Escape", "wait:10:shown:UI/Home"},
    };
    PlayGame("8-back", "game", steps);
}

}  // namespace
}  // namespace journeys
