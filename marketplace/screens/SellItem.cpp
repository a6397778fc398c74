// SellItem: a holding's texts and the buttons to its description and the sell form.
#include "marketplace/screens/SellItem.h"

#include "marketplace/screens/ItemDescPopup.h"
#include "marketplace/screens/SellItemPanel.h"
#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

bool SellItem::Show(const Inventory& holding) {
    if (holding.ItemCount <= 0) {
        return false;
    }
    holding_ = holding;
    LoadRowPicture(*this, holding.gameItem ? holding.gameItem->itemId : std::nullopt,
                   holding.gameItem ? holding.gameItem->imageUrl : std::nullopt);
    SetLabel(itemNameText, holding.gameItem ? holding.gameItem->itemName.value_or("") : "");
    SetLabel(availableText, std::to_string(holding.ItemCount));
    // Read when clicked: a downloaded picture arrives after the row is shown.
    const auto describe = [self = RefTo(*this)] {
        if (SellItem* row = self.Get()) {
            ItemDescPopup::Show(DescribedItemOf(*row, row->holding_.gameItem));
        }
    };
    BindButton(itemImageButton, describe);
    BindButton(itemNameButton, describe);
    BindButton(sellButton, [self = RefTo(*this)] {
        SellItem* row = self.Get();
        SellItemPanel* form = SharedPopup<SellItemPanel>(&UIManager::sellItemPanel);
        if (row != nullptr && form != nullptr) {
            BindButton(row->sellButton, {});
            form->Open(*row);
        }
    });
    return true;
}

}  // namespace Halvorn
