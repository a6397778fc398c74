// SellItem: one holding in the Sell tab's inventory. Its sell button opens the sell form for this
// holding once; a second click does nothing until the inventory is listed again.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/client/ItemRecords.h"

namespace Halvorn {

class SellItem : public engine::Component {
  public:
    engine::ComponentRef<engine::Image> itemImage;
    engine::Picture picture;       // the downloaded item picture, once it has arrived
    engine::SpriteRef itemSprite;  // the game's own picture of the item, for its resource kinds
    engine::ComponentRef<engine::TextLabel> itemNameText;
    engine::ComponentRef<engine::TextLabel> availableText;
    engine::ComponentRef<engine::Button> itemImageButton;
    engine::ComponentRef<engine::Button> itemNameButton;
    engine::ComponentRef<engine::Button> sellButton;

    // Fills the row from `holding`; false (and nothing shown) for a holding of none.
    bool Show(const Inventory& holding);
    const Inventory& Holding() const { return holding_; }

  private:
    Inventory holding_;
};

}  // namespace Halvorn
