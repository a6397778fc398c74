// The journeys of a flight's screens, played by the built game against the real local marketplace and
// user pool (JourneyTest.h): the splash's spinner, the HUD's pilot and boss bars, the bottom bar after
// a mission, and autoplay in a real window.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kHud = "UI/MissionHud/";

// The player's name as the marketplace makes it for a new account: the e-mail's local part.
std::string LocalPart(const std::string& email) {
    return email.substr(0, email.find('@'));
}

// A mission started from the campaign list and won with the scripted finger: the splash's spinner
// turns, the HUD names the pilot, the mini boss's bar names it and drains with its health, and home
// after the win lights no button of the bottom bar. Then the autopilot flies mission 10 while the steps
// watch: the mini boss's bar, then the main boss's in its place, each named and draining.
TEST_F(Journey, FlightScreensFollowThePilotAndTheBosses) {
    const std::string email = Email("flyer");
    MakeAccount(email);
    std::string unlit;
    for (int k = 0; k < 4; ++k) {
        unlit += "\ncheck:sprite:UI/BottomBar/Button" + std::to_string(k) + "=nav_button";
    }
    std::vector<Step> steps = {{"splash-spinner", "", "wait:600:moving:Halvorn/Screens/Splash/Spinner"}};
    const std::vector<Step> signIn = SignIn(email, kPassword, true);
    steps.insert(steps.end(), signIn.begin(), signIn.end());
    const std::vector<Step> flight = {
        {"campaigns", "tap:UI/BottomBar/Button1",
         "wait:shown:UI/Campaigns\ncheck:sprite:UI/BottomBar/Button1=nav_button_selected"},
        {"flight", "tap:UI/Campaigns/Card0\nwait:shown:UI/MissionSelection\ntap:UI/MissionSelection/Slot0",
         "wait:shown:UI/MissionHud\nwait:6000:text:" + kHud + "TopBar/PlayerName=" + LocalPart(email) +
             "\ncheck:hidden:" + kHud + "MiniBossHealth"},
        {"mini-boss", "",
         "fly:15000:shown:" + kHud + "MiniBossHealth\ncheck:text:" + kHud +
             "MiniBossHealth/Caption=MINI BOSS\ncheck:fill:" + kHud +
             "MiniBossHealth/Fill>0.99\ncheck:hidden:" + kHud + "MainBossHealth"},
        {"mini-boss-drains", "", "fly:6000:fill:" + kHud + "MiniBossHealth/Fill<0.7"},
        {"won", "", "fly:15000:shown:UI/MissionWon"},
        {"home-unlit", "tap:UI/MissionWon/HomeButton", "wait:shown:UI/Home" + unlit},
    };
    steps.insert(steps.end(), flight.begin(), flight.end());
    PlayGame("11-flight-1-mission-one", "game", steps);
    if (HasFailure()) {
        return;
    }
    // The remembered sign-in shows home, then the autopilot flies mission 10 with the plane at its top.
    const std::vector<Step> watched = {
        {"", "", "wait:6000:shown:UI/MissionHud\ncheck:text:" + kHud + "TopBar/MissionNo=10"},
        {"mini-boss", "",
         "wait:15000:shown:" + kHud + "MiniBossHealth\ncheck:text:" + kHud +
             "MiniBossHealth/Caption=MINI BOSS\ncheck:hidden:" + kHud + "MainBossHealth"},
        {"mini-boss-drains", "", "wait:6000:fill:" + kHud + "MiniBossHealth/Fill<0.5"},
        {"main-boss", "",
         "wait:6000:shown:" + kHud + "MainBossHealth\ncheck:hidden:" + kHud + "MiniBossHealth\ncheck:text:" +
             kHud + "MainBossHealth/Caption=MAIN BOSS\ncheck:fill:" + kHud + "MainBossHealth/Fill>0.9"},
        {"main-boss-drains", "", "wait:6000:fill:" + kHud + "MainBossHealth/Fill<0.5"},
        {"won", "", "wait:6000:shown:UI/MissionWon"},
    };
    const GameRun mission10 =
        Play(*services_, "11-flight-2-mission-ten", root_ / "game", watched, {}, {"--autoplay", "0:10"});
    EXPECT_EQ(mission10.status, 0) << mission10.problem << "\n" << mission10.output;
}

// An X server of its own for a windowed game: Xvfb on a display it picks; none when it cannot start.
class VirtualDisplay {
  public:
    static std::unique_ptr<VirtualDisplay> Start(const fs::path& folder, std::string& problem) {
        const fs::path numberFile = folder / "display.txt";
        auto server = e2e::ChildProcess::Start(
            "Xvfb", {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"}, {}, folder,
            numberFile);
        if (!server) {
            problem = "Xvfb cannot be started";
            return nullptr;
        }
        std::unique_ptr<VirtualDisplay> display(new VirtualDisplay(std::move(*server)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && display->server_.Running()) {
            std::ifstream file(numberFile);
            std::string number;
            if (std::getline(file, number) && !number.empty()) {
                display->name_ = ":" + number;
                return display;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        problem = "Xvfb did not come up (is the xvfb package installed?)";
        return nullptr;
    }
    const std::string& Name() const { return name_; }

  private:
    explicit VirtualDisplay(e2e::ChildProcess server) : server_(std::move(server)) {}
    e2e::ChildProcess server_;
    std::string name_;
};

// Autoplay in a real window (an X server of its own) after a start with remembered credentials: the
// remembered sign-in completes before the autopilot flies, so mission 1 is flown to its end instead of
// being cut short at the start or covered by the splash. A mission in a window takes its minute of
// real time.
TEST_F(Journey, WindowedAutoplayFliesTheMissionToItsEnd) {
    std::string problem;
    const std::unique_ptr<VirtualDisplay> display = VirtualDisplay::Start(root_, problem);
    if (display == nullptr) {
        SKIP_OR_FAIL_WITHOUT_SERVICES() << "no X server for a window: " << problem;
    }
    const std::string email = Email("windowed");
    MakeAccount(email);
    PlayGame("12-windowed-autoplay", "game", SignIn(email, kPassword, true));
    if (HasFailure()) {
        return;
    }
    auto environment = services_->GameEnvironment();
    environment.insert(
        environment.end(),
        {{"DISPLAY", display->Name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    // Under the sanitizers: the X11 path loads the display's own libraries (libdbus, the X and GL
    // drivers), which keep a few allocations until the process ends; the game's own memory is checked
    // by the headless runs, so leak checking is off for this one window.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    environment.emplace_back(
        "ASAN_OPTIONS",
        (sanitizer != nullptr && *sanitizer != '\0' ? std::string(sanitizer) + ":" : "") + "detect_leaks=0");
    const fs::path shot = fs::path(SKYWARD_JOURNEY_DIR) / "12-windowed-autoplay" / "01-in-flight.png";
    auto game = e2e::ChildProcess::Start(
        SKYWARD_EXECUTABLE,
        {"--autoplay", "0:1", "--data-dir", (root_ / "game").string(), "--script",
         "wait:6000:shown:UI/MissionHud;frames:600;check:shown:UI/MissionHud;screenshot:" + shot.string()},
        environment, SKYWARD_SOURCE_DIR);
    ASSERT_TRUE(game.has_value());
    const auto [output, status] = game->ReadAllOutputAndWait();
    std::stringstream lines(output);
    std::string line;
    std::string summary = "no summary line";
    while (std::getline(lines, line)) {
        if (line.rfind("autoplay campaign=", 0) == 0) {
            summary = line;
        }
    }
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(SummaryValue(summary, "outcome"), "win") << summary;
    // The win comes with the boss's fall near the level's end (the fault flew 0.17 % of it).
    const std::string distance = SummaryValue(summary, "distance");
    EXPECT_GT(distance.empty() ? 0.0 : std::stod(distance), 90.0) << summary;
}

}  // namespace
}  // namespace journeys
