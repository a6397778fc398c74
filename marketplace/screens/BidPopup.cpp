// BidPopup: the linked inputs, the balance check against the typed total and the bid request.
#include "marketplace/screens/BidPopup.h"

#include "marketplace/screens/BuyoutPopup.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void BidPopup::Start() {
    ListenToNumberInput(totalBidInputField, [this](const std::string& text) { fields_.TotalChanged(text); });
    ListenToNumberInput(totalQuantityInputField,
                        [this](const std::string& text) { fields_.MultipleChanged(text); });
}

void BidPopup::Open(const BuyItem& row) {
    OpenFor(row);
    SetLabel(titleText, "Place bid for " + LabelText(row.itemNameText) + ". Your bid must be greater than " +
                            LabelText(row.bidText) + ".");
    fields_.bid = row.Lot().bid;
    BindButton(confirmButton, [this, lot = RefTo(row)] { Confirm(lot); });
}

void BidPopup::Confirm(const engine::ComponentRef<BuyItem>& row) {
    // A field still being edited is settled first, as leaving it would.
    if (EditedInput({&totalQuantityInputField}) != nullptr) {
        fields_.MultipleChanged(multiple_.Text());
    } else if (EditedInput({&totalBidInputField}) != nullptr) {
        fields_.TotalChanged(total_.Text());
    }
    const std::optional<double> total = fields_.TypedTotal();
    UIManager* shell = UIManager::instance;
    if (row.Get() == nullptr || shell == nullptr || !total) {
        return;
    }
    const engine::ObjectRef popup(GetScene(), Handle());
    // The balance check needs the profile, which a sign-in by token has not asked for yet.
    shell->WithProfile([row, popup, amount = *total](const GetMyProfile& me) {
        const BuyItem* item = row.Get();
        if (!PaymentCleared(item, me, amount)) {
            return;
        }
        AuctionHouse* house = AuctionHouse::Instance();
        UIManager* ui = UIManager::instance;
        APIManager::BlockInput(true);
        ui->StartIndependentTask(house->Bid(item->Lot().id.value_or(""), static_cast<float>(amount),
                                            [row, popup](const std::optional<::Bid>& answer) {
                                                RowAnswered(row, popup, answer && answer->data,
                                                            answer && answer->data && answer->data->bid);
                                            }));
    });
}

}  // namespace Halvorn
