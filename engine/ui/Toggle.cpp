// Toggle: on/off state, checkmark and group exclusivity.
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Clicks and group changes both end in SetIsOn, which stores the value and updates the checkmark
// before it calls out. The group then turns its other toggles off, and the toggle's own listeners
// hear last.
void Toggle::Awake() {
    ShowCheckmark();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == IsOn) {
        return;
    }
    IsOn = on;
    ShowCheckmark();
    // Only turning on involves the group. Turning off never calls it, so the group's
    // SetIsOn(false) calls cannot come back here.
    if (on) {
        if (ToggleGroup* group = Group.Get()) {
            group->TurnOthersOff(*this);
        }
    }
    if (notify) {
        OnValueChanged.Invoke(on);
    }
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (!Interactable) {
        return;
    }
    const ToggleGroup* group = Group.Get();
    if (IsOn && group != nullptr && !group->AllowSwitchOff) {
        return;
    }
    SetIsOn(!IsOn);
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = Checkmark.Get()) {
        mark->SetActive(IsOn);
    }
}

void RegisterToggle(ComponentRegistry& registry) {
    registry.Register<Toggle>("Toggle", [](Fields<Toggle>& f) {
        f.Field("IsOn", &Toggle::IsOn).Field("Checkmark", &Toggle::Checkmark).Field("Group", &Toggle::Group);
        DeclareSelectableFields(f);
    });
}

}  // namespace engine
