// GameSceneUIManager's content fields and the button handlers content binds by name.
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/HangarFields.h"
#include "game/screens/Plane.h"

namespace game {
namespace {

using Manager = GameSceneUIManager;

// Registration passes this function as the callback that lists the component's content fields.
// Several of them are used well away from the menus: TemperObjs holds the banners that
// TemperObjOnOff switches, RepairingFillObj and RepairingLoadingTxt are animated by RepairingPlan,
// and ScreenFlowHud hands the score texts, hit glow, pools, bullet sprites and corner objects to
// combat code. Changing the type of one of those members therefore also means changing its
// accessor there.
void Declare(engine::Fields<Manager>& f) {
    // The names must stay as content spells them, "CampgainMissionNoTxts" included, even if a
    // member is renamed in code. Optional() acts by its place in the chain, so a new field must
    // not be slipped in between PlaneKeepOutObjs and that call.
    f.Field("BackGroundObj", &Manager::BackGroundObj)
        .Field("DownButtonsObj", &Manager::DownButtonsObj)
        .Field("PopupBG", &Manager::PopupBG)
        .Field("GamePlayDownBtns", &Manager::GamePlayDownBtns)
        .Field("GamePlayDownBtnSprites", &Manager::GamePlayDownBtnSprites)
        .Field("SoundButton", &Manager::SoundButton)
        .Field("PauseSoundButton", &Manager::PauseSoundButton)
        .Field("VibrateButton", &Manager::VibrateButton)
        .Field("PauseVibrateButton", &Manager::PauseVibrateButton)
        .Field("SettingOnImg", &Manager::SettingOnImg)
        .Field("SettingOffImg", &Manager::SettingOffImg)
        .Field("CampgainMissionNoTxts", &Manager::CampgainMissionNoTxts)
        .Field("LevelScreenLockObj", &Manager::LevelScreenLockObj)
        .Field("LevelScreenUnlockObj", &Manager::LevelScreenUnlockObj)
        .Field("LevelScreenSelectObj", &Manager::LevelScreenSelectObj)
        .Field("LevelScreenHighScoreTxt", &Manager::LevelScreenHighScoreTxt)
        .Field("ResourcesTxts", &Manager::ResourcesTxts)
        .Field("MissionNoTxt", &Manager::MissionNoTxt)
        .Field("GamePlayUserName", &Manager::GamePlayUserName)
        .Field("GamePlayScoreTxt", &Manager::GamePlayScoreTxt)
        .Field("GamePlayHighScoreTxt", &Manager::GamePlayHighScoreTxt)
        .Field("PlayerObj", &Manager::PlayerObj)
        .Field("MiniBossHealthObj", &Manager::MiniBossHealthObj)
        .Field("MainBossHealthObj", &Manager::MainBossHealthObj)
        .Field("HitBGGlowObj", &Manager::HitBGGlowObj)
        .Field("ShieldPowerupFillImg", &Manager::ShieldPowerupFillImg)
        .Field("AirSupportFillImg", &Manager::AirSupportFillImg)
        .Field("ShieldParticleObj", &Manager::ShieldParticleObj)
        .Field("AirSupportObj", &Manager::AirSupportObj)
        .Field("TemperObjs", &Manager::TemperObjs)
        .Field("AllPlayerPlanesObj", &Manager::AllPlayerPlanesObj)
        .Field("RepairingFillObj", &Manager::RepairingFillObj)
        .Field("RepairingLoadingTxt", &Manager::RepairingLoadingTxt)
        .Field("LevelCompleteFillImage", &Manager::LevelCompleteFillImage)
        .Field("AlreadyPuttedPlayerBulletParent", &Manager::AlreadyPuttedPlayerBulletParent)
        .Field("AlreadyPuttedPlayerBombParent", &Manager::AlreadyPuttedPlayerBombParent)
        .Field("AllBulletsSprites", &Manager::AllBulletsSprites)
        .Field("LeftTopObj", &Manager::LeftTopObj)
        .Field("RightBottomObj", &Manager::RightBottomObj)
        .Field("PlaneKeepOutObjs", &Manager::PlaneKeepOutObjs)
        .Optional()
        .Field("LeaderBoardObj", &Manager::LeaderBoardObj)
        .Field("ProfileUserName", &Manager::ProfileUserName)
        .Field("ProfileUserTitle", &Manager::ProfileUserTitle)
        .Field("ProfileUserBuyCount", &Manager::ProfileUserBuyCount)
        .Field("ProfileUserBuyAmount", &Manager::ProfileUserBuyAmount)
        .Field("ProfileUserSoldCount", &Manager::ProfileUserSoldCount)
        .Field("ProfileUserSoldAmount", &Manager::ProfileUserSoldAmount)
        .Field("AdCoinsEffectObj", &Manager::AdCoinsEffectObj)
        .Field("HomeWithoutSignIn", &Manager::HomeWithoutSignIn);
    // The hangar's fields join the same list, so content sees one component although its fields
    // are declared in two places. A name used above must not be used again there.
    DeclareHangarFields(f);
}

// Handlers without an argument.
constexpr std::pair<const char*, void (Manager::*)()> kHandlers[] = {
    {"GameHomeButtonClick", &Manager::GameHomeButtonClick},
    {"CampaignButtonClick", &Manager::CampaignButtonClick},
    {"HangerButtonClick", &Manager::HangerButtonClick},
    {"SettingButtonClick", &Manager::SettingButtonClick},
    {"AuctionButtonClick", &Manager::AuctionButtonClick},
    {"PlayerResourcesButtonClick", &Manager::PlayerResourcesButtonClick},
    {"HomeStartButtonClick", &Manager::HomeStartButtonClick},
    {"LevelRestartButtonClick", &Manager::LevelRestartButtonClick},
    {"NextLevelButtonClick", &Manager::NextLevelButtonClick},
    {"PauseBtnClick", &Manager::PauseBtnClick},
    {"ResumeGameBtnClick", &Manager::ResumeGameBtnClick},
    {"SoundButtonClick", &Manager::SoundButtonClick},
    {"VibrateButtonClick", &Manager::VibrateButtonClick},
    {"PlaneBuyClickInUpgrade", &Manager::PlaneBuyClickInUpgrade},
    {"PlaneUpgradeAndSubtractResources", &Manager::PlaneUpgradeAndSubtractResources},
    {"HangarPopupCloseClick", &Manager::HangarPopupCloseClick},
    {"ShieldObjOnOff", &Manager::ShieldObjOnOff},
    {"AirSupportObjOnOff", &Manager::AirSupportObjOnOff},
};

// Handlers with a number.
constexpr std::pair<const char*, void (Manager::*)(int)> kNumberHandlers[] = {
    {"CampaignLevelClick", &Manager::CampaignLevelClick},
    {"LevelButtonClick", &Manager::LevelButtonClick},
    {"PopupOnOff", &Manager::PopupOnOff},
    {"PlaneBuyButtonClick", &Manager::PlaneBuyButtonClick},
    {"PlaneClick", &Manager::PlaneClick},
    {"PlanUpgradeButtonClick", &Manager::PlanUpgradeButtonClick},
};

}  // namespace

// Registers the screen flow and the hangar list entry. ResourceDrops and SoundManager have
// registration functions of their own, so calling this one does not make them available to
// content.
void RegisterScreenComponents(engine::ComponentRegistry& registry) {
    // Plane is a component in its own right, with its own fields, and so is registered under its
    // own name and not through Declare.
    RegisterPlaneComponent(registry);
    // Declare is handed over as a function pointer. It describes the members through member
    // pointers, so no manager has to exist at this point.
    registry.Register<Manager>("GameSceneUIManager", &Declare);
    // The address of the static instance pointer is passed, not its present value, so the handlers
    // are not tied to whichever manager exists during registration. The first string groups them
    // under the component's name, and the table supplies the name and method of each action.
    engine::RegisterInstanceActions("GameSceneUIManager", &Manager::instance, kHandlers);
    // A second call is needed because these methods take an int, which makes their member pointers
    // a different type that cannot share an array with the others. A new handler goes into the
    // table that fits its signature: PauseBtnClick() belongs in kHandlers, PopupOnOff(int) in
    // kNumberHandlers.
    engine::RegisterInstanceActions("GameSceneUIManager", &Manager::instance, kNumberHandlers);
}

}  // namespace game
