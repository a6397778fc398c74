// ItemDescPopup: fills and shows the shared description popup.
#include "marketplace/screens/ItemDescPopup.h"

#include "marketplace/screens/TradeWidgets.h"

namespace Halvorn {

void ItemDescPopup::Show(const DescribedItem& item) {
    ItemDescPopup* popup = SharedPopup<ItemDescPopup>(&UIManager::itemDescPopup);
    if (popup == nullptr) {
        return;
    }
    SetLabel(popup->nameText, item.name);
    SetLabel(popup->descriptionText, item.description);
    if (engine::Image* image = popup->itemImage.Get()) {
        // The last item's picture never shows for an item without one: the authored picture stands.
        if (!popup->rememberedPicture_) {
            popup->authoredPicture_ = image->Sprite;
            popup->rememberedPicture_ = true;
        }
        image->SetSprite(item.sprite ? item.sprite : popup->authoredPicture_);
        if (!item.sprite) {
            ShowPicture(popup->itemImage, item.picture);
        }
    }
    UIManager::instance->itemDescPopup.SetActive(true);
    if (PriceChart* chart = popup->priceChart.Get()) {
        chart->Load(item.itemId);  // once shown, so the chart's request runs
    }
}

}  // namespace Halvorn
