// AdServices: the real marketplace, reward verification and ad network for the advertising end-to-end
// test, in one `node services/bin/serve.js` on free loopback ports with a temporary data directory,
// rewarded and interstitial fills of one second and a reward of 10. Players come from the development
// command dev-token. Everything is stopped and removed with the object.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/DevToken.h"

namespace e2e {

class AdServices {
  public:
    static constexpr double kReward = 10;

    // None when node is missing or the services do not come up; `problem` then says why.
    static std::unique_ptr<AdServices> Start(const std::filesystem::path& sourceDir, std::string& problem);

    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;
    ~AdServices();

    const std::string& MarketUrl() const { return marketUrl_; }
    const std::string& AdsUrl() const { return adsUrl_; }
    std::optional<DevPlayer> Player(const std::string& name, std::string& problem) const;

  private:
    AdServices(std::filesystem::path sourceDir, std::filesystem::path dataDir, ChildProcess server,
               std::string marketUrl, std::string adsUrl);

    std::filesystem::path sourceDir_;
    std::filesystem::path dataDir_;
    ChildProcess server_;
    std::string marketUrl_;
    std::string adsUrl_;
};

}  // namespace e2e
