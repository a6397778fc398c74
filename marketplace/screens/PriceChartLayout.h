// PriceChartLayout: where the marks of an item's price chart go, from its price history: one column
// per day of the window (oldest on the left), a dot at each day's median unit price joined by a line
// across the days that had sales, a bar from the day's lowest to its highest price, and a rule at the
// window's median. Pure arithmetic, so the scaling is tested without drawing.
//
// Scaling: the vertical axis runs from a little below the lowest shown price to a little above the
// highest; one price (a single sale, or all sales at one price) sits in the middle of a range of
// +-10 %. A price far above the window's median (more than kOutlierFactor times it) does not squash
// the chart: the axis stops at the highest price within that bound and the outlier is drawn at the
// top edge, marked as clipped. No sales: an empty layout, and the chart says so.
#pragma once

#include <optional>
#include <vector>

#include "marketplace/client/PriceHistoryRecords.h"

namespace Halvorn {

inline constexpr double kOutlierFactor = 3.0;

// A point of the chart in its own box: x from the left edge, y from the top edge (canvas direction).
struct ChartMark {
    float x = 0.0f;
    float y = 0.0f;
    bool clipped = false;  // the price lies above the axis and is drawn at the top edge
};

struct ChartDay {
    ChartMark median;
    ChartMark low;
    ChartMark high;
    bool joinedToPrevious = false;  // the day before also had sales: the line runs on
};

struct PriceChartLayout {
    bool empty = true;
    double axisLow = 0.0;          // price at the bottom edge
    double axisHigh = 0.0;         // price at the top edge
    std::optional<double> median;  // the window's median
    float medianY = 0.0f;          // its rule, when there is one
    std::vector<ChartDay> days;    // only the days with sales, oldest first
};

// Lays the history out in a box of `width` x `height`.
PriceChartLayout LayOutPriceChart(const PriceHistory& history, float width, float height);

}  // namespace Halvorn
