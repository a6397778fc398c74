// BuyoutPopup: title and texts from the row, the balance check and the buyout request.
#include "marketplace/screens/BuyoutPopup.h"

#include "marketplace/screens/BidFields.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void BuyoutPopup::Open(const BuyItem& row) {
    OpenFor(row);
    SetLabel(titleText, "Are you sure you want to purchase " + LabelText(row.qtyText) + " " +
                            LabelText(row.itemNameText) + " for " + LabelText(row.buyoutText) + "?");
    SetLabel(priceText, LabelText(row.buyoutText));
    BindButton(confirmButton, [this, lot = RefTo(row)] { Confirm(lot); });
}

void BuyoutPopup::Confirm(const engine::ComponentRef<BuyItem>& row) {
    UIManager* shell = UIManager::instance;
    if (row.Get() == nullptr || shell == nullptr) {
        return;
    }
    // The balance check needs the profile: signed in by token, or after a failed profile request, none is
    // held yet, and a balance of nothing must not refuse a purchase the balance covers.
    const engine::ObjectRef popup(GetScene(), Handle());
    shell->WithProfile([row, popup](const GetMyProfile& me) {
        const BuyItem* item = row.Get();
        // The lot's own price, in double precision: the text may be rounded or in another culture.
        if (!PaymentCleared(item, me, item != nullptr ? item->Lot().buyout : 0.0)) {
            return;
        }
        AuctionHouse* house = AuctionHouse::Instance();
        UIManager* ui = UIManager::instance;
        APIManager::BlockInput(true);
        ui->StartIndependentTask(
            house->Buyout(item->Lot().id.value_or(""), [row, popup](const std::optional<::Buyout>& answer) {
                const bool bought = answer && answer->data && answer->data->buyout;
                RowAnswered(row, popup, answer && answer->data, bought);
                if (bought) {
                    RefreshHeaderBalance();
                }
            }));
    });
}

bool PaymentCleared(const BuyItem* item, const GetMyProfile& me, double amount) {
    if (item == nullptr || AuctionHouse::Instance() == nullptr || UIManager::instance == nullptr) {
        APIManager::BlockInput(false);
        return false;
    }
    if (item->List() == AuctionList::Buy && !CanAfford(me.balance, amount)) {
        APIManager::ShowFailure(kNotSufficientBalance);
        return false;
    }
    return true;
}

void RefreshHeaderBalance() {
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        return;
    }
    // The answer is announced to the shell, which writes the header.
    house->StartIndependentTask(
        house->GetMyProfileWithoutRaycastBlocker([](const std::optional<Profile>&) {}));
}

}  // namespace Halvorn
