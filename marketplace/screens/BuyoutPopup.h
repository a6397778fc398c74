// BuyoutPopup: the confirmation of buying a whole lot at its buyout price. It is opened for one row;
// confirming buys that row's lot (after a balance check in the Buy list) and a yes removes the row.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "marketplace/screens/LotPopup.h"

namespace Halvorn {

class BuyoutPopup : public LotPopup {
  public:
    engine::ComponentRef<engine::TextLabel> priceText;

    void Open(const BuyItem& row);
    void Confirm(const engine::ComponentRef<BuyItem>& row);
};

// Asks for the profile again without the blocker; its answer brings the header's balance up to date.
void RefreshHeaderBalance();

}  // namespace Halvorn
