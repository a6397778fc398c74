// `GameManager`: the process-wide state of the game. A static class that holds the mission flags read
// every frame by the gameplay components, the campaign and mission being played, the running score, the
// player's holdings of the 22 resource kinds with each kind's marketplace item identifier, the signed-in
// player's identity, and the accessors over the preference store for settings and campaign progress.
// Everything here runs on the main thread (AccessToken is written once by the sign-in continuation
// before it hands its follow-up work to the main thread).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/ResourceVector.h"

namespace game {

class GameManager {
  public:
    GameManager() = delete;

    // Mission flags.
    static inline bool isGamePlayRunning = false;
    static inline bool isCanShoot = false;
    static inline bool isBombThrow = false;
    static inline bool isPlayerShield = false;

    // Counters and identity.
    static inline int32_t CurrentCampaign = 0;
    static inline int32_t GetCurrentPlayingMissionNo = 1;
    static inline int32_t TotalCampaign = 5;
    static inline int32_t HighScore = 0;
    static inline int32_t HighScoreInAPI = 0;
    static inline std::string AccessToken;
    static inline std::chrono::system_clock::time_point BackgroundTime = std::chrono::system_clock::now();
    static inline int32_t GeneratedResourcesNo = 0;
    static inline int32_t GeneratedBulletNo = 0;
    static inline int32_t GeneratedBombNo = 0;

    // The player's holdings, in resource-vector order.
    static inline int32_t PlaneEngine = 0;
    static inline int32_t BarrelOfOil = 0;
    static inline int32_t BrokenHelicopterParts = 0;
    static inline int32_t HelicopterEngine = 0;
    static inline int32_t Wood = 0;
    static inline int32_t CrateOfGas = 0;
    static inline int32_t CrateOfOil = 0;
    static inline int32_t PlaneParts = 0;
    static inline int32_t Shield = 0;
    static inline int32_t Iron = 0;
    static inline int32_t BrokenPlaneParts = 0;
    static inline int32_t Ammunition = 0;
    static inline int32_t Electronics = 0;
    static inline int32_t Weapon = 0;
    static inline int32_t Plasma = 0;
    static inline int32_t BarrelOfGas = 0;
    static inline int32_t HelicopterParts = 0;
    static inline int32_t Steel = 0;
    static inline int32_t Titanium = 0;
    static inline int32_t ArmorPiercingRounds = 0;
    static inline int32_t AdvancedElectronics = 0;
    static inline int32_t Aluminium = 0;

    static inline std::string UserName;
    static inline std::string UserID;

    // The marketplace item identifier of each resource kind: fixed values of the game.
    static constexpr std::string_view PlaneEngineID = "01GR2BHBBSG7N0DTVY24N63CWY";
    static constexpr std::string_view BarrelOfOilID = "01GR2B8V6VVKA619AW46YNZFF2";
    static constexpr std::string_view BrokenHelicopterPartsID = "01GR2B9X4VJ1JQ8DXN7FEV8VHP";
    static constexpr std::string_view HelicopterEngineID = "01GR2BEYDA43BNEK6KJHDC1X59";
    static constexpr std::string_view WoodID = "01GR2B5HQTK1SVCT3TP43ZH0BA";
    static constexpr std::string_view CrateOfGasID = "01GR2BCW2BDXHPPP8HXVKSKHES";
    static constexpr std::string_view CrateOfOilID = "01GR2BC0JJMEQY1Z20F2WX6P6V";
    static constexpr std::string_view PlanePartsID = "01GR2BJK2GBF421GG9BQJQYD03";
    static constexpr std::string_view ShieldID = "01GR2BNTHA1C414H3NRDZTDX98";
    static constexpr std::string_view IronID = "01GQ7T21F663E8YQRTNBQCWYP0";
    static constexpr std::string_view BrokenPlanePartsID = "01GR2BB0C1S8XZZDM5ZB36Y8BW";
    static constexpr std::string_view AmmunitionID = "01GR2B6MV038ZNDPR50KCMT90F";
    static constexpr std::string_view ElectronicsID = "01GR2BE0E7MZKE46MYSN734P5P";
    static constexpr std::string_view WeaponID = "01GR2BQ4WN05F15B8AKWMG8J4J";
    static constexpr std::string_view PlasmaID = "01GR2BKYWYRM3VDJ3B3V3P0SFC";
    static constexpr std::string_view BarrelOfGasID = "01GR2B80QS947KN13RR936KG0S";
    static constexpr std::string_view HelicopterPartsID = "01GR2BG1R80YBVX3SK5YKB1102";
    static constexpr std::string_view SteelID = "01GR7M57K3RJ4KX4FT4KSG5GRZ";
    static constexpr std::string_view TitaniumID = "01H1ATX08DKKAHBB187ERMYAT1";
    static constexpr std::string_view ArmorPiercingRoundsID = "01H1ATV70YB2GX3ESZC2H0R4DY";
    static constexpr std::string_view AdvancedElectronicsID = "01H1ATW6TJADBZ29TKEJFJ17PH";
    static constexpr std::string_view AluminiumID = "01H1ATT0BV1TP4R3M7S9HT6019";

    // The identifiers in resource-vector order: identifier i always travels with count i.
    static const std::array<std::string_view, kResourceKindCount> ResourceItemIDs;

    // Count field of resource index 0 to 21.
    static int32_t& ResourceCount(int index);
    // The 22 counts copied out, and written back, in vector order.
    static ResourceVector Resources();
    static void SetResources(const ResourceVector& counts);

    // Preference accessors. Every setter writes the store to disk at once, so a setting survives a crash.
    static int32_t GetCurrentPlaneNo();
    static void SetCurrentPlaneNo(int PlaneNo);
    static bool isPlaneSelected(int PlaneNo);
    static int32_t GetPlaneLevelNo(int PlaneNo);
    static void SetPlaneLevelNo(int PlaneNo);  // raises the stored level by one
    static int32_t GetSoundOnOff();
    static bool isSoundOn();
    static void SetSoundOnOff();  // toggles
    static int32_t GetVibrateOnOff();
    static bool isVibrateOn();
    static void SetVibrateOnOff();  // toggles
    static int32_t GetLastMission();
    static void SetLastMission(int CampaignNo);
    static int32_t GetCurrentMission(int CampaignNo);
    static void SetCurrentMission(int CampaignNo);  // unlocks the next mission of the campaign
    static int32_t GetLevelBestScore(int CampaignNo, int LvlNo);
    static void SetLevelBestScore();  // HighScore under (CurrentCampaign, GetCurrentPlayingMissionNo)

    // The preference keys.
    static constexpr std::string_view CurrentPlaneKey = "CurrentPlane";
    static constexpr std::string_view SoundKey = "Sound";
    static constexpr std::string_view VibrateKey = "Vibrate";
    static constexpr std::string_view LastMissionKey = "LastMissionNo";
    static std::string PlaneLevelKey(int PlaneNo);                    // "PlaneLevel2"
    static std::string CurrentMissionKey(int CampaignNo);             // "CurrentMission0"
    static std::string LevelBestScoreKey(int CampaignNo, int LvlNo);  // "4HighScore10"

    // Puts every field back to its initial value (a new session in the same process, or a test).
    static void ResetToInitialValues();
};

}  // namespace game
