// LotPopup: copying a row's texts, and what a purchase answer does to the row.
#include "marketplace/screens/LotPopup.h"

#include "engine/core/Scene.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void LotPopup::OpenFor(const BuyItem& row) {
    Object().SetActive(true);
    SetLabel(qtyValueText, LabelText(row.qtyText));
    SetLabel(itemNameText, LabelText(row.itemNameText));
    SetLabel(usernameText, LabelText(row.usernameText));
    SetLabel(expirationText, LabelText(row.expirationText));
}

void PurchaseAnswered(const engine::ComponentRef<BuyItem>& row, bool answered, bool accepted) {
    if (!answered) {
        ShowFailure(kSomethingWentWrong);
        return;
    }
    if (accepted) {
        if (BuyItem* item = row.Get()) {
            item->GetScene().Destroy(item->Handle());
        }
    }
    RaiseBlocker(false);
}

engine::ComponentRef<BuyItem> RowRef(const BuyItem& row) {
    engine::ComponentRef<BuyItem> ref;
    ref.Bind(engine::ObjectRef(row.GetScene(), row.Handle()));
    return ref;
}

}  // namespace Halvorn
