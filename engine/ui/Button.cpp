// Button: click notification to listeners and bound handlers.
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiActions.h"

namespace engine {

void Button::Click() {
    if (!Interactable || !IsActiveAndEnabled()) {
        return;
    }
    OnClick.Invoke();
    // Copied: a handler may change the bindings (or destroy the button's object at the end of frame).
    const std::vector<std::string> bindings = OnClickBindings;
    for (const std::string& binding : bindings) {
        UiActions::Invoke(binding);
    }
}

TextLabel* Button::Label() const {
    return Object().GetComponentInChildren<TextLabel>(true);
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    Click();
}

void RegisterButton(ComponentRegistry& registry) {
    registry.Register<Button>("Button", [](Fields<Button>& f) {
        f.Field("OnClick", &Button::OnClickBindings)
            .Field("PressedByEnter", &Button::PressedByEnter)
            .Field("PressedByEscape", &Button::PressedByEscape);
        DeclareSelectableFields(f);
    });
}

}  // namespace engine
