// DevToken: a player made by the services' development command dev-token, which prints the player's
// access token, user id and game id as JSON.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ChildProcess.h"

namespace e2e {

struct DevPlayer {
    std::string token;
    std::string userId;
    std::string gameId;
};

// Runs `node services/bin/dev-token.js --user <name> <options> --json` in `sourceDir` with
// `environment`. None, with `problem` set, when it cannot start, fails or prints no token.
inline std::optional<DevPlayer> MakeDevPlayer(
    const std::filesystem::path& sourceDir,
    const std::vector<std::pair<std::string, std::string>>& environment, const std::string& name,
    const std::vector<std::string>& options, std::string& problem) {
    std::vector<std::string> arguments{"services/bin/dev-token.js", "--user", name};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("--json");
    auto tool = ChildProcess::Start("node", arguments, environment, sourceDir);
    if (!tool) {
        problem = "cannot start dev-token";
        return std::nullopt;
    }
    const auto [output, status] = tool->ReadAllOutputAndWait();
    const auto json = nlohmann::json::parse(output, nullptr, false);
    if (status != 0 || !json.is_object() || !json.contains("token")) {
        problem = "dev-token failed (" + std::to_string(status) + "): " + output;
        return std::nullopt;
    }
    return DevPlayer{json.value("token", ""), json.value("userId", ""), json.value("gameId", "")};
}

}  // namespace e2e
