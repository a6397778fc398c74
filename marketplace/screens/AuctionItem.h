// AuctionItem: one of the player's own running lots in My Auctions, with the button that asks to cancel
// it (CancelPopup).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/client/AuctionRecords.h"
#include "marketplace/screens/TimeLeft.h"

namespace Halvorn {

class AuctionItem : public engine::Component {
  public:
    engine::ComponentRef<engine::Image> itemImage;
    engine::Picture picture;       // the downloaded item picture, once it has arrived
    engine::SpriteRef itemSprite;  // the game's own picture of the item, for its resource kinds
    engine::ComponentRef<engine::TextLabel> qtyText;
    engine::ComponentRef<engine::TextLabel> itemNameText;
    engine::ComponentRef<engine::TextLabel> expirationText;
    engine::ComponentRef<engine::Button> cancelButton;

    // Fills the row from `lot`; false (and nothing shown) when `lot` is not the player's own (`ownId`).
    bool Show(const Auction& lot, const std::string& ownId, UtcTime now);
    const Auction& Lot() const { return lot_; }

  private:
    Auction lot_;
};

}  // namespace Halvorn
