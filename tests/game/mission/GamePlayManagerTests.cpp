// The mission controller in a scene: end of mission for wins and losses at several distances, the
// result panels and labels, best scores, the cleared tally, a second end of mission, and the totals.
#include "game/mission/GamePlayManager.h"

#include <gtest/gtest.h>

#include "game/mission/MissionTally.h"
#include "tests/game/mission/MissionSceneFixture.h"

namespace game {
namespace {

// Plays whole missions on a scene and checks what their end leaves behind. A typical test sets the
// distance with StartMission, fills the tally with Collect, ends the mission with GameOver and
// then reads the panels, labels and sounds recorded by the fixture. The resource totals are static
// fields of GameManager, so they outlast a mission, and loops that compare exact totals reset them
// first. Losses are settled within the GameOver call, while a win needs about three seconds of
// stepping before its panel and totals can be read.
constexpr int kWood = 4;
constexpr int kIron = 9;

using GamePlayManagerScene = testing::MissionScene;

TEST_F(GamePlayManagerScene, StartUpSetsFrameRateBackgroundAndLoadsTheCatalogue) {
    EXPECT_EQ(engine_.GetApplication().TargetFrameRate(), 60);
    EXPECT_TRUE(engine_.GetApplication().RunInBackground());
    EXPECT_EQ(manager_->AllPlane.Plane.size(), 6u);
    EXPECT_EQ(manager_->RepairResources.size(), 22u);
    EXPECT_EQ(manager_->Adtype, GamePlayManager::AdTypes::Admob);
    EXPECT_FALSE(Object("Fireworks").ActiveSelf());
    EXPECT_TRUE(SaveLoadData::instance->canSave) << "the first start wrote the progress file";
}

TEST_F(GamePlayManagerScene, LossesShareOutByDistanceFlown) {
    struct Case {
        float percentage;
        int32_t collected;
        int panel;
        const char* label;  // "" when the row is hidden
        int32_t kept;
    };
    // The kept share is cut to a whole number and depends on the distance: at 90 % half is kept,
    // so 5 Wood gives 2.5 and then 2, while at 95 % and above it is 60 %, so 5 gives 3 and 1234
    // gives 740.4 and then 740. Exactly 40 % still keeps nothing and opens panel 8 instead of 7.
    const Case cases[] = {
        {90, 10, 7, "005", 5}, {95, 5, 7, "003", 3}, {90, 5, 7, "002", 2},
        {30, 10, 8, "", 0},    {40, 10, 8, "", 0},   {100, 1234, 7, "740", 740},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percentage) + " % with " + std::to_string(c.collected));
        // The totals, the panel list and the recorded sounds all accumulate, and the checks below
        // compare them whole, so each case has to start from empty ones.
        GameManager::SetResources({});
        screens_->panels.clear();
        audioBackend_->ClearCalls();
        StartMission(c.percentage);
        Collect(kWood, c.collected);
        manager_->GameOver("Lose");  // a loss ends within the same frame
        EXPECT_FALSE(GameManager::isGamePlayRunning);
        EXPECT_NEAR(manager_->Percentage, c.percentage, 1e-4);
        ASSERT_EQ(screens_->panels, std::vector<int>{c.panel});
        EXPECT_EQ(GameManager::Wood, c.kept);
        EXPECT_EQ(manager_->CurrentMissionResources[kWood], c.kept);
        // What is not kept goes to the repair: 1234 collected and 740 kept leave 494. With panel 8
        // the whole 10 lands here, although no repair row is checked for it.
        EXPECT_EQ(manager_->RepairResources[kWood], c.collected - c.kept);
        EXPECT_FALSE(RowShown("Lose", kIron));
        if (c.panel == 7) {
            EXPECT_TRUE(RowShown("Lose", kWood));
            EXPECT_TRUE(RowShown("Repair", kWood));
            EXPECT_EQ(LabelText("Lose", kWood), c.label);
            EXPECT_EQ(LabelText("Repair", kWood), FormatD3(c.collected - c.kept));
            EXPECT_EQ(Sounds(), std::vector<std::string>{"game_over"});
            EXPECT_TRUE(screens_->repairRunning);
        } else {
            EXPECT_TRUE(Sounds().empty());
        }
        StepSeconds(2.5);  // let the repair animation finish before the next case
        EXPECT_FALSE(screens_->repairRunning);
    }
}

TEST_F(GamePlayManagerScene, WinWaitsThreeSecondsOfRealTimeWithTheMissionRunning) {
    StartMission(100);
    Collect(kWood, 7);
    manager_->GameOver("Win");
    engine_.GetTime().SetTimeScale(0);  // a pause during the fireworks does not hold the real-time waits
    StepSeconds(1.05);
    EXPECT_TRUE(Object("Fireworks").ActiveSelf());
    EXPECT_TRUE(screens_->panels.empty());
    EXPECT_TRUE(GameManager::isGamePlayRunning) << "the mission keeps running during the fireworks";
    // Together with the 1.05 seconds above this makes 3.05, just past the three-second wait, so
    // the panel must be there now and must not have been there before.
    StepSeconds(2.0);
    EXPECT_FALSE(Object("Fireworks").ActiveSelf());
    EXPECT_FALSE(GameManager::isGamePlayRunning);
    ASSERT_EQ(screens_->panels, std::vector<int>{6});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"game_win"});
    // The win shares out as a full-distance loss does: 60 % of 7 is 4.2, cut to 4, and the other 3
    // go to RepairResources.
    EXPECT_EQ(LabelText("Win", kWood), "004");
    EXPECT_TRUE(RowShown("Win", kWood));
    EXPECT_FALSE(RowShown("Win", kIron));
    EXPECT_EQ(GameManager::Wood, 4);
    EXPECT_EQ(manager_->RepairResources[kWood], 3);
    // The 3 Wood set aside above do not start the repair plan after a win; that belongs to the
    // loss panel.
    EXPECT_EQ(screens_->repairsStarted, 0);
}

TEST_F(GamePlayManagerScene, WinWithNothingCollectedHidesEveryLabelAndKeepsTotals) {
    // A total that is not zero beforehand tells adding an empty tally apart from overwriting the
    // total with it.
    GameManager::Iron = 12;
    StartMission(100);
    manager_->GameOver("Win");
    StepSeconds(3.1);
    ASSERT_EQ(screens_->panels, std::vector<int>{6});
    for (int k = 0; k < kResourceKindCount; ++k) {
        EXPECT_FALSE(RowShown("Win", k)) << k;
    }
    EXPECT_EQ(GameManager::Iron, 12);
}

TEST_F(GamePlayManagerScene, EndOfMissionStopsShieldAndSupportAndLeavesUnknownStatusesAfterTheShare) {
    StartMission(100);
    GameManager::isPlayerShield = true;
    Collect(kIron, 10);
    // A status that is neither "Win" nor "Lose" passes through the common steps, which stop the
    // shield and share out the tally (10 Iron become 6), and then opens no panel and adds nothing
    // to the totals.
    manager_->GameOver("Draw");
    EXPECT_FALSE(GameManager::isPlayerShield);
    EXPECT_FALSE(Object("UI/Shield0").ActiveSelf());
    EXPECT_FALSE(Object("UI/Shield1").ActiveSelf());
    EXPECT_FALSE(Object("UI/Air0").ActiveSelf());
    EXPECT_TRUE(screens_->panels.empty());
    EXPECT_EQ(manager_->CurrentMissionResources[kIron], 6) << "the tally is shared out";
    EXPECT_EQ(GameManager::Iron, 0) << "but nothing is added";
}

TEST_F(GamePlayManagerScene, BestScoreIsKeptOnlyWhenBeaten) {
    struct Case {
        int32_t stored;
        int32_t score;
        int32_t kept;
    };
    // The score is compared with the stored value and not with zero: -40 does not replace 0, yet
    // -5 replaces -10.
    const Case cases[] = {{300, 500, 500}, {300, 100, 300}, {0, -40, 0}, {0, 0, 0}, {-10, -5, -5}};
    for (const Case& c : cases) {
        // The key is spelled out here and read back through GetLevelBestScore(3, 7), which pins
        // its form, level first and mission last. Players' saved scores are found by it, so a
        // changed form would lose them.
        engine::AppPreferences().SetInt("3HighScore7", c.stored);
        StartMission(100, 3, 7);
        GameManager::HighScore = c.score;
        manager_->GameOver("Lose");
        EXPECT_EQ(GameManager::GetLevelBestScore(3, 7), c.kept) << c.stored << " vs " << c.score;
        StepSeconds(2.5);
    }
}

TEST_F(GamePlayManagerScene, SecondEndOfMissionIsIgnored) {
    struct Case {
        const char* first;
        const char* second;
        double secondAfter;  // seconds after the first
        int panel;
        int32_t wood;
    };
    const Case cases[] = {
        {"Win", "Lose", 1.5, 6, 6},  // destroyed during the fireworks
        {"Lose", "Win", 0.5, 7, 6},  // a boss hit by bullets still flying after the loss
        {"Lose", "Lose", 0.0, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        GameManager::SetResources({});
        screens_->panels.clear();
        StartMission(100);
        Collect(kWood, 10);
        manager_->GameOver(c.first);
        StepSeconds(c.secondAfter);
        manager_->GameOver(c.second);
        // Longer than the three-second wait of a win, so a "Win" wrongly accepted after a loss
        // would have had time to open panel 6 and show up in the list.
        StepSeconds(3.5);
        EXPECT_EQ(screens_->panels, std::vector<int>{c.panel});
        // 60 % of 10 is 6; sharing out or adding a second time would move the total away from
        // that.
        EXPECT_EQ(GameManager::Wood, c.wood) << "the tally is applied once";
        EXPECT_TRUE(Logged("ignored"));
    }
}

TEST_F(GamePlayManagerScene, EachMissionStartsFromAClearedTally) {
    StartMission(30);
    Collect(kWood, 10);
    manager_->GameOver("Lose");  // below 40 %: nothing kept
    ASSERT_EQ(screens_->panels, std::vector<int>{8});

    // The next mission started without the explicit reset still begins from zero once play resumes.
    GameManager::isGamePlayRunning = true;
    ScrollTo(100);
    EXPECT_EQ(manager_->CurrentMissionResources[kWood], 0);
    Collect(kWood, 5);
    manager_->GameOver("Lose");
    EXPECT_EQ(GameManager::Wood, 3) << "60 % of this mission's 5, nothing carried over";
    // Panel 7 following panel 8 also shows that the second GameOver counted as the end of a new
    // mission and was not dropped as a repeat.
    EXPECT_EQ(screens_->panels, (std::vector<int>{8, 7}));
}

TEST_F(GamePlayManagerScene, ProgressIsMeasuredOnlyWhileTheGameRuns) {
    StartMission(25);
    // The level is 1000 long, so 25 % is 250 travelled. Percentage runs from 0 to 100, while
    // LevelCompleteAmount and the fill of the bar carry the same progress from 0 to 1.
    EXPECT_FLOAT_EQ(manager_->distance, 1000);
    EXPECT_FLOAT_EQ(manager_->travelDistance, 250);
    EXPECT_FLOAT_EQ(manager_->Percentage, 25);
    EXPECT_FLOAT_EQ(manager_->LevelCompleteAmount, 0.25f);
    EXPECT_FLOAT_EQ(Object("UI/Fill").GetComponent<engine::Image>()->FillAmount, 0.25f);
    GameManager::isGamePlayRunning = false;  // paused
    // Scrolling while paused moves the scene but not the measured progress, which stays at 25
    // until the same scroll is repeated with the game running.
    ScrollTo(50);
    EXPECT_FLOAT_EQ(manager_->Percentage, 25);
    GameManager::isGamePlayRunning = true;
    ScrollTo(50);
    EXPECT_FLOAT_EQ(manager_->Percentage, 50);
}

TEST_F(GamePlayManagerScene, TotalsChangeElementWiseAndMayGoNegative) {
    // The braces zero the kinds that are not priced. Wood goes 3 - 5 = -2 and then, with the price
    // added twice, to 8; Aluminium, the last kind at index 21, goes from 0 to -2 and then to 2.
    ResourceVector price{};
    price[kWood] = 5;
    price[21] = 2;
    GameManager::Wood = 3;
    manager_->SubtractResources(price);
    EXPECT_EQ(GameManager::Wood, -2);
    EXPECT_EQ(GameManager::Aluminium, -2);
    manager_->AddResources(price);
    manager_->AddResources(price);
    EXPECT_EQ(GameManager::Wood, 8);
    EXPECT_EQ(GameManager::Aluminium, 2);
}

TEST_F(GamePlayManagerScene, PickupsOfKindsOutsideTheTallyAreLoggedAndIgnored) {
    StartMission(50);
    manager_->AddToMissionTally(19);
    // Valid kinds run from 0 to 21, so 22 is the first one past the end and -1 the first one
    // below; either would index outside the tally if it were not turned away.
    manager_->AddToMissionTally(22);
    manager_->AddToMissionTally(-1);
    EXPECT_EQ(manager_->CurrentMissionResources[19], 1);
    EXPECT_TRUE(Logged("unknown resource kind 22"));
    EXPECT_TRUE(Logged("unknown resource kind -1"));
}

}  // namespace
}  // namespace game
