// ToggleGroup: exclusivity among the toggles that name the group.
#include "engine/ui/ToggleGroup.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Walks the whole scene from its roots, gathers the toggles first and then switches off those that
// name this group, leaving out the one passed in. Those already off return early from SetIsOn and
// notify nobody.
void ToggleGroup::TurnOthersOff(const Toggle& on) {
    std::vector<Toggle*> toggles;
    for (ObjectHandle root : GetScene().Roots()) {
        if (const GameObject* object = GetScene().Get(root)) {
            // Hidden toggles count too, or two could be on once theirs is shown.
            object->GetComponentsInChildren<Toggle>(toggles, /*includeInactive=*/true);
        }
    }
    for (Toggle* toggle : toggles) {
        if (toggle != &on && toggle->Group.Get() == this) {
            toggle->SetIsOn(false);
        }
    }
}

void RegisterToggleGroup(ComponentRegistry& registry) {
    registry.Register<ToggleGroup>("ToggleGroup", [](Fields<ToggleGroup>& f) {
        f.Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff);
    });
}

}  // namespace engine
