// MarketplaceService: start-up by reading the service's "listening on" line, dev players via dev-token.
#include "tests/e2e/MarketplaceService.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

// Bounds the whole wait in Launch. A process that exits early ends that wait sooner.
constexpr auto kStartUpLimit = std::chrono::seconds(30);

// Port "0": a free one.
std::vector<std::pair<std::string, std::string>> ServiceEnvironment(const std::filesystem::path& dataDir,
                                                                    const std::string& port = "0") {
    // Launch and Player both build their environment here, so the server and the dev player
    // command work on the same data directory.
    return {{"SKYWARD_DATA_DIR", dataDir.string()}, {"SKYWARD_SERVICES", "marketplace"},
            {"SKYWARD_MARKETPLACE_PORT", port},     {"SKYWARD_BIND_HOST", "127.0.0.1"},
            {"SKYWARD_MARKETPLACE_DEMO", "0"},      {"DATABASE_URL", ""}};
}

// The base URL from a "marketplace listening on http://127.0.0.1:<port>" line of the log.
std::optional<std::string> ListeningUrl(const std::filesystem::path& log) {
    // Launch polls this, and each call reads the log again from its start. A log that does not
    // exist yet gives no lines, so the result is nullopt and the polling goes on.
    std::ifstream stream(log);
    std::string line;
    const std::string marker = "marketplace listening on ";
    while (std::getline(stream, line)) {
        if (const auto at = line.find(marker); at != std::string::npos) {
            std::string url = line.substr(at + marker.size());
            while (!url.empty() &&
                   (url.back() == '/' || std::isspace(static_cast<unsigned char>(url.back())))) {
                url.pop_back();
            }
            return url;
        }
    }
    return std::nullopt;
}

// Starts the service on `dataDir`, its output in `log`, and waits until it says where it listens.
std::optional<std::pair<ChildProcess, std::string>> Launch(const std::filesystem::path& sourceDir,
                                                           const std::filesystem::path& dataDir,
                                                           const std::filesystem::path& log,
                                                           std::string& problem,
                                                           const std::string& port = "0") {
    auto server = ChildProcess::Start("node", {"services/bin/serve.js"}, ServiceEnvironment(dataDir, port),
                                      sourceDir, log);
    if (!server) {
        problem = "cannot start node";
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartUpLimit;
    while (std::chrono::steady_clock::now() < deadline && server->Running()) {
        if (auto url = ListeningUrl(log)) {
            // Ownership of the running process moves to the caller together with its URL.
            return std::pair<ChildProcess, std::string>(std::move(*server), std::move(*url));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reached when the time is up or the process has exited; the whole log goes into `problem` so
    // that a test failure shows the service's own output.
    std::ifstream stream(log);
    std::ostringstream output;
    output << stream.rdbuf();
    problem = "the marketplace service did not come up; its output:\n" + output.str();
    server->Stop();
    return std::nullopt;
}

}  // namespace

std::unique_ptr<MarketplaceService> MarketplaceService::Start(const std::filesystem::path& sourceDir,
                                                              std::string& problem) {
    // mkdtemp replaces the six X's in this buffer, so afterwards `pattern` holds the name of the
    // directory it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "skyward-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem = "cannot make a temporary data directory";
        return nullptr;
    }
    const std::filesystem::path dataDir = pattern;
    auto launched = Launch(sourceDir, dataDir, dataDir / "service.log", problem);
    if (!launched) {
        // No MarketplaceService exists yet to clean up in its destructor, so the directory is
        // removed here.
        std::filesystem::remove_all(dataDir);
        return nullptr;
    }
    return std::unique_ptr<MarketplaceService>(
        new MarketplaceService(sourceDir, dataDir, std::move(launched->first), std::move(launched->second)));
}

bool MarketplaceService::Restart(std::string& problem, bool samePort) {
    // The old process must be gone first: it holds the port that `samePort` asks for and works on
    // the same data.
    Stop();
    // ListeningUrl returns the first match, so a log with an earlier run's line could give the old
    // address. The first restart writes service-2.log.
    const std::filesystem::path log = dataDir_ / ("service-" + std::to_string(++starts_) + ".log");
    const std::string port = samePort ? baseUrl_.substr(baseUrl_.rfind(':') + 1) : "0";
    auto launched = Launch(sourceDir_, dataDir_, log, problem, port);
    if (!launched) {
        // `server_` stays empty and `baseUrl_` keeps the old address, so a later Restart can still
        // ask for the same port.
        return false;
    }
    server_.emplace(std::move(launched->first));
    baseUrl_ = std::move(launched->second);
    return true;
}

MarketplaceService::~MarketplaceService() {
    Stop();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

std::optional<DevPlayer> MarketplaceService::Player(const std::string& name, int items,
                                                    std::string& problem) const {
    return MakeDevPlayer(sourceDir_, ServiceEnvironment(dataDir_), name, {"--items", std::to_string(items)},
                         problem);
}

}  // namespace e2e
