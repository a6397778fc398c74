// GameSceneUIManager in a small game scene: which panel each handler shows (exactly one of PopupBG,
// overlays on top), the bottom bar and background, unlocking of missions and the keys it writes, the
// mission slots and campaign labels, pause and resume, the sound and vibration toggles, the resources
// panel and the return from the background.
#include "game/screens/GameSceneUIManager.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include "game/mission/GamePlayManager.h"
#include "game/screens/AwayTimeout.h"
#include "tests/game/screens/ScreenFlowFixture.h"

namespace game::testing {
namespace {

// Presses the screen's buttons by handler name in a loaded scene and reads the result back from
// the objects, the static GameManager state and the stored preferences. The usual path is
// campaign, mission, won or lost panel, then next, restart or home, and the order matters because
// showing the won panel is what unlocks the following mission. Tables of cases cover handlers,
// slots, mission steps, settings and absences. Time moves only by StepFrames at 60 frames a
// second, while now_ stands for the wall clock, so long waits cost no real time.
struct PanelCase {
    const char* handler;
    std::vector<int> panels;
    bool bar;
    bool background;
};

class PanelForHandler : public ScreenFlow, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelForHandler, ShowsItsPanelAlone) {
    // Starting from home puts panel 0, the bar and the background on screen. A mission handler
    // must therefore hide them, and a panel handler must replace panel 0. Pause is the exception:
    // its panel 12 lies over panel 0, which stays.
    Invoke("GameHomeButtonClick");
    Invoke(GetParam().handler);
    EXPECT_EQ(ShownPanels(), GetParam().panels);
    EXPECT_EQ(Active("UI/Bar"), GetParam().bar);
    EXPECT_EQ(Active("UI/Background"), GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(Handlers, PanelForHandler,
                         ::testing::Values(PanelCase{"GameHomeButtonClick", {0}, true, true},
                                           PanelCase{"CampaignButtonClick", {1}, true, true},
                                           PanelCase{"HangerButtonClick", {2}, true, true},
                                           PanelCase{"PlayerResourcesButtonClick", {3}, true, true},
                                           PanelCase{"SettingButtonClick", {5}, true, true},
                                           PanelCase{"CampaignLevelClick(3)", {14}, true, true},
                                           PanelCase{"LevelButtonClick(1)", {4}, false, false},
                                           PanelCase{"HomeStartButtonClick", {4}, false, false},
                                           PanelCase{"PopupOnOff(6)", {6}, true, true},
                                           PanelCase{"PauseBtnClick", {0, 12}, true, true}),
                         [](const auto& info) { return testing_support::CaseName(info.param.handler); });

TEST_F(ScreenFlow, FirstStartMakesPlaneZeroCurrentAndHidesTheBar) {
    EXPECT_FALSE(Active("UI/Bar"));
    EXPECT_EQ(StoredInt(GameManager::CurrentPlaneKey), 0);
    EXPECT_EQ(Sprite("UI/SoundToggle"), "toggle_on");
    EXPECT_EQ(Sprite("UI/PauseVibrateToggle"), "toggle_on");
}

TEST_F(ScreenFlow, StartUpHidesEveryPanel) {
    Load();  // a second start: the current plane is stored
    EXPECT_TRUE(ShownPanels().empty());
    EXPECT_FALSE(Active("UI/Bar"));
}

TEST_F(ScreenFlow, BottomBarHighlightsOneButton) {
    Invoke("CampaignButtonClick");
    EXPECT_EQ(Sprite("UI/Bar/Button1"), "nav_button_selected");
    Invoke("HangerButtonClick");
    EXPECT_EQ(Sprite("UI/Bar/Button0"), "nav_button_selected");
    // Starts at 1 because button 0 now carries the highlight; button 1, lit by the campaign press,
    // must be plain again.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Sprite("UI/Bar/Button" + std::to_string(i)), "nav_button") << i;
    }
}

TEST_F(ScreenFlow, ShowingAPanelHidesTheWarningBanners) {
    Ui().TemperObjOnOff(1);
    EXPECT_TRUE(Active("UI/Banners/Banner1"));
    Ui().PopupOnOff(4);
    EXPECT_FALSE(Active("UI/Banners/Banner1"));
}

TEST_F(ScreenFlow, CampaignLabelsShowTheHighestUnlockedMissionOfTen) {
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(2), 3);
    Invoke("CampaignButtonClick");
    // Nothing was stored for campaign 0, yet its label reads 1: the first mission of a campaign is
    // open from the start.
    EXPECT_EQ(Text("UI/Campaigns/Campaign0"), "1 / 10");
    EXPECT_EQ(Text("UI/Campaigns/Campaign2"), "3 / 10");
}

// Missions count from 1 and slots from 0. With 4 missions unlocked, slots 0 to 3 are open, slot 4
// is the first locked one and the marker sits on slot 3. A firstLocked of 10 lies past the last
// slot, so none is locked.
struct SlotCase {
    int unlocked;
    int firstLocked;  // slot index
    int marked;       // slot index of the next-to-play marker
};

class MissionSlots : public ScreenFlow, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(MissionSlots, ShowLockUnlockAndTheNextMission) {
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(1), GetParam().unlocked);
    // The score belongs to mission 2, which is slot 1; the other slots have no stored score and
    // must show 0.
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(1, 2), 480);
    Invoke("CampaignLevelClick(1)");
    for (int i = 0; i < 10; ++i) {
        const std::string slot = "UI/Slots/Slot" + std::to_string(i);
        EXPECT_EQ(Active(slot + "/Lock"), i >= GetParam().firstLocked) << i;
        EXPECT_EQ(Active(slot + "/Open"), i < GetParam().firstLocked) << i;
        EXPECT_EQ(Active(slot + "/Next"), i == GetParam().marked) << i;
        EXPECT_EQ(Text(slot + "/Best"), i == 1 ? "480" : "0") << i;
    }
    EXPECT_EQ(GameManager::CurrentCampaign, 1);
    // Despite its name, the key holds the campaign's index. The home start button reads it to
    // choose the campaign.
    EXPECT_EQ(StoredInt(GameManager::LastMissionKey), 1);
}

INSTANTIATE_TEST_SUITE_P(Unlocked, MissionSlots,
                         ::testing::Values(SlotCase{1, 1, 0}, SlotCase{4, 4, 3}, SlotCase{10, 10, 9}),
                         [](const auto& info) { return "Unlocked" + std::to_string(info.param.unlocked); });

TEST_F(ScreenFlow, ALockedMissionDoesNothing) {
    Invoke("CampaignLevelClick(0)");
    // Read after the campaign press, so that only the press on the locked mission could still
    // raise the count.
    const int clicks = Clicks();
    // With nothing stored, only mission 1 is open, which makes mission 2 the first locked one.
    Invoke("LevelButtonClick(2)");
    EXPECT_EQ(ShownPanels(), std::vector<int>{14});
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_FALSE(GameManager::isGamePlayRunning);
}

TEST_F(ScreenFlow, StartingAMissionPreparesTheHudAndShowsOnlyItsLevel) {
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(2), 5);
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(2, 4), 1500);
    GameManager::UserName = "ace";
    // A leftover value that must not reach the HUD: the best score shown has to be the 1500 stored
    // for this campaign and mission.
    GameManager::HighScore = 99;
    // The shield, the mini boss display and level 0 are left on as if by an earlier mission. The
    // start has to clear all three.
    GameManager::isPlayerShield = true;
    Object("UI/Hud/MiniBoss").SetActive(true);
    Object("Levels/Level0").SetActive(true);
    Invoke("CampaignLevelClick(2)");
    Invoke("LevelButtonClick(4)");
    EXPECT_EQ(GameManager::GetCurrentPlayingMissionNo, 4);
    EXPECT_EQ(Text("UI/Hud/MissionNo"), "4");
    EXPECT_EQ(Text("UI/Hud/Score"), "0");
    EXPECT_EQ(Text("UI/Hud/Best"), "1500");
    EXPECT_EQ(Text("UI/Hud/Name"), "ace");
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(Active("Levels/Level" + std::to_string(c)), c == 2) << c;
    }
    EXPECT_FALSE(Active("UI/Hud/MiniBoss"));
    EXPECT_FALSE(GameManager::isPlayerShield);
    EXPECT_TRUE(GameManager::isGamePlayRunning && GameManager::isCanShoot && GameManager::isBombThrow);
    StepFrames(10);
    // The level moves down 2 units a frame, so ten frames from 0 give -20. This also shows that
    // the level starts from its top position.
    EXPECT_FLOAT_EQ(LevelY(2), -20);
}

TEST_F(ScreenFlow, TheHudNamesThePilotOrAGuest) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"ace", "ace"}, {"", "Guest"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::UserName = c.name;
        Invoke("CampaignLevelClick(0)");
        Invoke("LevelButtonClick(1)");
        EXPECT_EQ(Text("UI/Hud/Name"), c.shown);
    }
    // The name changes while the mission is already running, so ShowPilotName has to refresh the
    // HUD without a new start.
    GameManager::UserName = "late";
    Ui().ShowPilotName();
    EXPECT_EQ(Text("UI/Hud/Name"), "late");
}

// Mission 10 is the last of a campaign: 2/10 leads to 3/1. Campaign 4 is the last campaign, so
// after 4/10 nothing follows and nextMission is 0.
struct NextCase {
    int campaign;
    int mission;
    int nextCampaign;
    int nextMission;  // 0: the campaigns panel opens instead
};

class NextMission : public ScreenFlow, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextMission, GoesToTheNextMissionOrCampaign) {
    const NextCase& c = GetParam();
    // Makes the mission the newest unlocked one; otherwise the press on it below would do nothing.
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(c.campaign), c.mission);
    Invoke("CampaignLevelClick(" + std::to_string(c.campaign) + ")");
    Invoke("LevelButtonClick(" + std::to_string(c.mission) + ")");
    // Must come before the next button, because showing this panel unlocks the following mission.
    // For 2/9 the stored number goes from 9 to 10, and the next press then finds mission 10 open.
    Ui().PopupOnOff(6);  // won
    Invoke("NextLevelButtonClick");
    if (c.nextMission == 0) {
        EXPECT_EQ(ShownPanels(), std::vector<int>{1});
        // The remaining checks are for a started mission, so nextCampaign is not compared for this
        // row.
        return;
    }
    EXPECT_EQ(ShownPanels(), std::vector<int>{4});
    EXPECT_EQ(GameManager::CurrentCampaign, c.nextCampaign);
    EXPECT_EQ(GameManager::GetCurrentPlayingMissionNo, c.nextMission);
}

INSTANTIATE_TEST_SUITE_P(Missions, NextMission,
                         ::testing::Values(NextCase{2, 9, 2, 10}, NextCase{2, 10, 3, 1},
                                           NextCase{4, 9, 4, 10}, NextCase{4, 10, 4, 0},
                                           NextCase{0, 1, 0, 2}),
                         [](const auto& info) {
                             return "Campaign" + std::to_string(info.param.campaign) + "Mission" +
                                    std::to_string(info.param.mission);
                         });

TEST_F(ScreenFlow, AWinUnlocksTheNextMissionEvenWhenThePlayerGoesHome) {
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(1), 3);
    Invoke("CampaignLevelClick(1)");
    Invoke("LevelButtonClick(3)");
    Ui().PopupOnOff(6);  // the mission controller shows the won panel
    // The number is stored as soon as the panel shows. Were it left to the next button, a player
    // going home from here would lose the unlock.
    EXPECT_EQ(StoredInt(GameManager::CurrentMissionKey(1)), 4);
    Invoke("GameHomeButtonClick");
    EXPECT_EQ(StoredInt(GameManager::CurrentMissionKey(1)), 4);
}

TEST_F(ScreenFlow, NextAfterAWinUnlocksNothingMore) {
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(1), 3);
    Invoke("CampaignLevelClick(1)");
    Invoke("LevelButtonClick(3)");
    Ui().PopupOnOff(6);
    Invoke("NextLevelButtonClick");
    EXPECT_EQ(GameManager::GetCurrentPlayingMissionNo, 4);
    // Starting mission 4 must not count as winning it: a second unlock would give 5.
    EXPECT_EQ(StoredInt(GameManager::CurrentMissionKey(1)), 4);
}

TEST_F(ScreenFlow, WinningAnEarlierMissionUnlocksNothing) {
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(1), 6);
    Invoke("CampaignLevelClick(1)");
    Invoke("LevelButtonClick(2)");
    Ui().PopupOnOff(6);
    // A win raises the stored number only when the newest mission was won. Storing the won mission
    // plus one here would drop it from 6 to 3 and lock missions again.
    EXPECT_EQ(StoredInt(GameManager::CurrentMissionKey(1)), 6);
}

TEST_F(ScreenFlow, ALossUnlocksNothing) {
    Invoke("CampaignLevelClick(0)");
    Invoke("LevelButtonClick(1)");
    Ui().PopupOnOff(8);
    Invoke("LevelRestartButtonClick");
    // The -1 means that the key was never written. GetCurrentMission turns that into mission 1, so
    // a loss leaves both as they were.
    EXPECT_EQ(StoredInt(GameManager::CurrentMissionKey(0)), -1);
    EXPECT_EQ(GameManager::GetCurrentMission(0), 1);
}

TEST_F(ScreenFlow, HomeStartPlaysTheNewestMissionOfTheLastCampaign) {
    // The two keys work together: the first chooses campaign 3, the second its newest mission, 7.
    engine::AppPreferences().SetInt(GameManager::LastMissionKey, 3);
    engine::AppPreferences().SetInt(GameManager::CurrentMissionKey(3), 7);
    Invoke("HomeStartButtonClick");
    EXPECT_EQ(GameManager::CurrentCampaign, 3);
    EXPECT_EQ(GameManager::GetCurrentPlayingMissionNo, 7);
    EXPECT_TRUE(Active("Levels/Level3"));
}

TEST_F(ScreenFlow, PauseStopsGameplayAndPhysicsWhileRealTimeWaitsGoOn) {
    Invoke("HomeStartButtonClick");
    StepFrames(10);
    // Shown before the pause so that its wait is already running when the time scale drops to 0.
    Ui().TemperObjOnOff(0);
    Invoke("PauseBtnClick");
    EXPECT_EQ(ShownPanels(), (std::vector<int>{4, 12}));
    EXPECT_EQ(engine_.GetTime().TimeScale(), 0);
    EXPECT_FALSE(GameManager::isGamePlayRunning);
    // Taken after the pause; the level must stand exactly here through 150 frames and go on from
    // here after the resume.
    const float y = LevelY(0);
    const double gameTime = engine_.GetTime().GameTime();
    StepFrames(150);  // 2.5 s of real time
    EXPECT_EQ(LevelY(0), y);
    EXPECT_EQ(engine_.GetTime().GameTime(), gameTime);
    EXPECT_FALSE(Active("UI/Banners/Banner0")) << "the banner's real-time wait ran on through the pause";

    Invoke("ResumeGameBtnClick");
    EXPECT_EQ(ShownPanels(), std::vector<int>{4});
    EXPECT_EQ(engine_.GetTime().TimeScale(), 1);
    StepFrames(5);
    // Five frames at 2 units each. A level that had moved during the pause, or started over, would
    // miss this value.
    EXPECT_FLOAT_EQ(LevelY(0), y - 10);
}

TEST_F(ScreenFlow, HomeWhilePausedRestoresTimeAndStopsTheMission) {
    Invoke("HomeStartButtonClick");
    Invoke("PauseBtnClick");
    Invoke("GameHomeButtonClick");
    // Home has to undo the pause itself, since the resume button is not pressed on this way out.
    // At scale 0 the next mission would stand still.
    EXPECT_EQ(engine_.GetTime().TimeScale(), 1);
    EXPECT_FALSE(GameManager::isGamePlayRunning);
    EXPECT_EQ(ShownPanels(), std::vector<int>{0});
}

// Each setting has one stored key but two images, one outside the pause panel and one for it, and
// a single press must change both.
struct ToggleCase {
    const char* handler;
    std::string_view key;
    const char* toggle;
    const char* pauseToggle;
};

class SettingToggle : public ScreenFlow, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggle, FlipsThePersistedSettingAndBothImages) {
    const ToggleCase& c = GetParam();
    Invoke(c.handler);
    EXPECT_EQ(Sprite(c.toggle), "toggle_off");
    EXPECT_EQ(Sprite(c.pauseToggle), "toggle_off");
    // The setting survives a restart of the app: the store is read again from its file.
    engine::CloseAppStorage();
    ASSERT_TRUE(engine::OpenAppStorage(directory_.Path()).Ok());
    EXPECT_EQ(StoredInt(c.key), 0) << "0 is off";
    // This press works on the reopened store, so it turns the setting back on only if the stored 0
    // is what it flips.
    Invoke(c.handler);
    EXPECT_EQ(Sprite(c.toggle), "toggle_on");
    EXPECT_EQ(StoredInt(c.key), 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingToggle,
                         ::testing::Values(ToggleCase{"SoundButtonClick", GameManager::SoundKey,
                                                      "UI/SoundToggle", "UI/PauseSoundToggle"},
                                           ToggleCase{"VibrateButtonClick", GameManager::VibrateKey,
                                                      "UI/VibrateToggle", "UI/PauseVibrateToggle"}),
                         [](const auto& info) { return testing_support::CaseName(info.param.handler); });

TEST_F(ScreenFlow, SoundOffStopsTheMusicAndOnStartsIt) {
    engine::AudioSource* music = SoundManager::instance->Music.Get();
    ASSERT_TRUE(music->IsPlaying()) << "start-up starts the music while sound is on";
    Invoke("SoundButtonClick");
    EXPECT_FALSE(music->IsPlaying());
    Invoke("SoundButtonClick");
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(ScreenFlow, ResourceCountsShowWithAtLeastThreeDigits) {
    // ResourceCount gives a reference, so the assignment sets the player's count itself.
    GameManager::ResourceCount(0) = 0;
    GameManager::ResourceCount(5) = 7;
    GameManager::ResourceCount(21) = 1234;
    Invoke("PlayerResourcesButtonClick");
    EXPECT_EQ(Text("UI/Resources/Count0"), "000");
    EXPECT_EQ(Text("UI/Resources/Count5"), "007");
    // Three digits is a minimum width and not a limit: 7 is padded to 007, while 1234 keeps its
    // four digits.
    EXPECT_EQ(Text("UI/Resources/Count21"), "1234");
    EXPECT_EQ(ShownPanels(), std::vector<int>{3});
}

TEST(AwayTimeout, MoreThanFiveMinutesIsTooLong) {
    const auto start = std::chrono::system_clock::now();
    // The limit itself still counts as a short absence; one millisecond more is too long.
    EXPECT_FALSE(IsAwayTooLong(start, start + std::chrono::minutes(5)));
    EXPECT_TRUE(IsAwayTooLong(start, start + std::chrono::minutes(5) + std::chrono::milliseconds(1)));
    EXPECT_FALSE(IsAwayTooLong(start, start + std::chrono::seconds(10)));
}

struct AwayCase {
    std::chrono::seconds away;
    bool restarts;
};

class ReturnFromBackground : public ScreenFlow, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ReturnFromBackground, RestartsTheSceneOnlyAfterALongAbsence) {
    // The marker is active in the scene text, so switching it off makes it a probe: it is on again
    // only if the scene was loaded anew.
    Object("Marker").SetActive(false);
    engine_.SetApplicationFocus(false);
    // Moves the test's clock between losing and regaining focus, so the absence is measured
    // without waiting for it.
    now_ += GetParam().away;
    engine_.SetApplicationFocus(true);
    // The reload is carried out with the next frame and not inside the focus call, so one step is
    // needed before the check.
    StepFrames(1);
    EXPECT_EQ(Active("Marker"), GetParam().restarts);
}

INSTANTIATE_TEST_SUITE_P(Absences, ReturnFromBackground,
                         ::testing::Values(AwayCase{std::chrono::seconds(300), false},
                                           AwayCase{std::chrono::seconds(301), true},
                                           AwayCase{std::chrono::seconds(20), false}),
                         [](const auto& info) {
                             return "Away" + std::to_string(info.param.away.count()) + "s";
                         });

TEST_F(ScreenFlow, TheSceneReloadsOnlyWhenTheSignOutHasCompleted) {
    std::function<void()> complete;
    // Keeps the callback where a finished sign-out would call it, which holds the sign-out open
    // until the test calls complete.
    GameSceneUIManager::SignOutHook = [&complete](std::function<void()> signedOut) {
        complete = std::move(signedOut);
    };
    Object("Marker").SetActive(false);
    engine_.SetApplicationFocus(false);
    now_ += std::chrono::minutes(6);
    engine_.SetApplicationFocus(true);
    StepFrames(3);
    // An assertion that ends the test, because calling an empty std::function below would throw.
    ASSERT_TRUE(complete) << "the sign-out was started";
    EXPECT_FALSE(Active("Marker")) << "no reload while the sign-out runs";
    complete();
    StepFrames(1);
    EXPECT_TRUE(Active("Marker"));
}

TEST_F(ScreenFlow, ShieldRunsFiveSecondsThenRechargesInRealTime) {
    Invoke("HomeStartButtonClick");
    Invoke("ShieldObjOnOff");
    engine::Image* gauge = Object("UI/Hud/ShieldGauge").GetComponent<engine::Image>();
    EXPECT_TRUE(GameManager::isPlayerShield);
    EXPECT_EQ(gauge->FillAmount, 1);
    Invoke("PauseBtnClick");  // real time runs on through the pause
    // 302 frames: the shield's five seconds and two frames to spare for its end to be noticed.
    StepFrames(5 * 60 + 2);
    EXPECT_FALSE(GameManager::isPlayerShield);
    Invoke("ShieldObjOnOff");  // recharging: ignored
    EXPECT_FALSE(GameManager::isPlayerShield);
    // Ten more seconds leave the gauge partly filled, so the recharge has begun but takes longer
    // than that.
    StepFrames(10 * 60);
    EXPECT_GT(gauge->FillAmount, 0);
    EXPECT_LT(gauge->FillAmount, 1);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A won mission left during its fireworks (the 3 s between the main boss's fall and the won panel):
// the pending end of mission must not end the mission started next, and the won mission's kept share
// stays with the player.
struct LeaveDuringFireworksCase {
    const char* name;
    std::vector<const char*> handlers;  // after the pause
};

class LeaveDuringFireworks : public ScreenFlow,
                             public ::testing::WithParamInterface<LeaveDuringFireworksCase> {};

TEST_P(LeaveDuringFireworks, EndsTheWonMissionOnceAndKeepsItsReward) {
    Invoke("HomeStartButtonClick");
    GamePlayManager& controller = *GamePlayManager::instance;
    // Ten pickups make the kept share easy to read: 60 % of 10 is 6, while a share paid twice
    // would give 12.
    for (int pickup = 0; pickup < 10; ++pickup) {
        controller.AddToMissionTally(ResourceIndex(PlayerResourcesTypes::Wood));
    }
    Object("Levels/Level0").GetTransform().SetLocalPosition({0, -3000});  // the end of the level
    // One frame lets the scene run with the level at its end before the win is reported.
    StepFrames(1);
    controller.GameOver("Win");
    // Half a second, well inside the 3 s of fireworks, so the end of the mission is still pending
    // when the pause comes.
    StepFrames(30);
    Invoke("PauseBtnClick");
    for (const char* handler : GetParam().handlers) {
        Invoke(handler);
    }
    // About 3.3 s, longer than the 2.5 s left of the fireworks. An end that had survived the
    // handlers would by now have replaced panel 4 with the won panel.
    StepFrames(200);

    EXPECT_TRUE(GameManager::isGamePlayRunning) << "the new mission is still being flown";
    EXPECT_EQ(ShownPanels(), std::vector<int>{4});
    EXPECT_EQ(GameManager::Wood, 6) << "60 % of the 10 Wood of the won mission";
    EXPECT_EQ(GameManager::GetCurrentMission(0), 2) << "the win unlocked mission 2, once";
    // The old ending must be gone as well as silent, so that the loss reported next starts an
    // ending of its own.
    EXPECT_FALSE(controller.IsMissionEnding());

    // The restarted mission ends by itself later, once.
    controller.GameOver("Lose");
    StepFrames(5);
    EXPECT_EQ(ShownPanels(), std::vector<int>{8});
    // The loss adds nothing: the ten pickups were settled with the won mission and must not be
    // counted again in the new one.
    EXPECT_EQ(GameManager::Wood, 6);
    EXPECT_EQ(GameManager::GetCurrentMission(0), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveDuringFireworks,
                         ::testing::Values(LeaveDuringFireworksCase{"Restart", {"LevelRestartButtonClick"}},
                                           LeaveDuringFireworksCase{
                                               "HomeThenStart",
                                               {"GameHomeButtonClick", "HomeStartButtonClick"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
