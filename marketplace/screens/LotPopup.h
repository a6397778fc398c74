// LotPopup: what the buyout and bid popups share: the texts they copy from the row they were opened for,
// and what an answer to a purchase does to that row.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "marketplace/screens/BuyItem.h"

namespace Halvorn {

class LotPopup : public engine::Component {
  public:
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

// The answer to a buyout or a bid for `row`: none or no data shows "Something went wrong!"; yes removes
// the row; the input blocker comes down in every case.
void PurchaseAnswered(const engine::ComponentRef<BuyItem>& row, bool answered, bool accepted);

// A handle to `row` that resolves to nothing once the row is gone.
engine::ComponentRef<BuyItem> RowRef(const BuyItem& row);

}  // namespace Halvorn
