// Pickups and the small effect components: collection into the mission tally, the 5 s real-time
// lifetime, and the sprite animation's frame cycle.
#include "game/mission/PlayerResourcesPrefab.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mission/CoinParticleEffect.h"
#include "game/mission/PlaneAnimation.h"
#include "tests/game/mission/CombatSceneFixture.h"

namespace game {
namespace {

// Keeps one pickup object for the whole test and switches it back on for the next use, so
// collection is also tested on a reused object.
class PickupScene : public testing::CombatScene {
  protected:
    PlayerResourcesPrefab& Pickup(int32_t kind) {
        if (!pickup_.IsSet()) {
            pickup_ = Scene().CreateObject("Pickup");
            // The object is off while the component is added, so the pickup does not become active
            // before ResourceType is set below.
            Scene().Get(pickup_)->SetActive(false);
            Scene().Get(pickup_)->AddComponent<PlayerResourcesPrefab>();
        }
        engine::GameObject& object = *Scene().Get(pickup_);
        object.GetComponent<PlayerResourcesPrefab>()->ResourceType = kind;
        // Switching on a collected pickup starts a new life with the new kind. If it is still
        // active, just the kind changes.
        object.SetActive(true);
        return *object.GetComponent<PlayerResourcesPrefab>();
    }
    // Returns the manager's live list, not a copy, so a test sees each change at once.
    const std::vector<int32_t>& Tally() { return GamePlayManager::instance->CurrentMissionResources; }
    engine::ObjectHandle pickup_;
};

TEST_F(PickupScene, TouchingThePlayerCollectsIntoTheTallyOnce) {
    StartMission();
    // The kind is used directly as the index into the tally. Touching an enemy first shows that
    // the contact is checked for who is touching before anything is collected.
    for (int32_t kind : {0, 4, 20, 21}) {
        SCOPED_TRACE(kind);
        PlayerResourcesPrefab& pickup = Pickup(kind);
        Touch(pickup, "Level/E0");
        EXPECT_TRUE(pickup.Object().ActiveSelf()) << "only the player collects";
        Touch(pickup, "Plane");
        EXPECT_FALSE(pickup.Object().ActiveSelf());
        EXPECT_EQ(Tally()[static_cast<size_t>(kind)], 1);
    }
    const std::vector<std::string> played = Sounds();
    // Exactly one sound per kind: the enemy touches must not have played "collect".
    EXPECT_EQ(std::count(played.begin(), played.end(), "collect"), 4);
}

TEST_F(PickupScene, CollectionWorksAfterTheMissionStoppedRunning) {
    StartMission();
    // Resources still count while a finished mission plays out, so collection must not depend on
    // the running flag.
    GameManager::isGamePlayRunning = false;  // a win's fireworks
    Touch(Pickup(7), "Plane");
    EXPECT_EQ(Tally()[7], 1);
}

TEST_F(PickupScene, AnUncollectedPickupLeavesAfterFiveSecondsOfRealTime) {
    StartMission();
    GameManager::isGamePlayRunning = false;
    // With the time scale at 0 scaled time stands still, so the pickup can leave only if its
    // lifetime runs on real time.
    engine_.GetTime().SetTimeScale(0);
    PlayerResourcesPrefab& pickup = Pickup(3);
    StepSeconds(4.9);
    EXPECT_TRUE(pickup.Object().ActiveSelf());
    Touch(pickup, "Plane");
    EXPECT_EQ(Tally()[3], 1) << "collected at 4.9 s";
    Pickup(3);
    // The second life gets its own full 5 s; the extra 0.05 s covers the frame in which the wait
    // ends.
    StepSeconds(5.05);
    EXPECT_FALSE(pickup.Object().ActiveSelf());
    EXPECT_EQ(Tally()[3], 1);
}

// Five frames back and forth: 0 1 2 3 4 (0.1 s apart), 4 held 2 s, 3 2 1, 1 held 2 s, then 0 again.
TEST_F(PickupScene, TheBackAndForthAnimationHoldsAtEachEnd) {
    const engine::ObjectHandle handle = Scene().CreateObject("Animated");
    engine::GameObject& object = *Scene().Get(handle);
    // Kept off until the sprites and IsReturnBack are set, so the animation does not start on an
    // empty list.
    object.SetActive(false);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    auto& animation = object.AddComponent<PlaneAnimation>();
    for (int f = 0; f < 5; ++f) {
        animation.PlaneSprites.push_back({"f" + std::to_string(f)});
    }
    animation.IsReturnBack = true;
    object.SetActive(true);
    std::vector<std::pair<int, std::string>> changes;  // frame, sprite
    // Six seconds cover one whole cycle: four steps of 0.1 s, the 2 s hold, three steps, and the
    // second hold bring f0 back after about 4.6 s.
    for (int frame = 1; frame <= 60 * 6; ++frame) {
        engine_.Step(kFrame);
        const bool changed = changes.empty() || renderer.Sprite.name != changes.back().second;
        // The renderer has no sprite name before the animation sets one, so empty names are not
        // recorded as a change.
        if (!renderer.Sprite.name.empty() && changed) {
            changes.emplace_back(frame, renderer.Sprite.name);
        }
    }
    std::vector<std::string> order;
    for (const auto& change : changes) {
        order.push_back(change.second);
    }
    const std::vector<std::string> expected = {"f0", "f1", "f2", "f3", "f4", "f3", "f2", "f1", "f0"};
    // Fatal on purpose: the checks below read entries up to changes[8].
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 9), expected);
    // At 60 frames a second, 2 s are 120 frames. The upper bound leaves room for waits that end a
    // frame or more late.
    EXPECT_GE(changes[5].first - changes[4].first, 120) << "f4 held 2 s";
    EXPECT_LE(changes[5].first - changes[4].first, 128);
    EXPECT_GE(changes[8].first - changes[7].first, 120) << "f1 held 2 s";
    EXPECT_LE(changes[2].first - changes[1].first, 8) << "0.1 s between frames";
}

// A coin of the ad-reward burst: flung without gravity, falling fast after 0.5 s, gone after 3.5 s.
TEST_F(PickupScene, ACoinFliesFallsAndVanishesInRealTime) {
    const engine::ObjectHandle handle = Scene().CreateObject("Coin");
    engine::GameObject& coin = *Scene().Get(handle);
    // The coin stays off until its body exists and time is stopped, because the burst starts when
    // the object is switched on.
    coin.SetActive(false);
    auto& body = coin.AddComponent<engine::Rigidbody2D>();
    coin.AddComponent<CoinParticleEffect>();
    engine_.GetTime().SetTimeScale(0);  // a paused game does not hold the burst up
    coin.SetActive(true);
    EXPECT_EQ(coin.GetTransform().LocalPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(body.GravityScale(), 0.0f);
    // 0.1 s after the switch to falling. The gravity is checked as a range from 100 up to, but not
    // including, 150.
    StepSeconds(0.6);
    EXPECT_GE(body.GravityScale(), 100.0f);
    EXPECT_LT(body.GravityScale(), 150.0f);
    // This reaches 3.4 s, just short of the end of the coin's life, and the next step passes it at
    // 3.6 s.
    StepSeconds(2.8);
    EXPECT_TRUE(coin.ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(coin.ActiveSelf());
}

}  // namespace
}  // namespace game
