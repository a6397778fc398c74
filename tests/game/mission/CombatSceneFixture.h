// A small combat scene: a fake screen flow and HUD (score labels, glow, banners, the two pools, the
// rectangle corners), the mission controller with the authored catalogue, a level with three enemies,
// the player's plane with three muzzle points (the first with an aim marker), and a sound manager on a
// recording audio backend. Contacts are delivered by calling the components' contact handlers.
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
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "game/mission/CombatHud.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/GameRandom.h"
#include "game/mission/MissionComponents.h"
#include "game/mission/MissionScreens.h"
#include "game/mission/MissionWarnings.h"
#include "game/mission/PlayerPlane.h"
#include "game/screens/SoundManager.h"
#include "game/state/GameManager.h"
#include "tests/support/SceneTestSupport.h"

namespace game::testing {

// The screen flow's part: panels shown, banners raised, and the HUD members.
class FakeCombatScreens : public MissionScreens, public MissionWarnings, public CombatHud {
  public:
    // The numbers passed to PopupOnOff and TemperObjOnOff, in call order, for tests to compare.
    std::vector<int> panels;
    std::vector<int> bannersShown;
    // Filled by the scene loader through the field names registered in CombatScene::SetUp, then
    // handed out by the CombatHud getters below.
    engine::ObjectRef Score, Best, Glow, Bullets, Bombs, Corner1, Corner2;
    std::vector<engine::ObjectRef> BannerObjs, KeepOutObjs;
    std::vector<engine::SpriteRef> Sprites;

    // Publishes this one object as both the warnings and the HUD instance, so game code that goes
    // through those pointers reaches the fake.
    void Awake() override {
        MissionWarnings::instance = this;
        CombatHud::instance = this;
    }
    // Clears the pointers set in Awake; left alone they would dangle after the scene is gone and
    // reach into the next test.
    void OnDestroy() override {
        MissionWarnings::instance = nullptr;
        CombatHud::instance = nullptr;
    }
    // Records the request and shows nothing, so a test checks the list and not a panel's active
    // state.
    void PopupOnOff(int No) override { panels.push_back(No); }
    // Finishes at once, so a caller awaiting it is not held up by any repair sequence.
    engine::Task RepairingPlan() override { co_return; }
    void TemperObjOnOff(int No) override { bannersShown.push_back(No); }

    const engine::ObjectRef& ScoreText() const override { return Score; }
    const engine::ObjectRef& BestScoreText() const override { return Best; }
    const engine::ObjectRef& HitGlow() const override { return Glow; }
    const std::vector<engine::ObjectRef>& Banners() const override { return BannerObjs; }
    const engine::ObjectRef& BulletPool() const override { return Bullets; }
    const engine::ObjectRef& BombPool() const override { return Bombs; }
    const std::vector<engine::SpriteRef>& BulletSprites() const override { return Sprites; }
    const engine::ObjectRef& LeftTop() const override { return Corner1; }
    const engine::ObjectRef& RightBottom() const override { return Corner2; }
    const std::vector<engine::ObjectRef>& KeepOut() const override { return KeepOutObjs; }
};

// A pool object with `count` inactive children named by index: Pool("BulletPool", "Bullet", 5)
// holds BulletPool0 to BulletPool4. Zero gravity scale keeps the shots from falling by themselves.
inline nlohmann::json Pool(const std::string& name, const std::string& component, int count) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        children.push_back({{"name", name + std::to_string(i)},
                            {"active", false},
                            {"components",
                             {{{"type", "SpriteRenderer"}},
                              {{"type", "Rigidbody2D"}, {"fields", {{"GravityScale", 0}}}},
                              {{"type", component}}}}});
    }
    return {{"name", name}, {"children", children}};
}

// An enemy with a one-second fire pause and no muzzle points. The position is local to the parent;
// Level is authored without a position of its own. Tests that need another kind of enemy set
// PlaneType themselves.
inline nlohmann::json Enemy(const std::string& name, float x, float y) {
    return {{"name", name},
            {"tag", "Enemy"},
            {"position", {x, y}},
            {"components", {{{"type", "EnemyPlane"}, {"fields", {{"FirePauseRate", 1.0}}}}}}};
}

// Builds the scene as JSON text for the engine's loader. Objects refer to each other by
// slash-separated path from the root, such as "UI/Glow", or by id, as "#ui" does, so renaming or
// moving an object means changing the strings that point to it.
inline std::string CombatSceneText() {
    nlohmann::json banners = nlohmann::json::array();
    nlohmann::json bannerRefs = nlohmann::json::array();
    // Objects and references are built in the same loop, so entry i of BannerObjs is Banner i. The
    // banners start hidden.
    for (int i = 0; i < 4; ++i) {
        banners.push_back({{"name", "Banner" + std::to_string(i)}, {"active", false}});
        bannerRefs.push_back("UI/Banner" + std::to_string(i));
    }
    // The two corners span x from -200 to 200 and y from -400 to 300. The plane at (0, -300) and
    // the three enemies at y 100 and 200 start inside that rectangle.
    nlohmann::json uiChildren = {
        {{"name", "Score"}, {"components", {{{"type", "TextLabel"}}}}},
        {{"name", "Best"}, {"components", {{{"type", "TextLabel"}}}}},
        {{"name", "Glow"}, {"active", false}},
        {{"name", "LeftTop"}, {"position", {-200, 300}}},
        {{"name", "RightBottom"}, {"position", {200, -400}}},
        {{"name", "Player"}},
    };
    for (const auto& banner : banners) {
        uiChildren.push_back(banner);
    }
    // In this library's brace syntax a list whose elements are all pairs beginning with a string
    // becomes an object, and another list becomes an array. A list holding one object therefore
    // needs an extra pair of braces, as "components" shows. CampaignsMissionObj names the same
    // Level five times, so StartMission works with campaigns 0 to 4 on one set of enemies.
    const nlohmann::json scene = {
        {"name", "Combat"},
        {"objects",
         {{{"name", "UI"},
           {"id", "ui"},
           {"components",
            {{{"type", "FakeCombatScreens"},
              {"fields",
               {{"PlayerObj", "UI/Player"},
                {"Score", "UI/Score"},
                {"Best", "UI/Best"},
                {"Glow", "UI/Glow"},
                {"BannerObjs", bannerRefs},
                {"Bullets", "BulletPool"},
                {"Bombs", "BombPool"},
                {"Sprites", {"bullet_player_1", "bullet_player_2"}},
                {"Corner1", "UI/LeftTop"},
                {"Corner2", "UI/RightBottom"}}}}}},
           {"children", uiChildren}},
          {{"name", "Sfx"}, {"components", {{{"type", "AudioSource"}}}}},
          {{"name", "Sound"},
           {"components",
            {{{"type", "SoundManager"},
              {"fields",
               {{"SfxSound", "Sfx"},
                {"MissileLaunchSound", {"missile_launch"}},
                {"WarningSound", {"warning"}},
                {"BlastSound", {"blast_1"}},
                {"ResourceCollectingSound", {"collect"}},
                {"GameOverSound", {"game_over"}}}}}}}},
          {{"name", "Level"},
           {"components",
            {{{"type", "LevelScrolling"},
              {"fields",
               {{"DownLimit", 0},
                {"UpperLimit", -1000},
                {"AllEnemyObj", {"Level/E0", "Level/E1", "Level/E2"}}}}}}},
           {"children", {Enemy("E0", 0, 200), Enemy("E1", 100, 100), Enemy("E2", -100, 100)}}},
          Pool("BulletPool", "Bullet", 5),
          Pool("BombPool", "Bomb", 2),
          {{"name", "Bar"}},
          {{"name", "Plane"},
           {"tag", "Player"},
           {"position", {0, -300}},
           {"components",
            {{{"type", "PlayerPlane"},
              {"fields",
               {{"PlaneNo", 0},
                {"DamageScrollUI", "Bar"},
                {"FireOrigins", {"Plane/Muzzle0", "Plane/Muzzle1", "Plane/Muzzle2"}},
                {"FireDirection", {"Plane/Aim0", nullptr, nullptr}}}}}}},
           {"children",
            {{{"name", "Muzzle0"}, {"position", {0, 40}}},
             {{"name", "Muzzle1"}, {"position", {-20, 30}}},
             {{"name", "Muzzle2"}, {"position", {20, 30}}},
             {{"name", "Aim0"}, {"position", {0, 30}}}}}},
          {{"name", "Game"},
           {"components",
            {{{"type", "GamePlayManager"},
              {"fields",
               {{"CampaignsMissionObj", {"Level", "Level", "Level", "Level", "Level"}},
                {"ScreenFlow", "#ui"},
                {"CatalogueFile", std::string(SKYWARD_CONTENT_DIR) + "/catalogue/Planes.json"}}}}}}}}}};
    return scene.dump();
}

// Base for tests that need the whole combat scene. SetUp loads it and runs one frame with the game
// not running; a test then calls StartMission to begin play, and reads the results through the
// helpers below.
class CombatScene : public SceneTest {
  protected:
    void SetUp() override {
        OpenSceneTest();
        // A fixed seed makes the random draws repeat from run to run.
        SeedGameRandom(7);
        engine::ComponentRegistry& registry = engine_.Registry();
        RegisterMissionComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterAudioComponents(registry);
        RegisterSoundComponents(registry);
        // The names here must match the keys under "fields" in CombatSceneText. KeepOutObjs is not
        // registered, so the keep-out list stays empty unless a test fills it. Registration has to
        // come before the scene text is loaded, since the loader looks component types up by name.
        registry.Register<FakeCombatScreens>("FakeCombatScreens", [](engine::Fields<FakeCombatScreens>& f) {
            f.Field("PlayerObj", &FakeCombatScreens::PlayerObj)
                .Field("Score", &FakeCombatScreens::Score)
                .Field("Best", &FakeCombatScreens::Best)
                .Field("Glow", &FakeCombatScreens::Glow)
                .Field("BannerObjs", &FakeCombatScreens::BannerObjs)
                .Field("Bullets", &FakeCombatScreens::Bullets)
                .Field("Bombs", &FakeCombatScreens::Bombs)
                .Field("Sprites", &FakeCombatScreens::Sprites)
                .Field("Corner1", &FakeCombatScreens::Corner1)
                .Field("Corner2", &FakeCombatScreens::Corner2);
        });
        // Cleared before loading, so that the components' first frame runs outside a mission.
        GameManager::isGamePlayRunning = false;
        const engine::ContentStatus loaded = engine_.LoadSceneText(CombatSceneText(), "combat-test.json");
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        screens_ = Object("UI").GetComponent<FakeCombatScreens>();
        plane_ = Object("Plane").GetComponent<PlayerPlane>();
        ASSERT_NE(plane_, nullptr);
        engine_.Step(kFrame);  // Start runs
    }

    // GameManager's values are static and outlive the scene, so they are put back or the next test
    // would inherit this one's mission and flags.
    void TearDown() override {
        GameManager::ResetToInitialValues();
        CloseSceneTest();
    }

    // Takes i from 0 to 2 and looks the enemy up by path at each call. An enemy that a test moves
    // to another parent can no longer be reached this way.
    EnemyPlane& Enemy(int i) { return *Object("Level/E" + std::to_string(i)).GetComponent<EnemyPlane>(); }

    // What the screen flow does at a mission start.
    void StartMission(int campaign = 0, int mission = 1) {
        // The campaign and mission must be set before the level is switched on below, because the
        // enemies work out their full health from them as they restart.
        GameManager::CurrentCampaign = campaign;
        GameManager::GetCurrentPlayingMissionNo = mission;
        GameManager::HighScore = 0;
        GameManager::isGamePlayRunning = true;
        GameManager::isCanShoot = true;
        GameManager::isBombThrow = true;
        GamePlayManager::instance->ResetMissionTally();
        // Both objects are already active, so they are switched off first; switching on alone
        // would be no change and would not restart their components.
        Object("Level").SetActive(false);
        Object("Level").SetActive(true);
        Object("Plane").SetActive(false);
        Object("Plane").SetActive(true);
    }

    // How many children of `pool` are active.
    int ActiveInPool(std::string_view pool) {
        // Counts the children's own active flags, whatever the state of the pool object. The pools
        // are built with inactive children, so the count starts at zero.
        int active = 0;
        for (engine::ObjectHandle child : Object(pool).GetTransform().Children()) {
            active += Scene().Get(child)->ActiveSelf() ? 1 : 0;
        }
        return active;
    }
    std::string Label(std::string_view path) { return Object(path).GetComponent<engine::TextLabel>()->Text; }
    // Delivers the start of a trigger contact of `from`'s components with `to`.
    template <class T>
    void Touch(T& component, std::string_view to) {
        // Calls the handler directly, with no physics step and no overlap needed, so a test picks
        // exactly which contact happens and when. T can be any component type with this handler.
        component.OnTriggerEnter2D(Object(to).Handle());
    }

    // Both pointers are borrowed from components the scene owns, so they are good from the end of
    // SetUp until the scene is closed.
    FakeCombatScreens* screens_ = nullptr;
    PlayerPlane* plane_ = nullptr;
};

}  // namespace game::testing
