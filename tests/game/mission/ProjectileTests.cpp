// Bullets, bombs and the wingman: hits changing health and the running score, the shield letting enemy
// bullets through harmlessly, lifetimes in real time, the bomb's homing and the wingman's pace.
#include "game/mission/Bullet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"
#include "game/mission/AirSupport.h"
#include "game/mission/Bomb.h"
#include "game/mission/GameUnits.h"
#include "game/mission/Muzzle.h"
#include "tests/game/mission/CombatSceneFixture.h"
#include "tests/support/CaseName.h"

namespace game {
namespace {

// Helpers that put a single projectile into the scene. Hits are then delivered with Touch, so a
// test does not depend on flight paths.
class ProjectileScene : public testing::CombatScene {
  protected:
    // A pooled player bullet of `damage`, shown at the bullet's place.
    Bullet& PlayerShot(float damage) {
        engine::GameObject& object = Object("BulletPool/BulletPool0");
        object.SetActive(true);
        Bullet& bullet = *object.GetComponent<Bullet>();
        // Damage is written after the bullet is switched on, so the test's value is the one that
        // counts at the hit.
        bullet.Damage = damage;
        return bullet;
    }
    // Makes a shot that belongs to no pool, so once spent it is destroyed and its handle stops
    // being alive. The player's shots go back to their pool instead.
    Bullet& EnemyShot(float damage) {
        const engine::ObjectHandle made = Scene().CreateObject("EnemyShot");
        engine::GameObject& object = *Scene().Get(made);
        Bullet& bullet = object.AddComponent<Bullet>();
        bullet.BulletType = Bullet::BulletTypes::EnemyBullet;
        bullet.Damage = damage;
        return bullet;
    }
    // Uses the first pooled bomb each time, so switch it off before launching again to begin a new
    // life. The target is an index into the level's enemies E0, E1 and E2.
    Bomb& LaunchedBomb(int target) {
        engine::GameObject& object = Object("BombPool/BombPool0");
        object.SetActive(true);
        Bomb& bomb = *object.GetComponent<Bomb>();
        bomb.Target = engine::ObjectRef(Scene(), Object("Level/E" + std::to_string(target)).Handle());
        bomb.Damage = 40;
        return bomb;
    }
};

TEST_F(ProjectileScene, APlayerBulletHitScoresTheWholeDamageAndLowersHealth) {
    // The later mission gives enemies enough health to survive the hit, so the score holds the
    // damage alone.
    StartMission(2, 5);  // normal enemies have 166.7 health
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    Bullet& bullet = PlayerShot(12.7f);
    const float before = Enemy(0).Health;
    Touch(bullet, "Level/E0");
    // The score takes the damage cut to a whole number, 12 for 12.7, while health falls by the
    // full 12.7.
    EXPECT_EQ(GameManager::HighScore, 12);
    EXPECT_NEAR(Enemy(0).Health, before - 12.7f, 1e-4);
    EXPECT_EQ(Label("UI/Score"), "12");
    EXPECT_EQ(Label("UI/Best"), "0");
    EXPECT_FALSE(bullet.Object().ActiveSelf()) << "back to its pool";
}

TEST_F(ProjectileScene, EnemyBulletsCostThreeTimesTheirDamageUnlessTheShieldIsUp) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    struct Case {
        bool shield;
        int32_t score;
        float health;
        bool bulletLeft;
    };
    // The order of the cases matters, because score and health carry over: the shielded hit must
    // leave both untouched for the second to end at -30 and 90. Damage 10 costs 10 health and 3 *
    // 10 points.
    for (const Case& c : {Case{true, 0, 100, true}, Case{false, -30, 90, false}}) {
        SCOPED_TRACE(c.shield ? "shielded" : "unshielded");
        GameManager::isPlayerShield = c.shield;
        Bullet& bullet = EnemyShot(10);
        // The handle is kept because the bullet itself may be gone after the hit, when the
        // reference can no longer be used.
        const engine::ObjectHandle handle = bullet.Handle();
        Touch(bullet, "Plane");
        EXPECT_EQ(GameManager::HighScore, c.score);
        EXPECT_FLOAT_EQ(plane_->Health, c.health);
        // One frame passes before the check, so that a destroyed bullet has been removed from the
        // scene.
        engine_.Step(kFrame);
        EXPECT_EQ(Scene().IsAlive(handle), c.bulletLeft);
    }
    EXPECT_EQ(Label("UI/Score"), "-30");
}

TEST_F(ProjectileScene, HitsOnThePlayerVibrateOnlyWithVibrationOn) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    // Counts afresh in the test's log on each call, so both checks below see the total since the
    // test began.
    auto vibrations = [this] { return std::count(log_.begin(), log_.end(), std::string("vibrate")); };
    Touch(EnemyShot(1), "Plane");
    EXPECT_EQ(vibrations(), 1) << "vibration is on by default";
    // This switches the setting over, and since it starts as on, the call turns vibration off.
    GameManager::SetVibrateOnOff();
    Touch(EnemyShot(1), "Plane");
    EXPECT_EQ(vibrations(), 1);
    EXPECT_FLOAT_EQ(plane_->Health, 98) << "the hit itself still counts";
}

TEST_F(ProjectileScene, PlayerBulletLifetimeIsRealTimeAndEdgesReturnThemEarly) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    // Scaled time stands still from here, so the bullet can expire only on real time.
    engine_.GetTime().SetTimeScale(0);
    Bullet& bullet = PlayerShot(5);
    StepSeconds(1.9);
    EXPECT_TRUE(bullet.Object().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(bullet.Object().ActiveSelf()) << "2 s of real time, paused or not";
    engine_.GetTime().SetTimeScale(1);

    const engine::ObjectHandle edge = Scene().CreateObject("Top");
    // The edge is recognised by its tag, so a bare object carrying that tag is enough to send a
    // bullet back.
    Scene().Get(edge)->SetTag("StartScreen");
    // This is the same pooled bullet in a new life, and it leaves at once, well before its 2 s are
    // over.
    Bullet& again = PlayerShot(5);
    Touch(again, "Top");
    EXPECT_FALSE(again.Object().ActiveSelf());
}

TEST_F(ProjectileScene, TheBombFliesAFixedStepTurnedTowardItsTarget) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    Bomb& bomb = LaunchedBomb(0);  // E0 at (0, 200)
    bomb.GetTransform().SetPosition({0, 0});
    engine_.Step(kFrame);
    // One frame moves the bomb exactly one unit length along its up axis, from y 0 towards E0
    // straight above it.
    EXPECT_NEAR(bomb.GetTransform().Position().y, 1.0f * kUnit, 1e-4);
    EXPECT_NEAR(bomb.GetTransform().Rotation(), 0.0f, 1e-3) << "up axis toward the target";
    // The target is now directly to the right, which is a turn of -90 degrees from up. A step
    // flown on the old heading before turning would lift the bomb above y 200 and push the angle
    // past -90.
    bomb.GetTransform().SetPosition({-100, 200});
    engine_.Step(kFrame);
    EXPECT_NEAR(bomb.GetTransform().Rotation(), -90.0f, 1e-3);
}

// Zero health does not stop a bomb already in flight, while a value below zero does. The plane's
// search is stricter and does not choose an enemy at 0 in the first place.
TEST_F(ProjectileScene, TheBombGivesUpOnlyWhenItsTargetsHealthIsBelowZero) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    for (float health : {0.0f, -0.5f}) {
        SCOPED_TRACE(health);
        Bomb& bomb = LaunchedBomb(1);
        Enemy(1).Health = health;
        engine_.Step(kFrame);
        EXPECT_EQ(bomb.Object().ActiveSelf(), health == 0.0f);
        // Ends this life even when the bomb flew on, so the next pass launches it anew.
        bomb.Object().SetActive(false);
    }
}

// The hit goes to whichever enemy is touched; the target serves for steering alone. The score
// rises by the bomb's damage of 40.
TEST_F(ProjectileScene, ABombDamagesTheFirstEnemyItTouches) {
    StartMission(2, 5);
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    Bomb& bomb = LaunchedBomb(0);
    // Taken from E2 but also compared with E0 at the end, which works because both start the
    // mission with the same health.
    const float before = Enemy(2).Health;
    Touch(bomb, "Level/E2");
    EXPECT_NEAR(Enemy(2).Health, before - 40, 1e-4);
    EXPECT_EQ(GameManager::HighScore, 40);
    EXPECT_FALSE(bomb.Object().ActiveSelf());
    EXPECT_NEAR(Enemy(0).Health, before, 1e-4) << "the target itself was not touched";
}

TEST_F(ProjectileScene, TheBombsLifetimeIsOneAndAHalfSecondsOfRealTime) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    Bomb& bomb = LaunchedBomb(0);
    // Without a target neither homing nor the target's health can end the flight, so the lifetime
    // is all that is tested. An empty target must therefore be accepted by the bomb.
    bomb.Target = {};
    StepSeconds(1.4);
    EXPECT_TRUE(bomb.Object().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(bomb.Object().ActiveSelf());
}

// A wingman with 2 muzzle points, 6 bullets per burst, 0.5 s pace and a 2 s break.
TEST_F(ProjectileScene, TheWingmanFiresItsFirstBurstOnPaceThenWithTheBreak) {
    // The template has no pool member, so its shots are created and destroyed instead of being
    // kept for reuse.
    ASSERT_TRUE(engine_.Templates()
                    .Add("TestWingShot",
                         R"({"name": "Shot", "tag": "WingShot", "components": [{"type": "Bullet"}]})",
                         "TestWingShot.json")
                    .Ok());
    const engine::ObjectHandle wing = Scene().CreateObject("Wingman");
    const engine::ObjectHandle left = Scene().CreateObject("Left", wing);
    const engine::ObjectHandle right = Scene().CreateObject("Right", wing);
    // Switched off until the component is filled in and the mission runs, so the first volley
    // falls in the first frame counted below.
    Scene().Get(wing)->SetActive(false);
    AirSupport& wingman = Scene().Get(wing)->AddComponent<AirSupport>();
    wingman.BulletPrefab.name = "TestWingShot";
    wingman.FireOrigins = {engine::ObjectRef(Scene(), left), engine::ObjectRef(Scene(), right)};
    wingman.FirePauseRate = 0.5f;
    wingman.FireBreakTime = 2;
    wingman.BulletsNoInOneShot = 6;
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    Scene().Get(wing)->SetActive(true);
    std::vector<int> volleyFrames;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        const int32_t before = wingman.BulletsNo;
        engine_.Step(kFrame);
        if (wingman.BulletsNo != before) {
            // A volley fires one bullet from each origin. The check also shows that the counter
            // keeps rising and is not set back after a burst, since that would give a difference
            // other than 2.
            EXPECT_EQ(wingman.BulletsNo - before, 2);
            volleyFrames.push_back(frame);
        }
    }
    // Each wait lasts into the frame after its deadline, so each pace is one frame longer than exact.
    ASSERT_GE(volleyFrames.size(), 5u);
    EXPECT_EQ(volleyFrames[0], 0);
    // Six bullets at two per volley make three volleys in the first burst, near frames 0, 30 and
    // 60.
    EXPECT_NEAR(volleyFrames[1], 30, 2);
    EXPECT_NEAR(volleyFrames[2], 60, 3);
    // From the sixth bullet on, pace and break add up to 2.5 s, or 150 frames. The following gap
    // is just as long, so the break comes before both of these later volleys and not after another
    // three.
    EXPECT_NEAR(volleyFrames[3] - volleyFrames[2], 150, 3) << "0.5 s pace plus 2 s break";
    EXPECT_NEAR(volleyFrames[4] - volleyFrames[3], 150, 3);
    std::vector<engine::ObjectHandle> shots;
    Scene().FindAllWithTag("WingShot", shots);
    EXPECT_FALSE(shots.empty());
    // Spent wingman bullets are destroyed, not kept inactive: none is left once the wingman stops.
    Scene().Get(wing)->SetActive(false);
    // Longer than a bullet's 2 s lifetime, so the last shot fired before the stop has expired as
    // well.
    StepSeconds(2.1);
    int spent = 0;
    // Shots are made at the root of the scene under their template's name, so any that were left
    // over would be found there.
    for (engine::ObjectHandle root : Scene().Roots()) {
        spent += Scene().Get(root)->Name() == "Shot" ? 1 : 0;
    }
    EXPECT_EQ(spent, 0);
}

// How a pooled enemy shot's last life ended before the shooter fires it again.
enum class LastLife { HitThePlayer, LeftAtTheTopEdge, LifetimeRanOut, HitAnEnemyAsAPlayersShot };

struct PooledShotCase {
    // Written with letters, digits and underscores, the characters that gtest accepts in the name
    // of a parameterised test.
    const char* name;
    const char* templ;  // a shipped enemy shot (pooled)
    LastLife last;
};

// Enemy shots from the shipped templates, fired through the muzzle as enemies fire them, beside the
// same template unpooled ("Fresh" + name), so every shot can be compared with a new one.
class PooledShotTest : public testing::CombatScene, public ::testing::WithParamInterface<PooledShotCase> {
  protected:
    void SetUp() override {
        // The base scene must exist first, because the templates and the muzzle references below
        // belong to its engine and scene.
        CombatScene::SetUp();
        for (const char* name : {"EnemyBullet", "BossBullet", "HitSpark"}) {
            std::ifstream file(std::string(SKYWARD_CONTENT_DIR) + "/templates/" + name + ".json");
            std::stringstream text;
            text << file.rdbuf();
            ASSERT_TRUE(engine_.Templates().Add(name, text.str(), name).Ok()) << name;
            // The unpooled twin is made by cutting the pool member out of the JSON text, from its
            // key through the next comma: {"pool": 8, "name": ...} becomes { "name": ...}. The
            // member must hold a value without commas and must not be the last in its object.
            std::string unpooled = text.str();
            const std::size_t pool = unpooled.find("\"pool\"");
            ASSERT_NE(pool, std::string::npos) << name << " is shipped pooled";
            unpooled.erase(pool, unpooled.find(',', pool) + 1 - pool);
            ASSERT_TRUE(engine_.Templates().Add(std::string("Fresh") + name, unpooled, name).Ok()) << name;
        }
        // One origin and one marker are enough, since Fire asks for index 0. The marker is what
        // gives the shot its push.
        origins_ = {engine::ObjectRef(Scene(), Object("Plane/Muzzle0").Handle())};
        markers_ = {engine::ObjectRef(Scene(), Object("Plane/Aim0").Handle())};
    }

    // Returns a handle instead of a pointer because the shot may end before the caller looks at it
    // again. If nothing was made, the handle is empty and the caller's check on Shot reports it.
    engine::ObjectHandle Fire(const std::string& templ) {
        engine::GameObject* made = FireTemplateBullet(Scene(), engine::TemplateRef{templ}, origins_, markers_,
                                                      0, Bullet::BulletTypes::EnemyBullet);
        EXPECT_NE(made, nullptr) << templ;
        return made != nullptr ? made->Handle() : engine::ObjectHandle{};
    }
    // Gives null once a shot's life is over, for pooled shots as well: a handle at rest in the
    // pool finds nothing, and finds the shot again after it is reused.
    Bullet* Shot(engine::ObjectHandle handle) {
        engine::GameObject* object = Scene().Get(handle);
        return object != nullptr ? object->GetComponent<Bullet>() : nullptr;
    }

    std::vector<engine::ObjectRef> origins_;
    std::vector<engine::ObjectRef> markers_;
};

// Ends a first life in the given way, then fires the reused shot beside a new one and compares
// type, damage, particle, path, lifetime and hit. Anything that the first life left behind shows
// up as a difference.
TEST_P(PooledShotTest, AReusedShotFliesHitsAndExpiresAsANewOne) {
    const PooledShotCase& c = GetParam();
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    // A raised shield would let the shot through the plane without ending its life, so it has to
    // be down here.
    GameManager::isPlayerShield = false;
    const engine::ObjectHandle edge = Scene().CreateObject("Top");
    Scene().Get(edge)->SetTag("StartScreen");

    const engine::ObjectHandle first = Fire(c.templ);
    ASSERT_NE(Shot(first), nullptr);
    StepFrames(30);  // half a second flown, its 2 s lifetime under way
    switch (c.last) {
        case LastLife::HitThePlayer:
            Touch(*Shot(first), "Plane");
            break;
        case LastLife::LeftAtTheTopEdge:
            Touch(*Shot(first), "Top");
            break;
        case LastLife::LifetimeRanOut:
            // With the half second already flown this makes 2.1 s, just past the lifetime.
            StepSeconds(1.6);
            break;
        case LastLife::HitAnEnemyAsAPlayersShot:
            // Type and damage are changed on the live shot so that values left over from the first
            // life would be noticed when it is compared with the new one.
            Shot(first)->BulletType = Bullet::BulletTypes::PlayerBullet;
            Shot(first)->Damage = 99;
            Touch(*Shot(first), "Level/E0");
            break;
    }
    ASSERT_EQ(Shot(first), nullptr) << "the last life is over (fired again in the same frame)";
    // Undoes the damage of a hit in the first life, so the plane is at full health for the second
    // part.
    plane_->Health = 100;

    // No frame has passed since the first life was found to be over, so nothing may rely on a
    // later update to clean the shot up.
    const engine::ObjectHandle again = Fire(c.templ);
    // Fired in the same frame as the reused one, so both have flown for equally long when their
    // positions are compared.
    const engine::ObjectHandle fresh = Fire(std::string("Fresh") + c.templ);
    EXPECT_EQ(again, first) << "the pooled shot is fired again";
    ASSERT_NE(Shot(again), nullptr);
    ASSERT_NE(Shot(fresh), nullptr);
    EXPECT_EQ(Shot(again)->BulletType, Shot(fresh)->BulletType);
    EXPECT_EQ(Shot(again)->Damage, Shot(fresh)->Damage);
    EXPECT_EQ(Shot(again)->BulletParticle.name, Shot(fresh)->BulletParticle.name);
    StepFrames(20);
    const engine::Vec2 at = Scene().Get(again)->GetTransform().Position();
    const engine::Vec2 freshAt = Scene().Get(fresh)->GetTransform().Position();
    EXPECT_NEAR(at.x, freshAt.x, 1e-3);
    EXPECT_NEAR(at.y, freshAt.y, 1e-3);
    // Velocity kept from the first life would add to the new push and part the two shots; here
    // both must also have moved upwards.
    EXPECT_GT(at.y, origins_[0]->GetTransform().Position().y + 10) << "pushed by this shot's marker only";
    // A shot that ended after half a second had 1.5 s of its timer left. If that wait were still
    // running, it would end the new life before this check at about 1.7 s.
    StepSeconds(1.35);  // 1.7 s into the new life: past where the last life's lifetime would have ended
    EXPECT_NE(Shot(again), nullptr);
    EXPECT_NE(Shot(fresh), nullptr);
    // This comes to about 2.1 s after firing, so both shots must have reached the end of their own
    // lifetime.
    StepSeconds(0.4);
    EXPECT_EQ(Shot(again), nullptr) << "2 s after it was fired";
    EXPECT_EQ(Shot(fresh), nullptr);

    // The expected damage is read from a new shot instead of being written down, so the test
    // follows the shipped template when its values change.
    const float damage = Shot(Fire(std::string("Fresh") + c.templ))->Damage;
    const float health = plane_->Health;
    Touch(*Shot(Fire(c.templ)), "Plane");
    EXPECT_FLOAT_EQ(plane_->Health, health - damage) << "a reused shot hits as hard as a new one";
}

// The plain enemy shot is taken through its three natural endings. The boss shot covers the
// altered type and damage, and a hit on the player.
INSTANTIATE_TEST_SUITE_P(
    Shipped, PooledShotTest,
    ::testing::Values(
        PooledShotCase{"enemy_bullet_that_hit_the_player", "EnemyBullet", LastLife::HitThePlayer},
        PooledShotCase{"enemy_bullet_that_left_at_the_top", "EnemyBullet", LastLife::LeftAtTheTopEdge},
        PooledShotCase{"enemy_bullet_that_expired", "EnemyBullet", LastLife::LifetimeRanOut},
        PooledShotCase{"boss_bullet_made_a_players_shot", "BossBullet", LastLife::HitAnEnemyAsAPlayersShot},
        PooledShotCase{"boss_bullet_that_hit_the_player", "BossBullet", LastLife::HitThePlayer}),
    testing_support::NameMember);

}  // namespace
}  // namespace game
