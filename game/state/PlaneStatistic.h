// The six upgradable statistics of a plane, numbered 0 to 5 as the hangar's upgrade rows are, and the
// value each statistic takes at a level: it moves in N equal steps from the low value at level 0 to the
// high value at level N, N being the length of the statistic's price table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/state/PlaneCatalogue.h"

namespace game {

enum class PlaneStatistic : int32_t {
    FirePower = 0,
    FireRate = 1,
    FirePositions = 2,
    Defence = 3,
    BombRate = 4,
    BombDamage = 5,
};

inline constexpr int kPlaneStatisticCount = 6;

inline constexpr std::array<PlaneStatistic, kPlaneStatisticCount> kPlaneStatistics = {
    PlaneStatistic::FirePower, PlaneStatistic::FireRate, PlaneStatistic::FirePositions,
    PlaneStatistic::Defence,   PlaneStatistic::BombRate, PlaneStatistic::BombDamage};

// A "pause" statistic is a time between shots: its value falls from low to high as the level rises.
constexpr bool IsPauseStatistic(PlaneStatistic statistic) {
    return statistic == PlaneStatistic::FireRate || statistic == PlaneStatistic::BombRate;
}

// Name of the statistic's level field, used in error messages ("PlaneFirePowerLevel").
std::string_view StatisticLevelFieldName(PlaneStatistic statistic);

int32_t& StatisticLevel(Planes& plane, PlaneStatistic statistic);
int32_t StatisticLevel(const Planes& plane, PlaneStatistic statistic);
float StatisticLowValue(const Planes& plane, PlaneStatistic statistic);
float StatisticHighValue(const Planes& plane, PlaneStatistic statistic);
const std::vector<PlaneResourcesName>& StatisticPriceTable(const Planes& plane, PlaneStatistic statistic);

// The in-flight value at `level` with N = `steps`, in 32-bit floats in this order: difference, divided
// by N, multiplied by the level, then added to (grows) or subtracted from (pause) the low value.
float StatisticValueAt(PlaneStatistic statistic, float low, float high, int32_t steps, int32_t level);

// The plane's in-flight value of the statistic at its current level.
float StatisticValue(const Planes& plane, PlaneStatistic statistic);

// Fire positions become a whole number of fire origins, truncated toward zero.
int32_t FireOriginCount(const Planes& plane);

}  // namespace game
