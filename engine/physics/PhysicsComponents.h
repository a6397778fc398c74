// Registers the physics components under their content names: "Rigidbody2D", "BoxCollider2D",
// "CircleCollider2D".
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
