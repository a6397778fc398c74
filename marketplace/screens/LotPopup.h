// LotPopup: what the buyout and bid popups share: the texts they copy from the row they were opened for.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/screens/BuyItem.h"

namespace Halvorn {

class LotPopup : public engine::Component {
  public:
    engine::ComponentRef<engine::Image> itemImage;
    engine::ComponentRef<engine::TextLabel> titleText;
    engine::ComponentRef<engine::TextLabel> qtyValueText;
    engine::ComponentRef<engine::TextLabel> itemNameText;
    engine::ComponentRef<engine::TextLabel> usernameText;
    engine::ComponentRef<engine::TextLabel> expirationText;
    engine::ComponentRef<engine::Button> confirmButton;

  protected:
    // Shows the popup with the row's quantity, item, seller and time left.
    void OpenFor(const BuyItem& row);
};

}  // namespace Halvorn
