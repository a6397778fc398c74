// Journey: the services, the composed script, the game process and what it printed.
#include "tests/journeys/Journey.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace journeys {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A run that has not ended after this long has hung: the frame bound of its waits did not stop it.
constexpr auto kRunLimit = std::chrono::minutes(4);
// The game's own bound: far more frames than any journey takes.
constexpr const char* kFrameLimit = "60000";

// A file that cannot be opened gives an empty string, not an error, so callers get empty text for
// a log or output that was never written.
std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The script steps of `text` (separated by ';' or new lines), for counting where a step of the table
// starts.
std::size_t CountSteps(const std::string& text) {
    // The count has to agree with the game's own numbering of script steps, since Play uses it to
    // say where each table step starts. "tap:A\ncheck:B;# note\n\n" counts as 2: the comment and
    // the blank line add nothing.
    std::size_t count = 0;
    std::stringstream stream(text);
    std::string step;
    while (std::getline(stream, step, ';')) {
        std::stringstream lines(step);
        std::string line;
        while (std::getline(lines, line)) {
            // Table steps with empty actions or checks leave bare newlines in the script, and
            // those must not shift the count.
            if (line.find_first_not_of(" \t") != std::string::npos &&
                line[line.find_first_not_of(" \t")] != '#') {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

std::unique_ptr<Services> Services::Start(const fs::path& sourceDir, std::string& problem) {
    std::unique_ptr<Services> services(new Services());
    std::string pattern = (fs::temp_directory_path() / "skyward-journeys-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so from here on the pattern holds the
    // real directory.
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a temporary directory";
        return nullptr;
    }
    // Set before anything else can fail: each early return below destroys the object, and its
    // destructor then removes this directory.
    services->root_ = pattern;
    fs::create_directories(services->root_ / "services");
    const fs::path log = services->root_ / "services.log";
    // Port 0 lets the system pick a free port, so runs do not collide. The addresses are known
    // only once the services print them to the log, which the loop below polls.
    auto started =
        e2e::ChildProcess::Start("node", {"services/bin/serve.js"},
                                 {{"SKYWARD_DATA_DIR", (services->root_ / "services").string()},
                                  {"SKYWARD_SERVICES", "marketplace,rewards,userpool,ads"},
                                  {"SKYWARD_MARKETPLACE_PORT", "0"},
                                  {"SKYWARD_USERPOOL_PORT", "0"},
                                  {"SKYWARD_ADS_PORT", "0"},
                                  // A rewarded ad runs one second, so watching one costs a journey little.
                                  {"SKYWARD_ADS_REWARDED_SECONDS", "1"},
                                  {"SKYWARD_BIND_HOST", "127.0.0.1"},
                                  {"SKYWARD_MARKETPLACE_DEMO", "1"},  // the demo data registers this game
                                  {"SKYWARD_SERVICES_SETTINGS", (services->root_ / "none.json").string()},
                                  {"DATABASE_URL", ""}},
                                 sourceDir, log);
    if (!started) {
        problem = "node is not available";
        return nullptr;
    }
    services->server_.emplace(std::move(*started));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::optional<std::string> market;
    std::optional<std::string> pool;
    std::optional<std::string> ads;
    // Ends as soon as all three addresses are known, the 30 seconds are up or the server has
    // exited, so a crash at start is reported at once. Rewards has no address of its own to wait
    // for: GameEnvironment reaches it under the marketplace's.
    while ((!market || !pool || !ads) && Clock::now() < deadline && services->server_->Running()) {
        market = e2e::ListeningUrl(log, "marketplace");
        pool = e2e::ListeningUrl(log, "userpool");
        ads = e2e::ListeningUrl(log, "ads");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!market || !pool || !ads) {
        problem = "the services did not come up: " + ReadFile(log);
        return nullptr;
    }
    services->market_ = *market;
    services->pool_ = *pool;
    services->ads_ = *ads;
    return services;
}

Services::~Services() {
    // The server is let go first, because its data and log lie in the directory removed next. A
    // failed removal lands in the error code and is not thrown from the destructor.
    server_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::vector<std::pair<std::string, std::string>> Services::GameEnvironment() const {
    return {{"SKYWARD_MARKETPLACE_ENDPOINT", market_ + "/graphql"},
            {"SKYWARD_CONNECTIVITY_PROBE_URL", market_ + "/health"},
            {"SKYWARD_REWARDS_ENDPOINT", market_ + "/reward"},
            {"SKYWARD_USERPOOL_ENDPOINT", pool_ + "/"},
            {"SKYWARD_ADS_ENDPOINT", ads_}};
}

// The tool works on the same data directory as the running server. A tool that does not start, a
// failing status, or output that is not a JSON object with a token all give nullopt.
std::optional<DevPlayer> Services::DevToken(const std::string& user, int items) const {
    auto tool = e2e::ChildProcess::Start(
        "node", {"services/bin/dev-token.js", "--user", user, "--items", std::to_string(items), "--json"},
        {{"SKYWARD_DATA_DIR", (root_ / "services").string()},
         {"SKYWARD_SERVICES_SETTINGS", (root_ / "none.json").string()},
         {"DATABASE_URL", ""}},
        SKYWARD_SOURCE_DIR);
    if (!tool) {
        return std::nullopt;
    }
    auto [output, status] = tool->ReadAllOutputAndWait();
    // With exceptions turned off, unreadable output becomes a discarded value, which the is_object
    // test below turns away.
    const auto answer = nlohmann::json::parse(output, nullptr, false);
    if (status != 0 || !answer.is_object() || !answer.contains("token")) {
        return std::nullopt;
    }
    // Only the token is required; a missing user or game id comes back as an empty string.
    return DevPlayer{answer.value("token", ""), answer.value("userId", ""), answer.value("gameId", "")};
}

std::optional<std::string> Services::Pool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all{"tests/journeys/pool.mjs"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    auto tool = e2e::ChildProcess::Start("node", all,
                                         {{"SKYWARD_USERPOOL_CLIENT_ID", "skywardlocalclient00000001"},
                                          {"SKYWARD_USERPOOL_POOL_ID", "us-east-1_Local1"},
                                          {"SKYWARD_MARKETPLACE_GAME_ID", "01GQ7SKYWARD0SA1VAGE000000"}},
                                         SKYWARD_SOURCE_DIR);
    if (!tool) {
        return std::nullopt;
    }
    auto [output, status] = tool->ReadAllOutputAndWait();
    return status == 0 ? std::optional<std::string>(output) : std::nullopt;
}

GameRun Play(const Services& services, const std::string& journey, const fs::path& dataDir,
             const std::vector<Step>& steps, const std::function<bool(const std::string&)>& harness,
             const std::vector<std::string>& options) {
    GameRun run;
    const fs::path shots = fs::path(SKYWARD_JOURNEY_DIR) / journey;
    // Beside the data directory, not in it: for "game" this is "game-sync". It holds the script,
    // the output and the files exchanged with the harness.
    const fs::path sync = dataDir.parent_path() / (dataDir.filename().string() + "-sync");
    std::error_code unremoved;
    fs::remove_all(shots, unremoved);  // a run's folder holds only its own shots, none of an earlier run
    fs::create_directories(shots);
    fs::create_directories(sync);
    // The script, and where each step of the table starts in it (script steps count from 1).
    std::string script;
    std::vector<std::pair<std::size_t, std::string>> starts;
    std::size_t count = 0;
    int shot = 0;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& step = steps[k];
        // Taken before this step's lines are added. A named step with one action and one check
        // makes 4 script steps, counting its frames and screenshot, so if it comes first the next
        // one starts at 5.
        starts.emplace_back(count + 1, step.name.empty() ? "step " + std::to_string(k + 1) : step.name);
        std::string part;
        // A harness step pauses the game for work done out here: the script touches
        // "<what>.asked", then waits for "<what>.done", which the polling loop below writes once
        // the harness has succeeded. The step's checks run after that.
        if (step.actions.rfind("harness:", 0) == 0) {
            const std::string what = step.actions.substr(8);
            part = "touch:" + (sync / (what + ".asked")).string() +
                   "\nwait:30000:file:" + (sync / (what + ".done")).string() + "\n";
        } else {
            part = step.actions + "\n";
        }
        part += step.checks + "\n";
        if (!step.name.empty()) {
            char number[8];
            // Only named steps advance the number, so the pictures run 01, 02, 03 without gaps
            // even when unnamed steps lie between them.
            std::snprintf(number, sizeof number, "%02d", ++shot);
            // Two frames, so the screen of the checked state has been drawn.
            part += "frames:2\nscreenshot:" +
                    (shots / (std::string(number) + "-" + step.name + ".png")).string() + "\n";
        }
        count += CountSteps(part);
        script += part;
    }
    script += "quit\n";
    const fs::path scriptFile = sync / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(scriptFile) << script;
    const fs::path outputFile = sync / "output.txt";
    std::vector<std::string> arguments{"--headless",
                                       "--frames",
                                       kFrameLimit,
                                       "--data-dir",
                                       dataDir.string(),
                                       "--script",
                                       "@" + scriptFile.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    auto game = e2e::ChildProcess::Start(SKYWARD_EXECUTABLE, arguments, services.GameEnvironment(),
                                         SKYWARD_SOURCE_DIR, outputFile);
    if (!game) {
        run.problem = "cannot start the game";
        return run;
    }
    const auto deadline = Clock::now() + kRunLimit;
    while (game->Running() && Clock::now() < deadline) {
        for (const Step& step : steps) {
            if (step.actions.rfind("harness:", 0) != 0) {
                continue;
            }
            const std::string what = step.actions.substr(8);
            // The done file also marks the request as served, so the harness runs once for each
            // name. Harness steps in one run need different names, or the later one would find its
            // answer already there.
            if (fs::exists(sync / (what + ".asked")) && !fs::exists(sync / (what + ".done"))) {
                // A missing or failing harness ends the run here, since the game would only wait
                // for an answer that never comes. Status and output then keep their initial
                // values.
                if (!harness || !harness(what)) {
                    run.problem = "the harness could not " + what;
                    game->Stop();
                    return run;
                }
                std::ofstream(sync / (what + ".done")) << "done\n";
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (game->Running()) {
        game->Stop();
        run.problem = "the game did not end within the time limit";
    }
    // Standard output went to the output file, so the text returned here is dropped and the file
    // is read instead.
    const auto [ignored, status] = game->ReadAllOutputAndWait();
    run.status = status;
    run.output = ReadFile(outputFile);
    std::stringstream lines(run.output);
    std::string line;
    const std::regex printed(R"(^script: (\S+) = (.*)$)");
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, printed)) {
            // A path printed twice keeps only its last value here; a test that needs each value in
            // order reads them from run.output.
            run.printed[match[1]] = match[2];
        }
    }
    if (status != 0 && run.problem.empty()) {
        // The driver's failure ("script: step N ...") is on standard error, with the test's output.
        run.problem =
            "the game ended with status " + std::to_string(status) + " (see the 'script:' line above)";
    }
    // Lets a reader map the driver's step number to the table: with "1=home 5=hangar", a failure
    // at script step 6 belongs to "hangar".
    run.problem += run.problem.empty() ? "" : "\nsteps of the table start at script steps:";
    if (!run.problem.empty()) {
        for (const auto& [first, name] : starts) {
            run.problem += " " + std::to_string(first) + "=" + name;
        }
    }
    return run;
}

// No script and no time limit here: the arguments must make the game end by itself. If it cannot
// start, the result keeps its initial values.
Autoplayed Autoplay(const Services& services, const fs::path& dataDir,
                    const std::vector<std::string>& arguments) {
    Autoplayed run;
    std::vector<std::string> command = {"--headless", "--data-dir", dataDir.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto game =
        e2e::ChildProcess::Start(SKYWARD_EXECUTABLE, command, services.GameEnvironment(), SKYWARD_SOURCE_DIR);
    if (!game) {
        return run;
    }
    auto [output, status] = game->ReadAllOutputAndWait();
    run.status = status;
    run.output = std::move(output);
    std::stringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("autoplay campaign=", 0) == 0) {
            run.summaries.push_back(line);
        }
    }
    return run;
}

std::string SummaryValue(const std::string& summary, const std::string& key) {
    // The leading space keeps a key from matching the tail of a longer one.
    const std::string mark = " " + key + "=";
    const std::size_t at = summary.find(mark);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + mark.size();
    // For "autoplay campaign=0 totals=3,4", "campaign" stops at the next space and gives "0".
    // "totals" is last, so find returns npos and substr takes the rest, "3,4".
    return summary.substr(start, summary.find(' ', start) - start);
}

std::string Fill(const std::string& path, const std::string& text) {
    // Ctrl+A selects what the field holds, so the typed text replaces it. The text must not
    // contain ';' or a new line, which separate script steps.
    return "tap:" + path + "\nkey:Ctrl+A\ntype:" + text;
}

std::vector<Step> SignIn(const std::string& email, const std::string& password, bool rememberMe) {
    const std::string screen = "Halvorn/Screens/SignIn/";
    // The steps are unnamed, so Play takes no screenshots of them. They expect a start at the
    // splash screen and a "remember me" box that is already ticked: it is tapped only to turn it
    // off.
    return {
        {"", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"},
        {"", "tap:Halvorn/Screens/Splash/ContinueButton", "wait:shown:Halvorn/Screens/SignIn"},
        {"",
         "tap:" + screen + "Email\ntype:" + email + "\nkey:Tab\ntype:" + password +
             (rememberMe ? "" : "\ntap:" + screen + "RememberMe") + "\ntap:" + screen + "SignInButton",
         "wait:6000:shown:UI/Home\ncheck:hidden:Halvorn/Screens/SignIn"},
    };
}

}  // namespace journeys
