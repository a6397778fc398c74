// TradeWidgets: thin helpers over labels, objects, buttons and the marketplace's APIManager.
#include "marketplace/screens/TradeWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "marketplace/client/APIManager.h"

namespace Halvorn {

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

}  // namespace Halvorn
