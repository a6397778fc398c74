// Toggle: an on/off switch. A click flips it (in a group that allows no "all off", clicking the one
// that is on keeps it on); every change of IsOn notifies OnValueChanged with the new value. The
// Checkmark object, when set, is shown while on. Toggles sharing a Group are exclusive: turning one on
// turns the others off.
#pragma once

#include "engine/core/References.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    bool IsOn = false;
    ObjectRef Checkmark;
    ComponentRef<ToggleGroup> Group;
    UiEvent<bool> OnValueChanged;

    // Sets the value; notifies listeners (unless `notify` is false) when it changes.
    void SetIsOn(bool on, bool notify = true);

    void Awake() override;
    void OnPointerClick(const PointerEventData& data) override;

  private:
    void ShowCheckmark();
};

void RegisterToggle(ComponentRegistry& registry);

}  // namespace engine
