// ItemDescPopup: fills and shows the shared description popup.
#include "marketplace/screens/ItemDescPopup.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void ItemDescPopup::Show(const std::string& description) {
    if (ItemDescPopup* popup = SharedPopup<ItemDescPopup>(&UIManager::itemDescPopup)) {
        SetLabel(popup->descriptionText, description);
        SetObjectActive(UIManager::instance->itemDescPopup, true);
    }
}

}  // namespace Halvorn
