// The journeys of the hangar and of the way back from each screen, played by the built game against the
// real local marketplace and user pool (JourneyTest.h).
#include <sstream>

#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kList = "UI/Hangar/List/";
const std::string kDetails = "UI/PlaneDetails/Box/";

// The 22 counts of a summary's "totals=".
std::vector<int> Totals(const std::string& summary) {
    std::vector<int> counts;
    std::stringstream list(SummaryValue(summary, "totals"));
    std::string count;
    while (std::getline(list, count, ',')) {
        counts.push_back(std::stoi(count));
    }
    return counts;
}

// Every text printed for `path` by the run's print steps, in order.
std::vector<std::string> PrintedAll(const GameRun& run, const std::string& path) {
    std::vector<std::string> texts;
    std::stringstream lines(run.output);
    std::string line;
    const std::string mark = "script: " + path + " = ";
    while (std::getline(lines, line)) {
        if (line.rfind(mark, 0) == 0) {
            texts.push_back(line.substr(mark.size()));
        }
    }
    return texts;
}

// 3. The hangar: resources earned by flying (eight missions of campaign 1 flown by the autopilot with
// the player's own plane, buying nothing) buy the second plane, the Kestrel, and its first fire-power
// upgrade; the next start finds the Kestrel owned and flown, at the level it was upgraded to.
TEST_F(Journey, HangarBuysAPlaneAndAnUpgradeThatTheNextStartFinds) {
    const std::string email = Email("hangar");
    MakeAccount(email);
    PlayGame("3-hangar-1-sign-in", "game",
             Then(SignIn(email, kPassword, true), {{"home", "", "check:shown:UI/Home"}}));
    if (HasFailure()) {
        return;
    }
    const Autoplayed flown = Autoplay(*services_, root_ / "game",
                                      {"--autoplay", "0:1,0:2,0:3,0:4,0:5,0:6,0:7,0:8", "--pilot", "saver"});
    ASSERT_EQ(flown.status, 0) << flown.output;
    ASSERT_EQ(flown.summaries.size(), 8u) << flown.output;
    const std::vector<int> totals = Totals(flown.summaries.back());
    ASSERT_EQ(totals.size(), 22u) << flown.summaries.back();
    // The Kestrel costs 2 plane engines, 7 wood and 7 plane parts; its first fire-power step 6 iron and
    // 1 ammunition (content/catalogue/README.md).
    const struct {
        int kind;
        int price;
        const char* name;
    } prices[] = {{0, 2, "plane engines"},
                  {4, 7, "wood"},
                  {7, 7, "plane parts"},
                  {9, 6, "iron"},
                  {11, 1, "ammunition"}};
    for (const auto& price : prices) {
        ASSERT_GE(totals[std::size_t(price.kind)], price.price)
            << "eight missions did not earn the " << price.name
            << " the purchases need: " << flown.summaries.back();
    }
    const std::string kestrel = kList + "Entry1/";
    std::vector<Step> shopping = {
        {"home", "", "wait:6000:shown:UI/Home"},
        {"hangar", "tap:UI/BottomBar/Button0",
         "wait:shown:UI/Hangar\ncheck:shown:" + kList + "Entry0/Selected\ncheck:hidden:" + kestrel +
             "Selected\ncheck:shown:" + kestrel + "State"},
        {"kestrel-locked", "tap:" + kList + "Entry1",
         "wait:shown:UI/PlaneDetails\ncheck:text:" + kDetails + "Name=Kestrel\ncheck:shown:" + kDetails +
             "Cover\nprint:" + kDetails + "Row0/Value"},
        {"kestrel-bought", "tap:" + kDetails + "Cover/BuyButton",
         "wait:hidden:" + kDetails + "Cover\ncheck:hidden:UI/PlanePurchase\ncheck:text:" + kDetails +
             "Name=Kestrel"},
        {"upgrade-cost", "tap:" + kDetails + "Row0/Upgrade",
         "wait:shown:UI/UpgradeCost\ncheck:text:UI/UpgradeCost/Box/Title=Fire "
         "Power\ncheck:shown:UI/UpgradeCost/Box/Enough"},
        {"upgraded", "tap:UI/UpgradeCost/Box/Enough/Confirm",
         "wait:hidden:UI/UpgradeCost\ncheck:shown:UI/PlaneDetails\nprint:" + kDetails +
             "Row0/Value\nprint:" + kDetails + "Level"},
        {"hangar-after", "tap:" + kDetails + "Close",
         "wait:shown:UI/Hangar\ncheck:hidden:UI/PlaneDetails\ncheck:shown:" + kestrel +
             "Selected\ncheck:hidden:" + kList + "Entry0/Selected\nprint:" + kestrel + "Level"},
    };
    const GameRun bought = PlayGame("3-hangar-2-buy", "game", shopping);
    if (bought.status != 0) {
        return;
    }
    const std::vector<std::string> values = PrintedAll(bought, kDetails + "Row0/Value");
    ASSERT_EQ(values.size(), 2u) << bought.output;
    EXPECT_NE(values[0], values[1]) << "the upgrade shows on its row";
    const std::string level = bought.printed.at(kDetails + "Level");
    const std::string listLevel = bought.printed.at(kestrel + "Level");
    PlayGame(
        "3-hangar-3-next-start", "game",
        {
            {"home", "", "wait:6000:shown:UI/Home"},
            {"hangar", "tap:UI/BottomBar/Button0",
             "wait:shown:UI/Hangar\ncheck:shown:" + kestrel + "Selected\ncheck:hidden:" + kList +
                 "Entry0/Selected\ncheck:hidden:" + kestrel + "State\ncheck:text:" + kestrel +
                 "Level=" + listLevel},
            {"kestrel", "tap:" + kList + "Entry1",
             "wait:shown:UI/PlaneDetails\ncheck:hidden:" + kDetails + "Cover\ncheck:text:" + kDetails +
                 "Row0/Value=" + values[1] + "\ncheck:text:" + kDetails + "Level=" + level},
            {"flies-the-kestrel",
             "tap:" + kDetails +
                 "Close\nwait:shown:UI/Hangar\nkey:Escape\nwait:shown:UI/Home\ntap:UI/Home/StartButton",
             "wait:shown:UI/MissionHud\ncheck:shown:Player/Plane1\ncheck:hidden:Player/Plane0\nframes:60"},
        });
}

// Back from every screen a player reaches from the bottom bar or the sign-in panel: the arrow in the
// top left corner and Escape both go home; Escape on the sign-up form goes back to the sign-in panel,
// and on the sign-in panel (the first screen, nothing behind it) keeps the player there with what
// they typed.
TEST_F(Journey, BackArrowAndEscapeGoBack) {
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
