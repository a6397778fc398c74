// AdServices: start-up by reading the services' "listening on" lines; players through dev-token.
#include "tests/e2e/AdServices.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// Runs the services as one child process and hands their addresses to the test. Start makes a data
// directory, launches node with the settings from Environment and polls the log until both
// addresses are in it, the process ends or the time limit passes. On success the new object takes
// over the process and the directory, and its destructor stops and removes them; on failure Start
// cleans up itself. Player passes the same settings again, so players are made against the same
// data directory.
constexpr auto kStartUpLimit = std::chrono::seconds(30);

// Port 0 asks the system for a free port, which is why the addresses have to be read from the log.
std::vector<std::pair<std::string, std::string>> Environment(const std::filesystem::path& dataDir) {
    return {{"SKYWARD_DATA_DIR", dataDir.string()}, {"SKYWARD_SERVICES", "marketplace,rewards,ads"},
            {"SKYWARD_MARKETPLACE_PORT", "0"},      {"SKYWARD_ADS_PORT", "0"},
            {"SKYWARD_BIND_HOST", "127.0.0.1"},     {"SKYWARD_MARKETPLACE_DEMO", "0"},
            {"SKYWARD_ADS_REWARDED_SECONDS", "1"},  {"SKYWARD_ADS_INTERSTITIAL_SECONDS", "1"},
            {"SKYWARD_REWARD_AMOUNT", "10"},        {"DATABASE_URL", ""}};
}

// The base URL of service `name` from its "<name> listening on http://..." line.
std::optional<std::string> ListeningUrl(const std::string& log, const std::string& name) {
    std::istringstream stream(log);
    std::string line;
    const std::string marker = name + " listening on ";
    while (std::getline(stream, line)) {
        // Searching back from position 0 matches only at the start of the line; what follows the
        // marker is the address.
        if (line.rfind(marker, 0) == 0) {
            return line.substr(marker.size());
        }
    }
    return std::nullopt;
}

// A file that does not exist yet reads as an empty text, so the polling loop simply tries again.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

AdServices::AdServices(std::filesystem::path sourceDir, std::filesystem::path dataDir, ChildProcess server,
                       std::string marketUrl, std::string adsUrl)
    : sourceDir_(std::move(sourceDir)),
      dataDir_(std::move(dataDir)),
      server_(std::move(server)),
      marketUrl_(std::move(marketUrl)),
      adsUrl_(std::move(adsUrl)) {}

std::unique_ptr<AdServices> AdServices::Start(const std::filesystem::path& sourceDir, std::string& problem) {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyward-e2e-ads-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a temporary data directory";
        return nullptr;
    }
    const std::filesystem::path dataDir = pattern;
    const std::filesystem::path log = dataDir / "services.log";
    auto server =
        ChildProcess::Start("node", {"services/bin/serve.js"}, Environment(dataDir), sourceDir, log);
    if (!server) {
        problem = "cannot start node";
        std::filesystem::remove_all(dataDir);
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartUpLimit;
    while (std::chrono::steady_clock::now() < deadline && server->Running()) {
        const std::string text = ReadAll(log);
        auto market = ListeningUrl(text, "rewards");
        auto ads = ListeningUrl(text, "ads");
        if (market && ads) {
            // The constructor is private, so make_unique cannot call it.
            return std::unique_ptr<AdServices>(
                new AdServices(sourceDir, dataDir, std::move(*server), std::move(*market), std::move(*ads)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The log lies in the data directory, so it is read before the directory goes.
    problem = "the services did not come up; their output:\n" + ReadAll(log);
    server->Stop();
    std::filesystem::remove_all(dataDir);
    return nullptr;
}

AdServices::~AdServices() {
    server_.Stop();
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

std::optional<DevPlayer> AdServices::Player(const std::string& name, std::string& problem) const {
    return MakeDevPlayer(sourceDir_, Environment(dataDir_), name, {}, problem);
}

}  // namespace e2e
