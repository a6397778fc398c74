// What the hangar shows for one statistic of a plane: the value at the current level, the step one
// upgrade adds, and two gauges (the current value and the value after one more upgrade) as fractions
// of the statistic's best value. Pause statistics (fire rate, bomb rate) are shown climbing from their
// high value to their low value, so that their gauges fill up as the pause gets shorter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/PlaneCatalogue.h"
#include "game/state/PlaneStatistic.h"

namespace game {

struct StatisticRowDisplay {
    float value = 0;
    float step = 0;
    float currentFill = 0;     // 0..1
    float nextFill = 0;        // 0..1
    bool atLastLevel = false;  // no further upgrade step exists

    // "1.5 + 0.5": the value, then the step, as a player reads them (FormatForPeople).
    std::string Text() const;
};

// The titles of the six statistics in the upgrade cost popup, by row number.
inline constexpr std::array<std::string_view, kPlaneStatisticCount> kStatisticTitles = {
    "Fire Power", "Fire Rate", "Fire Position", "Defence", "BombRate", "BombDamage"};

StatisticRowDisplay StatisticRow(const Planes& plane, PlaneStatistic statistic);

// The gauge of holding `held` of a resource that costs `required`, 0..1. A resource not needed (0)
// counts as fully held.
float HeldFraction(int32_t held, int32_t required);

}  // namespace game
