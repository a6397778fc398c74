// The HUD's score labels after a scoring hit.
#include "game/mission/CombatHud.h"

#include <string>

#include "game/mission/SceneEffects.h"
#include "game/state/GameManager.h"

namespace game {

void RefreshScoreLabels() {
    // No HUD installed means there is nothing to refresh, so scoring code can call this without
    // checking first.
    const CombatHud* hud = CombatHud::instance;
    if (hud == nullptr) {
        return;
    }
    // The labels show the values as they stand now, so a caller has to change the score before
    // calling.
    SetLabelText(hud->ScoreText(), std::to_string(GameManager::HighScore));
    SetLabelText(hud->BestScoreText(),
                 std::to_string(GameManager::GetLevelBestScore(GameManager::CurrentCampaign,
                                                               GameManager::GetCurrentPlayingMissionNo)));
}

}  // namespace game
