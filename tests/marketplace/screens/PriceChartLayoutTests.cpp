// PriceChartLayout: the scaling of the price chart for no sales, one sale, an outlier, one price on
// several days, and the columns and line breaks of days with and without sales.
#include "marketplace/screens/PriceChartLayout.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

constexpr float kWidth = 300.0f;
constexpr float kHeight = 100.0f;

// A history of `days.size()` days; a day of {} had no sales, {low, median, high} had some.
struct Day {
    std::optional<double> low, median, high;
};

PriceHistory History(std::vector<Day> days, std::optional<double> windowMedian) {
    PriceHistory history;
    history.days = std::int32_t(days.size());
    history.median = windowMedian;
    history.buckets.emplace();
    for (const Day& d : days) {
        PriceDay bucket;
        bucket.sales = d.median ? 1 : 0;
        bucket.units = d.median ? 1 : 0;
        bucket.lowest = d.low;
        bucket.median = d.median;
        bucket.highest = d.high;
        history.buckets->push_back(bucket);
    }
    return history;
}

TEST(PriceChartLayout, NoSalesGiveAnEmptyChart) {
    const PriceHistory cases[] = {
        PriceHistory{},                       // no buckets at all
        History({{}, {}, {}}, std::nullopt),  // days without sales
        History({{}, {std::nullopt, std::nullopt, std::nullopt}}, std::nullopt),
    };
    for (const PriceHistory& history : cases) {
        const PriceChartLayout layout = LayOutPriceChart(history, kWidth, kHeight);
        EXPECT_TRUE(layout.empty);
        EXPECT_TRUE(layout.days.empty());
    }
}

TEST(PriceChartLayout, OneSaleSitsMidwayInARangeOfTenPercent) {
    const PriceChartLayout layout = LayOutPriceChart(History({{}, {}, {4, 4, 4}}, 4.0), kWidth, kHeight);
    ASSERT_FALSE(layout.empty);
    EXPECT_DOUBLE_EQ(layout.axisLow, 3.6);
    EXPECT_DOUBLE_EQ(layout.axisHigh, 4.4);
    ASSERT_EQ(layout.days.size(), 1u);
    EXPECT_NEAR(layout.days[0].median.y, kHeight / 2, 1e-3);
    EXPECT_FLOAT_EQ(layout.days[0].median.x, 250.0f) << "the middle of the last of three columns";
    EXPECT_FALSE(layout.days[0].joinedToPrevious);
    EXPECT_NEAR(layout.medianY, kHeight / 2, 1e-3);
    // A sale at price 0 (or any single price) still gives a range to draw in.
    const PriceChartLayout zero = LayOutPriceChart(History({{0, 0, 0}}, 0.0), kWidth, kHeight);
    EXPECT_LT(zero.axisLow, zero.axisHigh);
}

TEST(PriceChartLayout, AnOutlierIsHeldAtTheTopEdgeInsteadOfSquashingTheChart) {
    // Medians around 2; one day's highest sale at 100 (fifty times the median).
    const PriceChartLayout layout =
        LayOutPriceChart(History({{1.8, 2, 2.2}, {1.9, 2.1, 100}, {2, 2, 2}}, 2.0), kWidth, kHeight);
    ASSERT_EQ(layout.days.size(), 3u);
    EXPECT_LT(layout.axisHigh, 3.0) << "the axis stops near the ordinary prices";
    EXPECT_GT(layout.axisHigh, 2.2);
    EXPECT_TRUE(layout.days[1].high.clipped);
    EXPECT_FLOAT_EQ(layout.days[1].high.y, 0.0f);
    EXPECT_FALSE(layout.days[0].high.clipped);
    for (const ChartDay& day : layout.days) {
        EXPECT_GT(day.median.y, 0.0f);
        EXPECT_LT(day.median.y, kHeight);
    }
    // The ordinary medians stay spread over the height, not pressed into one line at the bottom.
    EXPECT_GT(layout.days[0].median.y - layout.days[1].median.y, kHeight * 0.05f);
}

TEST(PriceChartLayout, PricesMapLinearlyAndTheLineBreaksAtDaysWithoutSales) {
    // Days 0, 1 and 3 sold: the line joins 0-1, not 1-3.
    const PriceChartLayout layout =
        LayOutPriceChart(History({{1, 1, 1}, {3, 3, 3}, {}, {2, 2, 2}}, 2.0), 400.0f, kHeight);
    ASSERT_EQ(layout.days.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.axisLow, 0.8);
    EXPECT_DOUBLE_EQ(layout.axisHigh, 3.2);
    const struct {
        float x;
        float y;
        bool joined;
    } expected[] = {{50.0f, 100.0f * (3.2f - 1.0f) / 2.4f, false},
                    {150.0f, 100.0f * (3.2f - 3.0f) / 2.4f, true},
                    {350.0f, 100.0f * (3.2f - 2.0f) / 2.4f, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(layout.days[i].median.x, expected[i].x);
        EXPECT_NEAR(layout.days[i].median.y, expected[i].y, 1e-3);
        EXPECT_EQ(layout.days[i].joinedToPrevious, expected[i].joined);
    }
    EXPECT_NEAR(layout.medianY, layout.days[2].median.y, 1e-3) << "the median rule at the window's median";
}

}  // namespace
}  // namespace Halvorn
