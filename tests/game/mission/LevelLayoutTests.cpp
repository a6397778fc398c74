// Level data files: a good file places its enemies under the level; a missing or malformed file, or an
// entry naming an unknown template, is one clear error naming the file and the entry, and never a crash.
#include "game/mission/LevelLayout.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "tests/engine/storage/TemporaryDirectory.h"
#include "tests/game/mission/LevelSceneFixture.h"

namespace game::testing {
namespace {

// Checks level data in two stages. The plain tests hand JSON text straight to ParseLevelLayout and
// look at the layout it returns, or at the exact error text, with no engine involved. The
// LevelFileScene tests write such text to a file, name it in the LevelFile field and load a scene,
// so the path runs from file through parser and template lookup to the objects listed in
// LevelScrolling. Placing already happens during Load, so the templates, the file and the mission
// number must be ready before that call; showing the level later swaps missions or restarts the
// same planes.
TEST(LevelLayout, ReadsEnemiesAndBosses) {
    const auto layout = ParseLevelLayout(R"({
        "enemies": [ { "template": "EnemyScout", "sprite": "enemy_scout_c2_0", "position": [-120, 900] },
                     { "template": "EnemyFighter", "position": [40.5, 1300] } ],
        "miniBoss": { "template": "MiniBoss", "position": [0, 3000] } })",
                                         "levels/A.json");
    ASSERT_TRUE(layout.Ok()) << layout.Error();
    ASSERT_EQ(layout.Value().enemies.size(), 2u);
    EXPECT_EQ(layout.Value().enemies[0].templateName, "EnemyScout");
    EXPECT_EQ(layout.Value().enemies[0].sprite, "enemy_scout_c2_0");
    EXPECT_FLOAT_EQ(layout.Value().enemies[1].position.x, 40.5f);
    // A sprite is optional: the second entry leaves it out and still parses, while a sprite that
    // is present but not text is refused in the table further down.
    EXPECT_EQ(layout.Value().enemies[1].sprite, "");
    // Has to be an ASSERT, because the next line reads through the optional, which is undefined
    // when it is empty.
    ASSERT_TRUE(layout.Value().miniBoss.has_value());
    EXPECT_FLOAT_EQ(layout.Value().miniBoss->position.y, 3000);
    EXPECT_FALSE(layout.Value().mainBoss.has_value());
}

// Where each wave kind puts its planes, and which mission flies which entry.
TEST(LevelLayout, WavesPlaceTheirPlanesByKind) {
    // The first mission has one wave of each kind, 300 apart in y, so a wrong position points to
    // its wave. The second has a bare line wave and its own mini boss, to show what is shared
    // between missions and what is overridden.
    const auto layout = ParseLevelLayout(R"({ "missions": [
        { "waves": [ { "wave": "line", "template": "L", "y": 900, "count": 3, "spacing": 100, "x": 20 },
                     { "wave": "vee", "template": "V", "y": 1200, "count": 3, "spacing": 80, "depth": 50 },
                     { "wave": "column", "template": "C", "y": 1500, "count": 2, "x": -90, "spacing": 90 },
                     { "wave": "sweep", "template": "S", "y": 1800, "count": 2, "from": "right", "spacing": 90 },
                     { "wave": "ground", "template": "G", "y": 2100, "count": 1, "from": "left" },
                     { "wave": "patrol", "template": "P", "y": 2400, "patrol": [[-100, 300], [100, 300]] },
                     { "wave": "stragglers", "template": "X", "y": 2700, "count": 4, "height": 300, "seed": 7 } ] },
        { "waves": [ { "wave": "line", "template": "L2", "y": 900 } ],
          "miniBoss": { "template": "M2", "position": [0, 5000], "patrol": [[-140, 260], [140, 260]] } } ],
        "enemies": [ { "template": "E", "position": [0, 600] } ],
        "miniBoss": { "template": "M", "position": [0, 5000] } })",
                                         "levels/A.json");
    ASSERT_TRUE(layout.Ok()) << layout.Error();
    // Mission numbers start at 1 but the list is indexed from 0, so this flies missions[0].
    const MissionLayout first = layout.Value().ForMission(1);
    struct Expected {
        const char* templ;
        float x, y;
    };
    // Order matters: shared enemies come first, then the waves as written. A line is centred on x,
    // so 3 planes 100 apart around 20 stand at -80, 20 and 120. A vee puts its leader at y 1200
    // and the next pair 80 to either side, 50 further up. A column keeps x and adds 90 to y per
    // plane. A sweep from the right starts at x 200, also stacked by 90, and a ground wave from
    // the left starts at x -225.
    const Expected expected[] = {{"E", 0, 600},    {"L", -80, 900},  {"L", 20, 900},   {"L", 120, 900},
                                 {"V", 0, 1200},   {"V", -80, 1250}, {"V", 80, 1250},  {"C", -90, 1500},
                                 {"C", -90, 1590}, {"S", 200, 1800}, {"S", 200, 1890}, {"G", -225, 2100},
                                 {"P", 0, 2400}};
    // The 13 fixed positions plus 4 stragglers make 17; the loops below index on the strength of
    // this.
    ASSERT_EQ(first.enemies.size(), std::size(expected) + 4);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first.enemies[i].templateName, expected[i].templ);
        EXPECT_FLOAT_EQ(first.enemies[i].position.x, expected[i].x);
        EXPECT_FLOAT_EQ(first.enemies[i].position.y, expected[i].y);
    }
    // A sweep drifts to the far side; a patrol wanders between its own points.
    ASSERT_EQ(first.enemies[9].patrol.size(), 2u);
    // Index 9 is the first sweep plane, after 1 shared enemy, 3 line, 3 vee and 2 column planes.
    // It starts at x 200, so it heads for the mirrored -200.
    EXPECT_FLOAT_EQ(first.enemies[9].patrol[0].x, -200);
    ASSERT_EQ(first.enemies[12].patrol.size(), 2u);
    EXPECT_FLOAT_EQ(first.enemies[12].patrol[1].x, 100);
    // The entry records where a plane came from, in the same 0-based form as the parser's errors:
    // the patrol is the sixth wave, hence waves[5].
    EXPECT_EQ(first.enemies[12].entry, "missions[0].waves[5]");
    // Stragglers are scattered, so bounds are checked instead of exact places: y runs from 2700 to
    // 2700 + height 300 = 3000, and x stays within 210 of the centre.
    for (size_t i = std::size(expected); i < first.enemies.size(); ++i) {
        EXPECT_GE(first.enemies[i].position.y, 2700);
        EXPECT_LE(first.enemies[i].position.y, 3000);
        EXPECT_LE(std::abs(first.enemies[i].position.x), 210.0f);
    }
    // The first mission names no mini boss of its own, so it gets the top-level one.
    EXPECT_EQ(first.miniBoss->templateName, "M");
    // Mission 2 has its own waves and mini boss; later missions fly the last entry.
    for (int mission : {2, 10}) {
        const MissionLayout later = layout.Value().ForMission(mission);
        // The shared enemy plus one plane, since a line wave without a count places a single
        // plane.
        ASSERT_EQ(later.enemies.size(), 2u);
        EXPECT_EQ(later.enemies[1].templateName, "L2");
        EXPECT_EQ(later.miniBoss->templateName, "M2");
        EXPECT_EQ(later.miniBoss->patrol.size(), 2u);
    }
    // The index is 0-based and held at the last entry: with 2 missions in the file, mission 7
    // gives 1.
    EXPECT_EQ(layout.Value().MissionIndex(7), 1);
}

// One bad text and the complete error expected for it. The name goes to the suite's name
// generator, and gtest needs it to be unique within the table.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* error;
};

class MalformedLevel : public ::testing::TestWithParam<MalformedCase> {};

// Compares the whole message, so rewording an error in the parser means changing the table too. No
// such file has to exist: the parser is given the text, and the name appears just in the message.
TEST_P(MalformedLevel, NamesTheFileAndTheEntry) {
    const auto layout = ParseLevelLayout(GetParam().text, "levels/Bad.json");
    ASSERT_FALSE(layout.Ok());
    EXPECT_EQ(layout.Error(), GetParam().error);
}

// Indices in the expected paths count from 0, and several rows put a good entry before the bad one
// to prove that the index is right: EnemyWithoutTemplate must report enemies[1].
// MissionWithoutWaves also shows that an empty waves list is accepted while a missing one is not,
// whereas an empty missions list is refused. The count is tried below its range with 0 and between
// whole numbers with 2.5.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLevel,
    ::testing::Values(
        MalformedCase{"NotJson", "{ \"enemies\": [ ", "levels/Bad.json: not valid JSON"},
        MalformedCase{"NotAnObject", "[]",
                      "levels/Bad.json: (file): expected an object with \"missions\" or \"enemies\""},
        MalformedCase{"NoMissionsNorEnemies", "{}",
                      "levels/Bad.json: missions: expected a list of missions (or \"enemies\")"},
        MalformedCase{"EnemiesNotAList", R"({ "enemies": 3 })",
                      "levels/Bad.json: enemies: expected a list of placed enemies"},
        MalformedCase{"EmptyMissionList", R"({ "missions": [] })",
                      "levels/Bad.json: missions: expected a list of missions"},
        MalformedCase{"MissionWithoutWaves", R"({ "missions": [ { "waves": [] }, { } ] })",
                      "levels/Bad.json: missions[1].waves: expected a list of waves"},
        MalformedCase{"UnknownWaveKind",
                      R"({ "missions": [ { "waves": [ { "wave": "spiral", "template": "A", "y": 1 } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].wave: expected a wave kind (line, vee, column, "
                      "sweep, patrol, ground or stragglers)"},
        MalformedCase{"WaveWithoutTemplate", R"({ "missions": [ { "waves": [ { "wave": "line", "y": 1 } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].template: expected a template name"},
        MalformedCase{"WaveWithoutHeight",
                      R"({ "missions": [ { "waves": [ { "wave": "line", "template": "A" } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].y: expected a number"},
        MalformedCase{"CountOfZero",
                      R"({ "missions": [ { "waves": [ { "wave": "line", "template": "A", "y": 1, "count": 0 } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].count: expected a whole number from 1 to 12"},
        MalformedCase{"CountNotWhole",
                      R"({ "missions": [ { "waves": [ { "wave": "line", "template": "A", "y": 1, "count": 2.5 } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].count: expected a whole number from 1 to 12"},
        MalformedCase{"XOffTheScreen",
                      R"({ "missions": [ { "waves": [ { "wave": "line", "template": "A", "y": 1, "x": 900 } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].x: expected a number from -225 to 225"},
        MalformedCase{"SideNotLeftOrRight",
                      R"({ "missions": [ { "waves": [ { "wave": "sweep", "template": "A", "y": 1, "from": "up" } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].from: expected \"left\" or \"right\""},
        MalformedCase{"PatrolWithoutPoints",
                      R"({ "missions": [ { "waves": [ { "wave": "patrol", "template": "A", "y": 1 } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].patrol: expected a list of [x, y] points"},
        MalformedCase{"PatrolPointNotAPair",
                      R"({ "missions": [ { "waves": [ { "wave": "patrol", "template": "A", "y": 1,
                                                       "patrol": [[0, 1], [2]] } ] } ] })",
                      "levels/Bad.json: missions[0].waves[0].patrol[1]: expected [x, y]"},
        MalformedCase{"MissionBossWithoutPosition",
                      R"({ "missions": [ { "waves": [], "miniBoss": { "template": "B" } } ] })",
                      "levels/Bad.json: missions[0].miniBoss.position: expected [x, y]"},
        MalformedCase{"EnemyNotAnObject", R"({ "enemies": [ 3 ] })",
                      "levels/Bad.json: enemies[0]: expected an object"},
        MalformedCase{"EnemyWithoutTemplate",
                      R"({ "enemies": [ { "template": "A", "position": [0, 1] }, { "position": [0, 1] } ] })",
                      "levels/Bad.json: enemies[1].template: expected a template name"},
        MalformedCase{"PositionWithOneNumber", R"({ "enemies": [ { "template": "A", "position": [0] } ] })",
                      "levels/Bad.json: enemies[0].position: expected [x, y]"},
        MalformedCase{"PositionWithText", R"({ "enemies": [ { "template": "A", "position": ["0", 1] } ] })",
                      "levels/Bad.json: enemies[0].position: expected [x, y]"},
        MalformedCase{"SpriteNotAName",
                      R"({ "enemies": [ { "template": "A", "sprite": 4, "position": [0, 1] } ] })",
                      "levels/Bad.json: enemies[0].sprite: expected a sprite name"},
        MalformedCase{"BossWithEmptyTemplate",
                      R"({ "enemies": [], "mainBoss": { "template": "" , "position": [0, 1] } })",
                      "levels/Bad.json: mainBoss.template: expected a template name"}),
    testing_support::NameMember);

class LevelFileScene : public LevelScene {
  protected:
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the caller can load the file. A second call in the same test would overwrite the first text,
    // as the file name is fixed.
    std::string WriteLevel(const std::string& text) {
        const auto path = directory_.Path() / "Level.json";
        std::ofstream(path) << text;
        return path.string();
    }
    // Call this before Load, which looks the names up while placing. The template is built at 0,
    // 0, and the position in the level file decides where each copy goes.
    void AddEnemyTemplate(const std::string& name) {
        const nlohmann::json enemy = EnemyJson(name, 0, 0, "NormalPlane");
        ASSERT_TRUE(engine_.Templates().Add(name, enemy.dump(), name + ".json").Ok());
    }
    engine::testing::TemporaryDirectory directory_;
};

TEST_F(LevelFileScene, PlacesTheEnemiesOfItsFileUnderTheLevel) {
    AddEnemyTemplate("EnemyScout");
    AddEnemyTemplate("MiniBoss");
    AddEnemyTemplate("MainBoss");
    const std::string file = WriteLevel(R"({
        "enemies": [ { "template": "EnemyScout", "position": [-100, 700] },
                     { "template": "EnemyScout", "position": [100, 900] } ],
        "miniBoss": { "template": "MiniBoss", "position": [0, 1200] },
        "mainBoss": { "template": "MainBoss", "position": [0, 1500] } })");
    // Empties the enemy list and both boss fields that the scene text fills by default, so
    // whatever the level holds after loading came from the file.
    Load({{"LevelFile", file},
          {"AllEnemyObj", nlohmann::json::array()},
          {"MiniBossEnemyObj", nullptr},
          {"BigBossEnemyObj", nullptr}});
    LevelScrolling& level = Level();
    // The level is still inactive here, which shows that loading places the planes, not showing
    // the level. The main boss is kept out of this list and reached through BigBossEnemyObj.
    ASSERT_EQ(level.AllEnemyObj.size(), 3u) << "two enemies and the mini boss";
    EXPECT_FLOAT_EQ(level.AllEnemyObj[1]->GetTransform().LocalPosition().y, 900);
    EXPECT_EQ(level.MiniBossEnemyObj.Handle(), level.AllEnemyObj[2].Handle());
    ASSERT_TRUE(level.BigBossEnemyObj);
    EXPECT_FLOAT_EQ(level.BigBossEnemyObj->GetTransform().LocalPosition().y, 1500);

    // Must be set before stepping, since the level scrolls only while the mission runs.
    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    EXPECT_FALSE(level.BigBossEnemyObj->ActiveSelf());
    Steps(20);  // level at -200: the first placed enemy (700 -> 500) has entered play
    EXPECT_TRUE(level.AllEnemyObj[0]->GetComponent<EnemyPlane>()->isOnGamePlay);
    // The second enemy is at 900 - 200 = 700, so its lower edge at 680 is still above the top
    // zone, which ends at 520.
    EXPECT_FALSE(level.AllEnemyObj[1]->GetComponent<EnemyPlane>()->isOnGamePlay);
}

TEST_F(LevelFileScene, EachMissionPlacesItsOwnWavesAndTakesThePreviousAway) {
    AddEnemyTemplate("EnemyScout");
    AddEnemyTemplate("EnemyFighter");
    const std::string file = WriteLevel(R"({ "missions": [
        { "waves": [ { "wave": "line", "template": "EnemyScout", "y": 700, "count": 2 } ] },
        { "waves": [ { "wave": "column", "template": "EnemyFighter", "y": 700, "count": 3 },
                     { "wave": "patrol", "template": "EnemyScout", "y": 900, "patrol": [[50, 100]] } ] } ] })");
    // Chosen before Load, because the planes placed there are those of the current mission.
    GameManager::GetCurrentPlayingMissionNo = 1;
    Load({{"LevelFile", file}, {"AllEnemyObj", nlohmann::json::array()}, {"MiniBossEnemyObj", nullptr}});
    LevelScrolling& level = Level();
    ASSERT_EQ(level.AllEnemyObj.size(), 2u);
    const engine::ObjectRef firstMission = level.AllEnemyObj[0];

    // The new number takes effect when the level is shown, so it has to be set before SetActive.
    // Mission 2 then gives 3 column planes and 1 patroller, which is last at index 3.
    GameManager::GetCurrentPlayingMissionNo = 2;
    Object("Level").SetActive(true);
    ASSERT_EQ(level.AllEnemyObj.size(), 4u);
    EXPECT_FALSE(firstMission->ActiveSelf()) << "the first mission's planes are taken away";
    const EnemyPlane* patroller = level.AllEnemyObj[3]->GetComponent<EnemyPlane>();
    ASSERT_EQ(patroller->PatrolingPoint.size(), 1u);
    // The target is set as soon as the level is shown, before any frame has run, and with a single
    // patrol point it can only be that point.
    ASSERT_TRUE(patroller->TargetPosition.has_value());
    EXPECT_FLOAT_EQ(patroller->TargetPosition->x, 50);
    Steps(1);
    EXPECT_FALSE(firstMission) << "and destroyed at the end of the frame";

    // Flying the same mission again restarts the same planes.
    const engine::ObjectRef kept = level.AllEnemyObj[0];
    Object("Level").SetActive(false);
    Object("Level").SetActive(true);
    // Equal handles mean the same object was kept, not a new one placed from the same entry.
    EXPECT_EQ(level.AllEnemyObj[0].Handle(), kept.Handle());
    GameManager::GetCurrentPlayingMissionNo = 1;
}

TEST_F(LevelFileScene, MissingFileIsOneErrorNamingIt) {
    const std::string file = (directory_.Path() / "Nowhere.json").string();
    // The other fields keep their defaults, so the two enemies authored in the scene are still
    // listed when the file cannot be read.
    Load({{"LevelFile", file}});
    EXPECT_TRUE(Logged("LevelScrolling: level data " + file + " cannot be read"));
    EXPECT_EQ(Level().AllEnemyObj.size(), 2u) << "the authored enemies stay";
    Object("Level").SetActive(true);
    // No check follows: the test passes if the level can be shown and stepped without a file.
    Steps(5);
}

TEST_F(LevelFileScene, UnknownTemplateIsLoggedWithItsEntryAndTheRestIsPlaced) {
    AddEnemyTemplate("EnemyScout");
    const std::string file = WriteLevel(R"({ "enemies": [ { "template": "EnemyScout", "position": [0, 700] },
                                                         { "template": "Nope", "position": [0, 800] } ] })");
    Load({{"LevelFile", file}, {"AllEnemyObj", nlohmann::json::array()}});
    // The parser knows nothing of templates, so an unknown name comes to light only while placing.
    // That is why the good entry before it is still placed.
    EXPECT_TRUE(Logged(file + ": enemies[1].template: no template \"Nope\""));
    EXPECT_EQ(Level().AllEnemyObj.size(), 1u);
}

TEST_F(LevelFileScene, MalformedFileIsLoggedAndPlacesNothing) {
    const std::string file = WriteLevel(R"({ "enemies": [ { "template": "EnemyScout" } ] })");
    Load({{"LevelFile", file}, {"AllEnemyObj", nlohmann::json::array()}});
    // The text fails in the parser, before any template is looked up, so the error concerns the
    // position even though EnemyScout was not added here.
    EXPECT_TRUE(Logged(file + ": enemies[0].position: expected [x, y]"));
    EXPECT_TRUE(Level().AllEnemyObj.empty());
}

}  // namespace
}  // namespace game::testing
