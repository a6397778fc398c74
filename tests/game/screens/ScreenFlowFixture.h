// A small game scene for the screen-flow tests: GameSceneUIManager with its 17 panels, bottom bar,
// toggles, campaign labels, mission slots, resource labels, HUD labels and support effects, banners and
// repair bar; the mission controller with five scrolling campaign levels; a sound manager over a
// recording audio backend; and a marker object that tells whether the scene was rebuilt. Built from
// scene JSON.
#pragma once

#include <gtest/gtest.h>

#include <fstream>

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
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiComponents.h"
#include "game/mission/MissionComponents.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/SoundManager.h"
#include "game/state/GameManager.h"
#include "tests/support/SceneTestSupport.h"

namespace game::testing {

using Json = nlohmann::json;

// Builds the scene as JSON from small helpers, writes it to a file, loads it and gives tests short
// ways to press buttons and read the result. The manager's fields refer to objects by path within
// the same scene, so a name or count changed in the object tree has to be changed in the matching
// field as well. The fixture registers the component types, loads the scene, installs its own
// clock and then steps one frame so that start-up has run before a test begins. After that, tests
// act through Invoke and look at objects by path.
inline Json Named(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
// Works on its own copy and returns it, so the argument stays as it was. Named writes no "active"
// key, so an object that must start hidden goes through here.
inline Json Inactive(Json object) {
    object["active"] = false;
    return object;
}
// With no "fields" the component keeps its default values, which is enough where a test only reads
// what the screen flow writes into it.
inline Json ImageComponent() {
    return {{"type", "Image"}};
}
inline Json LabelComponent() {
    return {{"type", "TextLabel"}};
}

// Refs("UI/Slots/Slot", 10, "/Lock") gives "UI/Slots/Slot0/Lock" up to "UI/Slots/Slot9/Lock". A
// count of 0 gives an empty array, not null.
inline Json Refs(const std::string& prefix, int count, const std::string& suffix = "") {
    Json refs = Json::array();
    for (int i = 0; i < count; ++i) {
        refs.push_back(prefix + std::to_string(i) + suffix);
    }
    return refs;
}

// The repeated objects are built first, then the manager whose fields point at them, then the tree
// that holds both. The order within a reference list matters, since element i of the list is the
// object numbered i.
inline std::string ScreenSceneText() {
    // The 17 appears again in the PopupBG references and in ShownPanels; the three must agree.
    // Panels are not marked inactive, so which of them are shown after loading is up to the
    // start-up code.
    Json panels = Json::array();
    for (int i = 0; i < 17; ++i) {
        panels.push_back(Named("Panel" + std::to_string(i)));
    }
    Json bar = Json::array();
    for (int i = 0; i < 4; ++i) {
        bar.push_back(Named("Button" + std::to_string(i), {ImageComponent()}));
    }
    // Each slot has four children, and each child belongs to one of the four LevelScreen lists.
    // These lists run in parallel: element 3 of every one of them lies under Slot3.
    Json slots = Json::array();
    for (int i = 0; i < 10; ++i) {
        slots.push_back(
            Named("Slot" + std::to_string(i), Json::array(),
                  {Named("Lock"), Named("Open"), Named("Next"), Named("Best", {LabelComponent()})}));
    }
    Json labels = Json::array();
    for (int i = 0; i < 22; ++i) {
        labels.push_back(Named("Count" + std::to_string(i), {LabelComponent()}));
    }
    Json campaigns = Json::array();
    for (int c = 0; c < 5; ++c) {
        campaigns.push_back(Named("Campaign" + std::to_string(c), {LabelComponent()}));
    }
    // Levels start inactive, so a level found active was switched on by the game. All five have
    // the same limits and speed, so a difference between them in a test comes from the game's
    // state and not from the scene.
    Json levels = Json::array();
    for (int c = 0; c < 5; ++c) {
        Json level = Named("Level" + std::to_string(c),
                           {{{"type", "LevelScrolling"},
                             {"fields", {{"DownLimit", 0}, {"UpperLimit", -3000}, {"Speed", 2}}}}});
        level["active"] = false;
        levels.push_back(level);
    }
    // Hidden at first, so that an active banner in a test can only be one that the code has shown.
    Json banners = Json::array();
    for (int i = 0; i < 4; ++i) {
        banners.push_back(Inactive(Named("Banner" + std::to_string(i))));
    }
    // Two sorts of string are mixed here. Those with a slash are paths of scene objects, while
    // "nav_button", "toggle_on" and the like are sprite names, which a test can compare with what
    // Sprite returns.
    const Json manager = {{"type", "GameSceneUIManager"},
                          {"fields",
                           {{"BackGroundObj", "UI/Background"},
                            {"DownButtonsObj", "UI/Bar"},
                            {"PopupBG", Refs("UI/Panels/Panel", 17)},
                            {"GamePlayDownBtns", Refs("UI/Bar/Button", 4)},
                            {"GamePlayDownBtnSprites", {"nav_button", "nav_button_selected"}},
                            {"SoundButton", "UI/SoundToggle"},
                            {"PauseSoundButton", "UI/PauseSoundToggle"},
                            {"VibrateButton", "UI/VibrateToggle"},
                            {"PauseVibrateButton", "UI/PauseVibrateToggle"},
                            {"SettingOnImg", "toggle_on"},
                            {"SettingOffImg", "toggle_off"},
                            {"CampgainMissionNoTxts", Refs("UI/Campaigns/Campaign", 5)},
                            {"LevelScreenLockObj", Refs("UI/Slots/Slot", 10, "/Lock")},
                            {"LevelScreenUnlockObj", Refs("UI/Slots/Slot", 10, "/Open")},
                            {"LevelScreenSelectObj", Refs("UI/Slots/Slot", 10, "/Next")},
                            {"LevelScreenHighScoreTxt", Refs("UI/Slots/Slot", 10, "/Best")},
                            {"ResourcesTxts", Refs("UI/Resources/Count", 22)},
                            {"MissionNoTxt", "UI/Hud/MissionNo"},
                            {"GamePlayUserName", "UI/Hud/Name"},
                            {"GamePlayScoreTxt", "UI/Hud/Score"},
                            {"GamePlayHighScoreTxt", "UI/Hud/Best"},
                            {"MiniBossHealthObj", "UI/Hud/MiniBoss"},
                            {"MainBossHealthObj", "UI/Hud/MainBoss"},
                            {"HitBGGlowObj", "UI/Hud/Glow"},
                            {"ShieldPowerupFillImg", "UI/Hud/ShieldGauge"},
                            {"AirSupportFillImg", "UI/Hud/AirGauge"},
                            {"ShieldParticleObj", Refs("UI/Hud/Shield", 2)},
                            {"AirSupportObj", Refs("UI/Hud/Wingman", 2)},
                            {"TemperObjs", Refs("UI/Banners/Banner", 4)},
                            {"RepairingFillObj", "UI/RepairFill"},
                            {"RepairingLoadingTxt", "UI/RepairLabel"}}}};
    // The button click has just one clip, so Clicks can count it by its exact name whatever the
    // random choice. GamePlayManager reaches the screen flow through the object "UI", which
    // carries the manager component. The plane catalogue is read from the real content directory,
    // not made up here.
    const Json scene = {
        {"objects",
         {Named("Marker"), Named("Effects", {{{"type", "AudioSource"}}}),
          Named("Music", {{{"type", "AudioSource"}, {"fields", {{"Clip", "music_loop"}, {"Loop", true}}}}}),
          Named("Sound",
                {{{"type", "SoundManager"},
                  {"fields",
                   {{"Music", "Music"}, {"SfxSound", "Effects"}, {"BtnClickSound", {"button_click_1"}}}}}}),
          Named("Levels", Json::array(), levels),
          Named("Game",
                {{{"type", "GamePlayManager"},
                  {"fields",
                   {{"CampaignsMissionObj", Refs("Levels/Level", 5)},
                    {"ScreenFlow", "UI"},
                    {"CatalogueFile", std::string(SKYWARD_CONTENT_DIR) + "/catalogue/Planes.json"}}}}}),
          Named(
              "UI", {manager},
              {Named("Background"), Named("Bar", {ImageComponent()}, bar),
               Named("Panels", Json::array(), panels), Named("SoundToggle", {ImageComponent()}),
               Named("PauseSoundToggle", {ImageComponent()}), Named("VibrateToggle", {ImageComponent()}),
               Named("PauseVibrateToggle", {ImageComponent()}), Named("Campaigns", Json::array(), campaigns),
               Named("Slots", Json::array(), slots), Named("Resources", Json::array(), labels),
               Named(
                   "Hud", Json::array(),
                   {Named("MissionNo", {LabelComponent()}), Named("Name", {LabelComponent()}),
                    Named("Score", {LabelComponent()}), Named("Best", {LabelComponent()}), Named("MiniBoss"),
                    Named("MainBoss"), Named("Glow"), Named("ShieldGauge", {ImageComponent()}),
                    Named("AirGauge", {ImageComponent()}), Inactive(Named("Shield0")),
                    Inactive(Named("Shield1")), Inactive(Named("Wingman0")), Inactive(Named("Wingman1"))}),
               Named("Banners", Json::array(), banners), Named("RepairFill", {ImageComponent()}),
               Named("RepairLabel", {LabelComponent()})})}}};
    return scene.dump();
}

// Members used here but not declared here, such as engine_, directory_, audioBackend_ and Object,
// come from SceneTest. A suite that adds its own SetUp has to call this one first.
class ScreenFlow : public SceneTest {
  protected:
    using Clock = std::chrono::system_clock;

    // OpenSceneTest comes first and Load last: every component type named in the scene text must
    // be in the registry by the time it is read.
    void SetUp() override {
        OpenSceneTest();
        engine::ComponentRegistry& registry = engine_.Registry();
        RegisterMissionComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        engine::RegisterAudioComponents(registry);
        RegisterSoundComponents(registry);
        RegisterScreenComponents(registry);
        Load();
    }

    void Load() {
        // From a file, so that the scene can be reloaded.
        const std::filesystem::path file = directory_.Path() / "Screens.json";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before LoadContent opens it.
        std::ofstream(file) << ScreenSceneText();
        const engine::ContentStatus loaded = engine_.LoadContent(directory_.Path() / "no-templates", file);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        // Loading alone must set the instance, before any step. The check is fatal because the
        // next line dereferences it.
        ASSERT_NE(GameSceneUIManager::instance, nullptr);
        // Installed before the first step, so that start-up already reads the test's clock instead
        // of the real one.
        GameSceneUIManager::instance->Now = [this] { return now_; };
        engine_.Step(kFrame);  // Start: the start-up of the screen flow
    }

    // The hook is static and may hold a test's lambda, so it is cleared before the scene is
    // closed. The game state is reset last, so that anything changed while closing is reset too.
    void TearDown() override {
        GameSceneUIManager::SignOutHook = nullptr;
        CloseSceneTest();
        GameManager::ResetToInitialValues();
    }

    // Fetched anew on each call, so it follows a rebuilt scene. Don't keep the reference across a
    // reload, and don't call it without a loaded scene.
    GameSceneUIManager& Ui() { return *GameSceneUIManager::instance; }
    bool Active(std::string_view path) { return Object(path).ActiveSelf(); }
    // The object must carry a TextLabel, as the component pointer is not checked. Sprite expects
    // an Image in the same way.
    std::string Text(std::string_view path) { return Object(path).GetComponent<engine::TextLabel>()->Text; }
    std::string Sprite(std::string_view path) {
        return Object(path).GetComponent<engine::Image>()->Sprite.name;
    }
    // Goes through the action table by name, as "GameSceneUIManager.PauseBtnClick" for
    // "PauseBtnClick", so an unregistered handler fails the test. The fatal check only leaves this
    // helper; the calling test runs on.
    void Invoke(const std::string& handler) {
        ASSERT_TRUE(engine::UiActions::Invoke("GameSceneUIManager." + handler));
    }
    // The indices of the panels shown.
    std::vector<int> ShownPanels() {
        // Collects every active panel rather than stopping at the first, so a test can also notice
        // two panels open at once. No panel shown gives an empty vector.
        std::vector<int> shown;
        for (int i = 0; i < 17; ++i) {
            if (Active("UI/Panels/Panel" + std::to_string(i))) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    // Counts over everything the backend has recorded so far, including any click during start-up.
    // To measure one action, compare the count before and after it.
    int Clicks() const {
        int clicks = 0;
        for (const std::string& clip : audioBackend_->Played()) {
            clicks += clip == "button_click_1" ? 1 : 0;
        }
        return clicks;
    }
    // The fallback of -1 tells a key that was not stored apart from a stored 0.
    int StoredInt(std::string_view key) { return engine::AppPreferences().GetInt(key, -1); }
    float LevelY(int campaign) {
        return Object("Levels/Level" + std::to_string(campaign)).GetTransform().LocalPosition().y;
    }

    // Starts at the real time and then stands still until a test moves it, so time-dependent
    // results do not hinge on how long the test takes.
    Clock::time_point now_ = Clock::now();
};

}  // namespace game::testing
