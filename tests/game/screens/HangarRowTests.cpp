// The upgrade rows' numbers: value, step, gauges and last level, for both kinds of statistic; the
// decimal form of the numbers; the price gauges.
#include "game/screens/HangarRow.h"
#include "game/state/PeopleNumbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

// Sets up a single statistic and leaves the rest of the plane at its defaults. The number of steps
// is not stored anywhere: it is the length of that statistic's price table, so `steps`
// default-made prices are enough and their contents do not matter here.
Planes PlaneWith(PlaneStatistic statistic, float low, float high, int steps, int level) {
    Planes plane;
    StatisticLevel(plane, statistic) = level;
    UpgradeType& prices = plane.Upgrade.PlaneUpgradeType;
    switch (statistic) {
        case PlaneStatistic::FirePower:
            plane.PlaneFirePowerLowValue = low, plane.PlaneFirePowerHighValue = high;
            prices.PlaneFirePowerUpgrade.resize(static_cast<size_t>(steps));
            break;
        case PlaneStatistic::FireRate:
            plane.PlaneFireRateLowValue = low, plane.PlaneFireRateHighValue = high;
            prices.PlaneFireRateUpgrade.resize(static_cast<size_t>(steps));
            break;
        // ADD_FAILURE marks the test as failed but does not stop it, so the plane is still
        // returned with its level set and no range or prices. A new statistic in the tables below
        // needs its own case here first.
        default:
            ADD_FAILURE() << "the table below uses fire power and fire rate only";
    }
    return plane;
}

// One input plane and the row expected from it. `low` and `high` are the values at the first and
// last level as the plane stores them, so for fire rate `low` is the larger number.
struct RowCase {
    PlaneStatistic statistic;
    float low, high;
    int steps, level;
    float value, step, current, next;
    bool last;
};

TEST(HangarRow, ValueStepAndGaugesByLevel) {
    // Fire power 1 to 3 in 4 steps gives a step of (3 - 1) / 4 = 0.5; at level 1 the value is 1.5,
    // the gauge 1.5 / 3 and the next gauge 2 / 3. Fire rate 0.5 to 0.2 in 10 steps gives 0.03; at
    // level 0 the value is 0.2, the gauge 0.2 / 0.5 = 0.4 and the next 0.23 / 0.5 = 0.46.
    const RowCase cases[] = {
        // grows: value climbs from low to high; gauges are fractions of high
        {PlaneStatistic::FirePower, 1, 3, 4, 0, 1.0f, 0.5f, 1.0f / 3, 0.5f, false},
        {PlaneStatistic::FirePower, 1, 3, 4, 1, 1.5f, 0.5f, 0.5f, 2.0f / 3, false},
        {PlaneStatistic::FirePower, 1, 3, 4, 3, 2.5f, 0.5f, 2.5f / 3, 1.0f, false},
        {PlaneStatistic::FirePower, 1, 3, 4, 4, 3.0f, 0.5f, 1.0f, 1.0f, true},  // next gauge clamped
        // pause: shown climbing from high to low; gauges are fractions of low
        {PlaneStatistic::FireRate, 0.5f, 0.2f, 10, 0, 0.2f, 0.03f, 0.4f, 0.46f, false},
        {PlaneStatistic::FireRate, 0.5f, 0.2f, 10, 10, 0.5f, 0.03f, 1.0f, 1.0f, true},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "statistic " << static_cast<int>(c.statistic) << " level " << c.level);
        const StatisticRowDisplay row =
            StatisticRow(PlaneWith(c.statistic, c.low, c.high, c.steps, c.level), c.statistic);
        EXPECT_NEAR(row.value, c.value, 1e-5);
        EXPECT_NEAR(row.step, c.step, 1e-6);
        EXPECT_NEAR(row.currentFill, c.current, 1e-5);
        EXPECT_NEAR(row.nextFill, c.next, 1e-5);
        EXPECT_EQ(row.atLastLevel, c.last);
    }
}

TEST(HangarRow, TextIsValuePlusStepInShortestFloatForm) {
    EXPECT_EQ(
        StatisticRow(PlaneWith(PlaneStatistic::FirePower, 1, 3, 4, 1), PlaneStatistic::FirePower).Text(),
        "1.5 + 0.5");
    // (25 - 10) / 5 is exactly 3, so neither number may carry a decimal point.
    EXPECT_EQ(
        StatisticRow(PlaneWith(PlaneStatistic::FirePower, 10, 25, 5, 0), PlaneStatistic::FirePower).Text(),
        "10 + 3");
    const std::string pause =
        StatisticRow(PlaneWith(PlaneStatistic::FireRate, 0.5f, 0.2f, 10, 0), PlaneStatistic::FireRate).Text();
    EXPECT_EQ(pause, "0.2 + 0.03");
}

// With low and high both 0 the gauges would be 0 / 0, which is not a number in floating point, so
// the row has to catch a zero divisor before dividing.
TEST(HangarRow, ZeroBestValueShowsEmptyGaugesInsteadOfNotANumber) {
    const StatisticRowDisplay row =
        StatisticRow(PlaneWith(PlaneStatistic::FirePower, 0, 0, 2, 1), PlaneStatistic::FirePower);
    EXPECT_EQ(row.currentFill, 0.0f);
    EXPECT_EQ(row.nextFill, 0.0f);
    EXPECT_EQ(row.Text(), "0 + 0");
}

// Whole numbers where whole, at most two decimals otherwise: a step of 19 / 6 reads 3.17, not 3.166667.
TEST(HangarRow, NumbersAreShownForPeople) {
    // The float entries widen to doubles that are slightly off, such as 0.2f or 14.0000005f, and
    // the noise must vanish in rounding. 1e7f must not turn into exponent form, and -0.001 rounds
    // to zero without keeping its minus sign.
    const std::pair<double, const char*> cases[] = {{0.0, "0"},          {10.0, "10"},
                                                    {0.2f, "0.2"},       {-1.25, "-1.25"},
                                                    {1e7f, "10000000"},  {(0.45f - 0.2f) / 5.0f, "0.05"},
                                                    {1.0 / 3.0, "0.33"}, {19.0f / 6.0f, "3.17"},
                                                    {14.0000005f, "14"}, {-0.001, "0"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatForPeople(value), text) << value;
    }
    EXPECT_EQ(FormatHaveNeed(4, 20), "4 / 20");
}

TEST(HangarRow, HeldFractionIsClampedAndANeedlessResourceIsFull) {
    // A requirement of 0 counts as met, which also avoids dividing by zero. 9 of 4 would be 2.25
    // and is cut to 1, a negative holding is cut to 0, and the largest int32_t checks that the
    // calculation does not overflow.
    const struct {
        int32_t held, required;
        float fraction;
    } cases[] = {{0, 4, 0.0f},
                 {1, 4, 0.25f},
                 {4, 4, 1.0f},
                 {9, 4, 1.0f},
                 {0, 0, 1.0f},
                 {-3, 4, 0.0f},
                 {std::numeric_limits<int32_t>::max(), 1, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(HeldFraction(c.held, c.required), c.fraction) << c.held << " of " << c.required;
    }
}

}  // namespace
}  // namespace game
