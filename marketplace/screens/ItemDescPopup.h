// ItemDescPopup: the description of a game item with its price chart, opened from a lot or a holding.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"
#include "marketplace/screens/PriceChart.h"

namespace Halvorn {

class ItemDescPopup : public engine::Component {
  public:
    engine::ComponentRef<engine::TextLabel> descriptionText;
    engine::ComponentRef<PriceChart> priceChart;  // the item's 30-day price chart

    // Fills the shell's description popup, shows it and loads the item's price chart (no item id: the
    // chart says the history is unavailable).
    static void Show(const std::string& description, const std::string& itemId);
};

}  // namespace Halvorn
