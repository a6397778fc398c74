// BuyItem: the texts of one lot row and the popups its buttons open.
#include "marketplace/screens/BuyItem.h"

#include "marketplace/screens/BidPopup.h"
#include "marketplace/screens/BuyoutPopup.h"
#include "marketplace/screens/ItemDescPopup.h"
#include "marketplace/screens/LotPopup.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/ProfilePopup.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

// Fills a lot's row and connects its buttons to the popups that act on it. Show stores the lot
// before binding, and the handlers read that stored lot through a reference to the row, so a click
// uses whatever the row holds then and does nothing once the row is gone. The list kind decides
// which seller name appears and whether the item opens a description.
std::string SellerNameIn(AuctionList list, const Auction& lot) {
    if (!lot.sellerProfile) {
        return {};
    }
    // An absent choice gives an empty text: a Buy lot that has only `name` set shows no seller.
    const auto& name = list == AuctionList::Buy ? lot.sellerProfile->screenName : lot.sellerProfile->name;
    return name.value_or("");
}

void BuyItem::Show(const Auction& lot, AuctionList list, UtcTime now) {
    lot_ = lot;
    list_ = list;
    const NumberCulture culture = NumberCulture::Current();
    LoadRowPicture(*this, lot.gameItem ? lot.gameItem->itemId : std::nullopt,
                   lot.gameItem ? lot.gameItem->imageUrl : std::nullopt);
    SetLabel(qtyText, std::to_string(lot.quantity));
    SetLabel(itemNameText, lot.gameItem ? lot.gameItem->itemName.value_or("") : "");
    SetLabel(usernameText, SellerNameIn(list, lot));
    SetLabel(expirationText, TimeLeftText(lot.expiration, now));
    // These texts are for display. The popups quote them in their titles but take the buyout price
    // and minimum bid from Lot(), so formatting cannot alter an amount.
    SetLabel(buyoutText, culture.Format(lot.buyout));
    SetLabel(bidText, culture.Format(lot.bid));

    const engine::ComponentRef<BuyItem> self = RefTo(*this);
    BindButton(usernameButton, [self] {
        // The row is checked before its lot is touched, and a lot without a seller profile opens
        // nothing.
        if (BuyItem* row = self.Get(); row != nullptr && row->lot_.sellerProfile) {
            ProfilePopup::ShowPlayer(*row->lot_.sellerProfile);
        }
    });
    BindButton(buyoutButton, [self] {
        BuyoutPopup* popup = SharedPopup<BuyoutPopup>(&UIManager::buyoutPopup);
        if (BuyItem* row = self.Get(); row != nullptr && popup != nullptr) {
            popup->Open(*row);
        }
    });
    BindButton(bidButton, [self] {
        BidPopup* popup = SharedPopup<BidPopup>(&UIManager::bidPopup);
        if (BuyItem* row = self.Get(); row != nullptr && popup != nullptr) {
            popup->Open(*row);
        }
    });
    // Stays empty for SimilarItems and Search, so both item buttons are then bound to an empty
    // function.
    std::function<void()> describe;
    if (list == AuctionList::Buy) {
        describe = [self] {
            if (BuyItem* row = self.Get(); row != nullptr && row->lot_.gameItem) {
                ItemDescPopup::Show(DescribedItemOf(*row, row->lot_.gameItem));
            }
        };
    }
    BindButton(itemImageButton, describe);
    BindButton(itemNameButton, describe);
}

}  // namespace Halvorn
