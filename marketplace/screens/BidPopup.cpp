// BidPopup: the linked inputs, the balance check against the typed total and the bid request.
#include "marketplace/screens/BidPopup.h"

#include "marketplace/screens/BuyoutPopup.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void BidPopup::Start() {
    ListenToInput(totalBidInputField, [this](const std::string& text) { fields_.TotalChanged(text); });
    ListenToInput(totalQuantityInputField,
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
    const BuyItem* item = row.Get();
    AuctionHouse* house = AuctionHouse::Instance();
    const std::optional<double> total = fields_.TypedTotal();
    if (item == nullptr || house == nullptr || UIManager::instance == nullptr || !total) {
        return;
    }
    if (item->List() == AuctionList::Buy && !CanAfford(PlayerBalance(), *total)) {
        APIManager::ShowFailure(kNotSufficientBalance);
        return;
    }
    APIManager::BlockInput(true);
    UIManager::instance->StartTask(house->Bid(
        item->Lot().id.value_or(""), static_cast<float>(*total), [row](const std::optional<::Bid>& answer) {
            RowAnswered(row, answer && answer->data, answer && answer->data && answer->data->bid);
        }));
}

}  // namespace Halvorn
