// The upgrade rows' values, steps and gauges, and the price gauges.
#include "game/screens/HangarRow.h"

#include <algorithm>
#include <cmath>

#include "game/state/PeopleNumbers.h"

namespace game {
namespace {

// A gauge fraction clamped to 0..1; a zero (or broken) divisor shows an empty gauge.
float Gauge(float value, float full) {
    if (!(full > 0.0f)) {
        return 0.0f;
    }
    const float fraction = value / full;
    return std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

std::string StatisticRowDisplay::Text() const {
    return FormatForPeople(value) + " + " + FormatForPeople(step);
}

StatisticRowDisplay StatisticRow(const Planes& plane, PlaneStatistic statistic) {
    const float low = StatisticLowValue(plane, statistic);
    const float high = StatisticHighValue(plane, statistic);
    const auto steps = static_cast<int32_t>(StatisticPriceTable(plane, statistic).size());
    const int32_t level = StatisticLevel(plane, statistic);
    // The shown range runs from `start` at level 0 to `full` at the last level.
    const bool pause = IsPauseStatistic(statistic);
    const float start = pause ? high : low;
    const float full = pause ? low : high;
    StatisticRowDisplay row;
    row.step = steps > 0 ? (full - start) / static_cast<float>(steps) : 0.0f;
    row.value = start + row.step * static_cast<float>(level);
    row.currentFill = Gauge(row.value, full);
    row.nextFill = Gauge(start + row.step * static_cast<float>(level + 1), full);
    row.atLastLevel = level >= steps;
    return row;
}

float HeldFraction(int32_t held, int32_t required) {
    if (required <= 0) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(held) / static_cast<float>(required), 0.0f, 1.0f);
}

}  // namespace game
