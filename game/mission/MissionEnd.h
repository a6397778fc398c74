// What an end of mission shows and applies, decided from its status and the shared-out tally:
//   "Win"                         -> sound "GameWinClicked", panel 6, the kept shares are added
//   "Lose" with some share kept   -> sound "GameOverClicked", panel 7, shares added, repair animation
//   "Lose" with nothing kept      -> panel 8, nothing added
//   any other status              -> nothing after the tally is shared out
#pragma once

#include <string_view>

namespace game {

inline constexpr std::string_view kMissionWon = "Win";
inline constexpr std::string_view kMissionLost = "Lose";

// Panels of the screen flow opened at the end of a mission.
inline constexpr int kMissionWonPanel = 6;
inline constexpr int kMissionLostWithRepairPanel = 7;
inline constexpr int kMissionLostPanel = 8;

struct MissionEndPlan {
    int panel = -1;               // -1: no panel
    std::string_view sound;       // empty: none
    bool fillWinLabels = false;   // the win panel's labels (kept shares)
    bool fillLoseLabels = false;  // the lose-with-repair panel's labels (kept and repair shares)
    bool addKeptShares = false;
    bool startRepair = false;
};

// `keptKinds` is the number of resource kinds with a kept share above 0. Statuses compare exactly.
MissionEndPlan PlanMissionEnd(std::string_view status, int keptKinds);

}  // namespace game
