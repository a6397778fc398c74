// CancelPopup: the question before cancelling one of the player's lots; a yes removes its row.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/screens/AuctionItem.h"

namespace Halvorn {

class CancelPopup : public engine::Component {
  public:
    engine::ComponentRef<engine::Image> itemImage;
    engine::ComponentRef<engine::TextLabel> titleText;
    engine::ComponentRef<engine::TextLabel> qtyText;
    engine::ComponentRef<engine::TextLabel> itemNameText;
    engine::ComponentRef<engine::TextLabel> expirationText;
    engine::ComponentRef<engine::Button> cancelAuctionButton;

    void Open(const engine::ComponentRef<AuctionItem>& row);
};

}  // namespace Halvorn
