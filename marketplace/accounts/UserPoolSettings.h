// UserPoolSettings: where the user pool is and which pool and app client to use, from the settings
// "userpool.endpoint", "userpool.region", "userpool.poolId", "userpool.clientId" and
// "userpool.timeoutSeconds" (content/settings/userpool.json, overridable from the environment).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/config/Settings.h"

namespace Halvorn {

struct UserPoolSettings {
    std::string endpoint;
    std::string region;
    std::string poolId;  // "<region>_<name>"
    std::string clientId;
    std::chrono::milliseconds timeout{15000};

    static UserPoolSettings FromSettings(const engine::Settings& settings);

    // The SRP pool name: the part of the pool id after "_".
    std::string PoolName() const;
    // What is wrong with these settings, or nothing: a pool id not of the form <region>_<name> (at most
    // 55 characters), a region that differs from the pool id's, an empty client id or endpoint.
    std::optional<std::string> Problem() const;
};

}  // namespace Halvorn
