// AuctionItem: an own lot's texts and its cancel button.
#include "marketplace/screens/AuctionItem.h"

#include "marketplace/screens/CancelPopup.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

// Fills a row only for a lot whose seller id equals the player's. The test runs before anything is
// stored, so a refused lot leaves the row's earlier lot, texts and button untouched. An empty own
// id is refused too, since a missing seller id reads as empty and would otherwise match.
bool AuctionItem::Show(const Auction& lot, const std::string& ownId, UtcTime now) {
    if (!lot.sellerProfile || lot.sellerProfile->id.value_or("") != ownId || ownId.empty()) {
        return false;
    }
    lot_ = lot;
    LoadRowPicture(*this, lot.gameItem ? lot.gameItem->itemId : std::nullopt,
                   lot.gameItem ? lot.gameItem->imageUrl : std::nullopt);
    SetLabel(qtyText, std::to_string(lot.quantity));
    SetLabel(itemNameText, lot.gameItem ? lot.gameItem->itemName.value_or("") : "");
    SetLabel(expirationText, TimeLeftText(lot.expiration, now));
    // The row is looked up again on click, so one destroyed in the meantime opens nothing.
    BindButton(cancelButton, [self = RefTo(*this)] {
        CancelPopup* popup = SharedPopup<CancelPopup>(&UIManager::cancelPopup);
        if (self.Get() != nullptr && popup != nullptr) {
            popup->Open(self);
        }
    });
    return true;
}

}  // namespace Halvorn
