// LevelScrolling and EnemyManageWithScreen in a level scene with physics: the level scrolls a fixed
// distance per frame down to UpperLimit and stops, only while the mission runs; showing it restarts
// it and its enemies; the zones at the screen edges switch enemies into and out of play and announce
// the bosses.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "tests/game/mission/LevelSceneFixture.h"

namespace game::testing {
namespace {

struct ScrollCase {
    const char* name;
    float downLimit;
    float upperLimit;
    float speed;
    int framesToReach;
};

class LevelScrollingTable : public LevelScene, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(LevelScrollingTable, ReachesUpperLimitAfterTheExpectedFramesAndStops) {
    const ScrollCase& c = GetParam();
    Load({{"DownLimit", c.downLimit}, {"UpperLimit", c.upperLimit}, {"Speed", c.speed}});
    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    EXPECT_FLOAT_EQ(LevelY(), c.downLimit);

    Steps(c.framesToReach - 1);
    EXPECT_GT(LevelY(), c.upperLimit);
    Steps(1);
    const float reached = LevelY();
    EXPECT_LE(reached, c.upperLimit);
    EXPECT_GT(reached, c.upperLimit - c.speed);
    Steps(60);
    EXPECT_EQ(LevelY(), reached);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScrollingTable,
                         ::testing::Values(ScrollCase{"SlowShortLevel", 50, 0, 0.2f, 250},
                                           ScrollCase{"FastLevelBelowZero", 100, -33, 7, 19},
                                           ScrollCase{"LongLevel", 0, -5400, 1.5f, 3600}),
                         testing_support::NameMember);

TEST_F(LevelScene, DoesNotMoveWhileTheMissionIsNotRunning) {
    Load();
    Object("Level").SetActive(true);
    GameManager::isGamePlayRunning = false;
    Steps(30);
    EXPECT_EQ(LevelY(), 0);
    GameManager::isGamePlayRunning = true;
    Steps(3);
    EXPECT_FLOAT_EQ(LevelY(), -30);
}

TEST_F(LevelScene, ShowingTheLevelRestartsItAndEveryEnemy) {
    Load();
    EXPECT_EQ(LevelScrolling::instance, nullptr);
    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    EXPECT_EQ(LevelScrolling::instance, &Level());
    Steps(40);  // the normal enemy and the mini boss have reached the top zone
    ASSERT_TRUE(Plane("Level/Enemy").isOnGamePlay);
    Object("Level/Enemy").SetActive(false);  // destroyed in the last mission
    Object("Level/MiniBoss").SetActive(false);
    Object("Level/BigBoss").SetActive(true);  // revealed in the last mission

    Object("Level").SetActive(false);
    EXPECT_EQ(LevelScrolling::instance, nullptr);
    Object("Level").SetActive(true);

    EXPECT_EQ(LevelScrolling::instance, &Level());
    EXPECT_EQ(LevelY(), 0);
    EXPECT_TRUE(Object("Level/Enemy").ActiveSelf());
    EXPECT_TRUE(Object("Level/MiniBoss").ActiveSelf());
    EXPECT_FALSE(Object("Level/BigBoss").ActiveSelf());
    EXPECT_FALSE(Plane("Level/Enemy").isOnGamePlay);
    EXPECT_FALSE(Plane("Level/MiniBoss").isOnGamePlay);
}

TEST_F(LevelScene, TheTopZoneBringsEnemiesIntoPlayAndTheBottomZoneTakesThemOut) {
    Load();
    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    Steps(5);  // the enemy at 600 is still above the top zone (480..520 with its own half height 20)
    EXPECT_FALSE(Plane("Level/Enemy").isOnGamePlay);
    Steps(10);  // level at -150: the enemy at 450 has touched the top zone
    EXPECT_TRUE(Plane("Level/Enemy").isOnGamePlay);
    Steps(95);  // level at -1100: the enemy at -500 touches the bottom zone
    EXPECT_FALSE(Plane("Level/Enemy").isOnGamePlay);
    EXPECT_TRUE(Object("Level/Enemy").ActiveSelf()) << "out of play but still shown";
}

TEST_F(LevelScene, PausedLevelStaysAndEnemiesInPlayStayInPlay) {
    Load();
    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    Steps(20);
    ASSERT_TRUE(Plane("Level/Enemy").isOnGamePlay);
    const float y = LevelY();
    GameManager::isGamePlayRunning = false;
    engine_.GetTime().SetTimeScale(0);
    Steps(200);
    EXPECT_EQ(LevelY(), y);
    EXPECT_TRUE(Plane("Level/Enemy").isOnGamePlay);
}

struct BossCase {
    const char* path;   // the object shown in the level
    const char* plane;  // the object carrying its EnemyPlane
    std::vector<int> banners;
    bool barShown;
};

class BossArrival : public LevelScene, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossArrival, AnnouncesTheBossOnEntering) {
    const BossCase& c = GetParam();
    Load({{"AllEnemyObj", nlohmann::json::array()},
          {"MiniBossEnemyObj", nullptr},
          {"BigBossEnemyObj", nullptr}});
    Object("Level/Enemy").SetActive(false);
    Object("Level/MiniBoss").SetActive(false);
    Object("Level/BigBoss").SetActive(false);
    Object(c.path).SetActive(true);
    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    Steps(60);  // level at -600: every enemy of the level has entered
    EXPECT_TRUE(Plane(c.plane).isOnGamePlay);
    EXPECT_EQ(Warnings().banners, c.banners);
    EXPECT_EQ(Object("Hud/Bar").ActiveSelf(), c.barShown);
}

INSTANTIATE_TEST_SUITE_P(Planes, BossArrival,
                         ::testing::Values(BossCase{"Level/Enemy", "Level/Enemy", {}, false},
                                           BossCase{"Level/MiniBoss", "Level/MiniBoss", {0}, true},
                                           BossCase{"Level/BigBoss", "Level/BigBoss/Boss", {1}, false}),
                         [](const auto& info) { return testing_support::CaseName(info.param.path); });

TEST_F(LevelScene, ContactsOfOtherTagsChangeNothing) {
    Load();
    GameManager::isGamePlayRunning = true;
    Object("Level/Enemy").SetTag("Untagged");
    Object("Level").SetActive(true);
    Steps(20);
    EXPECT_FALSE(Plane("Level/Enemy").isOnGamePlay);
}

}  // namespace
}  // namespace game::testing
