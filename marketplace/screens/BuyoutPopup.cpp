// BuyoutPopup: title and texts from the row, the balance check and the buyout request.
#include "marketplace/screens/BuyoutPopup.h"

#include "marketplace/screens/BidFields.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

double PlayerBalance() {
    const UIManager* shell = UIManager::instance;
    if (shell == nullptr || !shell->_profile || !shell->_profile->data ||
        !shell->_profile->data->getMyProfile) {
        return 0;
    }
    return shell->_profile->data->getMyProfile->balance;
}

void BuyoutPopup::Open(const BuyItem& row) {
    OpenFor(row);
    SetLabel(titleText, "Are you sure you want to purchase " + LabelText(row.qtyText) + " " +
                            LabelText(row.itemNameText) + " for " + LabelText(row.buyoutText) + "?");
    SetLabel(priceText, LabelText(row.buyoutText));
    BindButton(confirmButton, [this, lot = RefTo(row)] { Confirm(lot); });
}

void BuyoutPopup::Confirm(const engine::ComponentRef<BuyItem>& row) {
    const BuyItem* item = row.Get();
    AuctionHouse* house = AuctionHouse::Instance();
    if (item == nullptr || house == nullptr || UIManager::instance == nullptr) {
        return;
    }
    // The lot's own price, in double precision: the text may be rounded or in another culture.
    if (item->List() == AuctionList::Buy && !CanAfford(PlayerBalance(), item->Lot().buyout)) {
        APIManager::ShowFailure(kNotSufficientBalance);
        return;
    }
    APIManager::BlockInput(true);
    UIManager::instance->StartTask(
        house->Buyout(item->Lot().id.value_or(""), [row](const std::optional<::Buyout>& answer) {
            RowAnswered(row, answer && answer->data, answer && answer->data && answer->data->buyout);
        }));
}

}  // namespace Halvorn
