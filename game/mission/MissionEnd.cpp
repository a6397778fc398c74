// Deciding the result of an end of mission.
#include "game/mission/MissionEnd.h"

namespace game {

// The loss with kept shares is tested before the plain loss, which would otherwise catch it. An
// unknown status returns the defaults: no panel, no sound, nothing added.
MissionEndPlan PlanMissionEnd(std::string_view status, int keptKinds) {
    MissionEndPlan plan;
    if (status == kMissionWon) {
        plan.panel = kMissionWonPanel;
        plan.sound = "GameWinClicked";
        plan.fillWinLabels = true;
        plan.addKeptShares = true;
    } else if (status == kMissionLost && keptKinds > 0) {
        plan.panel = kMissionLostWithRepairPanel;
        plan.sound = "GameOverClicked";
        plan.fillLoseLabels = true;
        plan.addKeptShares = true;
        plan.startRepair = true;
    } else if (status == kMissionLost) {
        // Only the panel is set, so this loss plays no sound from the plan.
        plan.panel = kMissionLostPanel;
    }
    return plan;
}

}  // namespace game
