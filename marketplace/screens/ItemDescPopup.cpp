// ItemDescPopup: fills and shows the shared description popup.
#include "marketplace/screens/ItemDescPopup.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void ItemDescPopup::Show(const std::string& description, const std::string& itemId) {
    if (ItemDescPopup* popup = SharedPopup<ItemDescPopup>(&UIManager::itemDescPopup)) {
        SetLabel(popup->descriptionText, description);
        UIManager::instance->itemDescPopup.SetActive(true);
        if (PriceChart* chart = popup->priceChart.Get()) {
            chart->Load(itemId);  // once shown, so the chart's request runs
        }
    }
}

}  // namespace Halvorn
