// The screen flow: panels, bottom bar, settings toggles, campaign and mission selection, mission start,
// pause, restart, next mission and the return from the background.
#include "game/screens/GameSceneUIManager.h"

#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/AppStorage.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/MissionEnd.h"
#include "game/mission/MissionTally.h"
#include "game/mission/SaveLoadData.h"
#include "game/mission/SceneEffects.h"
#include "game/screens/AwayTimeout.h"
#include "game/screens/SoundManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/AuctionHouse.h"

namespace game {
namespace {

// Turns button presses into screen changes. PopupOnOff is the hub: it hides every panel in PopupBG
// and shows one, and the home, campaign, hangar, resources and settings handlers go through it.
// Mission starts from home, restart and next all end in LevelButtonClick, which reads
// GameManager::CurrentCampaign, so that must be set first. Pausing and resuming work through the
// time scale and the isGamePlayRunning flag. The panel numbers here must match the order of
// PopupBG in the scene content.
constexpr int kHomePanel = 0;
constexpr int kCampaignsPanel = 1;
constexpr int kHangarPanel = 2;
constexpr int kResourcesPanel = 3;
constexpr int kMissionPanel = 4;
constexpr int kSettingsPanel = 5;
constexpr int kPausePanel = 12;
constexpr int kMissionSelectionPanel = 14;

// Positions in GamePlayDownBtns, numbered apart from the panels: the hangar is button 0 but panel
// 2.
constexpr int kHangarButton = 0;
constexpr int kCampaignsButton = 1;
constexpr int kMarketplaceButton = 3;
constexpr int kNoBottomButton = -1;  // every bottom-bar button in its normal image

constexpr int kMissionsPerCampaign = 10;
constexpr int kLastCampaign = 4;

void SetAllActive(const std::vector<engine::ObjectRef>& refs, bool active) {
    for (const engine::ObjectRef& ref : refs) {
        ref.SetActive(active);
    }
}

void SetImageSprite(const engine::ObjectRef& ref, const engine::SpriteRef& sprite) {
    if (engine::GameObject* object = ref.Get()) {
        if (auto* image = object->GetComponent<engine::Image>()) {
            image->SetSprite(sprite);
        }
    }
}

template <class Refs>
const engine::ObjectRef* At(const Refs& refs, int index) {
    // Null stands for an index outside the list, negative ones included. DownBtnSpriteSetup relies
    // on this: kNoBottomButton is -1, finds no button and so lights none.
    return index >= 0 && static_cast<size_t>(index) < refs.size() ? &refs[static_cast<size_t>(index)]
                                                                  : nullptr;
}

void PlaySound(std::string_view name) {
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->SoundBtnClicked(name);
    }
}

}  // namespace

void GameSceneUIManager::Awake() {
    // This class has its own instance, which hides the one in MissionWarnings, so the second
    // assignment needs the qualified name.
    instance = this;
    MissionWarnings::instance = this;
}

void GameSceneUIManager::OnDestroy() {
    // Each pointer is cleared only while it still names this object, so if another manager's Awake
    // has already taken it over, the newer one is kept.
    if (instance == this) {
        instance = nullptr;
    }
    if (MissionWarnings::instance == this) {
        MissionWarnings::instance = nullptr;
    }
}

void GameSceneUIManager::Start() {
    DownButtonsObj.SetActive(false);
    SoundUISetup();
    VibrateUISetup();
    SetAllActive(PopupBG, false);
    // With no stored choice of plane, plane 0 goes through the ordinary purchase handler, which
    // selects it if it is owned and otherwise checks its price.
    if (!engine::AppPreferences().HasKey(GameManager::CurrentPlaneKey)) {
        PlaneBuyButtonClick(0);
        // The purchase opens the plane's details; at start-up the sign-in screens are in front and no
        // game panel may show behind them.
        SetAllActive(PopupBG, false);
    }
    // Runs after the possible purchase so that the list shows its result. PlaneOnOff follows
    // because PlaneSetup switches the model only when the flown plane has an owned entry in the
    // list.
    PlaneSetup();
    PlaneOnOff(GameManager::GetCurrentPlaneNo());
    if (GameManager::isSoundOn() && SoundManager::instance != nullptr) {
        if (engine::AudioSource* music = SoundManager::instance->Music.Get()) {
            music->Play();
        }
    }
    // Comes last, since going home shows the bar and a panel that the steps above would hide
    // again.
    if (HomeWithoutSignIn) {
        GameHomeButtonClick();
    }
}

// ---- Panels and the bottom bar ----

void GameSceneUIManager::PopupOnOff(int No) {
    // Everything is hidden before one panel is shown, which keeps a single panel visible. A popup
    // meant to lie over another panel must therefore be switched on after this call, as PlaneClick
    // does with the details. With a number outside PopupBG no panel is left showing and an error
    // is logged.
    HideAllBanners();
    SetAllActive(PopupBG, false);
    if (const engine::ObjectRef* panel = At(PopupBG, No)) {
        panel->SetActive(true);
    } else {
        engine::LogError("GameSceneUIManager: no panel " + std::to_string(No));
    }
    PlayAnimatorState(BackGroundObj, No == kHomePanel ? "HalvornBGAnim" : "HalvornUIScreensBG");
    if (No == kMissionWonPanel) {
        // The won panel opens when a mission is won: the next mission unlocks now, not only on Next, so
        // going home from the win screen keeps it.
        GameManager::SetCurrentMission(GameManager::CurrentCampaign);
    }
}

void GameSceneUIManager::DownBtnSpriteSetup(int No) {
    if (GamePlayDownBtnSprites.size() < 2) {
        engine::LogError("GameSceneUIManager: GamePlayDownBtnSprites needs a normal and a selected sprite");
        return;
    }
    for (const engine::ObjectRef& button : GamePlayDownBtns) {
        SetImageSprite(button, GamePlayDownBtnSprites[0]);
    }
    if (const engine::ObjectRef* button = At(GamePlayDownBtns, No)) {
        SetImageSprite(*button, GamePlayDownBtnSprites[1]);
    }
}

void GameSceneUIManager::GameHomeButtonClick() {
    // PauseBtnClick leaves the scale at 0, so going home from a paused mission has to set time
    // running again.
    SetTimeScale(1);
    if (GamePlayManager::instance != nullptr) {
        GamePlayManager::instance->LeaveMission();  // a win still in its fireworks is settled now
        GamePlayManager::instance->PlayerResources();
    }
    GameManager::isGamePlayRunning = false;
    DownButtonsObj.SetActive(true);
    BackGroundObj.SetActive(true);
    DownBtnSpriteSetup(kNoBottomButton);  // home has no button of its own: none stays lit
    PopupOnOff(kHomePanel);
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::CampaignButtonClick() {
    for (size_t c = 0; c < CampgainMissionNoTxts.size(); ++c) {
        SetLabelText(CampgainMissionNoTxts[c],
                     std::to_string(GameManager::GetCurrentMission(static_cast<int>(c))) + " / " +
                         std::to_string(kMissionsPerCampaign));
    }
    PopupOnOff(kCampaignsPanel);
    DownBtnSpriteSetup(kCampaignsButton);
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::HangerButtonClick() {
    PopupOnOff(kHangarPanel);
    DownBtnSpriteSetup(kHangarButton);
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::AuctionButtonClick() {
    // The marketplace is not one of the PopupBG panels, so the panels and the bar are hidden here
    // by hand instead of through PopupOnOff.
    DownBtnSpriteSetup(kMarketplaceButton);
    SetAllActive(PopupBG, false);
    DownButtonsObj.SetActive(false);
    if (Halvorn::AuctionHouse* house = Halvorn::AuctionHouse::Instance()) {
        house->Open();
        // The balance in the marketplace's header changes while the player is away from it (a lot sold,
        // a bid outdone, a reward): a signed-in player's profile is asked for again on every opening. The
        // answer fills the header; without one the header keeps what it showed.
        if (!GameManager::AccessToken.empty()) {
            house->StartIndependentTask(
                house->GetMyProfileWithoutRaycastBlocker([](const std::optional<Halvorn::Profile>&) {}));
        }
    } else {
        engine::LogError("GameSceneUIManager: the scene has no marketplace to open");
    }
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::PlayerResourcesButtonClick() {
    for (size_t k = 0; k < ResourcesTxts.size() && k < static_cast<size_t>(kResourceKindCount); ++k) {
        SetLabelText(ResourcesTxts[k], FormatD3(GameManager::ResourceCount(static_cast<int>(k))));
    }
    PopupOnOff(kResourcesPanel);
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::SettingButtonClick() {
    PopupOnOff(kSettingsPanel);
    PlaySound("ButtonClicked");
}

// ---- Settings toggles ----

void GameSceneUIManager::SoundUISetup() {
    const engine::SpriteRef& sprite = GameManager::isSoundOn() ? SettingOnImg : SettingOffImg;
    SetImageSprite(SoundButton, sprite);
    SetImageSprite(PauseSoundButton, sprite);
    // The click is played here, so SoundButtonClick does not play one itself. Start also passes
    // through this line.
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::VibrateUISetup() {
    const engine::SpriteRef& sprite = GameManager::isVibrateOn() ? SettingOnImg : SettingOffImg;
    SetImageSprite(VibrateButton, sprite);
    SetImageSprite(PauseVibrateButton, sprite);
}

void GameSceneUIManager::SoundButtonClick() {
    GameManager::SetSoundOnOff();
    SoundUISetup();
    if (SoundManager::instance != nullptr) {
        SoundManager::instance->MusicOnOff();
    }
}

void GameSceneUIManager::VibrateButtonClick() {
    GameManager::SetVibrateOnOff();
    VibrateUISetup();
    PlaySound("ButtonClicked");
}

// ---- Campaigns and missions ----

void GameSceneUIManager::CampaignLevelClick(int CampaignNo) {
    // SetLastMission is given the campaign, despite its name: HomeStartButtonClick reads it back
    // with GetLastMission and uses it as a campaign number.
    SetTimeScale(1);
    GameManager::CurrentCampaign = CampaignNo;
    GameManager::SetLastMission(CampaignNo);
    const int unlocked = GameManager::GetCurrentMission(CampaignNo);
    for (size_t i = 0; i < LevelScreenSelectObj.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (const engine::ObjectRef* lock = At(LevelScreenLockObj, slot)) {
            // Slots count from 0 and missions from 1. With 3 missions unlocked, slots 0 to 2 are
            // open, slots from 3 on are locked, and slot 2, the newest mission, is marked as
            // selected.
            lock->SetActive(slot >= unlocked);
        }
        if (const engine::ObjectRef* open = At(LevelScreenUnlockObj, slot)) {
            open->SetActive(slot < unlocked);
        }
        LevelScreenSelectObj[i].SetActive(slot == unlocked - 1);
        if (const engine::ObjectRef* best = At(LevelScreenHighScoreTxt, slot)) {
            SetLabelText(*best, std::to_string(GameManager::GetLevelBestScore(CampaignNo, slot + 1)));
        }
    }
    PopupOnOff(kMissionSelectionPanel);
}

// Starts or restarts a mission of CurrentCampaign. Apart from a log line nothing changes until the
// lock check has passed, so a press on a locked mission leaves the screen as it was: with 3 as the
// current mission, LevelNo 3 goes on and 4 returns. Without a GamePlayManager the HUD is still
// prepared but no campaign object is switched on.
void GameSceneUIManager::LevelButtonClick(int LevelNo) {
    std::ostringstream timescale;
    timescale << "Timescale" << GetTime().TimeScale();  // "Timescale1", "Timescale0"
    engine::LogInfo(timescale.str());
    const int campaign = GameManager::CurrentCampaign;
    if (GameManager::GetCurrentMission(campaign) < LevelNo) {
        return;  // locked
    }
    GamePlayManager* controller = GamePlayManager::instance;
    if (controller != nullptr) {
        // All campaign objects go off here, the chosen one included, and that one comes on again
        // below. A restart thus switches the same object off and on.
        SetAllActive(controller->CampaignsMissionObj, false);
        controller->ResetMissionTally();
    }
    GameManager::HighScore = 0;
    SetLabelText(GamePlayScoreTxt, std::to_string(GameManager::HighScore));
    SetLabelText(GamePlayHighScoreTxt, std::to_string(GameManager::GetLevelBestScore(campaign, LevelNo)));

    // A plain variable, whatever its name suggests. It is set before the campaign object is
    // activated, so code that runs on activation finds the new number.
    GameManager::GetCurrentPlayingMissionNo = LevelNo;
    if (controller != nullptr) {
        if (const engine::ObjectRef* level = At(controller->CampaignsMissionObj, campaign)) {
            level->SetActive(true);
        }
    }
    SetLabelText(MissionNoTxt, std::to_string(LevelNo));

    // An empty gauge means the support is ready, so both buttons start usable.
    SetImageFill(ShieldPowerupFillImg, 0);
    SetImageFill(AirSupportFillImg, 0);
    GameManager::isGamePlayRunning = true;
    GameManager::isCanShoot = true;
    GameManager::isBombThrow = true;

    BackGroundObj.SetActive(false);
    DownButtonsObj.SetActive(false);
    ShowPilotName();
    PopupOnOff(kMissionPanel);
    PlayAnimatorState(PlayerObj, "PlayerPlaneCome");

    // Boss bars, hit glow, shield and air support may still be on from an attempt that was cut
    // short, so each is switched off here.
    MiniBossHealthObj.SetActive(false);
    MainBossHealthObj.SetActive(false);
    HitBGGlowObj.SetActive(false);
    GameManager::isPlayerShield = false;
    SetAllActive(ShieldParticleObj, false);
    SetAllActive(AirSupportObj, false);
    PlaneOnOff(GameManager::GetCurrentPlaneNo());
    PlaySound("ButtonClicked");
}

void GameSceneUIManager::ShowPilotName() {
    SetLabelText(GamePlayUserName,
                 GameManager::UserName.empty() ? std::string(kGuestPilot) : GameManager::UserName);
}

void GameSceneUIManager::HomeStartButtonClick() {
    const int campaign = GameManager::GetLastMission();
    engine::LogInfo(std::to_string(GameManager::GetCurrentMission(campaign)));
    engine::LogInfo(std::to_string(campaign));
    GameManager::CurrentCampaign = campaign;
    LevelButtonClick(GameManager::GetCurrentMission(campaign));
}

void GameSceneUIManager::LevelRestartButtonClick() {
    LevelButtonClick(GameManager::GetCurrentPlayingMissionNo);
}

void GameSceneUIManager::NextLevelButtonClick() {
    // Must come before LevelButtonClick, which turns away a mission that is not yet unlocked.
    GameManager::SetCurrentMission(GameManager::CurrentCampaign);
    const int mission = GameManager::GetCurrentPlayingMissionNo;
    const int campaign = GameManager::CurrentCampaign;
    // Mission 4 leads to mission 5 of the same campaign; mission 10 of campaign 2 leads to mission
    // 1 of campaign 3. After mission 10 of campaign 4, the last, the campaign list opens instead.
    if (mission == kMissionsPerCampaign && campaign == kLastCampaign) {
        CampaignButtonClick();
    } else if (mission < kMissionsPerCampaign) {
        LevelButtonClick(mission + 1);
    } else {
        GameManager::CurrentCampaign = campaign + 1;
        LevelButtonClick(1);
    }
}

// ---- Pause ----

void GameSceneUIManager::PauseBtnClick() {
    // The pause panel is laid over the mission HUD directly. PopupOnOff would hide the HUD and
    // change the background animation, and ResumeGameBtnClick could not simply take the pause
    // panel away again.
    if (const engine::ObjectRef* pause = At(PopupBG, kPausePanel)) {
        pause->SetActive(true);
    }
    SetTimeScale(0);
    GameManager::isGamePlayRunning = false;
}

void GameSceneUIManager::ResumeGameBtnClick() {
    if (const engine::ObjectRef* pause = At(PopupBG, kPausePanel)) {
        pause->SetActive(false);
    }
    SetTimeScale(1);
    GameManager::isGamePlayRunning = true;
}

void GameSceneUIManager::SetTimeScale(float scale) {
    GetEngine().GetTime().SetTimeScale(scale);
}

// ---- Focus ----

void GameSceneUIManager::OnApplicationFocus(bool focus) {
    if (focus) {
        BackToGame();
        return;
    }
    engine::LogInfo("false");
    // Leaving only records the time; the decision to sign out is made on return.
    GameManager::BackgroundTime = Now();
}

void GameSceneUIManager::BackToGame() {
    if (!IsAwayTooLong(GameManager::BackgroundTime, Now())) {
        return;
    }
    engine::Engine* engine = &GetEngine();
    // Without a hook there is no sign-out to wait for, so the reload is requested at once.
    if (!SignOutHook) {
        engine->RequestSceneReload();
        return;
    }
    // The scene reloads only once the sign-out has completed, so the sign-out never acts on the reloaded
    // scene's sign-in screens. The engine outlives every scene.
    SignOutHook([engine] { engine->RequestSceneReload(); });
}

}  // namespace game
