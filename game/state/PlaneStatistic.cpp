// Field access and in-flight values of the six plane statistics.
#include "game/state/PlaneStatistic.h"

#include <cassert>

namespace game {
namespace {

// One row per statistic, in statistic order: the fields of `Planes` and `UpgradeType` it uses.
struct StatisticFields {
    // Used in the error texts of ValidateCatalogue. The compiler does not tie this string to the
    // member pointer beside it, so a rename must change both.
    std::string_view levelName;
    int32_t Planes::*level;
    float Planes::*low;
    float Planes::*high;
    // Points into UpgradeType rather than Planes, so it has to be applied to the plane's nested
    // PlaneUpgradeType.
    std::vector<PlaneResourcesName> UpgradeType::*prices;
};

// The row number is the numeric value of the PlaneStatistic, so rows must follow the enumeration's
// order. A misplaced row would compile and make one statistic read and raise another's level.
constexpr std::array<StatisticFields, kPlaneStatisticCount> kFields = {{
    {"PlaneFirePowerLevel", &Planes::PlaneFirePowerLevel, &Planes::PlaneFirePowerLowValue,
     &Planes::PlaneFirePowerHighValue, &UpgradeType::PlaneFirePowerUpgrade},
    {"PlaneFireRateLevel", &Planes::PlaneFireRateLevel, &Planes::PlaneFireRateLowValue,
     &Planes::PlaneFireRateHighValue, &UpgradeType::PlaneFireRateUpgrade},
    {"PlaneFirePositionsLevel", &Planes::PlaneFirePositionsLevel, &Planes::PlaneFirePositionsLowValue,
     &Planes::PlaneFirePositionsHighValue, &UpgradeType::PlaneFirePositionsUpgrade},
    {"PlaneDefenceLevel", &Planes::PlaneDefenceLevel, &Planes::PlaneDefenceLowValue,
     &Planes::PlaneDefenceHighValue, &UpgradeType::PlaneDefenceUpgrade},
    {"PlaneBombRateLevel", &Planes::PlaneBombRateLevel, &Planes::PlaneBombRateLowValue,
     &Planes::PlaneBombRateHighValue, &UpgradeType::PlaneBombRateUpgrade},
    {"PlaneBombDamageLevel", &Planes::PlaneBombDamageLevel, &Planes::PlaneBombDamageLowValue,
     &Planes::PlaneBombDamageHighValue, &UpgradeType::PlaneBombDamageUpgrade},
}};

const StatisticFields& FieldsOf(PlaneStatistic statistic) {
    const auto index = static_cast<size_t>(statistic);
    assert(index < kFields.size() && "plane statistics are numbered 0 to 5");
    return kFields[index];
}

}  // namespace

std::string_view StatisticLevelFieldName(PlaneStatistic statistic) {
    return FieldsOf(statistic).levelName;
}

// Returns a reference so that a caller can raise the level in place; the overload for a const
// plane returns a copy.
int32_t& StatisticLevel(Planes& plane, PlaneStatistic statistic) {
    return plane.*FieldsOf(statistic).level;
}

int32_t StatisticLevel(const Planes& plane, PlaneStatistic statistic) {
    return plane.*FieldsOf(statistic).level;
}

float StatisticLowValue(const Planes& plane, PlaneStatistic statistic) {
    return plane.*FieldsOf(statistic).low;
}

float StatisticHighValue(const Planes& plane, PlaneStatistic statistic) {
    return plane.*FieldsOf(statistic).high;
}

// The result refers to the vector inside the plane, so it must not be kept longer than that plane.
const std::vector<PlaneResourcesName>& StatisticPriceTable(const Planes& plane, PlaneStatistic statistic) {
    return plane.Upgrade.PlaneUpgradeType.*FieldsOf(statistic).prices;
}

// Moves in equal steps from low at level 0 to high at level `steps`. With low 10, high 40 and 3
// steps, level 2 gives 10 + 30 / 3 * 2 = 30. The level is not clamped here, so one outside 0 to
// `steps` gives a value beyond the two ends.
float StatisticValueAt(PlaneStatistic statistic, float low, float high, int32_t steps, int32_t level) {
    assert(steps > 0 && "a statistic's price table has at least one entry (ValidateCatalogue checks it)");
    const float stepCount = static_cast<float>(steps);
    const float atLevel = static_cast<float>(level);
    // Written for a value that shrinks as the level rises: low 2, high 0.5 and 3 steps give 2 -
    // 1.5 / 3 * 2 = 1 at level 2.
    if (IsPauseStatistic(statistic)) {
        return low - (low - high) / stepCount * atLevel;
    }
    return low + (high - low) / stepCount * atLevel;
}

// The number of prices serves as the number of steps, so lengthening a price table makes each
// upgrade smaller while low and high stay put. The table must not be empty, as ValidateCatalogue
// ensures.
float StatisticValue(const Planes& plane, PlaneStatistic statistic) {
    return StatisticValueAt(
        statistic, StatisticLowValue(plane, statistic), StatisticHighValue(plane, statistic),
        static_cast<int32_t>(StatisticPriceTable(plane, statistic).size()), StatisticLevel(plane, statistic));
}

// The cast drops the fraction, so a value between two whole numbers counts as the lower one: low
// 1, high 2 and 2 steps give 1.5 at level 1, hence one origin.
int32_t FireOriginCount(const Planes& plane) {
    return static_cast<int32_t>(StatisticValue(plane, PlaneStatistic::FirePositions));
}

}  // namespace game
