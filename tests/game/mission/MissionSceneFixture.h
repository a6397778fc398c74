// A small scene for the mission controller's tests: a fake screen flow that records panels and
// repair animations; a sound manager on a recording audio backend; five campaign levels with scroll
// limits; result labels in rows; fireworks; and the GamePlayManager and SaveLoadData components, built
// from scene JSON through the component registry.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/LevelBounds.h"
#include "game/mission/MissionComponents.h"
#include "game/mission/MissionScreens.h"
#include "game/mission/SaveLoadData.h"
#include "game/screens/SoundManager.h"
#include "game/state/GameManager.h"
#include "tests/support/SceneTestSupport.h"

namespace game::testing {

// Stands in for the screen flow behind the MissionScreens interface. Its scene references are
// members that SetUp registers as fields, so the loader fills them from the JSON like those of the
// other components.
class FakeScreens : public MissionScreens {
  public:
    // Panel numbers in the order they were requested, repeats included, so a test can check both
    // the choice and the number of calls.
    std::vector<int> panels;
    int repairsStarted = 0;
    bool repairRunning = false;

    void PopupOnOff(int No) override { panels.push_back(No); }
    // The counter and the flag go up before the wait and the flag drops after it, so a test can
    // tell a repair that was started from one still under way. The wait uses real seconds and
    // therefore also ends while the time scale is 0.
    engine::Task RepairingPlan() override {
        ++repairsStarted;
        repairRunning = true;
        co_await engine::WaitRealSeconds(2.0);
        repairRunning = false;
    }
};

// Builds a list object whose rows are Row0, Row1 and so on, with a child called Label that carries
// the text. Row and label are separate objects because the tests look at the row's active flag and
// the label's text independently.
inline nlohmann::json LabelRows(const std::string& name) {
    nlohmann::json rows = nlohmann::json::array();
    for (int k = 0; k < kResourceKindCount; ++k) {
        rows.push_back({{"name", "Row" + std::to_string(k)},
                        {"children", {{{"name", "Label"}, {"components", {{{"type", "TextLabel"}}}}}}}});
    }
    return {{"name", name}, {"children", rows}};
}

// These paths must follow the names made by LabelRows and its place under UI; LabelRefs("Win")
// starts with UI/Win/Row0/Label. The position in the list is the resource kind.
inline nlohmann::json LabelRefs(const std::string& name) {
    nlohmann::json refs = nlohmann::json::array();
    for (int k = 0; k < kResourceKindCount; ++k) {
        refs.push_back("UI/" + name + "/Row" + std::to_string(k) + "/Label");
    }
    return refs;
}

inline std::string MissionSceneText() {
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json levelRefs = nlohmann::json::array();
    for (int c = 0; c < 5; ++c) {
        // The limits span 1000 units from 0 down to -1000, so one percent of the flight is 10
        // units of y. ScrollTo depends on this scale.
        levels.push_back(
            {{"name", "Level" + std::to_string(c)},
             {"components",
              {{{"type", "TestLevel"}, {"fields", {{"DownLimit", 0}, {"UpperLimit", -1000}}}}}}});
        levelRefs.push_back("Levels/Level" + std::to_string(c));
    }
    // References are written as object paths, except ScreenFlow, which uses the id of the UI
    // object as "#ui". Lists with a single entry are spelled with json::array, because a lone
    // value in braces can be read as the value itself instead of a list of one.
    const nlohmann::json scene = {
        {"name", "Mission"},
        {"objects",
         {{{"name", "UI"},
           {"id", "ui"},
           {"components",
            {{{"type", "FakeScreens"},
              {"fields",
               {{"PlayerObj", "UI/Player"},
                {"LevelCompleteFillImage", "UI/Fill"},
                {"ShieldParticleObj", {"UI/Shield0", "UI/Shield1"}},
                {"AirSupportObj", nlohmann::json::array({"UI/Air0"})}}}}}},
           {"children",
            {{{"name", "Player"}},
             {{"name", "Shield0"}},
             {{"name", "Shield1"}},
             {{"name", "Air0"}},
             {{"name", "Fill"}, {"components", {{{"type", "Image"}}}}},
             LabelRows("Win"),
             LabelRows("Lose"),
             LabelRows("Repair")}}},
          {{"name", "Sfx"}, {"components", {{{"type", "AudioSource"}}}}},
          {{"name", "Sound"},
           {"components",
            {{{"type", "SoundManager"},
              {"fields",
               {{"SfxSound", "Sfx"},
                {"GameWinSound", nlohmann::json::array({"game_win"})},
                {"GameOverSound", nlohmann::json::array({"game_over"})}}}}}}},
          {{"name", "Levels"}, {"children", levels}},
          {{"name", "Fireworks"}, {"children", {{{"name", "Burst"}}}}},
          {{"name", "Game"},
           {"components",
            {{{"type", "GamePlayManager"},
              {"fields",
               {{"WinScreenResourcesTxts", LabelRefs("Win")},
                {"LoseScreenResourcesTxts", LabelRefs("Lose")},
                {"LoseRepairingScreenResourcesTxts", LabelRefs("Repair")},
                {"CampaignsMissionObj", levelRefs},
                {"FireWorkPaticleObj", "Fireworks"},
                {"ScreenFlow", "#ui"},
                {"CatalogueFile", std::string(SKYWARD_CONTENT_DIR) + "/catalogue/Planes.json"},
                {"Adtype", "Admob"}}}},
             {{"type", "SaveLoadData"}}}}}}}};
    return scene.dump();
}

// Loads the scene afresh for a test and offers helpers to start a mission, scroll a level, collect
// resources and read the result rows. SetUp ends after one frame, so a test begins with the
// components started but without a mission set up by StartMission.
class MissionScene : public SceneTest {
  protected:
    void SetUp() override {
        OpenSceneTest();
        // Registration has to come before the load, since the loader creates components by the
        // type names in the JSON.
        engine::ComponentRegistry& registry = engine_.Registry();
        RegisterMissionComponents(registry);
        engine::RegisterAudioComponents(registry);
        RegisterSoundComponents(registry);
        engine::RegisterTextLabel(registry);
        engine::RegisterImage(registry);
        // The test's own screen type is registered here, with fields reached through FakeScreens
        // although the class body does not declare them: they come from its base.
        registry.Register<FakeScreens>("FakeScreens", [](engine::Fields<FakeScreens>& f) {
            f.Field("PlayerObj", &FakeScreens::PlayerObj)
                .Field("LevelCompleteFillImage", &FakeScreens::LevelCompleteFillImage)
                .Field("ShieldParticleObj", &FakeScreens::ShieldParticleObj)
                .Field("AirSupportObj", &FakeScreens::AirSupportObj);
        });
        // LevelBounds is registered under the name TestLevel, the type given to the five level
        // objects, so they carry nothing but the two scroll limits.
        registry.Register<LevelBounds>("TestLevel", [](engine::Fields<LevelBounds>& f) {
            f.Field("DownLimit", &LevelBounds::DownLimit).Field("UpperLimit", &LevelBounds::UpperLimit);
        });
        const engine::ContentStatus loaded = engine_.LoadSceneText(MissionSceneText(), "mission-test.json");
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // scene is closed and no test works with null pointers.
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        // The manager announces itself through its static instance during the load, before the
        // first frame has run.
        manager_ = GamePlayManager::instance;
        ASSERT_NE(manager_, nullptr);
        screens_ = Scene().Get(Scene().Find("UI"))->GetComponent<FakeScreens>();
        ASSERT_NE(screens_, nullptr);
        engine_.Step(kFrame);  // Start runs
    }

    void TearDown() override { CloseSceneTest(); }

    // What the screen flow does at a mission start, with the level scrolled to `percentage`.
    void StartMission(float percentage, int campaign = 0, int mission = 1) {
        // Campaign, score and flags are statics that outlive a scene, so they are set here for the
        // test instead of being taken as left by an earlier one.
        GameManager::CurrentCampaign = campaign;
        GameManager::GetCurrentPlayingMissionNo = mission;
        GameManager::HighScore = 0;
        GameManager::isGamePlayRunning = true;
        GameManager::isCanShoot = true;
        GameManager::isBombThrow = true;
        manager_->ResetMissionTally();
        // ScrollTo runs a frame after the flags are up and the tally is cleared, so the mission
        // has already been updated once at this position when StartMission returns.
        ScrollTo(percentage, campaign);
    }
    // Moves the level object and steps a frame so the new progress is measured. For 90 % the y is
    // -900, and with limits 0 and -1000 the measured share is 900 / 1000. Pass the same campaign
    // as to StartMission, or a different level is moved.
    void ScrollTo(float percentage, int campaign = 0) {
        Object("Levels/Level" + std::to_string(campaign))
            .GetTransform()
            .SetLocalPosition({0, -percentage * 10});
        engine_.Step(kFrame);
    }
    // Adds one at a time through the manager, the way pickups arrive, so the tally is not written
    // directly.
    void Collect(int kind, int count) {
        for (int i = 0; i < count; ++i) {
            manager_->AddToMissionTally(kind);
        }
    }
    // Reads the row's own active flag; a hidden parent panel does not change the answer.
    bool RowShown(const std::string& list, int k) {
        return Object("UI/" + list + "/Row" + std::to_string(k)).ActiveSelf();
    }
    // k runs from 0 to kResourceKindCount - 1, the rows that LabelRows builds.
    std::string LabelText(const std::string& list, int k) {
        return Object("UI/" + list + "/Row" + std::to_string(k) + "/Label")
            .GetComponent<engine::TextLabel>()
            ->Text;
    }

    // Both pointers are borrowed from the loaded scene and set in SetUp; they must not be used
    // after TearDown has closed it.
    GamePlayManager* manager_ = nullptr;
    FakeScreens* screens_ = nullptr;
};

}  // namespace game::testing
