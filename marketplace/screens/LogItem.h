// LogItem: one row of the activity log, filled from LogRow's content.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "marketplace/screens/LogRow.h"

namespace Halvorn {

class LogItem : public engine::Component {
  public:
    engine::ObjectRef AuctionFeeObj;
    engine::ObjectRef BidObj;
    engine::ObjectRef BuyOutObj;
    engine::ObjectRef ProfitObj;
    engine::ObjectRef BuyerNameObj;
    engine::ObjectRef SellerNameObj;
    engine::ComponentRef<engine::Image> itemImage;
    engine::Picture picture;       // the downloaded item picture, once it has arrived
    engine::SpriteRef itemSprite;  // the game's own picture of the item, for its resource kinds
    engine::ComponentRef<engine::TextLabel> ActionName;
    engine::ComponentRef<engine::TextLabel> bid;
    engine::ComponentRef<engine::TextLabel> buyoutName;
    engine::ComponentRef<engine::TextLabel> buyout;
    engine::ComponentRef<engine::TextLabel> auctionHouseFee;
    engine::ComponentRef<engine::TextLabel> ProfitName;
    engine::ComponentRef<engine::TextLabel> quantity;
    engine::ComponentRef<engine::TextLabel> itemName;
    engine::ComponentRef<engine::TextLabel> gameName;
    engine::ComponentRef<engine::TextLabel> sellerName;
    engine::ComponentRef<engine::TextLabel> buyerName;
    engine::ComponentRef<engine::TextLabel> timestamp;

    void Show(const LogRowContent& row);
};

}  // namespace Halvorn
