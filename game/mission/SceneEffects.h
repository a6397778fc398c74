// Small operations on scene objects that the mission controller's end of a mission performs through the
// engine's render components: image fill, animator states, particle restarts and result labels. Each
// does nothing when the reference is unset, its object is gone or lacks the component.
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/References.h"

namespace game {

void SetImageFill(const engine::ObjectRef& image, float amount);
void PlayAnimatorState(const engine::ObjectRef& object, std::string_view state);
// Stops and plays again the particle system of each direct child that has one, in child order.
void RestartChildParticles(engine::GameObject& parent);
void SetLabelText(const engine::ObjectRef& label, std::string_view text);
// Shows or hides the object's parent (a result label sits inside its own row object).
void SetParentActive(const engine::ObjectRef& object, bool active);

}  // namespace game
