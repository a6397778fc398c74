// The process-wide game state and its preference accessors.
#include "game/state/GameManager.h"

#include <cassert>

#include "engine/storage/AppStorage.h"
#include "engine/storage/StorageLog.h"

namespace game {
namespace {

using Gm = GameManager;

// Turns a resource index into the static counter that holds it. The order must match
// ResourceItemIDs below and the member list of PlaneResourcesName, because one index selects the
// count, the identifier and the price: index 4 is Wood in all three. Two swapped entries would
// still compile and quietly exchange two holdings.
constexpr std::array<int32_t*, kResourceKindCount> kResourceFields = {&Gm::PlaneEngine,
                                                                      &Gm::BarrelOfOil,
                                                                      &Gm::BrokenHelicopterParts,
                                                                      &Gm::HelicopterEngine,
                                                                      &Gm::Wood,
                                                                      &Gm::CrateOfGas,
                                                                      &Gm::CrateOfOil,
                                                                      &Gm::PlaneParts,
                                                                      &Gm::Shield,
                                                                      &Gm::Iron,
                                                                      &Gm::BrokenPlaneParts,
                                                                      &Gm::Ammunition,
                                                                      &Gm::Electronics,
                                                                      &Gm::Weapon,
                                                                      &Gm::Plasma,
                                                                      &Gm::BarrelOfGas,
                                                                      &Gm::HelicopterParts,
                                                                      &Gm::Steel,
                                                                      &Gm::Titanium,
                                                                      &Gm::ArmorPiercingRounds,
                                                                      &Gm::AdvancedElectronics,
                                                                      &Gm::Aluminium};

int32_t ReadInt(std::string_view key, int32_t fallback) {
    return engine::AppPreferences().GetInt(key, fallback);
}

// Sets the value, then saves the store straight away. The setters return nothing, so a failed save
// shows up only in the storage log, under the key concerned; SetInt is not undone here.
void WriteInt(std::string_view key, int32_t value) {
    engine::Preferences& preferences = engine::AppPreferences();
    preferences.SetInt(key, value);
    if (engine::IoStatus saved = preferences.Save(); !saved) {
        engine::StorageLog("Preferences: cannot save " + std::string(key) + ": " + saved.Error());
    }
}

}  // namespace

// Entry i must name the same kind as entry i of kResourceFields. The array type fixes the length
// but not the order, and an entry left out would compile and leave an empty identifier at the end.
const std::array<std::string_view, kResourceKindCount> GameManager::ResourceItemIDs = {
    PlaneEngineID,
    BarrelOfOilID,
    BrokenHelicopterPartsID,
    HelicopterEngineID,
    WoodID,
    CrateOfGasID,
    CrateOfOilID,
    PlanePartsID,
    ShieldID,
    IronID,
    BrokenPlanePartsID,
    AmmunitionID,
    ElectronicsID,
    WeaponID,
    PlasmaID,
    BarrelOfGasID,
    HelicopterPartsID,
    SteelID,
    TitaniumID,
    ArmorPiercingRoundsID,
    AdvancedElectronicsID,
    AluminiumID};

// Returns a reference to the counter itself, so callers can assign through it, as SetResources
// does. The assert disappears in builds that define NDEBUG, so keeping the index within range is
// up to the caller.
int32_t& GameManager::ResourceCount(int index) {
    assert(IsResourceIndex(index) && "resource indexes are 0 to 21");
    return *kResourceFields[static_cast<size_t>(index)];
}

ResourceVector GameManager::Resources() {
    ResourceVector counts{};
    for (int i = 0; i < kResourceKindCount; ++i) {
        counts[i] = ResourceCount(i);
    }
    return counts;
}

// Replaces all the holdings rather than adding to them, so a caller granting resources must start
// from Resources(). Only memory changes; no preference is written.
void GameManager::SetResources(const ResourceVector& counts) {
    for (int i = 0; i < kResourceKindCount; ++i) {
        ResourceCount(i) = counts[i];
    }
}

// The key texts built here and in the next two functions locate values already on players' disks;
// a changed format would make the getters fall back to their defaults.
std::string GameManager::PlaneLevelKey(int PlaneNo) {
    return "PlaneLevel" + std::to_string(PlaneNo);
}

std::string GameManager::CurrentMissionKey(int CampaignNo) {
    return "CurrentMission" + std::to_string(CampaignNo);
}

// The word between the two numbers keeps pairs apart: campaign 1, level 12 gives "1HighScore12",
// while campaign 11, level 2 gives "11HighScore2".
std::string GameManager::LevelBestScoreKey(int CampaignNo, int LvlNo) {
    return std::to_string(CampaignNo) + "HighScore" + std::to_string(LvlNo);
}

// Until a choice has been stored, plane 0 counts as the selected one.
int32_t GameManager::GetCurrentPlaneNo() {
    return ReadInt(CurrentPlaneKey, 0);
}

void GameManager::SetCurrentPlaneNo(int PlaneNo) {
    WriteInt(CurrentPlaneKey, PlaneNo);
}

bool GameManager::isPlaneSelected(int PlaneNo) {
    return PlaneNo == GetCurrentPlaneNo();
}

int32_t GameManager::GetPlaneLevelNo(int PlaneNo) {
    return ReadInt(PlaneLevelKey(PlaneNo), 0);
}

// Takes no level: it reads the stored one and writes it back plus one. The first call for plane 2
// finds nothing, reads 0 and stores 1 under "PlaneLevel2". No upper limit is applied here.
void GameManager::SetPlaneLevelNo(int PlaneNo) {
    WriteInt(PlaneLevelKey(PlaneNo), GetPlaneLevelNo(PlaneNo) + 1);
}

int32_t GameManager::GetSoundOnOff() {
    return ReadInt(SoundKey, 1);
}

// Just the value 1 means on. Any other stored number reads as off, and the next toggle turns it
// into 1.
bool GameManager::isSoundOn() {
    return GetSoundOnOff() == 1;
}

void GameManager::SetSoundOnOff() {
    WriteInt(SoundKey, isSoundOn() ? 0 : 1);
}

int32_t GameManager::GetVibrateOnOff() {
    return ReadInt(VibrateKey, 1);
}

bool GameManager::isVibrateOn() {
    return GetVibrateOnOff() == 1;
}

void GameManager::SetVibrateOnOff() {
    WriteInt(VibrateKey, isVibrateOn() ? 0 : 1);
}

int32_t GameManager::GetLastMission() {
    return ReadInt(LastMissionKey, 0);
}

void GameManager::SetLastMission(int CampaignNo) {
    WriteInt(LastMissionKey, CampaignNo);
}

// Missions count from 1, so the first mission of a campaign is open before anything has been
// stored.
int32_t GameManager::GetCurrentMission(int CampaignNo) {
    return ReadInt(CurrentMissionKey(CampaignNo), 1);
}

// Relies on GetCurrentPlayingMissionNo still holding the mission just finished, and on that
// mission belonging to CampaignNo. With mission 3 unlocked, finishing 3 stores 4, while replaying
// 2 stores nothing.
void GameManager::SetCurrentMission(int CampaignNo) {
    const int32_t unlocked = GetCurrentMission(CampaignNo);
    if (unlocked > GetCurrentPlayingMissionNo) {
        return;  // finishing an earlier mission unlocks nothing
    }
    // Caps the stored number at 10: 9 becomes 10, and 10 is written again as 10.
    WriteInt(CurrentMissionKey(CampaignNo), unlocked > 9 ? 10 : unlocked + 1);
}

int32_t GameManager::GetLevelBestScore(int CampaignNo, int LvlNo) {
    return ReadInt(LevelBestScoreKey(CampaignNo, LvlNo), 0);
}

// Writes HighScore as it stands, without comparing it with the stored score; that comparison
// belongs to the caller. The campaign, mission and score fields must all be set before the call.
void GameManager::SetLevelBestScore() {
    WriteInt(LevelBestScoreKey(CurrentCampaign, GetCurrentPlayingMissionNo), HighScore);
}

// Touches only the static fields, so settings and campaign progress in the preference store
// survive. The values repeat the initialisers in the header, so a new field or a changed initial
// value has to be entered in both places.
void GameManager::ResetToInitialValues() {
    isGamePlayRunning = false;
    isCanShoot = false;
    isBombThrow = false;
    isPlayerShield = false;
    CurrentCampaign = 0;
    GetCurrentPlayingMissionNo = 1;
    TotalCampaign = 5;
    HighScore = 0;
    HighScoreInAPI = 0;
    AccessToken.clear();
    BackgroundTime = std::chrono::system_clock::now();
    GeneratedResourcesNo = 0;
    GeneratedBulletNo = 0;
    GeneratedBombNo = 0;
    SetResources(ResourceVector{});
    UserName.clear();
    UserID.clear();
}

}  // namespace game
