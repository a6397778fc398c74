// CancelPopup: the row's texts, the cancel request and its answer.
#include "marketplace/screens/CancelPopup.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

// Fills the question from the texts the list row already shows and arms the button that sends the
// cancel request. The click handler keeps references rather than pointers and looks the row up
// again, because it may be gone by then. An empty row reference leaves the popup as it was.
void CancelPopup::Open(const engine::ComponentRef<AuctionItem>& row) {
    const AuctionItem* item = row.Get();
    if (item == nullptr) {
        return;
    }
    Object().SetActive(true);
    SetLabel(titleText, "Are you sure you want to cancel " + LabelText(item->itemNameText));
    ShowRowPicture(itemImage, *item);
    SetLabel(qtyText, LabelText(item->qtyText));
    SetLabel(itemNameText, LabelText(item->itemNameText));
    SetLabel(expirationText, LabelText(item->expirationText));
    BindButton(cancelAuctionButton, [row, popup = engine::ObjectRef(GetScene(), Handle())] {
        const AuctionItem* lot = row.Get();
        AuctionHouse* house = AuctionHouse::Instance();
        if (lot == nullptr || house == nullptr || UIManager::instance == nullptr) {
            return;
        }
        // Input is blocked only once every check has passed, so the early return above cannot
        // leave the screen locked.
        APIManager::BlockInput(true);
        UIManager::instance->StartIndependentTask(house->CancelAuction(
            lot->Lot().id.value_or(""), [row, popup](const std::optional<::CancelAuction>& answer) {
                // The first flag says whether the answer carried data, the second whether that
                // data also holds a cancelled lot.
                RowAnswered(row, popup, answer && answer->data,
                            answer && answer->data && answer->data->cancelAuction);
            }));
    });
}

}  // namespace Halvorn
