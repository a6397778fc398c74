// A scene for the hangar's tests: the real screen flow with the hangar's list entries, details panel,
// cost popup and purchase popup; a sound manager on a recording audio backend (each effect has one clip
// named after it); the mission controller and the progress component over a small test catalogue of
// nine planes written to a temporary data directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/TextFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/MissionComponents.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/SoundManager.h"
#include "game/state/GameManager.h"
#include "tests/support/SceneTestSupport.h"

namespace game::testing {

// Valid plane numbers are therefore 0 to 8. Number 8 matters to the tests as the entry that is
// shown locked even when owned, and 9 is the first number outside the catalogue, so changing this
// count changes what those tests check.
inline constexpr int kTestPlanes = 9;

// Price step k of each table, by row: fire power costs k + 1 ammunition (4 steps), fire rate 2 barrels
// of oil (10 steps), fire positions 5 iron (1 step), defence 1 steel and 2 titanium, bomb rate 1 barrel
// of gas, bomb damage 1 plasma and 1 aluminium (2 steps each).
inline Planes TestPlane(int i) {
    Planes plane;
    plane.PlaneName = "Plane " + std::to_string(i);
    plane.PlaneDesc = "About plane " + std::to_string(i);
    plane.PlaneFirePowerLowValue = 1;
    plane.PlaneFirePowerHighValue = 3;
    // Fire rate and bomb rate have a low value larger than their high value, while the other four
    // statistics rise. This gives the details panel rows of both directions.
    plane.PlaneFireRateLowValue = 0.5f;
    plane.PlaneFireRateHighValue = 0.2f;
    plane.PlaneFirePositionsLowValue = 1;
    plane.PlaneFirePositionsHighValue = 2;
    plane.PlaneDefenceLowValue = 100;
    plane.PlaneDefenceHighValue = 200;
    plane.PlaneBombRateLowValue = 6;
    plane.PlaneBombRateHighValue = 3;
    plane.PlaneBombDamageLowValue = 40;
    plane.PlaneBombDamageHighValue = 120;
    UpgradeType& prices = plane.Upgrade.PlaneUpgradeType;
    // Plane 0 keeps an empty price because the player owns it from the first start. Plane i costs
    // 10 * i wood, i iron and 1 aluminium, so plane 3 costs 30, 3 and 1. Each of the three amounts
    // is above zero, which lets a test be one short of each in turn.
    if (i > 0) {
        prices.PlaneBuy.Wood = 10 * i;
        prices.PlaneBuy.Iron = i;
        prices.PlaneBuy.Aluminium = 1;
    }
    // Every step has a different price, so charging for the wrong step shows up as a wrong amount:
    // the steps cost 1, 2, 3 and 4 ammunition.
    for (int k = 0; k < 4; ++k) {
        prices.PlaneFirePowerUpgrade.emplace_back().Ammunition = k + 1;
    }
    // Ten equal steps between 0.5 and 0.2 give the step of 0.03 that the row texts expect.
    prices.PlaneFireRateUpgrade.resize(10);
    for (PlaneResourcesName& step : prices.PlaneFireRateUpgrade) {
        step.BarrelOfOil = 2;
    }
    // A table with one entry means the first upgrade already reaches the last level of this
    // statistic.
    prices.PlaneFirePositionsUpgrade.emplace_back().Iron = 5;
    prices.PlaneDefenceUpgrade.resize(2);
    prices.PlaneBombRateUpgrade.resize(2);
    prices.PlaneBombDamageUpgrade.resize(2);
    for (int k = 0; k < 2; ++k) {
        prices.PlaneDefenceUpgrade[k].Steel = 1;
        prices.PlaneDefenceUpgrade[k].Titanium = 2;
        prices.PlaneBombRateUpgrade[k].BarrelOfGas = 1;
        prices.PlaneBombDamageUpgrade[k].Plasma = 1;
        prices.PlaneBombDamageUpgrade[k].Aluminium = 1;
    }
    return plane;
}

inline AllPlane TestCatalogue() {
    AllPlane catalogue;
    // The position in the catalogue is the plane's number, and it matches the number in the
    // plane's name, so a text such as "Plane 1" proves which plane is displayed.
    for (int i = 0; i < kTestPlanes; ++i) {
        catalogue.Plane.push_back(TestPlane(i));
    }
    return catalogue;
}

// Builds one scene object and leaves out the keys for components and children when they are empty.
// An argument written as {} arrives as a JSON null, for which empty() is also true, so callers can
// skip the components and still pass children.
inline nlohmann::json Obj(const std::string& name, nlohmann::json components = nlohmann::json::array(),
                          nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json object = {{"name", name}};
    if (!components.empty()) {
        object["components"] = std::move(components);
    }
    if (!children.empty()) {
        object["children"] = std::move(children);
    }
    return object;
}
// One component entry. Fields that point at other objects hold a path from the scene's root, such
// as "UI/Details/Name", or an id with a leading "#".
inline nlohmann::json Comp(const std::string& type, nlohmann::json fields = nlohmann::json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}
inline nlohmann::json Label() {
    return Comp("TextLabel");
}
// A gauge image. The Filled type goes with the FillAmount that the tests read back through FillOf.
inline nlohmann::json Fill() {
    return Comp("Image", {{"Type", "Filled"}});
}

// The component finds its own parts by full path, not relative to the entry, so `path` has to
// agree with the place where HangarSceneText puts the entries: under "List" inside "UI". Renaming
// or moving either one breaks the references.
inline nlohmann::json ListEntry(int i) {
    const std::string path = "UI/List/Entry" + std::to_string(i);
    return Obj("Entry" + std::to_string(i),
               {Comp("Plane", {{"SelectedImg", path + "/Selected"},
                               {"LockObj", path + "/Lock"},
                               {"UnlockObj", path + "/Frame"},
                               {"StateObj", path + "/State"},
                               {"LevelTxt", path + "/Level"}})},
               {Obj("Selected"), Obj("Lock"), Obj("Frame"), Obj("State", {Comp("Image"), Comp("Button")}),
                Obj("Level", {Label()})});
}

// Builds the scene as JSON in two parallel sets: arrays of objects, and arrays of paths to those
// objects for the screen flow's fields. Both are filled in the same loops because a position in a
// path array is the number the handlers and tests use. The file name is passed in since the
// catalogue lies in a directory that differs per test.
inline std::string HangarSceneText(const std::string& catalogueFile) {
    nlohmann::json panels = nlohmann::json::array(), panelRefs = nlohmann::json::array();
    // Seventeen panels, numbered 0 to 16. ShownPanels walks the same range, so the two bounds have
    // to change together.
    for (int n = 0; n <= 16; ++n) {
        panels.push_back(Obj("Panel" + std::to_string(n)));
        panelRefs.push_back("UI/Panels/Panel" + std::to_string(n));
    }
    nlohmann::json entries = nlohmann::json::array(), entryRefs = nlohmann::json::array();
    nlohmann::json models = nlohmann::json::array(), modelRefs = nlohmann::json::array();
    nlohmann::json pictures = nlohmann::json::array();
    // Entries, models and pictures share one loop, so index i means the same plane in each array
    // and in the catalogue. Picture names carry the number too, which lets a test tell "picture1"
    // from the others.
    for (int i = 0; i < kTestPlanes; ++i) {
        entries.push_back(ListEntry(i));
        entryRefs.push_back("UI/List/Entry" + std::to_string(i));
        models.push_back(Obj("Model" + std::to_string(i)));
        modelRefs.push_back("UI/Models/Model" + std::to_string(i));
        pictures.push_back("picture" + std::to_string(i));
    }
    nlohmann::json rows = nlohmann::json::array(), texts = nlohmann::json::array(),
                   darks = nlohmann::json::array(), fills = nlohmann::json::array(),
                   buttons = nlohmann::json::array();
    // The six rows stand in the order of kPlaneStatistics: the tests turn a row number into a
    // statistic by indexing that array, so row 0 is fire power and row 3 is defence.
    for (int r = 0; r < 6; ++r) {
        const std::string row = "Row" + std::to_string(r);
        // Each row has two gauges: "Fill" shows the current level and "Dark" the level after the
        // next upgrade. The caption is a child of the button, hence the path "Upgrade/Caption".
        rows.push_back(Obj(row, {},
                           {Obj("Text", {Label()}), Obj("Dark", {Fill()}), Obj("Fill", {Fill()}),
                            Obj("Upgrade", {Comp("Image"), Comp("Button")}, {Obj("Caption", {Label()})})}));
        texts.push_back("UI/Details/" + row + "/Text");
        darks.push_back("UI/Details/" + row + "/Dark");
        fills.push_back("UI/Details/" + row + "/Fill");
        buttons.push_back("UI/Details/" + row + "/Upgrade");
    }
    // These parts are not statistic rows. They join the same array because it becomes the child
    // list of "Details", which is why their paths start with "UI/Details/" as well.
    rows.push_back(Obj("Picture", {Comp("Image")}));
    rows.push_back(Obj("Name", {Label()}));
    rows.push_back(Obj("Desc", {Label()}));
    rows.push_back(Obj("Level", {Label()}));
    rows.push_back(Obj("Cover"));
    nlohmann::json costRows = nlohmann::json::array(), costCounts = nlohmann::json::array(),
                   costFills = nlohmann::json::array(), buyRows = nlohmann::json::array(),
                   buyRowRefs = nlohmann::json::array(), buyCounts = nlohmann::json::array(),
                   buyFills = nlohmann::json::array();
    // Both popups get one row for each resource kind, in the order of the resource vector, so row
    // k displays element k. Taking the count from kResourceKindCount keeps the scene in step when
    // a kind is added.
    for (int k = 0; k < kResourceKindCount; ++k) {
        const std::string row = "Row" + std::to_string(k);
        costRows.push_back(Obj(row, {}, {Obj("Count", {Label()}), Obj("Fill", {Fill()})}));
        costCounts.push_back("UI/Cost/" + row + "/Count");
        costFills.push_back("UI/Cost/" + row + "/Fill");
        buyRows.push_back(Obj(row, {}, {Obj("Count", {Label()}), Obj("Fill", {Fill()})}));
        // The purchase popup receives the rows themselves besides their counts and gauges. The
        // cost popup is given only counts and gauges, although the tests expect its rows to be
        // hidden for unneeded kinds as well.
        buyRowRefs.push_back("UI/Buy/" + row);
        buyCounts.push_back("UI/Buy/" + row + "/Count");
        buyFills.push_back("UI/Buy/" + row + "/Fill");
    }
    for (const char* name : {"Title", "Text"}) {
        costRows.push_back(Obj(name, {Label()}));
    }
    for (const char* name : {"Dark", "Fill"}) {
        costRows.push_back(Obj(name, {Fill()}));
    }
    costRows.push_back(Obj("Enough"));
    costRows.push_back(Obj("NotEnough"));
    // Every array here must keep the order in which it was filled above. The keys are the
    // component's own field names, with their spelling as it is, including "Enogh".
    const nlohmann::json manager =
        Comp("GameSceneUIManager", {{"PopupBG", panelRefs},
                                    {"AllPlayerPlanesObj", modelRefs},
                                    {"AllPlanes", entryRefs},
                                    {"BuyStateImg", "buy"},
                                    {"SelectStateImg", "select"},
                                    {"PlaneSprites", pictures},
                                    {"UpgradePlaneImage", "UI/Details/Picture"},
                                    {"UpgradePlaneName", "UI/Details/Name"},
                                    {"UpgradePlaneDesc", "UI/Details/Desc"},
                                    {"UpgradePlaneLevel", "UI/Details/Level"},
                                    {"LockPlaneUpgradeScene", "UI/Details/Cover"},
                                    {"UpgradePowerupText", texts},
                                    {"UpgradeDarkFillImage", darks},
                                    {"UpgradeFillImage", fills},
                                    {"UpgradeButtons", buttons},
                                    {"ResourcesPopupPowerUpName", "UI/Cost/Title"},
                                    {"ResourcesPopupPowerUpText", "UI/Cost/Text"},
                                    {"ResourcesPopupPowerUpDarkFillImage", "UI/Cost/Dark"},
                                    {"ResourcesPopupPowerUpFillImage", "UI/Cost/Fill"},
                                    {"ResourcesUpgradePopupReqResourcesTxt", costCounts},
                                    {"ResourcesUpgradePopupFillImage", costFills},
                                    {"EnoghResourceDownBtns", "UI/Cost/Enough"},
                                    {"NotEnoghResourceDownBtns", "UI/Cost/NotEnough"},
                                    {"PlaneBuyPopupResourcesObj", buyRowRefs},
                                    {"PlaneBuyPopupReqResourcesTxt", buyCounts},
                                    {"PlaneBuyPopupFillImage", buyFills}});
    // The "UI" object is written out by hand because Obj has no place for an id, and the mission
    // controller refers to it as "#ui". The sound manager plays through the audio source on "Sfx",
    // and its clip names are the strings that LastSound returns.
    const nlohmann::json scene = {
        {"name", "Hangar"},
        {"objects",
         {Obj("Game", {Comp("GamePlayManager", {{"CatalogueFile", catalogueFile}, {"ScreenFlow", "#ui"}}),
                       Comp("SaveLoadData")}),
          Obj("Sfx", {Comp("AudioSource")}),
          Obj("Sound", {Comp("SoundManager", {{"SfxSound", "Sfx"},
                                              {"BtnClickSound", {"ButtonClicked"}},
                                              {"NegativeClickSound", {"NegativeClicked"}},
                                              {"PurchaseSound", {"PurchaseClicked"}}})}),
          {{"name", "UI"},
           {"id", "ui"},
           {"components", {manager}},
           {"children",
            {Obj("Panels", {}, panels), Obj("Models", {}, models), Obj("List", {}, entries),
             Obj("Details", {}, rows), Obj("Cost", {}, costRows), Obj("Buy", {}, buyRows)}}}}}};
    return scene.dump();
}

// Base of the hangar tests. Every test starts with a freshly loaded scene after one frame, acts by
// calling the button handlers on ui_ directly, and then reads the scene objects, the game state
// and the progress file.
class HangarScene : public SceneTest {
  protected:
    // The order matters: the base class is opened before its directory and engine are used, the
    // catalogue is on disk before the scene that names it is loaded, and every component type is
    // registered before the scene text mentions it. If a fatal assertion fails here, GoogleTest
    // skips the test body.
    void SetUp() override {
        OpenSceneTest();
        ASSERT_TRUE(engine::WriteTextFileAtomic(CatalogueFile(), engine::ToJsonText(TestCatalogue())).Ok());
        engine::ComponentRegistry& registry = engine_.Registry();
        RegisterMissionComponents(registry);
        engine::RegisterAudioComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        RegisterSoundComponents(registry);
        RegisterScreenComponents(registry);
        Load();
    }

    void TearDown() override { CloseSceneTest(); }

    // Builds the scene and runs its first frame (start-up of the screen flow).
    void Load() {
        // May be called again inside a test to imitate a restart: the catalogue file is not
        // rewritten, and the saved progress stays in the directory. A failed assertion leaves only
        // this function, so a test that calls it goes on to its next line.
        const engine::ContentStatus loaded = engine_.LoadSceneText(HangarSceneText(CatalogueFile().string()));
        ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
        // Fetched after each load because a pointer from the previous scene must not be used any
        // longer.
        ui_ = GameSceneUIManager::instance;
        ASSERT_NE(ui_, nullptr);
        engine_.Step(kFrame);
    }

    // Sits in the same directory as the progress file but under another name, so saving progress
    // does not overwrite the starting catalogue.
    std::filesystem::path CatalogueFile() const { return directory_ / "TestPlanes.json"; }
    std::string ProgressText() const { return engine::ReadTextFile(directory_ / "ShopData.json").Value(); }
    // This is the live catalogue of the mission controller, not a copy. A test that writes to it
    // changes the game at once, but nothing is saved or redrawn until a handler does so.
    AllPlane& Catalogue() { return GamePlayManager::instance->AllPlane; }
    // The number is not checked, so it must lie between 0 and 8.
    Planes& PlaneNo(int i) { return Catalogue().Plane[static_cast<size_t>(i)]; }

    // The numbered panels are separate objects beside "Details", "Cost" and "Buy", so whether a
    // panel is shown and whether a part of those groups is shown are two independent checks.
    bool Shown(std::string_view path) { return Object(path).ActiveSelf(); }
    // The object at the path must carry a label, since the component pointer is used without a
    // check. FillOf, SpriteOf and ButtonAt need their component in the same way.
    std::string Text(std::string_view path) { return Object(path).GetComponent<engine::TextLabel>()->Text; }
    float FillOf(std::string_view path) { return Object(path).GetComponent<engine::Image>()->FillAmount; }
    std::string SpriteOf(std::string_view path) {
        return Object(path).GetComponent<engine::Image>()->Sprite.name;
    }
    engine::Button& ButtonAt(std::string_view path) { return *Object(path).GetComponent<engine::Button>(); }
    std::string Entry(int i, const std::string& part) {
        return "UI/List/Entry" + std::to_string(i) + "/" + part;
    }
    // `part` may be a longer path: Row(0, "Upgrade/Caption") gives
    // "UI/Details/Row0/Upgrade/Caption".
    std::string Row(int r, const std::string& part) {
        return "UI/Details/Row" + std::to_string(r) + "/" + part;
    }
    bool PanelShown(int n) { return Shown("UI/Panels/Panel" + std::to_string(n)); }
    // The numbers come out in ascending order, so tests can compare with a plain list such as {2,
    // 9}, which also proves that no other panel is open.
    std::vector<int> ShownPanels() {
        std::vector<int> shown;
        for (int n = 0; n <= 16; ++n) {
            if (PanelShown(n)) {
                shown.push_back(n);
            }
        }
        return shown;
    }

    // Gives an empty string when nothing has been played yet, so a comparison with an effect's
    // name fails cleanly instead of reading the back of an empty list.
    std::string LastSound() const {
        const std::vector<std::string> played = Sounds();
        return played.empty() ? "" : played.back();
    }

    // Gives the player `counts`, as the mission results or the inventory fetch would.
    static void Hold(const ResourceVector& counts) { GameManager::SetResources(counts); }
    // Turns a price with named members into the array form used for holdings, so that both can be
    // indexed by resource kind and handed to Hold as an exact payment.
    static ResourceVector Price(const PlaneResourcesName& price) { return price.ToArray(); }

    // Not owned: the object belongs to the loaded scene, and Load replaces this pointer.
    GameSceneUIManager* ui_ = nullptr;
};

}  // namespace game::testing
