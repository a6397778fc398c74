// Plane statistics: values along the levels, truncated fire origins and the field table.
#include "game/state/PlaneStatistic.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Checks how the value of a statistic follows from its low and high ends, the number of upgrade
// steps and the current level, first with bare numbers and then through the fields of a plane. The
// number of steps is the length of the statistic's price table, so PlaneWithSteps only has to size
// the six tables. The last test gives one table a different length to show that each statistic
// reads its own fields.
Planes PlaneWithSteps(int steps) {
    Planes plane;
    UpgradeType& prices = plane.Upgrade.PlaneUpgradeType;
    for (auto* table :
         {&prices.PlaneFirePowerUpgrade, &prices.PlaneFireRateUpgrade, &prices.PlaneFirePositionsUpgrade,
          &prices.PlaneDefenceUpgrade, &prices.PlaneBombRateUpgrade, &prices.PlaneBombDamageUpgrade}) {
        table->resize(static_cast<size_t>(steps));
    }
    return plane;
}

TEST(PlaneStatistic, ValuesRunFromLowAtLevelZeroToHighAtTheLastLevel) {
    struct Case {
        PlaneStatistic statistic;
        float low;
        float high;
        int32_t steps;
        int32_t level;
        float expected;
    };
    // The value moves in equal steps: Defence from 100 to 250 in 5 steps gains 30 a level, so
    // level 1 gives 130. The same rule covers falling values: BombRate from 6 to 3 is at 4.5 after
    // 3 of 6 steps.
    const Case cases[] = {
        {PlaneStatistic::FirePower, 10, 30, 4, 0, 10},
        {PlaneStatistic::FirePower, 10, 30, 4, 4, 30},
        {PlaneStatistic::FirePower, 10, 30, 4, 2, 20},
        {PlaneStatistic::Defence, 100, 250, 5, 1, 130},
        {PlaneStatistic::FireRate, 0.5f, 0.2f, 10, 0, 0.5f},
        {PlaneStatistic::FireRate, 0.5f, 0.2f, 10, 10, 0.2f},
        {PlaneStatistic::BombRate, 6, 3, 6, 3, 4.5f},
        {PlaneStatistic::BombDamage, 40, 120, 8, 4, 80},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StatisticValueAt(c.statistic, c.low, c.high, c.steps, c.level), c.expected, 1e-5f)
            << static_cast<int>(c.statistic) << " level " << c.level;
    }
}

TEST(PlaneStatistic, FireOriginsAreTruncated) {
    Planes plane = PlaneWithSteps(4);
    plane.PlaneFirePositionsLowValue = 1.0f;
    plane.PlaneFirePositionsHighValue = 3.0f;
    // The exact values are 1, 1.5, 2, 2.5 and 3. Rounding to nearest would already give 2 at level
    // 1, so this row tells truncation from rounding.
    const int32_t expected[] = {1, 1, 2, 2, 3};
    for (int32_t level = 0; level <= 4; ++level) {
        plane.PlaneFirePositionsLevel = level;
        EXPECT_EQ(FireOriginCount(plane), expected[level]) << "level " << level;
    }
}

TEST(PlaneStatistic, FieldTableReachesTheRightFields) {
    Planes plane = PlaneWithSteps(1);
    // Three entries here against one in the other tables, so reading a wrong table changes both
    // the size and the value checked below.
    plane.Upgrade.PlaneUpgradeType.PlaneDefenceUpgrade.resize(3);
    plane.PlaneDefenceLowValue = 7;
    plane.PlaneDefenceHighValue = 9;
    // StatisticLevel returns a reference on a mutable plane, and the assignment must reach the
    // plane's own field.
    StatisticLevel(plane, PlaneStatistic::Defence) = 2;
    StatisticLevel(plane, PlaneStatistic::BombDamage) = 1;
    EXPECT_EQ(plane.PlaneDefenceLevel, 2);
    EXPECT_EQ(plane.PlaneBombDamageLevel, 1);
    EXPECT_EQ(StatisticLowValue(plane, PlaneStatistic::Defence), 7);
    EXPECT_EQ(StatisticHighValue(plane, PlaneStatistic::Defence), 9);
    EXPECT_EQ(StatisticPriceTable(plane, PlaneStatistic::Defence).size(), 3u);
    EXPECT_EQ(StatisticLevelFieldName(PlaneStatistic::BombRate), "PlaneBombRateLevel");
    // Two of three steps from 7 to 9 give about 8.33.
    EXPECT_FLOAT_EQ(StatisticValue(plane, PlaneStatistic::Defence), 7 + 2.0f / 3 * 2);
}

}  // namespace
}  // namespace game
