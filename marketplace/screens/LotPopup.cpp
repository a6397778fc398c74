// LotPopup: copying a row's texts.
#include "marketplace/screens/LotPopup.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

// Shows the popup and repeats the row's texts as the list displays them at that moment, without
// formatting anything again. The title and the confirm button are left to the caller.
void LotPopup::OpenFor(const BuyItem& row) {
    Object().SetActive(true);
    ShowRowPicture(itemImage, row);
    SetLabel(qtyValueText, LabelText(row.qtyText));
    SetLabel(itemNameText, LabelText(row.itemNameText));
    SetLabel(usernameText, LabelText(row.usernameText));
    SetLabel(expirationText, LabelText(row.expirationText));
}

}  // namespace Halvorn
