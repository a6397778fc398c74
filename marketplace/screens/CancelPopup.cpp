// CancelPopup: the row's texts, the cancel request and its answer.
#include "marketplace/screens/CancelPopup.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void CancelPopup::Open(const engine::ComponentRef<AuctionItem>& row) {
    const AuctionItem* item = row.Get();
    if (item == nullptr) {
        return;
    }
    (engine::ObjectRef(GetScene(), Handle())).SetActive(true);
    SetLabel(titleText, "Are you sure you want to cancel " + LabelText(item->itemNameText));
    ShowPicture(itemImage, item->picture);
    SetLabel(qtyText, LabelText(item->qtyText));
    SetLabel(itemNameText, LabelText(item->itemNameText));
    SetLabel(expirationText, LabelText(item->expirationText));
    BindButton(cancelAuctionButton, [row] {
        const AuctionItem* lot = row.Get();
        AuctionHouse* house = AuctionHouse::Instance();
        if (lot == nullptr || house == nullptr || UIManager::instance == nullptr) {
            return;
        }
        APIManager::BlockInput(true);
        UIManager::instance->StartTask(house->CancelAuction(
            lot->Lot().id.value_or(""), [row](const std::optional<::CancelAuction>& answer) {
                RowAnswered(row, answer && answer->data,
                            answer && answer->data && answer->data->cancelAuction);
            }));
    });
}

}  // namespace Halvorn
