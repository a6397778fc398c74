// Journey: a player's way through the shipped game, as a table of steps played by the built executable
// (headless, with the script driver of app/README.md) against the real local services. Each step is a
// name, the player's actions and the checks of the game's state after them; a named step keeps a
// screenshot of the screen it ends on in <build>/journeys/<journey>/NN-name.png. A step whose actions are
// "harness:WHAT" pauses the game until the test has done WHAT outside it (read a mailbox, ...).
// Waits on the services' answers get bounds of several thousand frames: headless frames run as fast as
// the machine allows while the answers come in wall time (a frame of a wait lasts at least 5 ms outside
// a flight and while a request is under way), and a loaded machine slows the services more than the game.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ChildProcess.h"

namespace journeys {

struct Step {
    std::string name;     // empty: no screenshot
    std::string actions;  // script steps (app/README.md), or "harness:WHAT"
    std::string checks;   // script waits and checks that must hold after the actions
};

// A marketplace player made by services/bin/dev-token.js, with an access token for it.
struct DevPlayer {
    std::string token;
    std::string userId;
    std::string gameId;
};

// The marketplace (with the reward verification), the user pool and the ad network, started once for the
// journeys on free loopback ports.
class Services {
  public:
    // Services run from `sourceDir`; none (with `problem` set) when node or the services do not come up.
    static std::unique_ptr<Services> Start(const std::filesystem::path& sourceDir, std::string& problem);
    ~Services();

    const std::string& MarketUrl() const { return market_; }
    const std::string& PoolUrl() const { return pool_; }
    // The game's settings pointing at these services, as environment variables.
    std::vector<std::pair<std::string, std::string>> GameEnvironment() const;
    // A player `user` of the marketplace holding `items` units of every item, with an access token (as the
    // token file of --access-token-file holds); none when the tool fails.
    std::optional<DevPlayer> DevToken(const std::string& user, int items) const;
    // Runs tests/journeys/pool.mjs with `arguments`; its standard output, or none when it fails.
    std::optional<std::string> Pool(const std::vector<std::string>& arguments) const;

  private:
    Services() = default;
    std::filesystem::path root_;
    std::optional<e2e::ChildProcess> server_;
    std::string market_;
    std::string pool_;
    std::string ads_;
};

struct GameRun {
    int status = -1;
    std::string output;                          // standard output: "script: ok ..." and printed labels
    std::map<std::string, std::string> printed;  // print:PATH -> text
    std::string problem;  // why the run failed, with the step of the table it failed in
};

// Plays `steps` in one start of the game with the data directory `dataDir`; screenshots go to
// <build>/journeys/<journey>/, emptied first. `harness` is called for each "harness:WHAT" step with WHAT;
// `options` are more command-line options of the game.
GameRun Play(const Services& services, const std::string& journey, const std::filesystem::path& dataDir,
             const std::vector<Step>& steps, const std::function<bool(const std::string&)>& harness = {},
             const std::vector<std::string>& options = {});

// One headless start of the game with `arguments` (an --autoplay run) and the data directory `dataDir`.
struct Autoplayed {
    int status = -1;
    std::vector<std::string> summaries;  // the "autoplay campaign=..." lines, one per mission
    std::string output;
};
Autoplayed Autoplay(const Services& services, const std::filesystem::path& dataDir,
                    const std::vector<std::string>& arguments);
// The value of `key` in an autoplay summary line ("outcome" -> "win"), or empty.
std::string SummaryValue(const std::string& summary, const std::string& key);

// The script that replaces the text of the field at `path` with `text`, as a player does: tap it,
// select all, type.
std::string Fill(const std::string& path, const std::string& text);

// The steps from the splash to the home screen, signing in with an existing account.
std::vector<Step> SignIn(const std::string& email, const std::string& password, bool rememberMe = false);

}  // namespace journeys
