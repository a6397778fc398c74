// BuyItem: one lot in the Buy list, the similar-items list of the sell form or the search results. It
// shows the lot and keeps it, so that the buyout and bid popups act on exactly this lot and a successful
// purchase removes exactly this row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/client/AuctionRecords.h"
#include "marketplace/screens/TimeLeft.h"

namespace Halvorn {

enum class AuctionList { Buy, SimilarItems, Search };

class BuyItem : public engine::Component {
  public:
    engine::ComponentRef<engine::Image> itemImage;
    engine::Picture picture;       // the downloaded item picture, once it has arrived
    engine::SpriteRef itemSprite;  // the game's own picture of the item, for its resource kinds
    engine::ComponentRef<engine::TextLabel> qtyText;
    engine::ComponentRef<engine::TextLabel> itemNameText;
    engine::ComponentRef<engine::TextLabel> usernameText;
    engine::ComponentRef<engine::TextLabel> expirationText;
    engine::ComponentRef<engine::TextLabel> buyoutText;
    engine::ComponentRef<engine::TextLabel> bidText;
    engine::ComponentRef<engine::Button> itemImageButton;
    engine::ComponentRef<engine::Button> itemNameButton;
    engine::ComponentRef<engine::Button> usernameButton;
    engine::ComponentRef<engine::Button> buyoutButton;
    engine::ComponentRef<engine::Button> bidButton;

    // Fills the row from `lot` of `list` and binds its buttons.
    void Show(const Auction& lot, AuctionList list, UtcTime now);

    const Auction& Lot() const { return lot_; }
    AuctionList List() const { return list_; }

  private:
    Auction lot_;
    AuctionList list_ = AuctionList::Buy;
};

// The seller's name a list shows: the screen name in the Buy list, the name in the others.
std::string SellerNameIn(AuctionList list, const Auction& lot);

}  // namespace Halvorn
