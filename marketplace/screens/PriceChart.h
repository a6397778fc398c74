// PriceChart: an item's 30-day unit price as a small line chart drawn by the engine, shown in the
// item-description popup and the sell form. Each day with sales has a bar from its lowest to its
// highest unit price and a dot at its median; the dots of consecutive days are joined by a line; a
// dashed rule marks the window's median. The labels give the axis's top and bottom prices and the
// median in the player's number format, or say that there were no sales. Layout: PriceChartLayout.
//
//   chart->Load(itemId);  // asks the service; the chart shows the answer when it comes
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/References.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "marketplace/client/PriceHistoryRecords.h"
#include "marketplace/screens/PriceChartLayout.h"

namespace engine {
class ComponentRegistry;
}

namespace Halvorn {

class PriceChart : public engine::Renderer {
  public:
    static constexpr std::int32_t kDays = 30;

    PriceChart() : engine::Renderer(engine::DrawLayer::Ui) {}

    // Scene fields.
    engine::Vec2 Size{400.0f, 120.0f};
    engine::Color BackgroundColor{0.05f, 0.08f, 0.14f, 0.85f};
    engine::Color RangeColor{0.45f, 0.62f, 0.85f, 0.55f};
    engine::Color LineColor{1.0f, 0.78f, 0.25f, 1.0f};
    engine::Color MedianColor{0.55f, 0.95f, 0.6f, 0.9f};
    engine::Color OutlierColor{1.0f, 0.35f, 0.3f, 1.0f};
    engine::ComponentRef<engine::TextLabel> highText;
    engine::ComponentRef<engine::TextLabel> lowText;
    engine::ComponentRef<engine::TextLabel> medianText;
    engine::ComponentRef<engine::TextLabel> emptyText;

    // Clears the chart (it says it is loading), then asks the service for the item's history; the
    // answer to the latest request alone is shown. No answer: the chart says the history is
    // unavailable.
    void Load(const std::string& itemId);
    // Shows `history` (a decoded answer), or the unavailable note for none.
    void Show(const std::optional<PriceHistory>& history);

    const PriceChartLayout& Layout() const { return layout_; }
    // The window's median of the history shown last; none before one came or when nothing sold.
    std::optional<double> RecentMedian() const { return layout_.empty ? std::nullopt : layout_.median; }
    const std::string& ItemId() const { return itemId_; }

    void Draw(engine::Canvas& canvas, const engine::DrawView& view) override;
    engine::ScreenRect ScreenBounds(const engine::DrawView& view) const override;

  private:
    void SetNote(const std::string& note);

    PriceChartLayout layout_;
    std::string itemId_;
    std::uint32_t request_ = 0;
};

// Registers PriceChart with its fields.
void RegisterPriceChart(engine::ComponentRegistry& registry);

}  // namespace Halvorn
