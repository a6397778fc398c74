// `GameSceneUIManager`: the controller of every game screen outside the marketplace. It owns the
// full-screen panels (PopupBG, by index: 0 home, 1 campaigns, 2 hangar, 3 resources, 4 mission HUD,
// 5 settings, 6 won, 7 lost with repair, 8 lost, 9 plane details, 10 upgrade cost, 11 plane purchase,
// 12 pause, 13 leaderboard, 14 mission selection, 15 profile, 16 ad reward) and shows one at a time,
// drives the bottom bar (0 hangar, 1 campaigns, 2 resources, 3 marketplace), starts missions, pauses
// and resumes them, unlocks missions, and signs the player out after a long absence. It also shows the
// warning banners, runs the two support actions (shield, air support) and plays the repair animation
// of a lost mission.
//
// Its handlers are bound to buttons by name ("GameSceneUIManager.LevelButtonClick(3)", see
// RegisterScreenComponents). Scene references are set in content; code assigns none of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/References.h"
#include "game/mission/MissionScreens.h"
#include "game/mission/MissionWarnings.h"
#include "game/screens/Plane.h"
#include "game/state/PlaneResourcesName.h"
#include "game/state/ResourceVector.h"

namespace game {

class GameSceneUIManager : public MissionScreens, public MissionWarnings {
  public:
    using Clock = std::chrono::system_clock;
    // Signs the player out and calls `signedOut` once that has completed. Set by the account work; while
    // unset a long absence reloads the scene without signing out.
    using SignOut = std::function<void(std::function<void()> signedOut)>;

    static inline GameSceneUIManager* instance = nullptr;
    static constexpr std::string_view kGuestPilot = "Guest";
    static inline SignOut SignOutHook;

    // Screen flow (PlayerObj, LevelCompleteFillImage, ShieldParticleObj and AirSupportObj come from
    // MissionScreens; MiniBossHealthObj and MainBossHealthObj from MissionWarnings). Text members are objects
    // with a TextLabel.
    engine::ObjectRef BackGroundObj;  // with an Animator: "HalvornBGAnim" (home), "HalvornUIScreensBG"
    engine::ObjectRef DownButtonsObj;
    std::vector<engine::ObjectRef> PopupBG;
    std::vector<engine::ObjectRef> GamePlayDownBtns;
    std::vector<engine::SpriteRef> GamePlayDownBtnSprites;  // [0] normal, [1] selected
    engine::ObjectRef SoundButton;
    engine::ObjectRef PauseSoundButton;
    engine::ObjectRef VibrateButton;
    engine::ObjectRef PauseVibrateButton;
    engine::SpriteRef SettingOnImg;
    engine::SpriteRef SettingOffImg;
    std::vector<engine::ObjectRef> CampgainMissionNoTxts;
    std::vector<engine::ObjectRef> LevelScreenLockObj;
    std::vector<engine::ObjectRef> LevelScreenUnlockObj;
    std::vector<engine::ObjectRef> LevelScreenSelectObj;
    std::vector<engine::ObjectRef> LevelScreenHighScoreTxt;
    std::vector<engine::ObjectRef> ResourcesTxts;
    engine::ObjectRef MissionNoTxt;
    engine::ObjectRef GamePlayUserName;
    engine::ObjectRef GamePlayScoreTxt;
    engine::ObjectRef GamePlayHighScoreTxt;
    engine::ObjectRef HitBGGlowObj;
    engine::ObjectRef ShieldPowerupFillImg;
    engine::ObjectRef AirSupportFillImg;
    std::vector<engine::ObjectRef> TemperObjs;
    std::vector<engine::ObjectRef> AllPlayerPlanesObj;
    engine::ObjectRef RepairingFillObj;
    engine::ObjectRef RepairingLoadingTxt;

    // Members the player's plane, the leaderboard and the ad rewards use.
    engine::ObjectRef AlreadyPuttedPlayerBulletParent;
    engine::ObjectRef AlreadyPuttedPlayerBombParent;
    std::vector<engine::SpriteRef> AllBulletsSprites;
    engine::ObjectRef LeftTopObj;
    engine::ObjectRef RightBottomObj;
    // HUD controls in the play area (the support buttons): the plane is kept above each one shown.
    std::vector<engine::ObjectRef> PlaneKeepOutObjs;
    engine::ObjectRef LeaderBoardObj;
    engine::ObjectRef ProfileUserName;
    engine::ObjectRef ProfileUserTitle;
    engine::ObjectRef ProfileUserBuyCount;
    engine::ObjectRef ProfileUserBuyAmount;
    engine::ObjectRef ProfileUserSoldCount;
    engine::ObjectRef ProfileUserSoldAmount;
    engine::ObjectRef AdCoinsEffectObj;

    // Goes to the home screen at start-up when the scene has no sign-in screens to do it.
    bool HomeWithoutSignIn = false;
    // The wall clock of the focus checks; tests replace it.
    std::function<Clock::time_point()> Now = [] { return Clock::now(); };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    // Operations.
    void PopupOnOff(int No) override;
    void DownBtnSpriteSetup(int No);
    void TemperObjOnOff(int No) override;
    engine::Task RepairingPlan() override;

    // Button handlers.
    void GameHomeButtonClick();
    void CampaignButtonClick();
    void HangerButtonClick();
    void SettingButtonClick();
    void AuctionButtonClick();
    void PlayerResourcesButtonClick();
    void HomeStartButtonClick();
    void CampaignLevelClick(int CampaignNo);
    void LevelButtonClick(int LevelNo);
    // The HUD's pilot: the signed-in player's name, or "Guest" while nobody's name is known.
    void ShowPilotName();
    void LevelRestartButtonClick();
    void NextLevelButtonClick();
    void PauseBtnClick();
    void ResumeGameBtnClick();
    void SoundButtonClick();
    void VibrateButtonClick();
    // Support buttons on the HUD: a ready button (gauge 0) turns its support on for 5 s, then recharges.
    void ShieldObjOnOff();
    void AirSupportObjOnOff();
    // Returning to the app: after more than 5 minutes away, signs out and restarts the scene.
    void BackToGame();

    // ---- Hangar: plane purchase, choice and upgrades (GameSceneUIManagerHangar.cpp) ----
    // Panels: 2 the plane list, 9 the plane's details and upgrade rows, 10 the upgrade cost popup, 11 the
    // purchase popup (not enough resources). Row r of the six upgrade rows is statistic r.
    std::vector<engine::ComponentRef<Plane>> AllPlanes;  // entry i shows catalogue plane i
    engine::SpriteRef BuyStateImg;
    engine::SpriteRef SelectStateImg;
    std::vector<engine::SpriteRef> PlaneSprites;  // per plane: picture for the details panel
    engine::ObjectRef UpgradePlaneImage;
    engine::ObjectRef UpgradePlaneName;
    engine::ObjectRef UpgradePlaneDesc;
    engine::ObjectRef UpgradePlaneLevel;
    engine::ObjectRef LockPlaneUpgradeScene;              // cover over the rows while the plane is not owned
    std::vector<engine::ObjectRef> UpgradePowerupText;    // per row: "value + step"
    std::vector<engine::ObjectRef> UpgradeDarkFillImage;  // per row: gauge after one more upgrade
    std::vector<engine::ObjectRef> UpgradeFillImage;      // per row: gauge of the current value
    // Per row: its upgrade button, disabled with UpgradeMaxText as caption once the statistic is at its
    // last level, else enabled with UpgradeText.
    std::vector<engine::ObjectRef> UpgradeButtons;
    std::string UpgradeText = "UPGRADE";
    std::string UpgradeMaxText = "MAX LEVEL";
    engine::ObjectRef ResourcesPopupPowerUpName;
    engine::ObjectRef ResourcesPopupPowerUpText;
    engine::ObjectRef ResourcesPopupPowerUpDarkFillImage;
    engine::ObjectRef ResourcesPopupPowerUpFillImage;
    std::vector<engine::ObjectRef> ResourcesUpgradePopupReqResourcesTxt;  // 22; each inside its row
    std::vector<engine::ObjectRef> ResourcesUpgradePopupFillImage;        // 22
    engine::ObjectRef EnoghResourceDownBtns;
    engine::ObjectRef NotEnoghResourceDownBtns;
    std::vector<engine::ObjectRef> PlaneBuyPopupResourcesObj;     // 22 rows
    std::vector<engine::ObjectRef> PlaneBuyPopupReqResourcesTxt;  // 22
    std::vector<engine::ObjectRef> PlaneBuyPopupFillImage;        // 22
    engine::ObjectRef BuyEnoghResourceDownBtns;
    engine::ObjectRef BuyNotEnoghResourceDownBtns;
    int32_t currentPlanNoForUpgrade = -1;
    int32_t currentPowerupNoForUpgrade = -1;
    ResourceVector TargetResources{};   // the price under consideration
    ResourceVector CurrentResources{};  // a copy of the player's counts

    void PlaneOnOff(int No);
    void PlaneSetup();
    void PlaneClick(int PlaneNo);
    void PlaneBuyButtonClick(int PlaneNo);
    void PlaneBuyClickInUpgrade();
    void PlanUpgradeButtonClick(int PowerupNo);
    void PlaneUpgradeAndSubtractResources();
    // Closes the cost or purchase popup without buying, back to the plane's details.
    void HangarPopupCloseClick();
    void CurrentResourcesSetup();
    void SetTargetResources(const PlaneResourcesName& price);
    void PlanUpgradeUISetup(int PowerupNo);
    bool isEnoghResources() const;
    // ---- end of the hangar ----

  private:
    // A support action: its gauge, its per-plane effect objects and whether it raises the shield flag.
    struct Support {
        engine::ObjectRef GameSceneUIManager::*gauge;
        std::vector<engine::ObjectRef> GameSceneUIManager::*effects;
        bool shield;
    };

    void StartSupport(Support support);
    engine::Task SupportCycle(Support support);
    void SoundUISetup();
    void VibrateUISetup();
    void SetTimeScale(float scale);
    void HideAllBanners();
    engine::Task TemperObjOff();
};

// Registers GameSceneUIManager for content and its handlers for button bindings.
void RegisterScreenComponents(engine::ComponentRegistry& registry);

}  // namespace game
