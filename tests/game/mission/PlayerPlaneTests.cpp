// The player's plane: statistics from the catalogue, volley and bomb pacing in real time through a
// pause, volley placement and push, the bomb's choice of target, the relative drag inside the
// rectangle and the health bar down to destruction.
#include "game/mission/PlayerPlane.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Input.h"
#include "game/mission/Bomb.h"
#include "game/mission/Bullet.h"
#include "tests/game/mission/CombatSceneFixture.h"

namespace game {
namespace {

// Adds to the combat scene access to the plane's catalogue entry, a way to make the plane read it
// again, and a counter of volleys.
class PlayerPlaneScene : public testing::CombatScene {
  protected:
    // A reference into the manager's catalogue, so a level changed here is seen the next time the
    // plane is enabled.
    Planes& Catalogue() { return GamePlayManager::instance->AllPlane.Plane[0]; }
    // The plane takes its statistics when it is enabled, so a catalogue change has no effect on a
    // plane that is already flying until it is switched off and on.
    void Reenable() {
        Object("Plane").SetActive(false);
        Object("Plane").SetActive(true);
    }
    // Volleys fired over `frames` frames, one bullet each, counted by the pool index moving on.
    int VolleysOver(int frames) {
        int volleys = 0;
        for (; frames > 0; --frames) {
            const int32_t before = GameManager::GeneratedBulletNo;
            engine_.Step(kFrame);
            // Only a change of the index is counted, not its size, so a volley of three bullets
            // would also count as one.
            volleys += GameManager::GeneratedBulletNo != before ? 1 : 0;
        }
        return volleys;
    }
};

// Levels run from 0 to 5 and the values lie on a straight line between the two ends. Level 2 is
// two fifths of the way: damage 10 + 15 * 0.4 = 16, and pause 0.45 - 0.25 * 0.4 = 0.35. Fire
// positions are cut to a whole number, so 1 + 2 * 0.4 = 1.8 gives 1.
TEST_F(PlayerPlaneScene, StatisticsComeFromTheCatalogueLevels) {
    struct Case {
        int32_t level;
        float damage, pause, health, bombDamage, bombPause;
        int32_t positions;
    };
    const Case cases[] = {
        {0, 10, 0.45f, 100, 40, 6, 1},
        {2, 16, 0.35f, 160, 72, 4.8f, 1},
        {5, 25, 0.2f, 250, 120, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Planes& plane = Catalogue();
        plane.PlaneFirePowerLevel = plane.PlaneFireRateLevel = plane.PlaneFirePositionsLevel = c.level;
        plane.PlaneDefenceLevel = plane.PlaneBombRateLevel = plane.PlaneBombDamageLevel = c.level;
        // The statistics are compared without a frame being stepped, so enabling alone must have
        // set them.
        Reenable();
        EXPECT_FLOAT_EQ(plane_->FireDamage, c.damage);
        EXPECT_NEAR(plane_->FirePauseRate, c.pause, 1e-6);
        EXPECT_FLOAT_EQ(plane_->FullHealth, c.health);
        EXPECT_FLOAT_EQ(plane_->Health, c.health);
        EXPECT_FLOAT_EQ(plane_->BombDamage, c.bombDamage);
        EXPECT_NEAR(plane_->BombPauseRate, c.bombPause, 1e-6);
        EXPECT_EQ(plane_->FirePositions, c.positions);
        // Enabling also refills the health bar, whatever scale it had before.
        EXPECT_EQ(Object("Bar").GetTransform().LocalScale().x, 1.0f);
    }
}

TEST_F(PlayerPlaneScene, VolleysFollowTheirPaceInRealTimeThroughAPause) {
    StartMission();
    // 0.45 s pace: a volley in the first frame, then one about every 28 frames.
    EXPECT_EQ(VolleysOver(1), 1);
    // 0.45 s are 27 frames, so these 26 must stay quiet and the next volley falls within the three
    // frames after them.
    EXPECT_EQ(VolleysOver(26), 0);
    EXPECT_EQ(VolleysOver(3), 1);
    // Paused for a second: nothing fires, but the pace completes in real time.
    engine_.GetTime().SetTimeScale(0);
    // The flag is what holds fire; the time scale alone must not stop the pace, which counts real
    // time.
    GameManager::isGamePlayRunning = false;
    EXPECT_EQ(VolleysOver(60), 0);
    // The pace has run out and released the next shot, but no volley may use it while the game is
    // not running.
    EXPECT_TRUE(GameManager::isCanShoot);
    engine_.GetTime().SetTimeScale(1);
    GameManager::isGamePlayRunning = true;
    EXPECT_EQ(VolleysOver(1), 1) << "the pace ran out during the pause, so the plane fires at once";
}

TEST_F(PlayerPlaneScene, AVolleyPlacesPooledBulletsAtTheMuzzlesAndPushesFromTheMarker) {
    // Set before StartMission so that the plane picks up these levels when the mission begins.
    Catalogue().PlaneFirePositionsLevel = 5;  // three fire positions
    Catalogue().PlaneFirePowerLevel = 3;      // sprite 3 % 2 = 1
    StartMission();
    engine_.Step(kFrame);
    ASSERT_EQ(plane_->FirePositions, 3);
    // The index moves on once per bullet, so this volley took pool entries 0 to 2 and the next one
    // would start at 3.
    EXPECT_EQ(GameManager::GeneratedBulletNo, 3);
    // The plane is at (0, -300), so these muzzle points lie 40 and 30 units above it. The first
    // entry is not compared, because that bullet has already been pushed away from its muzzle.
    const engine::Vec2 muzzles[] = {{0, -260}, {-20, -270}, {20, -270}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& bullet = Object("BulletPool/BulletPool" + std::to_string(i));
        EXPECT_TRUE(bullet.ActiveSelf());
        const Bullet* shot = bullet.GetComponent<Bullet>();
        EXPECT_EQ(shot->BulletType, Bullet::BulletTypes::PlayerBullet);
        EXPECT_FLOAT_EQ(shot->Damage, plane_->FireDamage);
        const float speed = bullet.GetComponent<engine::Rigidbody2D>()->Velocity().y;
        if (i == 0) {
            EXPECT_GT(speed, 0) << "pushed from the marker's side through the muzzle point";
        } else {
            EXPECT_EQ(speed, 0) << "no marker, no push";
            EXPECT_NEAR(bullet.GetTransform().Position().x, muzzles[i].x, 1e-3);
            EXPECT_NEAR(bullet.GetTransform().Position().y, muzzles[i].y, 1e-3);
        }
    }
    // The fourth pool entry stays off: a volley takes no more bullets than there are fire
    // positions.
    EXPECT_FALSE(Object("BulletPool/BulletPool3").ActiveSelf());
}

TEST_F(PlayerPlaneScene, WithoutFirePositionsNothingFiresButThePaceRuns) {
    // At level 0 the low value is used as it is, which gives the plane zero fire positions.
    Catalogue().PlaneFirePositionsLowValue = 0;
    StartMission();
    engine_.Step(kFrame);
    EXPECT_EQ(plane_->FirePositions, 0);
    EXPECT_EQ(ActiveInPool("BulletPool"), 0);
    // The flag drops even though no bullet left the plane, so an empty volley still costs its
    // pause and is not tried again each frame.
    EXPECT_FALSE(GameManager::isCanShoot);
    // Longer than the 0.45 s pace, so the flag has been raised once in between and taken down by
    // the next empty volley.
    StepSeconds(0.5);
    EXPECT_FALSE(GameManager::isCanShoot) << "the next volley came at once and the pace started again";
    EXPECT_EQ(ActiveInPool("BulletPool"), 0);
}

// The search passes over enemies that are out of play, inactive or have no health above 0, and
// takes the nearest of the rest. On a tie the first one found stays, so E1 wins over E2. With E1
// at 0 and E2 at -1 health, even the farther E0 is chosen.
TEST_F(PlayerPlaneScene, TheBombHomesOnTheNearestEnemyInPlay) {
    // Plane at (0, -300); E0 (0, 200) is 500 away, E1 (100, 100) and E2 (-100, 100) both 412.3.
    struct Case {
        const char* name;
        bool inPlay[3];
        bool active[3];
        float health[3];
        int expected;  // -1: no bomb
    };
    const Case cases[] = {
        {"equal distances: the earlier enemy", {true, true, true}, {true, true, true}, {5, 5, 5}, 1},
        {"out of play is skipped", {true, false, true}, {true, true, true}, {5, 5, 5}, 2},
        {"inactive is skipped", {true, true, true}, {true, false, true}, {5, 5, 5}, 2},
        {"no health is skipped", {true, true, true}, {true, true, true}, {5, 0, -1}, 0},
        {"nobody in play", {false, false, false}, {true, true, true}, {5, 5, 5}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier passes have played the launch sound, so the recorded calls are cleared before
        // this case is judged.
        audioBackend_->ClearCalls();
        // Sets the pool back to its first entry, so each case can look for its bomb in BombPool0.
        GameManager::GeneratedBombNo = 0;
        Object("BombPool/BombPool0").SetActive(false);
        StartMission();
        GameManager::isBombThrow = true;
        for (int i = 0; i < 3; ++i) {
            Enemy(i).isOnGamePlay = c.inPlay[i];
            Enemy(i).Health = c.health[i];
            Object("Level/E" + std::to_string(i)).SetActive(c.active[i]);
            // Written a second time after SetActive, so the case's values hold whatever an enemy
            // does to its own fields on being switched.
            Enemy(i).isOnGamePlay = c.inPlay[i];
            Enemy(i).Health = c.health[i];
        }
        engine_.Step(kFrame);
        // The search uses up the bomb flag whether or not it finds a target.
        EXPECT_FALSE(GameManager::isBombThrow);
        engine::GameObject& bomb = Object("BombPool/BombPool0");
        if (c.expected < 0) {
            EXPECT_FALSE(bomb.ActiveSelf());
            EXPECT_FALSE(plane_->NearestEnemyObj);
            EXPECT_TRUE(Sounds().empty());
            continue;
        }
        EXPECT_TRUE(bomb.ActiveSelf());
        EXPECT_EQ(plane_->NearestEnemyObj.Handle(), Object("Level/E" + std::to_string(c.expected)).Handle());
        // The target is handed over as a reference to the enemy object, so the bomb can follow it
        // as it moves.
        EXPECT_EQ(bomb.GetComponent<Bomb>()->Target.Handle(), plane_->NearestEnemyObj.Handle());
        EXPECT_FLOAT_EQ(bomb.GetComponent<Bomb>()->Damage, plane_->BombDamage);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"missile_launch"});
    }
}

// At level 0 the bomb pace is 6 s: 5.9 s is still before the next search, and 6.1 s is after it.
TEST_F(PlayerPlaneScene, TheNextBombSearchComesAfterTheBombPace) {
    StartMission();
    engine_.Step(kFrame);
    EXPECT_FALSE(GameManager::isBombThrow);
    StepSeconds(5.9);
    EXPECT_FALSE(GameManager::isBombThrow);
    StepSeconds(0.2);
    EXPECT_FALSE(GameManager::isBombThrow) << "the search ran again and restarted the pace";
    // A pool entry may be taken only once a target is known; otherwise fruitless searches would
    // use up the bombs.
    EXPECT_EQ(GameManager::GeneratedBombNo, 0) << "nobody in play: no bomb taken";
}

TEST_F(PlayerPlaneScene, TheDragKeepsTheOffsetAndStaysInsideTheRectangle) {
    StartMission();
    // Volleys and bombs are held back so that the frames below do nothing but drag the plane.
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    engine::Input::Reset();
    // The canvas is 540 x 960 with its centre on the world origin, y down.
    auto canvas = [](engine::Vec2 world) { return engine::Vec2{world.x + 270, 480 - world.y}; };
    engine::Input::Feed(engine::InputEvent::PointerDown(canvas({150, 0})));
    engine_.Step(kFrame);
    // StartPos is the plane's position minus the finger's: (0, -300) - (150, 0) = (-150, -300). It
    // is added to the finger on later moves, which is why the plane does not jump on the press.
    EXPECT_EQ(plane_->StartPos, (engine::Vec2{-150, -300}));
    EXPECT_EQ(Object("Plane").GetTransform().Position(), (engine::Vec2{0, -300})) << "no jump to the finger";
    struct Move {
        engine::Vec2 finger, plane;
    };
    // The plane goes to finger plus offset, held to x from -200 to 200 and y from -400 to 300. The
    // first finger (200, 50) gives (50, -250) unchanged; (400, -300) gives (250, -600) and is held
    // at (200, -400). The offset survives the clamping, so the plane does not drift from the
    // finger after touching an edge.
    const Move moves[] = {{{200, 50}, {50, -250}},
                          {{500, 100}, {200, -200}},
                          {{400, -300}, {200, -400}},
                          {{-300, 900}, {-200, 300}}};
    for (const Move& m : moves) {
        engine::Input::BeginFrame();
        engine::Input::Feed(engine::InputEvent::PointerMove(canvas(m.finger)));
        engine_.Step(kFrame);
        EXPECT_NEAR(Object("Plane").GetTransform().Position().x, m.plane.x, 1e-3);
        EXPECT_NEAR(Object("Plane").GetTransform().Position().y, m.plane.y, 1e-3);
    }
    engine::Input::Feed(engine::InputEvent::PointerUp(canvas({0, 0})));
    // Input state is static, so it is cleared here to keep the drag out of the next test.
    engine::Input::Reset();
}

// From 100 health, hits of 30 leave 70, 40, 10 and -20, and the bar follows as health / 100 even
// below zero. The fourth hit leaves the plane in play; the next call to SetDamageUI destroys it.
TEST_F(PlayerPlaneScene, HitsEmptyTheBarAndTheHitAfterItDestroysThePlane) {
    StartMission();
    const float shown[] = {0.7f, 0.4f, 0.1f, -0.2f};
    for (int hit = 0; hit < 4; ++hit) {
        SCOPED_TRACE(hit + 1);
        plane_->Health -= 30;
        plane_->SetDamageUI();
        EXPECT_NEAR(Object("Bar").GetTransform().LocalScale().x, shown[hit], 1e-5);
        // The warning glow and banner 3 come with the third hit, at 10 health, and the banner is
        // asked for again on the fourth. That makes 1 and then 2 entries in the list.
        EXPECT_EQ(Object("UI/Glow").ActiveSelf(), hit >= 2);
        EXPECT_EQ(screens_->bannersShown.size(), hit >= 2 ? static_cast<size_t>(hit - 1) : 0u);
    }
    EXPECT_TRUE(Object("Plane").ActiveSelf());
    plane_->Health -= 30;
    plane_->SetDamageUI();
    EXPECT_FALSE(Object("Plane").ActiveSelf());
    // The destroying call sets the bar to exactly 0 instead of the -0.5 that health would give,
    // and it adds no further banner.
    EXPECT_EQ(Object("Bar").GetTransform().LocalScale().x, 0.0f);
    EXPECT_FALSE(Object("UI/Glow").ActiveSelf());
    EXPECT_FALSE(GameManager::isGamePlayRunning) << "the mission is lost";
    EXPECT_EQ(screens_->bannersShown, (std::vector<int>{3, 3}));
}

}  // namespace
}  // namespace game
