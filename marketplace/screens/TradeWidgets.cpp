// TradeWidgets: thin helpers over labels, objects, buttons and the marketplace's APIManager.
#include "marketplace/screens/TradeWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/screens/TradeScreens.h"

namespace Halvorn {

// Lets rows and popups use scene widgets that may be absent: a write to a missing one does
// nothing, a read gives an empty text. It also finds the game's own picture for an item, pairing
// resource ids with the sprites of the live TradeScreens by index.
void SetLabel(const engine::ComponentRef<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* target = label.Get()) {
        target->SetText(std::move(text));
    }
}

std::string LabelText(const engine::ComponentRef<engine::TextLabel>& label) {
    const engine::TextLabel* target = label.Get();
    return target != nullptr ? target->Text : std::string();
}

void BindButton(const engine::ComponentRef<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* target = button.Get()) {
        target->OnClick.RemoveAllListeners();
        if (action) {
            target->OnClick.AddListener(std::move(action));
        }
    }
}

engine::SpriteRef GameItemSprite(const std::optional<std::string>& itemId) {
    const TradeScreens* screens = TradeScreens::instance;
    if (!itemId || screens == nullptr) {
        return {};
    }
    // Both lists share one order, and the shorter one ends the walk: with 3 sprites, an id found
    // at index 5 gets no picture.
    const auto& ids = game::GameManager::ResourceItemIDs;
    for (std::size_t k = 0; k < ids.size() && k < screens->itemSprites.size(); ++k) {
        if (ids[k] == *itemId) {
            return screens->itemSprites[k];
        }
    }
    return {};
}

}  // namespace Halvorn
