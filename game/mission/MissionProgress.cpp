// Measuring the progress through a level.
#include "game/mission/MissionProgress.h"

#include <cmath>

namespace game {

// With limits 0 and -6000 and the level at -1500, distance is 6000 and travel 1500, giving 25
// percent and 0.25. A zero distance leaves both ratios at 0.
MissionProgress MeasureMissionProgress(float downLimit, float upperLimit, float levelY) {
    MissionProgress progress;
    progress.distance = std::fabs(upperLimit - downLimit);
    progress.travelDistance = downLimit - levelY;
    if (progress.distance > 0.0f) {
        progress.Percentage = progress.travelDistance * 100.0f / progress.distance;
        progress.LevelCompleteAmount = progress.travelDistance / progress.distance;
    }
    return progress;
}

}  // namespace game
