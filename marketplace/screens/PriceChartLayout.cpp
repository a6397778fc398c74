// PriceChartLayout: the axis range from the shown prices, outliers held at the top edge.
#include "marketplace/screens/PriceChartLayout.h"

#include <algorithm>
#include <cmath>

namespace Halvorn {
namespace {

// Turns a price history into chart coordinates in three steps: settle on a reference price, derive
// the axis from the prices near it, then map each day with sales to marks in the box. HasSales
// picks the days in every loop, so the axis and the marks rest on the same ones. Columns are
// counted over all buckets, so a day without sales leaves its column blank.
constexpr double kPadding = 0.1;  // of the range, above and below

// Both conditions matter: the code behind this test dereferences the median without checking it
// again.
bool HasSales(const PriceDay& day) {
    return day.sales > 0 && day.median.has_value();
}

}  // namespace

PriceChartLayout LayOutPriceChart(const PriceHistory& history, float width, float height) {
    PriceChartLayout layout;
    if (!history.buckets || history.buckets->empty()) {
        return layout;
    }
    const std::vector<PriceDay>& buckets = *history.buckets;
    std::vector<double> medians;
    for (const PriceDay& day : buckets) {
        if (HasSales(day)) {
            medians.push_back(*day.median);
        }
    }
    if (medians.empty()) {
        return layout;
    }
    // The window's median as the service gave it; else the median of the daily medians.
    double reference = history.median.value_or(0.0);
    // Daily medians 4, 10 and 6 give 6; with 20 added, the two middle values 6 and 10 give 8.
    if (!history.median) {
        std::sort(medians.begin(), medians.end());
        const std::size_t n = medians.size();
        reference = n % 2 == 1 ? medians[n / 2] : (medians[n / 2 - 1] + medians[n / 2]) / 2.0;
    }
    // A reference of 10 puts the ceiling at 30. A reference of zero or less gives no usable bound,
    // so no price is held back.
    const double ceiling = reference > 0.0 ? reference * kOutlierFactor : INFINITY;

    // The limits start inverted, so if no price is taken low stays above high, which the test
    // after the loop detects.
    double low = INFINITY;
    double high = -INFINITY;
    const auto take = [&](std::optional<double> price) {
        if (price && *price <= ceiling) {
            low = std::min(low, *price);
            high = std::max(high, *price);
        }
    };
    for (const PriceDay& day : buckets) {
        if (HasSales(day)) {
            take(day.lowest.value_or(*day.median));
            take(day.median);
            take(day.highest.value_or(*day.median));
        }
    }
    if (!(low <= high)) {  // every price above the ceiling: scale to the reference itself
        low = high = reference;
    }
    // Equal prices would give a range of zero and a division by zero in mark. A lone price of 50
    // gets an axis from 45 to 55, and a price of 0 one from 0 to 1.
    if (high - low < 1e-9) {
        const double half = low > 0.0 ? low * kPadding : 1.0;
        layout.axisLow = std::max(0.0, low - half);
        layout.axisHigh = high + half;
    } else {
        // Prices from 20 to 40 give 18 to 42; prices from 1 to 21 stop at 0 instead of -1.
        const double pad = (high - low) * kPadding;
        layout.axisLow = std::max(0.0, low - pad);
        layout.axisHigh = high + pad;
    }

    const double range = layout.axisHigh - layout.axisLow;
    const auto mark = [&](double x, double price) {
        ChartMark m;
        m.x = float(x);
        // Clipping compares with the padded axis top, not the ceiling. On an axis from 18 to 42
        // and a height of 120, a price of 30 lands at y 60 and a price of 90 at the top edge.
        if (price > layout.axisHigh) {
            m.clipped = true;
            m.y = 0.0f;
        } else {
            m.y = float((layout.axisHigh - std::max(price, layout.axisLow)) / range * height);
        }
        return m;
    };
    const double column = double(width) / double(buckets.size());
    bool previous = false;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const PriceDay& day = buckets[i];
        if (!HasSales(day)) {
            // Breaks the line, so the next day with sales is not joined across the gap.
            previous = false;
            continue;
        }
        const double x = (double(i) + 0.5) * column;
        ChartDay shown;
        shown.median = mark(x, *day.median);
        shown.low = mark(x, day.lowest.value_or(*day.median));
        shown.high = mark(x, day.highest.value_or(*day.median));
        shown.joinedToPrevious = previous;
        layout.days.push_back(shown);
        previous = true;
    }
    layout.empty = false;
    layout.median = reference;
    layout.medianY = mark(0.0, reference).y;
    return layout;
}

}  // namespace Halvorn
