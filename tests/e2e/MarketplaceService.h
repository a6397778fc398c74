// MarketplaceService: the real marketplace service process for an end-to-end test, started on a free
// loopback port with its own temporary data directory and no demo data, plus its development command
// that makes a player and prints an access token. Everything is stopped and removed with the object.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/DevToken.h"

namespace e2e {

class MarketplaceService {
  public:
    // Starts `node services/bin/serve.js` from `sourceDir` and waits until it says where it listens.
    // None when node is missing or the service does not come up; `problem` then says why.
    static std::unique_ptr<MarketplaceService> Start(const std::filesystem::path& sourceDir,
                                                     std::string& problem);

    MarketplaceService(const MarketplaceService&) = delete;
    MarketplaceService& operator=(const MarketplaceService&) = delete;
    ~MarketplaceService();

    // "http://127.0.0.1:<port>"
    const std::string& BaseUrl() const { return baseUrl_; }
    // Fault tests: Stop ends the service process (its data stays); Restart stops it when it runs and
    // starts it again on the same data. The new process listens on another port (BaseUrl() changes),
    // or with `samePort` on the port it had, for clients that keep their address. False, with
    // `problem` set, when it does not come up again.
    void Stop() { server_.reset(); }
    bool Restart(std::string& problem, bool samePort = false);
    // Makes (or finds) the player `name`, with `items` units of every item of the game.
    std::optional<DevPlayer> Player(const std::string& name, int items, std::string& problem) const;

  private:
    MarketplaceService(std::filesystem::path sourceDir, std::filesystem::path dataDir, ChildProcess server,
                       std::string baseUrl)
        : sourceDir_(std::move(sourceDir)),
          dataDir_(std::move(dataDir)),
          server_(std::in_place, std::move(server)),
          baseUrl_(std::move(baseUrl)) {}

    std::filesystem::path sourceDir_;
    std::filesystem::path dataDir_;
    std::optional<ChildProcess> server_;
    std::string baseUrl_;
    int starts_ = 1;
};

}  // namespace e2e
