// PriceChart: loading the history, the labels, and the drawing of bars, line, dots and median rule.
#include "marketplace/screens/PriceChart.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObjectInl.h"
#include "engine/render/Canvas.h"
#include "engine/render/TransformMath.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {
namespace {

// A price to the hundredth in the player's number format.
std::string PriceText(double price) {
    // 12.346 is scaled to 1234.6, rounded to 1235 and shown as 12.35. Format adds no padding, so
    // 12.5 stays "12.5".
    return NumberCulture::Current().Format(std::round(price * 100.0) / 100.0);
}

}  // namespace

void PriceChart::Load(const std::string& itemId) {
    itemId_ = itemId;
    // The number rises even when no request follows, so an answer still on its way for an earlier
    // item is ignored. After two loads in a row request_ is one ahead of the first answer's
    // number, and that answer is dropped.
    const std::uint32_t request = ++request_;
    // Drops the former item's marks at once, so they are not drawn under the new item while it
    // loads.
    layout_ = {};
    SetNote("Loading…");  // the box is not left bare while the answer is on its way
    SetLabel(highText, "");
    SetLabel(lowText, "");
    SetLabel(medianText, "");
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr || itemId.empty()) {
        Show(std::nullopt);
        return;
    }
    // The callback holds a reference to the chart instead of a bare this, since the chart may be
    // gone when the answer arrives.
    StartTask(house->GetPriceHistory(
        itemId, kDays, [self = RefTo(*this), request](const std::optional<ItemPriceHistory>& answer) {
            PriceChart* chart = self.Get();
            if (chart == nullptr || chart->request_ != request) {
                return;  // a later request replaced this one
            }
            // Must come before the dereferences below, which rely on the answer, its data and its
            // history all being there.
            if (!IsComplete(answer)) {
                chart->Show(std::nullopt);
                return;
            }
            chart->Show(*answer->data->getPriceHistory);
        }));
}

void PriceChart::Show(const std::optional<PriceHistory>& history) {
    // The marks are laid out in units of the present Size, and Draw divides by Size again. After a
    // change of Size the history has to be shown anew for the two to agree.
    layout_ = history ? LayOutPriceChart(*history, Size.x, Size.y) : PriceChartLayout{};
    // A missing history is tested first because the next branch reads history->days. The notes
    // keep a failed load apart from a history without sales.
    if (!history) {
        SetNote("Price history unavailable");
    } else if (layout_.empty) {
        // The note names the span the answer reports and falls back to the requested kDays when
        // that is not positive.
        SetNote("No sales in the last " + std::to_string(history->days > 0 ? history->days : kDays) +
                " days");
    } else {
        SetNote("");
    }
    SetLabel(highText, layout_.empty ? "" : PriceText(layout_.axisHigh));
    SetLabel(lowText, layout_.empty ? "" : PriceText(layout_.axisLow));
    SetLabel(medianText, layout_.median && !layout_.empty ? "Median " + PriceText(*layout_.median) : "");
}

void PriceChart::SetNote(const std::string& note) {
    SetLabel(emptyText, note);
}

engine::ScreenRect PriceChart::ScreenBounds(const engine::DrawView& view) const {
    const engine::Vec2 scale = engine::WorldScale(GetTransform());
    // The absolute values keep the box's width and height positive when the object is mirrored by
    // a negative scale.
    return engine::ScreenRect::Centered(view.ToScreen(GetTransform().Position()),
                                        {std::abs(Size.x * scale.x), std::abs(Size.y * scale.y)});
}

void PriceChart::Draw(engine::Canvas& canvas, const engine::DrawView& view) {
    const engine::ScreenRect box = ScreenBounds(view);
    canvas.FillRect(box, Modulate(BackgroundColor));
    if (layout_.empty) {
        return;
    }
    // Factors from layout units to screen units: with a Size.x of 300 drawn 600 wide, sx is 2 and
    // a mark at x 50 lands 100 right of the box's left edge.
    const float sx = box.width / Size.x;
    const float sy = box.height / Size.y;
    const auto at = [&](const ChartMark& m) { return engine::Vec2{box.x + m.x * sx, box.y + m.y * sy}; };

    // The median rule, dashed across the box.
    const float ruleY = box.y + layout_.medianY * sy;
    // Each step of 12 is a dash of 7 and a gap of 5, in screen units whatever the chart's scale.
    // The last dash is cut at the right edge: in a box 100 wide the one starting at 96 ends at
    // 100, not 103.
    for (float x = box.x; x < box.Right(); x += 12.0f) {
        canvas.DrawLine({x, ruleY}, {std::min(x + 7.0f, box.Right()), ruleY}, 1.5f, Modulate(MedianColor));
    }
    // Each day's range, then the line through the medians, then the dots on top.
    for (const ChartDay& day : layout_.days) {
        const engine::Vec2 low = at(day.low);
        const engine::Vec2 high = at(day.high);
        // Screen y grows downwards, so the high lies at the smaller y. A range of half a unit or
        // less gets no bar, and the day shows as its dot alone.
        if (high.y < low.y - 0.5f) {
            canvas.DrawLine(low, high, 4.0f, Modulate(RangeColor));
        }
    }
    // Starts at the second day because each segment reaches back to the one before. A day not
    // joined to its predecessor leaves a gap in the line.
    for (std::size_t i = 1; i < layout_.days.size(); ++i) {
        if (layout_.days[i].joinedToPrevious) {
            canvas.DrawLine(at(layout_.days[i - 1].median), at(layout_.days[i].median), 2.5f,
                            Modulate(LineColor));
        }
    }
    for (const ChartDay& day : layout_.days) {
        const engine::Vec2 p = at(day.median);
        // The dot is a square of side 7, moved by half its side so that it is centred on the
        // median.
        canvas.FillRect({p.x - 3.5f, p.y - 3.5f, 7.0f, 7.0f}, Modulate(LineColor));
        if (day.high.clipped) {
            // An outlier above the axis: a mark at the top edge of its column.
            const engine::Vec2 top = at(day.high);
            // Two strokes meet one unit below the edge and form an upward arrowhead 10 wide and 5
            // high.
            canvas.DrawLine({top.x - 5.0f, top.y + 6.0f}, {top.x, top.y + 1.0f}, 2.5f,
                            Modulate(OutlierColor));
            canvas.DrawLine({top.x, top.y + 1.0f}, {top.x + 5.0f, top.y + 6.0f}, 2.5f,
                            Modulate(OutlierColor));
        }
    }
}

// Makes the size, colours and labels authorable under these names. The item id, request number and
// layout are left out, being runtime state that Load sets afresh.
void RegisterPriceChart(engine::ComponentRegistry& registry) {
    registry.Register<PriceChart>("PriceChart", [](engine::Fields<PriceChart>& f) {
        f.Field("Size", &PriceChart::Size)
            .Field("BackgroundColor", &PriceChart::BackgroundColor)
            .Field("RangeColor", &PriceChart::RangeColor)
            .Field("LineColor", &PriceChart::LineColor)
            .Field("MedianColor", &PriceChart::MedianColor)
            .Field("OutlierColor", &PriceChart::OutlierColor)
            .Field("highText", &PriceChart::highText)
            .Field("lowText", &PriceChart::lowText)
            .Field("medianText", &PriceChart::medianText)
            .Field("emptyText", &PriceChart::emptyText);
        engine::DeclareRendererFields(f);
    });
}

}  // namespace Halvorn
