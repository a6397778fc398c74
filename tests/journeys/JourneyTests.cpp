// The journeys of a player through the shipped game, each a table of steps with the checks after each
// step, played by the built game against the real local marketplace and user pool. Screenshots of the
// screens are kept in <build>/journeys/. Skipped when node cannot start the services, failed instead
// where the services are required (make test).
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

// 1. First start: the splash, sign up through the form, confirm with the code from the mailbox, then a
// wrong password and an unknown e-mail stay on the sign-in panel with their message, and the right
// ones reach home.
TEST_F(Journey, FirstStartSignsUpConfirmsAndSignsIn) {
    const std::string email = Email("first");
    const std::vector<Step> steps = {
        {"splash", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"},
        {"sign-in", "tap:Halvorn/Screens/Splash/ContinueButton", "wait:shown:Halvorn/Screens/SignIn"},
        {"sign-up-form",
         "tap:" + kSignIn + "SignUpLink\nwait:shown:Halvorn/Screens/SignUp\ntap:" + kSignUp +
             "Email\ntype:" + email + "\nkey:Tab\ntype:" + kPassword + "\nkey:Tab\ntype:" + kPassword,
         "check:text:" + kSignUp + "Email=" + email + "\ncheck:focus:" + kSignUp + "Confirm"},
        {"signed-up", "key:Enter", "wait:6000:log:Signed up\nwait:shown:Halvorn/Screens/SignUpSuccess"},
        {"", "harness:confirm", ""},
        {"back-to-sign-in", "tap:Halvorn/Screens/SignUpSuccess/OkayButton",
         "wait:shown:Halvorn/Screens/SignIn"},
        {"wrong-password",
         "tap:" + kSignIn + "Email\ntype:" + email + "\ntap:" + kSignIn +
             "Password\ntype:Wrong1Password\ntap:" + kSignIn + "SignInButton",
         "wait:6000:log:EXCEPTION\nwait:text:" + kSignIn +
             "Message=Something went wrong!\ncheck:shown:" + "Halvorn/Screens/SignIn\ncheck:hidden:UI/Home"},
        {"unknown-email",
         Fill(kSignIn + "Email", "nobody-" + email) + "\n" + Fill(kSignIn + "Password", kPassword) +
             "\ntap:" + kSignIn + "SignInButton",
         "wait:6000:log:EXCEPTION\ncheck:text:" + kSignIn +
             "Message=Something went wrong!\ncheck:shown:" + "Halvorn/Screens/SignIn\ncheck:hidden:UI/Home"},
        {"home",
         Fill(kSignIn + "Email", email) + "\n" + Fill(kSignIn + "Password", kPassword) + "\ntap:" + kSignIn +
             "SignInButton",
         "wait:6000:shown:UI/Home\ncheck:hidden:Halvorn/Screens/SignIn"},
    };
    PlayGame("1-first-start", "game", steps, [&](const std::string& what) {
        return what == "confirm" && services_->Pool({"confirm", services_->PoolUrl(), email}).has_value();
    });
}

// 2. Fly mission 1 with the scripted finger to the win panel; retry restarts it; the next mission is open
// in the campaign; Resources shows the loading overlay, then counts equal to the marketplace inventory.
TEST_F(Journey, MissionOneIsWonAndResourcesMatchTheMarketplace) {
    const std::string email = Email("pilot");
    MakeAccount(email);
    const std::string pauseHome =
        "tap:UI/MissionHud/TopBar/PauseButton\nwait:shown:UI/Pause\ntap:UI/Pause/Box/HomeButton";
    std::vector<Step> steps =
        Then(SignIn(email, kPassword),
             {
                 {"home", "", "check:shown:UI/Home"},
                 {"flight", "tap:UI/Home/StartButton",
                  "wait:shown:UI/MissionHud\ncheck:text:UI/MissionHud/TopBar/MissionNo=1\nframes:90"},
                 {"won", "", "fly:15000:shown:UI/MissionWon\nframes:60"},
                 {"restarted", "tap:UI/MissionWon/RestartButton",
                  "wait:hidden:UI/MissionWon\nwait:shown:UI/MissionHud\ncheck:text:UI/MissionHud/TopBar/"
                  "MissionNo=1\n"
                  "check:text:UI/MissionHud/TopBar/Score=0\nframes:60"},
                 {"campaigns", pauseHome + "\nwait:shown:UI/Home\ntap:UI/BottomBar/Button1",
                  "wait:shown:UI/Campaigns"},
                 {"mission-two-open", "tap:UI/Campaigns/Card0",
                  "wait:shown:UI/MissionSelection\ncheck:hidden:UI/MissionSelection/Slot1/Locked\n"
                  "check:shown:UI/MissionSelection/Slot2/Locked"},
                 {"next-mission", "tap:UI/MissionSelection/Slot1",
                  "wait:shown:UI/MissionHud\ncheck:text:UI/MissionHud/TopBar/MissionNo=2\nframes:60"},
                 {"home-again", pauseHome, "wait:shown:UI/Home\ncheck:hidden:UI/Campaigns"},
                 {"resources-loading", "tap:UI/BottomBar/Button2", "check:shown:UI/Loading"},
                 {"resources", "", "wait:6000:hidden:UI/Loading\nwait:shown:UI/Resources"},
             });
    for (int k = 0; k < 22; ++k) {
        const std::string row = "UI/Resources/Row" + std::to_string(k);
        steps.back().checks += "\nprint:" + row + "/Name\nprint:" + row + "/Count";
    }
    const GameRun run = PlayGame("2-mission-one", "game", steps);
    if (run.status != 0) {
        return;
    }
    const auto inventory =
        services_->Pool({"inventory", services_->PoolUrl(), services_->MarketUrl(), email, kPassword});
    ASSERT_TRUE(inventory.has_value());
    const auto counts = nlohmann::json::parse(*inventory);
    // The rows follow the catalogue's item order (the resource-vector order); the screen shortens names.
    std::ifstream catalogueFile(fs::path(SKYWARD_SOURCE_DIR) / "services" / "marketplace" / "catalogue.json");
    const auto catalogue = nlohmann::json::parse(catalogueFile);
    const auto& items = catalogue.at("games").at(0).at("items");
    ASSERT_EQ(items.size(), 22u);
    int shown = 0;
    for (int k = 0; k < 22; ++k) {
        const std::string row = "UI/Resources/Row" + std::to_string(k);
        const std::string name = items.at(std::size_t(k)).at("itemName");
        const int count = std::stoi(run.printed.at(row + "/Count"));
        EXPECT_EQ(count, counts.value(name, 0))
            << name << " (shown as " << run.printed.at(row + "/Name") << ")";
        shown += count;
    }
    EXPECT_GT(shown, 0) << "a won mission keeps some of what it collected";
}

// 4. Pause and resume a flight, the sound and vibration switches (in the pause box and the settings),
// a locked mission that does not start.
TEST_F(Journey, PauseSwitchesAndALockedMission) {
    const std::string email = Email("pause");
    MakeAccount(email);
    const std::vector<Step> steps = Then(
        SignIn(email, kPassword),
        {
            {"paused",
             "tap:UI/Home/StartButton\nwait:shown:UI/MissionHud\nframes:90\ntap:UI/MissionHud/TopBar/"
             "PauseButton",
             "wait:shown:UI/Pause"},
            {"switches-off", "tap:UI/Pause/Box/Sound/Toggle\ntap:UI/Pause/Box/Vibration/Toggle",
             "check:shown:UI/Pause"},
            {"resumed", "tap:UI/Pause/Box/ResumeButton",
             "wait:hidden:UI/Pause\ncheck:shown:UI/MissionHud\nframes:30"},
            {"home", "tap:UI/MissionHud/TopBar/PauseButton\nwait:shown:UI/Pause\ntap:UI/Pause/Box/HomeButton",
             "wait:shown:UI/Home\ncheck:hidden:UI/MissionHud"},
            {"settings-off", "tap:UI/Home/SettingsButton", "wait:shown:UI/Settings"},
            {"settings-on", "tap:UI/Settings/Box/Sound/Toggle\ntap:UI/Settings/Box/Vibration/Toggle",
             "check:shown:UI/Settings"},
            {"missions",
             "tap:UI/Settings/HomeButton\nwait:shown:UI/Home\ntap:UI/BottomBar/Button1\n"
             "wait:shown:UI/Campaigns\ntap:UI/Campaigns/Card0",
             "wait:shown:UI/MissionSelection\ncheck:shown:UI/MissionSelection/Slot1/Locked"},
            {"locked-mission", "tap:UI/MissionSelection/Slot1",
             "frames:30\ncheck:shown:UI/MissionSelection\ncheck:hidden:UI/MissionHud"},
        });
    PlayGame("4-pause-and-switches", "game", steps);
}

// 5. Desktop keys: Enter on the splash, Tab between the sign-in fields and Enter to sign in; Escape
// pauses and resumes a flight, goes back from the mission list and closes the plane-purchase popup and
// the marketplace.
TEST_F(Journey, EscapeTabAndEnter) {
    const std::string email = Email("keys");
    MakeAccount(email);
    const std::vector<Step> steps = {
        {"splash", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"},
        {"enter-on-splash", "key:Enter", "wait:shown:Halvorn/Screens/SignIn"},
        {"tab-to-password", "tap:" + kSignIn + "Email\ntype:" + email + "\nkey:Tab\ntype:" + kPassword,
         "check:focus:" + kSignIn + "Password\ncheck:text:" + kSignIn + "Email=" + email},
        {"enter-signs-in", "key:Enter", "wait:6000:shown:UI/Home"},
        {"escape-pauses", "tap:UI/Home/StartButton\nwait:shown:UI/MissionHud\nframes:90\nkey:Escape",
         "wait:10:shown:UI/Pause"},
        {"escape-resumes", "key:Escape", "wait:10:hidden:UI/Pause\ncheck:shown:UI/MissionHud"},
        {"mission-list",
         "tap:UI/MissionHud/TopBar/PauseButton\nwait:shown:UI/Pause\ntap:UI/Pause/Box/HomeButton\n"
         "wait:shown:UI/Home\ntap:UI/BottomBar/Button1\nwait:shown:UI/Campaigns\ntap:UI/Campaigns/Card0",
         "wait:shown:UI/MissionSelection"},
        {"escape-goes-back", "key:Escape", "wait:10:shown:UI/Campaigns\ncheck:hidden:UI/MissionSelection"},
        {"purchase-popup", "tap:UI/BottomBar/Button0\nwait:shown:UI/Hangar\ntap:UI/Hangar/List/Entry1/State",
         "wait:shown:UI/PlanePurchase"},
        {"escape-closes-popup", "key:Escape", "wait:10:hidden:UI/PlanePurchase\ncheck:shown:UI/Hangar"},
        {"market", "tap:UI/BottomBar/Button3", "wait:3000:shown:Halvorn/Screens/Tabbed"},
        {"escape-closes-market", "key:Escape", "wait:60:hidden:Halvorn/Screens/Tabbed"},
    };
    PlayGame("5-desktop-keys", "game", steps);
}

// 6. Sign out from the marketplace's home tab: the sign-in panel. The next start without remember-me
// stays signed out; after a sign-in with it, the start after signs in by itself.
TEST_F(Journey, SignOutAndRememberMe) {
    const std::string email = Email("leaver");
    MakeAccount(email);
    const std::string tabbed = "Halvorn/Screens/Tabbed/";
    PlayGame("6-sign-out-1", "game",
             Then(SignIn(email, kPassword, true),
                  {
                      {"market", "tap:UI/BottomBar/Button3", "wait:3000:shown:Halvorn/Screens/Tabbed"},
                      {"signed-out",
                       "wait:shown:" + tabbed + "HomeTab/Selected/HomeInfo/SignOutButton\ntap:" + tabbed +
                           "HomeTab/Selected/HomeInfo/SignOutButton",
                       "wait:6000:log:Logged out "
                       "successfully!\nwait:shown:Halvorn/Screens/SignIn\ncheck:hidden:UI/Home"},
                  }));
    const std::vector<Step> staysOut = {
        {"", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"},
        {"still-signed-out", "tap:Halvorn/Screens/Splash/ContinueButton",
         "wait:shown:Halvorn/Screens/SignIn\nframes:180\ncheck:shown:Halvorn/Screens/SignIn\ncheck:hidden:UI/"
         "Home"},
    };
    PlayGame("6-sign-out-2-no-remember", "game", Then(staysOut, {SignIn(email, kPassword, false).back()}));
    PlayGame("6-sign-out-3-remember", "game", Then(staysOut, {SignIn(email, kPassword, true).back()}));
    PlayGame("6-sign-out-4-next-start", "game",
             {{"signed-in-by-itself", "", "wait:6000:shown:UI/Home\ncheck:hidden:Halvorn/Screens/SignIn"}});
}

// Autoplay after a start with remembered credentials: the autopilot waits until the remembered sign-in
// has completed (which shows home) before it flies, so the mission is flown to its end rather than cut
// short at the start.
TEST_F(Journey, AutoplayWaitsForTheRememberedSignIn) {
    const std::string email = Email("autopilot");
    MakeAccount(email);
    PlayGame("7-autoplay-remembered", "game", SignIn(email, kPassword, true));
    auto game = e2e::ChildProcess::Start(
        SKYWARD_EXECUTABLE, {"--headless", "--autoplay", "0:1", "--data-dir", (root_ / "game").string()},
        services_->GameEnvironment(), SKYWARD_SOURCE_DIR);
    ASSERT_TRUE(game.has_value());
    const auto [output, status] = game->ReadAllOutputAndWait();
    const std::size_t summary = output.find("autoplay campaign=");
    const std::string line = summary == std::string::npos
                                 ? "no summary line"
                                 : output.substr(summary, output.find('\n', summary) - summary);
    EXPECT_EQ(status, 0) << line;
    EXPECT_NE(line.find("outcome=win"), std::string::npos) << line;
}

// A journey's screenshot folder holds the shots of its last run only: a shot an earlier run left there
// (a step since renamed or removed) is gone once the journey runs again.
TEST_F(Journey, ScreenshotFolderHoldsOnlyTheLastRunsShots) {
    const fs::path shots = fs::path(SKYWARD_JOURNEY_DIR) / "folder-of-one-run";
    fs::create_directories(shots);
    std::ofstream(shots / "07-renamed-step.png") << "an earlier run's shot\n";
    PlayGame("folder-of-one-run", "game",
             {{"splash", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"}});
    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(shots)) {
        kept.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(kept, std::vector<std::string>{"01-splash.png"});
}

}  // namespace
}  // namespace journeys
