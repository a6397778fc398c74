// Level data files: a good file places its enemies under the level; a missing or malformed file, or an
// entry naming an unknown template, is one clear error naming the file and the entry, and never a crash.
#include "game/mission/LevelLayout.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/storage/TemporaryDirectory.h"
#include "tests/game/mission/LevelSceneFixture.h"

namespace game::testing {
namespace {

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
    EXPECT_EQ(layout.Value().enemies[1].sprite, "");
    ASSERT_TRUE(layout.Value().miniBoss.has_value());
    EXPECT_FLOAT_EQ(layout.Value().miniBoss->position.y, 3000);
    EXPECT_FALSE(layout.Value().mainBoss.has_value());
}

struct MalformedCase {
    const char* name;
    const char* text;
    const char* error;
};

class MalformedLevel : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedLevel, NamesTheFileAndTheEntry) {
    const auto layout = ParseLevelLayout(GetParam().text, "levels/Bad.json");
    ASSERT_FALSE(layout.Ok());
    EXPECT_EQ(layout.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLevel,
    ::testing::Values(
        MalformedCase{"NotJson", "{ \"enemies\": [ ", "levels/Bad.json: not valid JSON"},
        MalformedCase{"NotAnObject", "[]", "levels/Bad.json: (file): expected an object with \"enemies\""},
        MalformedCase{"NoEnemyList", "{}", "levels/Bad.json: enemies: expected a list of placed enemies"},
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
    std::string WriteLevel(const std::string& text) {
        const auto path = directory_.Path() / "Level.json";
        std::ofstream(path) << text;
        return path.string();
    }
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
    Load({{"LevelFile", file},
          {"AllEnemyObj", nlohmann::json::array()},
          {"MiniBossEnemyObj", nullptr},
          {"BigBossEnemyObj", nullptr}});
    LevelScrolling& level = Level();
    ASSERT_EQ(level.AllEnemyObj.size(), 3u) << "two enemies and the mini boss";
    EXPECT_FLOAT_EQ(level.AllEnemyObj[1]->GetTransform().LocalPosition().y, 900);
    EXPECT_EQ(level.MiniBossEnemyObj.Handle(), level.AllEnemyObj[2].Handle());
    ASSERT_TRUE(level.BigBossEnemyObj);
    EXPECT_FLOAT_EQ(level.BigBossEnemyObj->GetTransform().LocalPosition().y, 1500);

    GameManager::isGamePlayRunning = true;
    Object("Level").SetActive(true);
    EXPECT_FALSE(level.BigBossEnemyObj->ActiveSelf());
    Steps(20);  // level at -200: the first placed enemy (700 -> 500) has entered play
    EXPECT_TRUE(level.AllEnemyObj[0]->GetComponent<EnemyPlane>()->isOnGamePlay);
    EXPECT_FALSE(level.AllEnemyObj[1]->GetComponent<EnemyPlane>()->isOnGamePlay);
}

TEST_F(LevelFileScene, MissingFileIsOneErrorNamingIt) {
    const std::string file = (directory_.Path() / "Nowhere.json").string();
    Load({{"LevelFile", file}});
    EXPECT_TRUE(Logged("LevelScrolling: level data " + file + " cannot be read"));
    EXPECT_EQ(Level().AllEnemyObj.size(), 2u) << "the authored enemies stay";
    Object("Level").SetActive(true);
    Steps(5);
}

TEST_F(LevelFileScene, UnknownTemplateIsLoggedWithItsEntryAndTheRestIsPlaced) {
    AddEnemyTemplate("EnemyScout");
    const std::string file = WriteLevel(R"({ "enemies": [ { "template": "EnemyScout", "position": [0, 700] },
                                                         { "template": "Nope", "position": [0, 800] } ] })");
    Load({{"LevelFile", file}, {"AllEnemyObj", nlohmann::json::array()}});
    EXPECT_TRUE(Logged(file + ": enemies[1].template: no template \"Nope\""));
    EXPECT_EQ(Level().AllEnemyObj.size(), 1u);
}

TEST_F(LevelFileScene, MalformedFileIsLoggedAndPlacesNothing) {
    const std::string file = WriteLevel(R"({ "enemies": [ { "template": "EnemyScout" } ] })");
    Load({{"LevelFile", file}, {"AllEnemyObj", nlohmann::json::array()}});
    EXPECT_TRUE(Logged(file + ": enemies[0].position: expected [x, y]"));
    EXPECT_TRUE(Level().AllEnemyObj.empty());
}

}  // namespace
}  // namespace game::testing
