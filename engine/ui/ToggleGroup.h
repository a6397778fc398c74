// ToggleGroup: makes the toggles that name it exclusive (tabs). With AllowSwitchOff false, the toggle
// that is on cannot be clicked off.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry;
class Toggle;

class ToggleGroup : public Component {
  public:
    bool AllowSwitchOff = false;

    // Turns off every other toggle of this group in the scene (with notification).
    void TurnOthersOff(const Toggle& on);
};

void RegisterToggleGroup(ComponentRegistry& registry);

}  // namespace engine
