// Enemy planes: health at restart by kind, campaign and mission; volleys only while in play; boss power
// shots of as many bullets as the mission number; destruction with its drop, the mini boss's win or
// the main boss's entry, and the main boss's win.
#include "game/mission/EnemyPlane.h"
#include "game/mission/FirePatterns.h"

#include <gtest/gtest.h>

#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"
#include "game/mission/GameUnits.h"
#include "game/mission/LevelScrolling.h"
#include "game/mission/ResourceDropper.h"
#include "tests/game/mission/CombatSceneFixture.h"

namespace game {
namespace {

// Drives enemy planes through the combat scene by setting their fields directly, starting a
// mission and stepping frames, then checks health, shots, drops and the mission's end. EnemyScene
// adds a bullet template whose tag lets shots be counted, and puts this recording dropper in place
// of the real one. Kind and muzzle points are set before StartMission, which restarts the enemies.
// Tests that count shots or follow movement then clear the player's firing flags, which
// StartMission has just set, and put the enemy in play by hand.
class RecordingDropper : public ResourceDropper {
  public:
    struct Drop {
        engine::Vec2 where;
        PlaneTypes type;
    };
    std::vector<Drop> drops;
    // Notes the place and kind and creates nothing, so no pickups enter the scene.
    void CreateResourcesPrefab(engine::Vec2 Pos, PlaneTypes planeTypes) override {
        drops.push_back({Pos, planeTypes});
    }
};

// The combat scene made ready for enemy fire and drops. Enemies have no muzzle points until a test
// calls Arm or fills the lists itself.
class EnemyScene : public testing::CombatScene {
  protected:
    void SetUp() override {
        CombatScene::SetUp();
        // The template name is what Arm writes into BulletPrefab, and the EnemyShot tag is what
        // ShotsInScene looks for; the three have to agree.
        ASSERT_TRUE(engine_.Templates()
                        .Add("TestEnemyShot",
                             R"({"name": "Shot", "tag": "EnemyShot",
                                 "components": [{"type": "Bullet", "fields": {"BulletType": "EnemyBullet"}}]})",
                             "TestEnemyShot.json")
                        .Ok());
        ResourceDropper::instance = &dropper_;
    }
    // The dropper is a member of this fixture, so the global pointer is cleared before the scene
    // closes and the fixture goes away.
    void TearDown() override {
        ResourceDropper::instance = nullptr;
        CombatScene::TearDown();
    }
    // Gives enemy `i` `muzzles` volley muzzle points and ten power muzzle points, all under it.
    void Arm(int i, int muzzles) {
        // Adds to the muzzle lists without clearing them, so a test that arms the same enemy again
        // empties them first. Ten power muzzles are enough for mission 10, the highest mission
        // used here.
        EnemyPlane& enemy = Enemy(i);
        const engine::ObjectHandle self = enemy.Handle();
        enemy.BulletPrefab.name = "TestEnemyShot";
        for (int m = 0; m < muzzles; ++m) {
            enemy.FireOrigins.emplace_back(Scene(), Scene().CreateObject("Gun" + std::to_string(m), self));
        }
        for (int m = 0; m < 10; ++m) {
            enemy.PowerFireOrigins.emplace_back(Scene(),
                                                Scene().CreateObject("Power" + std::to_string(m), self));
        }
    }
    // Counts tagged objects across the scene, so bullets still flying from an earlier volley are
    // included.
    int ShotsInScene() {
        std::vector<engine::ObjectHandle> shots;
        Scene().FindAllWithTag("EnemyShot", shots);
        return static_cast<int>(shots.size());
    }
    // Skips the bullet contact: SetDamageUI is the call that notices the empty health and carries
    // out the destruction.
    void Kill(int i) {
        Enemy(i).Health = 0;
        Enemy(i).SetDamageUI();
    }
    RecordingDropper dropper_;
};

TEST_F(EnemyScene, RestartGivesFullHealthForKindCampaignAndMission) {
    struct Case {
        int campaign, mission;
        PlaneTypes type;
        float health;
    };
    // The figures grow with the mission number: a mini boss has 50 in mission 1 of campaign 0, and
    // 50 x 5 x 5 = 1250 in mission 5 of campaign 2, where the campaign contributes another factor
    // of 5. In each group the main boss has 4 times the mini boss's health and 30 times the normal
    // plane's.
    const Case cases[] = {
        {0, 1, PlaneTypes::NormalPlane, 6.6667f},   {0, 1, PlaneTypes::MiniBoss, 50},
        {0, 1, PlaneTypes::MainBoss, 200},          {2, 5, PlaneTypes::NormalPlane, 166.667f},
        {2, 5, PlaneTypes::MiniBoss, 1250},         {2, 5, PlaneTypes::MainBoss, 5000},
        {4, 10, PlaneTypes::NormalPlane, 333.333f}, {4, 10, PlaneTypes::MiniBoss, 2500},
        {4, 10, PlaneTypes::MainBoss, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.campaign) + "/" + std::to_string(c.mission));
        Enemy(0).PlaneType = c.type;
        // Leftover values from an earlier run, damaged and in play, which the restart must
        // overwrite.
        Enemy(0).Health = 1;
        Enemy(0).isOnGamePlay = true;
        StartMission(c.campaign, c.mission);
        // The table holds rounded thirds, such as 6.6667 for 20/3, hence the tolerance. Health is
        // compared exactly, as it should be a copy of FullHealth.
        EXPECT_NEAR(Enemy(0).FullHealth, c.health, 1e-3);
        EXPECT_EQ(Enemy(0).Health, Enemy(0).FullHealth);
        EXPECT_FALSE(Enemy(0).isOnGamePlay) << "waits for the top zone";
    }
}

TEST_F(EnemyScene, AnEnemyFiresOnlyWhileInPlay) {
    Arm(0, 2);
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    engine_.Step(kFrame);
    EXPECT_EQ(ShotsInScene(), 0) << "not yet in play";
    Enemy(0).isOnGamePlay = true;
    engine_.Step(kFrame);
    EXPECT_EQ(ShotsInScene(), 2) << "one bullet per muzzle point";
    Enemy(0).isOnGamePlay = false;  // left through the bottom zone
    // Longer than the one-second fire pause, so the enemy is ready again and being out of play is
    // the sole thing holding back the next volley.
    StepSeconds(1.5);
    EXPECT_TRUE(Enemy(0).isCanShoot) << "ready, but out of play";
    engine_.Step(kFrame);
    EXPECT_EQ(ShotsInScene(), 2) << "no new volley; the first two are still flying";
}

TEST_F(EnemyScene, AMuzzleInsideThePlayersPlaneMakesNoBullet) {
    Arm(0, 2);
    // With the enemy at (0, 200) this puts muzzle 1 at (0, 500). The plane is moved to (20, 190)
    // below, about 22 from muzzle 0 and over 300 from muzzle 1.
    Enemy(0).FireOrigins[1]->GetTransform().SetLocalPosition({0, 300});
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    // The player's plane flies onto the enemy: muzzle 0 is inside it, muzzle 1 well clear.
    Object("Plane").GetTransform().SetPosition(Enemy(0).GetTransform().Position() + engine::Vec2{20, -10});
    Enemy(0).isOnGamePlay = true;
    engine_.Step(kFrame);
    EXPECT_EQ(ShotsInScene(), 1) << "only the muzzle clear of the plane fires";
    EXPECT_EQ(Enemy(0).BulletsNo, 2) << "the volley's count and pacing run as usual";
}

// A boss's phases: each gun rig's pairs become its muzzle points and markers with the phase's pacing,
// as its health falls; a restart begins again with the first phase.
TEST_F(EnemyScene, ABossChangesPatternAsItsHealthFalls) {
    EnemyPlane& boss = Enemy(1);
    boss.PlaneType = PlaneTypes::MiniBoss;
    boss.BulletPrefab.name = "TestEnemyShot";
    const engine::ObjectHandle self = boss.Handle();
    std::vector<engine::ObjectRef> rigs;
    for (int phase = 0; phase < 3; ++phase) {
        const engine::ObjectHandle rig = Scene().CreateObject("Phase" + std::to_string(phase), self);
        // Children alternate Gun0, Aim0, Gun1, Aim1 and so on, since k / 2 gives a gun and its
        // marker the same number. Phase 1 runs k from 0 to 5 and ends with Gun2 and Aim2, the
        // names checked further down.
        for (int k = 0; k < 2 * (phase + 2); ++k) {  // phase p has p + 2 muzzle points
            Scene().CreateObject((k % 2 == 0 ? "Gun" : "Aim") + std::to_string(k / 2), rig);
        }
        rigs.emplace_back(Scene(), rig);
    }
    // Guns, pause, burst and break time have one entry per phase. PhaseHealth has one fewer,
    // because it holds the boundaries between phases.
    BossPhases& phases = boss.Object().AddComponent<BossPhases>();
    phases.PhaseGuns = rigs;
    phases.PhaseHealth = {0.6f, 0.3f};
    phases.PhasePauseRate = {1.0f, 2.0f, 0.25f};
    phases.PhaseBurst = {4, 6, 12};
    phases.PhaseBreakTime = {1.5f, 1.0f, 0.5f};
    // A boundary belongs to the later phase: 0.61 is still phase 0, while exactly 0.6 is phase 1.
    const struct {
        float fraction;
        int phase;
    } table[] = {{1.0f, 0}, {0.61f, 0}, {0.6f, 1}, {0.31f, 1}, {0.3f, 2}, {0.01f, 2}};
    for (const auto& row : table) {
        EXPECT_EQ(phases.PhaseFor(row.fraction), row.phase) << row.fraction;
    }
    StartMission(0, 3);
    EXPECT_EQ(phases.CurrentPhase(), 0);
    EXPECT_EQ(boss.FireOrigins.size(), 2u);
    // Half health lies between the boundaries 0.6 and 0.3, so the next frame selects phase 1 with
    // its three guns, pause 2.0 and burst of 6.
    boss.Health = boss.FullHealth * 0.5f;
    engine_.Step(kFrame);
    EXPECT_EQ(phases.CurrentPhase(), 1);
    ASSERT_EQ(boss.FireOrigins.size(), 3u);
    EXPECT_EQ(boss.FireOrigins[2]->Name(), "Gun2");
    EXPECT_EQ(boss.BulletDirectionObj[2]->Name(), "Aim2");
    EXPECT_FLOAT_EQ(boss.FirePauseRate, 2.0f);
    EXPECT_EQ(boss.BulletsNoInOneShot, 6);
    // A tenth is below 0.3, which leads to phase 2 with four guns and a break time of 0.5.
    boss.Health = boss.FullHealth * 0.1f;
    engine_.Step(kFrame);
    EXPECT_EQ(boss.FireOrigins.size(), 4u);
    EXPECT_FLOAT_EQ(boss.FireBreakTime, 0.5f);
    StartMission(0, 3);
    EXPECT_EQ(phases.CurrentPhase(), 0) << "a restart begins with the first phase";
    EXPECT_EQ(boss.FireOrigins.size(), 2u);
}

TEST_F(EnemyScene, APowerShotHasAsManyBulletsAsTheMissionNumber) {
    // The rounds share one scene and one boss, so each clears the muzzle lists on entry and waits
    // for its shots to disappear before the next begins.
    for (int mission : {1, 3, 10}) {
        SCOPED_TRACE(mission);
        EnemyPlane& boss = Enemy(1);
        boss.PlaneType = PlaneTypes::MiniBoss;
        boss.FireOrigins.clear();
        boss.PowerFireOrigins.clear();
        Arm(1, 0);
        boss.isCanShootExtraBullet = true;
        // Read before the restart because the counter is not reset between rounds; what is checked
        // is its growth of 1, 3 and then 10.
        const int32_t before = boss.ExtraBulletsNo;
        StartMission(0, mission);
        GameManager::isCanShoot = GameManager::isBombThrow = false;
        boss.isOnGamePlay = true;
        engine_.Step(kFrame);
        EXPECT_EQ(boss.ExtraBulletsNo - before, mission);
        EXPECT_FALSE(boss.isCanShootExtraBullet);
        Object("Level").SetActive(false);  // ends the pacing and clears the shots' owner
        StepSeconds(2.1);                  // the shots are destroyed 2 s after they were made
        EXPECT_EQ(ShotsInScene(), 0);
    }
}

TEST_F(EnemyScene, NormalEnemiesHaveNoPowerShot) {
    // The enemy gets its ten power muzzles and is put in play, so its kind is what keeps it from a
    // power shot.
    Arm(2, 0);
    StartMission(0, 5);
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    Enemy(2).isOnGamePlay = true;
    engine_.Step(kFrame);
    EXPECT_EQ(Enemy(2).ExtraBulletsNo, 0);
}

TEST_F(EnemyScene, InPlayItAimsAtThePlayerAndPatrolsAFixedStepPerFrame) {
    EnemyPlane& enemy = Enemy(0);  // at (0, 200); the plane is at (0, -300)
    const engine::ObjectHandle turret = Scene().CreateObject("Turret", enemy.Handle());
    enemy.AngleObj = engine::ObjectRef(Scene(), turret);
    // One patrol point, five units straight up, so the random choice has a single outcome.
    // Clearing TargetPosition lets the later assertion show that the restart picked a target.
    enemy.PatrolingPoint = {{0, 200 + 5 * kUnit}};
    enemy.TargetPosition.reset();
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    ASSERT_TRUE(enemy.TargetPosition.has_value());
    engine_.Step(kFrame);
    EXPECT_EQ(enemy.GetTransform().Position(), (engine::Vec2{0, 200})) << "waits outside play";
    enemy.isOnGamePlay = true;
    // Level with the enemy and to its right. An up axis turned to point along positive x is a
    // rotation of -90 degrees.
    Object("Plane").GetTransform().SetPosition({300, 200});
    engine_.Step(kFrame);
    EXPECT_NEAR(enemy.GetTransform().Position().y, 200 + 0.1f * kUnit, 1e-3);
    EXPECT_NEAR(Scene().Get(turret)->GetTransform().Rotation(), -90.0f, 1e-3) << "up axis toward the player";
    // Five units at 0.1 per frame take 50 frames, one of which has already run.
    StepSeconds(1);  // reaches the only patrol point and keeps choosing it
    EXPECT_NEAR(enemy.GetTransform().Position().y, 200 + 5 * kUnit, 1e-3);
}

TEST_F(EnemyScene, DestructionDropsResourcesAndHidesTheEnemy) {
    StartMission();
    GameManager::isCanShoot = GameManager::isBombThrow = false;
    // Half a point is still above zero, so reporting damage must leave the enemy alone; the Kill
    // that follows takes it to zero.
    Enemy(1).Health = 0.5f;
    Enemy(1).SetDamageUI();
    EXPECT_TRUE(Object("Level/E1").ActiveSelf()) << "health left";
    Kill(1);
    EXPECT_FALSE(Object("Level/E1").ActiveSelf());
    ASSERT_EQ(dropper_.drops.size(), 1u);
    EXPECT_EQ(dropper_.drops[0].where, (engine::Vec2{100, 100}));
    EXPECT_EQ(dropper_.drops[0].type, PlaneTypes::NormalPlane);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"blast_1"});
    EXPECT_FALSE(GamePlayManager::instance->IsMissionEnding());
}

TEST_F(EnemyScene, TheMiniBossWinsMissionsOneToNineAndRevealsTheMainBossInTen) {
    // E2 is the main boss inside a container; the mini boss is E0.
    Enemy(0).PlaneType = PlaneTypes::MiniBoss;
    Enemy(2).PlaneType = PlaneTypes::MainBoss;
    // Moving E2 under the container changes its path to Level/BigBoss/E2. Enemy(2) and Kill(2)
    // look under Level/E2 and cannot be used from here on, which is why the `boss` lambda exists.
    const engine::ObjectHandle container = Scene().CreateObject("BigBoss", Object("Level").Handle());
    Object("Level/E2").GetTransform().SetParent(container);
    LevelScrolling& level = *Object("Level").GetComponent<LevelScrolling>();
    // Tells the level which object to keep hidden at the start of mission 10 until the mini boss
    // falls.
    level.BigBossEnemyObj = engine::ObjectRef(Scene(), container);

    auto boss = [this]() -> EnemyPlane& { return *Object("Level/BigBoss/E2").GetComponent<EnemyPlane>(); };

    StartMission(0, 9);
    Kill(0);
    EXPECT_TRUE(GamePlayManager::instance->IsMissionEnding()) << "mission 9: the mini boss's fall wins";

    GamePlayManager::instance->ResetMissionTally();
    StartMission(0, 10);
    EXPECT_FALSE(Scene().Get(container)->ActiveSelf());
    // The same kill that won mission 9 must now leave the mission running and activate the
    // container instead.
    Kill(0);
    EXPECT_FALSE(GamePlayManager::instance->IsMissionEnding());
    EXPECT_TRUE(Scene().Get(container)->ActiveSelf());
    EXPECT_TRUE(Object("Level/BigBoss/E2").ActiveSelf());
    EXPECT_TRUE(boss().isOnGamePlay) << "the main boss enters play at once";
    // Mission 10 of campaign 0 gives 200 x 10 = 2000, so the boss's health was worked out for this
    // mission although its container started hidden.
    EXPECT_FLOAT_EQ(boss().FullHealth, 2000);
    boss().Health = 0;
    boss().SetDamageUI();
    EXPECT_TRUE(GamePlayManager::instance->IsMissionEnding()) << "the main boss's fall wins";
}

}  // namespace
}  // namespace game
