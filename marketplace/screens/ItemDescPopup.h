// ItemDescPopup: the name, picture and description of a game item with its price chart, opened from a
// lot or a holding.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "marketplace/client/ItemRecords.h"
#include "marketplace/screens/PriceChart.h"

namespace Halvorn {

// What the popup shows of an item: its name and description, and the picture its row shows (the game's
// own sprite, else the downloaded picture, else none: the popup's authored one).
struct DescribedItem {
    std::string name;
    std::string description;
    std::string itemId;
    engine::SpriteRef sprite;
    engine::Picture picture;
};

// The item `item` as the list row `row` shows it.
template <class Row>
DescribedItem DescribedItemOf(const Row& row, const std::optional<GameItem>& item) {
    if (!item) {
        return {};
    }
    return {item->itemName.value_or(""), item->description.value_or(""), item->itemId.value_or(""),
            row.itemSprite, row.picture};
}

class ItemDescPopup : public engine::Component {
  public:
    engine::ComponentRef<engine::TextLabel> nameText;
    engine::ComponentRef<engine::Image> itemImage;
    engine::ComponentRef<engine::TextLabel> descriptionText;
    engine::ComponentRef<PriceChart> priceChart;  // the item's 30-day price chart

    // Fills the shell's description popup, shows it and loads the item's price chart (no item id: the
    // chart says the history is unavailable).
    static void Show(const DescribedItem& item);

  private:
    engine::SpriteRef authoredPicture_;
    bool rememberedPicture_ = false;
};

}  // namespace Halvorn
