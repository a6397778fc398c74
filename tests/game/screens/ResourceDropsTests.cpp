// Launching pickups from the ring of pre-made pickups: kind, picture, position and activation of each,
// the pool index wrapping, and a drop into an empty pool or with an empty list losing nothing else.
#include "game/screens/ResourceDrops.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mission/GameRandom.h"
#include "game/mission/MissionComponents.h"
#include "game/mission/PlayerResourcesPrefab.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

// Loads one small scene from JSON text for each test: thirty inactive pickups under "Pool" and a
// ResourceDrops object whose fields point at them. A test then sets the campaign and mission in
// GameManager, calls CreateResourcesPrefab and reads back which pickups became active and what
// they hold. Component types and templates have to be registered before the scene is loaded,
// because the scene names them by string. The GameManager values are static and outlive a test, so
// they are reset both before and after it.
class ResourceDropsScene : public ::testing::Test {
  protected:
    void SetUp() override {
        GameManager::ResetToInitialValues();
        // A fixed seed makes the number and the kinds of the pickups repeat from run to run. The
        // tests still check ranges, so they do not depend on which values are drawn.
        SeedGameRandom(3);
        // The sink holds a pointer to this fixture, so it has to be replaced again before the
        // fixture goes. It is set before loading, so log_ may also hold lines from the load.
        previousSink_ =
            engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
        RegisterMissionComponents(engine_.Registry());
        RegisterCombatScreenComponents(engine_.Registry());
        engine::RegisterPhysicsComponents(engine_.Registry());
        engine::RegisterRenderComponents(engine_.Registry());
        for (const char* name : {"A", "B", "C"}) {
            ASSERT_TRUE(
                engine_.Templates().Add(name, R"({"name": "Outline"})", std::string(name) + ".json").Ok());
        }
        // Pickup i is named "P" plus i so that Pickup(i) can find it by path. All start inactive,
        // so an active one is one that a drop has launched.
        nlohmann::json pickups = nlohmann::json::array();
        for (int i = 0; i < 30; ++i) {
            pickups.push_back({{"name", "P" + std::to_string(i)},
                               {"active", false},
                               {"components",
                                {{{"type", "SpriteRenderer"}},
                                 {{"type", "Rigidbody2D"}, {"fields", {{"GravityScale", 0}}}},
                                 {{"type", "PlayerResourcesPrefab"}}}}});
        }
        // The sprite name carries its index, which lets a test work out the expected picture from
        // the kind: kind 4 must show "resource_4".
        nlohmann::json sprites = nlohmann::json::array();
        for (int k = 0; k < 22; ++k) {
            sprites.push_back("resource_" + std::to_string(k));
        }
        // Campaign 0 draws from the list {4, 9} and campaign 1 from {1}. No other kind list is
        // given, which is what the test of a campaign without a list relies on.
        const nlohmann::json scene = {{"name", "Drops"},
                                      {"objects",
                                       {{{"name", "Pool"}, {"children", pickups}},
                                        {{"name", "Drops"},
                                         {"components",
                                          {{{"type", "ResourceDrops"},
                                            {"fields",
                                             {{"AlreadyPuttedResourcesParent", "Pool"},
                                              {"AllResourcesSprites", sprites},
                                              {"AllPlayerResourcesPrefabs", {"A", "B", "C"}},
                                              {"JungleLevelResources", {4, 9}},
                                              {"DessertLevelResources", {1}}}}}}}}}}};
        const engine::ContentStatus loaded = engine_.LoadSceneText(scene.dump(), "drops.json");
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        drops_ = engine_.GetScene().Get(engine_.GetScene().Find("Drops"))->GetComponent<ResourceDrops>();
    }
    void TearDown() override {
        // Done here rather than left to destruction, because the engine and log_ are destroyed
        // after TearDown and must not be logging into a dying fixture.
        engine::SetLogSink(std::move(previousSink_));
        GameManager::ResetToInitialValues();
    }
    // The lookup has to find inactive objects too, as ActivePickups asks for all thirty. The
    // result is dereferenced unchecked, so i must be from 0 to 29.
    engine::GameObject& Pickup(int i) {
        return *engine_.GetScene().Get(engine_.GetScene().Find("Pool/P" + std::to_string(i)));
    }
    // Indices come in ascending order, not in launch order: a drop that takes P29 and then P0
    // reads as {0, 29}.
    std::vector<int> ActivePickups() {
        std::vector<int> active;
        for (int i = 0; i < 30; ++i) {
            if (Pickup(i).ActiveSelf()) {
                active.push_back(i);
            }
        }
        return active;
    }

    engine::Engine engine_;
    engine::LogSink previousSink_;
    std::vector<std::string> log_;
    ResourceDrops* drops_ = nullptr;
};

TEST_F(ResourceDropsScene, ADropLaunchesPickupsOfTheCampaignsKindsAtThePlace) {
    ASSERT_EQ(ResourceDropper::instance, drops_);
    GameManager::CurrentCampaign = 0;
    GameManager::GetCurrentPlayingMissionNo = 6;  // 2 to 4 pickups
    drops_->CreateResourcesPrefab({30, 40}, PlaneTypes::NormalPlane);
    const std::vector<int> active = ActivePickups();
    ASSERT_GE(active.size(), 2u);
    ASSERT_LE(active.size(), 4u);
    // The counter is also the place in the pool where the next launch goes. It starts a test at
    // its initial value and here ends equal to the number launched.
    EXPECT_EQ(GameManager::GeneratedResourcesNo, static_cast<int32_t>(active.size()));
    for (int i : active) {
        const int32_t kind = Pickup(i).GetComponent<PlayerResourcesPrefab>()->ResourceType;
        EXPECT_TRUE(kind == 4 || kind == 9) << kind;
        EXPECT_EQ(Pickup(i).GetComponent<engine::SpriteRenderer>()->Sprite.name,
                  "resource_" + std::to_string(kind));
        EXPECT_EQ(Pickup(i).GetTransform().Position(), (engine::Vec2{30, 40}));
    }
}

// With 22 sprites the kinds run from 0 to 21, so the last four are 18 to 21.
TEST_F(ResourceDropsScene, TheLateCampaignsDropOnlyTheLastFourKinds) {
    GameManager::CurrentCampaign = 4;
    GameManager::GetCurrentPlayingMissionNo = 10;
    drops_->CreateResourcesPrefab({0, 0}, PlaneTypes::MainBoss);
    const std::vector<int> active = ActivePickups();
    ASSERT_GE(active.size(), 5u);
    // At most 17 launches fit in the pool of 30 without reusing a pickup, so the number of active
    // pickups equals the number launched.
    ASSERT_LE(active.size(), 17u);
    for (int i : active) {
        const int32_t kind = Pickup(i).GetComponent<PlayerResourcesPrefab>()->ResourceType;
        EXPECT_GE(kind, 18);
        EXPECT_LE(kind, 21);
    }
}

TEST_F(ResourceDropsScene, ThePoolIsARing) {
    GameManager::CurrentCampaign = 1;
    GameManager::GetCurrentPlayingMissionNo = 1;
    // Index 29 is the last pickup. The first launch takes P29 and the second has to wrap to P0,
    // which is why the test needs a drop of at least two.
    GameManager::GeneratedResourcesNo = 29;
    drops_->CreateResourcesPrefab({0, 0}, PlaneTypes::NormalPlane);  // at least 2 pickups
    EXPECT_TRUE(Pickup(29).ActiveSelf());
    EXPECT_TRUE(Pickup(0).ActiveSelf());
    // Campaign 1 has the single kind 1, so this shows that the wrapped pickup was set up in full
    // and not merely activated.
    EXPECT_EQ(Pickup(0).GetComponent<PlayerResourcesPrefab>()->ResourceType, 1);
}

TEST_F(ResourceDropsScene, ACampaignWithoutAListIsLoggedAndDropsNothing) {
    GameManager::CurrentCampaign = 2;  // SnowLevelResources is empty in this scene
    drops_->CreateResourcesPrefab({0, 0}, PlaneTypes::NormalPlane);
    EXPECT_TRUE(ActivePickups().empty());
    // Fatal on purpose: back() on an empty vector is undefined. The message about the missing kind
    // must also be the last line logged.
    ASSERT_FALSE(log_.empty());
    EXPECT_NE(log_.back().find("no resource kind to drop"), std::string::npos);
}

}  // namespace
}  // namespace game
