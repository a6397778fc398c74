// LoadShippedScene: the whole game scene as shipped (content/scene/Main.json with content/templates) in a
// test's engine, headless, with the shipped settings pointing the marketplace (and its connectivity
// probe) at `marketUrl`, then `more` settings, and the game's storage in `storage`. Fails the test with
// the reason when the content does not load; call it inside ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/AppComponents.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"

namespace e2e {

inline void LoadShippedScene(engine::Engine& engine, engine::HttpPollSystem& http,
                             const std::filesystem::path& storage, const std::string& marketUrl,
                             const std::vector<std::pair<std::string, std::string>>& more = {}) {
    const std::filesystem::path content = std::filesystem::path(SKYWARD_SOURCE_DIR) / "content";
    engine::Settings& settings = engine::Settings::Current();
    ASSERT_FALSE(settings.LoadDirectory(content / "settings"));
    settings.Set("marketplace.endpoint", marketUrl + "/graphql");
    settings.Set("connectivity.probeUrl", marketUrl + "/health");
    for (const auto& [key, value] : more) {
        settings.Set(key, value);
    }
    engine::CloseAppStorage();
    ASSERT_TRUE(engine::OpenAppStorage(storage).Ok());
    engine::SetContentFolder(content);
    ASSERT_TRUE(engine::AnimationLibrary::Current().LoadFolder(content / "animations").Ok());
    engine.AddSystem(http);
    app::RegisterAllComponents(engine.Registry());
    const engine::ContentStatus loaded =
        engine.LoadContent(content / "templates", content / "scene" / "Main.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
}

}  // namespace e2e
