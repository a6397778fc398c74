// A small level scene for the level-scrolling tests: the two screen-edge zones, a warnings probe standing
// in for the screen flow, and one level holding a normal enemy, the mini boss and the main boss in its
// container. Built from scene JSON through the component registry, with the engine's physics.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/LevelScrolling.h"
#include "game/mission/MissionComponents.h"
#include "game/mission/MissionWarnings.h"
#include "game/state/GameManager.h"

namespace game::testing {

// Records the banners the zones ask for.
class WarningsProbe : public engine::Component, public MissionWarnings {
  public:
    // Numbers in the order they were asked for, repeats included, so a test can compare the whole
    // sequence.
    std::vector<int> banners;
    void Awake() override { MissionWarnings::instance = this; }
    // Clears the shared pointer so that it does not outlive the probe into the next test.
    void OnDestroy() override { MissionWarnings::instance = nullptr; }
    void TemperObjOnOff(int No) override { banners.push_back(No); }
};

// Kinematic without gravity, so physics does not pull the plane away and it moves with the level.
// The 40 by 40 trigger reaches 20 above and below its centre.
inline nlohmann::json EnemyJson(const std::string& name, float x, float y, const std::string& type) {
    return {{"name", name},
            {"tag", "Enemy"},
            {"position", {x, y}},
            {"components",
             {{{"type", "Rigidbody2D"}, {"fields", {{"BodyType", "Kinematic"}, {"GravityScale", 0}}}},
              {{"type", "BoxCollider2D"}, {"fields", {{"Size", {40, 40}}, {"IsTrigger", true}}}},
              {{"type", "EnemyPlane"}, {"fields", {{"PlaneType", type}}}}}}};
}

// The zone is 540 wide and 40 high around x 0: at y 500 it covers 480 to 520, so a 40-high enemy
// touches it once its centre comes down to about 540. The tag tells the top zone from the bottom
// one.
inline nlohmann::json ZoneJson(const std::string& name, const std::string& tag, float y) {
    return {{"name", name},
            {"tag", tag},
            {"position", {0, y}},
            {"components",
             {{{"type", "BoxCollider2D"}, {"fields", {{"Size", {540, 40}}, {"IsTrigger", true}}}},
              {{"type", "EnemyManageWithScreen"}}}}};
}

// `levelFields` are added to the level's LevelScrolling fields.
inline std::string LevelSceneText(const nlohmann::json& levelFields) {
    nlohmann::json fields = {{"DownLimit", 0},
                             {"UpperLimit", -2000},
                             {"Speed", 10},
                             {"AllEnemyObj", {"Level/Enemy", "Level/MiniBoss"}},
                             {"MiniBossEnemyObj", "Level/MiniBoss"},
                             {"BigBossEnemyObj", "Level/BigBoss"}};
    // Replaces whole values key by key: an empty array or a null clears the default, and keys not
    // given keep theirs.
    fields.update(levelFields);
    // The level starts inactive so that a test can set the game state before showing it. The main
    // boss is a container whose child carries the EnemyPlane, so its plane is found at
    // Level/BigBoss/Boss.
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Hud"},
           {"components", {{{"type", "WarningsProbe"}, {"fields", {{"MiniBossHealthObj", "Hud/Bar"}}}}}},
           {"children", {{{"name", "Bar"}, {"active", false}}}}},
          ZoneJson("Start", "StartScreen", 500),
          ZoneJson("End", "EndScreen", -500),
          {{"name", "Level"},
           {"active", false},
           {"components", {{{"type", "LevelScrolling"}, {"fields", fields}}}},
           {"children",
            {EnemyJson("Enemy", -150, 600, "NormalPlane"),
             EnemyJson("MiniBoss", 0, 800, "MiniBoss"),
             {{"name", "BigBoss"},
              {"position", {150, 1000}},
              {"children", {EnemyJson("Boss", 0, 0, "MainBoss")}}}}}}}}};
    return scene.dump();
}

class LevelScene : public ::testing::Test {
  protected:
    // The level moves by Speed per step, not per second, so with the default 10 a call of
    // Steps(20) puts it at -200.
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        GameManager::ResetToInitialValues();
        // The sink writes to this fixture's log_, so the earlier one is kept and must be put back
        // before the fixture goes.
        previousSink_ =
            engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
        // Types have to be registered before Load, because the scene text refers to components by
        // name.
        engine::ComponentRegistry& registry = engine_.Registry();
        RegisterMissionComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        registry.Register<WarningsProbe>("WarningsProbe", [](engine::Fields<WarningsProbe>& f) {
            f.Field("MiniBossHealthObj", &WarningsProbe::MiniBossHealthObj);
        });
    }

    void TearDown() override {
        // Comes before the members are destroyed: log_ goes before engine_, so a line logged while
        // the engine shuts down must no longer reach it.
        engine::SetLogSink(std::move(previousSink_));
        GameManager::ResetToInitialValues();
    }

    void Load(const nlohmann::json& levelFields = nlohmann::json::object()) {
        const engine::ContentStatus loaded =
            engine_.LoadSceneText(LevelSceneText(levelFields), "level-test.json");
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    }

    engine::Scene& Scene() { return engine_.GetScene(); }
    // Takes a slash-separated path and also finds inactive objects, which is how tests show the
    // hidden level.
    engine::GameObject& Object(std::string_view path) {
        engine::GameObject* object = Scene().Get(Scene().Find(path));
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    LevelScrolling& Level() { return *Object("Level").GetComponent<LevelScrolling>(); }
    EnemyPlane& Plane(std::string_view path) { return *Object(path).GetComponent<EnemyPlane>(); }
    WarningsProbe& Warnings() { return *Object("Hud").GetComponent<WarningsProbe>(); }
    float LevelY() { return Object("Level").GetTransform().LocalPosition().y; }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(kFrame);
        }
    }
    // Matches part of a single line, anywhere in the log since SetUp, so callers may leave out
    // prefixes.
    bool Logged(std::string_view text) const {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    engine::Engine engine_;
    engine::LogSink previousSink_;
    std::vector<std::string> log_;
};

}  // namespace game::testing
