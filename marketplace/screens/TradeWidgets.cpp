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

void SetObjectActive(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(active);
    }
}

void BindButton(const engine::ComponentRef<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* target = button.Get()) {
        target->OnClick.RemoveAllListeners();
        if (action) {
            target->OnClick.AddListener(std::move(action));
        }
    }
}

void RaiseBlocker(bool raised) {
    if (APIManager* api = APIManager::Instance()) {
        api->RaycastBlock(raised);
    }
}

void ShowFailure(const std::string& message) {
    if (APIManager* api = APIManager::Instance()) {
        api->SetError(message, "Okay", ErrorType::CustomMessage);
        api->RaycastBlock(false);
    }
}

}  // namespace Halvorn
