// BuyoutPopup: the confirmation of buying a whole lot at its buyout price. It is opened for one row;
// confirming buys that row's lot (after a balance check in the Buy list) and a yes removes the row.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "marketplace/client/ProfileRecords.h"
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

// Whether a payment of `amount` for the row's lot may go out: the row, the auction house and the shell
// still live, and a lot of the Buy list is within the player's balance. Otherwise the input blocker is
// lowered (a short balance says so first) and the answer is false.
bool PaymentCleared(const BuyItem* item, const GetMyProfile& me, double amount);

}  // namespace Halvorn
