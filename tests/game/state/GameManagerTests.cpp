// GameManager: preference keys and defaults, toggles, unlocking, best scores, identifiers and persistence.
#include "game/state/GameManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/storage/AppStorage.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace game {
namespace {

// Checks game state that is reached through static members, part of it stored as integers in the
// application preferences and part held only in memory. Because both outlive a single test, the
// fixture closes the storage and resets the statics before each one. The tests write through
// GameManager and read the raw preference key, or the other way round, so a renamed key or a
// changed default shows up. Several setters take their input from statics such as CurrentCampaign
// and HighScore, which therefore have to be set before the call.
class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the restart test opens a storage directory; the others use the preferences while
        // the storage is closed.
        engine::CloseAppStorage();
        GameManager::ResetToInitialValues();
    }
    // This also runs after a failed ASSERT in a test body, so storage opened there does not stay
    // open for the next test.
    void TearDown() override { engine::CloseAppStorage(); }
    static engine::Preferences& Prefs() { return engine::AppPreferences(); }
};

TEST_F(GameManagerTest, FreshInstallGivesEveryDefault) {
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, because the readers added in the loops
        // below capture their loop counters.
        std::function<int32_t()> read;
        int32_t expected;
    };
    // The bool results are converted to int32_t so that flags and numbers can share one table,
    // with 1 for true.
    std::vector<Case> cases = {
        {"CurrentPlane", [] { return GameManager::GetCurrentPlaneNo(); }, 0},
        {"plane 0 selected", [] { return int32_t{GameManager::isPlaneSelected(0)}; }, 1},
        {"Sound", [] { return GameManager::GetSoundOnOff(); }, 1},
        {"sound on", [] { return int32_t{GameManager::isSoundOn()}; }, 1},
        {"Vibrate", [] { return GameManager::GetVibrateOnOff(); }, 1},
        {"vibration on", [] { return int32_t{GameManager::isVibrateOn()}; }, 1},
        {"LastMissionNo", [] { return GameManager::GetLastMission(); }, 0},
    };
    for (int campaign = 0; campaign < 5; ++campaign) {
        // The capture must be by value: the readers run after these loops have ended, when
        // references to the counters would dangle. The default of 1 means that the first mission
        // of each campaign is open from the start.
        cases.push_back({"CurrentMission", [=] { return GameManager::GetCurrentMission(campaign); }, 1});
        for (int mission = 1; mission <= 10; ++mission) {
            cases.push_back(
                {"best score", [=] { return GameManager::GetLevelBestScore(campaign, mission); }, 0});
        }
    }
    for (int plane = 0; plane < 8; ++plane) {
        cases.push_back({"PlaneLevel", [=] { return GameManager::GetPlaneLevelNo(plane); }, 0});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}

TEST_F(GameManagerTest, EachSetterWritesItsOwnKey) {
    struct Case {
        std::function<void()> write;
        std::string key;
        int32_t stored;
    };
    // The stored numbers follow from the defaults: a switch that starts at 1 toggles to 0, a plane
    // level goes from 0 to 1, and campaign 0 with mission 1 being played moves from 1 to 2. The
    // last case sets only HighScore, so its key comes from the reset campaign 0 and mission 1.
    const Case cases[] = {
        {[] { GameManager::SetCurrentPlaneNo(4); }, "CurrentPlane", 4},
        {[] { GameManager::SetPlaneLevelNo(2); }, "PlaneLevel2", 1},
        {[] { GameManager::SetSoundOnOff(); }, "Sound", 0},
        {[] { GameManager::SetVibrateOnOff(); }, "Vibrate", 0},
        {[] { GameManager::SetLastMission(3); }, "LastMissionNo", 3},
        {[] { GameManager::SetCurrentMission(0); }, "CurrentMission0", 2},
        {[] {
             GameManager::CurrentCampaign = 4;
             GameManager::GetCurrentPlayingMissionNo = 10;
             GameManager::HighScore = 777;
             GameManager::SetLevelBestScore();
         },
         "4HighScore10", 777},
        {[] {
             GameManager::HighScore = -12;
             GameManager::SetLevelBestScore();
         },
         "0HighScore1", -12},
    };
    for (const Case& c : cases) {
        // Both resets are needed. DeleteAll removes the stored keys, while ResetToInitialValues
        // restores the statics; without the latter the last case would still see campaign 4 and
        // mission 10 from the case before it.
        Prefs().DeleteAll();
        GameManager::ResetToInitialValues();
        c.write();
        EXPECT_TRUE(Prefs().HasKey(c.key)) << c.key;
        // The fallback -999 equals none of the expected values, so a missing key cannot pass for a
        // stored 0.
        EXPECT_EQ(Prefs().GetInt(c.key, -999), c.stored) << c.key;
    }
}

TEST_F(GameManagerTest, KeysWriteNumbersInPlainDecimal) {
    EXPECT_EQ(GameManager::PlaneLevelKey(2), "PlaneLevel2");
    EXPECT_EQ(GameManager::PlaneLevelKey(12), "PlaneLevel12");
    EXPECT_EQ(GameManager::CurrentMissionKey(0), "CurrentMission0");
    // In a best score key the campaign stands before the word and the mission after it, so
    // campaign 4, mission 10 gives 4HighScore10. Changing this format would orphan scores that are
    // already stored.
    EXPECT_EQ(GameManager::LevelBestScoreKey(0, 1), "0HighScore1");
    EXPECT_EQ(GameManager::LevelBestScoreKey(4, 10), "4HighScore10");
}

TEST_F(GameManagerTest, OnlyExactlyOneReadsAsOnAndToggleWritesTheOpposite) {
    struct Case {
        int32_t stored;
        bool on;
        int32_t afterToggle;
    };
    // The toggle looks at whether the switch reads as on, not at the number itself: 2 and -1 both
    // count as off, so toggling either stores 1.
    const Case cases[] = {{1, true, 0}, {0, false, 1}, {2, false, 1}, {-1, false, 1}};
    for (const Case& c : cases) {
        Prefs().SetInt("Sound", c.stored);
        Prefs().SetInt("Vibrate", c.stored);
        EXPECT_EQ(GameManager::isSoundOn(), c.on) << c.stored;
        EXPECT_EQ(GameManager::isVibrateOn(), c.on) << c.stored;
        GameManager::SetSoundOnOff();
        GameManager::SetVibrateOnOff();
        EXPECT_EQ(Prefs().GetInt("Sound"), c.afterToggle) << c.stored;
        EXPECT_EQ(Prefs().GetInt("Vibrate"), c.afterToggle) << c.stored;
    }
}

TEST_F(GameManagerTest, SetCurrentMissionUnlocksOnlyFromTheHighestUnlockedAndStopsAtTen) {
    struct Case {
        int32_t playing;
        int32_t unlocked;  // 0: key absent (default 1)
        int32_t expected;
    };
    // A mission at or above the highest unlocked one raises the stored number by one, up to 10; a
    // lower one changes nothing. Replaying 3 with 5 unlocked keeps 5, and playing 5 gives 6.
    // Playing 4 with only 1 unlocked gives 2 and not 5, because the step is counted from the
    // stored number.
    const Case cases[] = {{1, 0, 2}, {3, 5, 5}, {5, 5, 6}, {9, 9, 10}, {10, 10, 10}, {10, 9, 10}, {4, 1, 2}};
    for (const Case& c : cases) {
        Prefs().DeleteAll();
        if (c.unlocked != 0) {
            Prefs().SetInt("CurrentMission2", c.unlocked);
        }
        GameManager::GetCurrentPlayingMissionNo = c.playing;
        GameManager::SetCurrentMission(2);
        EXPECT_EQ(GameManager::GetCurrentMission(2), c.expected) << "playing " << c.playing;
        EXPECT_EQ(GameManager::GetCurrentMission(1), 1) << "other campaigns are untouched";
    }
}

TEST_F(GameManagerTest, PlaneLevelRisesByOnePerCall) {
    // The argument is the plane number, not the new level: two calls with 3 take plane 3 from
    // level 0 to 2 and leave plane 2 at 0.
    GameManager::SetPlaneLevelNo(3);
    GameManager::SetPlaneLevelNo(3);
    EXPECT_EQ(Prefs().GetInt("PlaneLevel3"), 2);
    EXPECT_EQ(GameManager::GetPlaneLevelNo(3), 2);
    EXPECT_EQ(GameManager::GetPlaneLevelNo(2), 0);
}

TEST_F(GameManagerTest, SelectedPlaneFollowsCurrentPlane) {
    GameManager::SetCurrentPlaneNo(3);
    EXPECT_TRUE(GameManager::isPlaneSelected(3));
    EXPECT_FALSE(GameManager::isPlaneSelected(0));
}

TEST_F(GameManagerTest, ResourceCountIndexesTheNamedFieldsInVectorOrder) {
    // The position in this list is the index used by ResourceVector and kResourceKindNames. Moving
    // an entry in one of them without the others would credit an amount to the wrong resource.
    int32_t* const named[kResourceKindCount] = {&GameManager::PlaneEngine,
                                                &GameManager::BarrelOfOil,
                                                &GameManager::BrokenHelicopterParts,
                                                &GameManager::HelicopterEngine,
                                                &GameManager::Wood,
                                                &GameManager::CrateOfGas,
                                                &GameManager::CrateOfOil,
                                                &GameManager::PlaneParts,
                                                &GameManager::Shield,
                                                &GameManager::Iron,
                                                &GameManager::BrokenPlaneParts,
                                                &GameManager::Ammunition,
                                                &GameManager::Electronics,
                                                &GameManager::Weapon,
                                                &GameManager::Plasma,
                                                &GameManager::BarrelOfGas,
                                                &GameManager::HelicopterParts,
                                                &GameManager::Steel,
                                                &GameManager::Titanium,
                                                &GameManager::ArmorPiercingRounds,
                                                &GameManager::AdvancedElectronics,
                                                &GameManager::Aluminium};
    ResourceVector counts{};
    for (int i = 0; i < kResourceKindCount; ++i) {
        // Every index gets its own number, such as 104 for Wood at index 4, so two swapped fields
        // cannot go unnoticed.
        counts[i] = 100 + i;
    }
    GameManager::SetResources(counts);
    for (int i = 0; i < kResourceKindCount; ++i) {
        // Comparing addresses proves that ResourceCount returns the named field itself, so a write
        // through it changes that field.
        EXPECT_EQ(&GameManager::ResourceCount(i), named[i]) << kResourceKindNames[i];
        EXPECT_EQ(*named[i], 100 + i);
    }
    EXPECT_EQ(GameManager::Resources(), counts);
}

TEST_F(GameManagerTest, ResetRestoresInitialValues) {
    GameManager::isGamePlayRunning = true;
    GameManager::isPlayerShield = true;
    GameManager::CurrentCampaign = 3;
    GameManager::GetCurrentPlayingMissionNo = 7;
    GameManager::HighScore = -5;
    GameManager::AccessToken = "token";
    GameManager::GeneratedBulletNo = 9;
    GameManager::Wood = 12;
    GameManager::UserName = "Ace";
    GameManager::ResetToInitialValues();
    EXPECT_FALSE(GameManager::isGamePlayRunning);
    EXPECT_FALSE(GameManager::isPlayerShield);
    EXPECT_EQ(GameManager::CurrentCampaign, 0);
    EXPECT_EQ(GameManager::GetCurrentPlayingMissionNo, 1);
    // The test never changes this one; 5 is also the number of campaigns that the defaults test
    // walks through.
    EXPECT_EQ(GameManager::TotalCampaign, 5);
    EXPECT_EQ(GameManager::HighScore, 0);
    EXPECT_TRUE(GameManager::AccessToken.empty());
    EXPECT_EQ(GameManager::GeneratedBulletNo, 0);
    EXPECT_EQ(GameManager::Resources(), ResourceVector{});
    EXPECT_TRUE(GameManager::UserName.empty());
}

TEST_F(GameManagerTest, SettingsAndProgressSurviveARestart) {
    engine::testing::TemporaryDirectory directory;
    ASSERT_TRUE(engine::OpenAppStorage(directory.Path()).Ok());
    GameManager::SetCurrentPlaneNo(2);
    GameManager::SetSoundOnOff();
    GameManager::SetLastMission(4);
    // SetCurrentMission compares this static with the unlocked mission, which is 1 by default, so
    // the call below stores 2 for campaign 4.
    GameManager::GetCurrentPlayingMissionNo = 1;
    GameManager::SetCurrentMission(4);
    GameManager::CurrentCampaign = 4;
    GameManager::HighScore = 321;
    // Takes no arguments: the campaign, the mission and the score are the statics set above, so
    // those lines must come first.
    GameManager::SetLevelBestScore();
    engine::CloseAppStorage();  // no explicit Save: every setter already wrote the file

    // Opening the same directory again stands in for a new process. The statics still hold their
    // values here, so only what is kept under a preference key is checked.
    ASSERT_TRUE(engine::OpenAppStorage(directory.Path()).Ok());
    EXPECT_EQ(GameManager::GetCurrentPlaneNo(), 2);
    EXPECT_FALSE(GameManager::isSoundOn());
    EXPECT_EQ(GameManager::GetLastMission(), 4);
    EXPECT_EQ(GameManager::GetCurrentMission(4), 2);
    EXPECT_EQ(GameManager::GetLevelBestScore(4, 1), 321);
}

}  // namespace
}  // namespace game
