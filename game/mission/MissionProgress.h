// How far the current mission's level has scrolled. The level object moves down from its DownLimit
// toward its UpperLimit; the distance flown is DownLimit minus the level's local vertical position.
#pragma once

namespace game {

struct MissionProgress {
    float distance = 0;             // length of the level's scroll
    float travelDistance = 0;       // distance scrolled so far
    float Percentage = 0;           // 0 at the start, about 100 at the end (the last step can overshoot)
    float LevelCompleteAmount = 0;  // the same as a fraction
};

// 32-bit floats in this order: |UpperLimit - DownLimit|, DownLimit - y, travel * 100 / distance, travel /
// distance. A level of zero length (bad content) measures as no progress instead of dividing by zero.
MissionProgress MeasureMissionProgress(float downLimit, float upperLimit, float levelY);

}  // namespace game
