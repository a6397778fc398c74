// Registration of the physics components and their content fields.
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Binds content field names to component members, one lambda per type; the abstract Collider2D is
// not registered, so its fields are listed under both shapes.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // A Mass below 0.0001 is raised to that when PhysicsWorld::RefreshMass applies it.
    registry.Register<Rigidbody2D>("Rigidbody2D", [](Fields<Rigidbody2D>& f) {
        f.Enum("BodyType", &Rigidbody2D::bodyType, {"Static", "Kinematic", "Dynamic"})
            .Field("GravityScale", &Rigidbody2D::gravityScale)
            .Field("Mass", &Rigidbody2D::mass)
            .Field("FixedRotation", &Rigidbody2D::fixedRotation)
            .Field("Velocity", &Rigidbody2D::velocity);
    });
    registry.Register<BoxCollider2D>("BoxCollider2D", [](Fields<BoxCollider2D>& f) {
        // Collider2D::Awake reads these once to build the fixture, so they must be set before it
        // runs.
        f.Field("IsTrigger", &Collider2D::isTrigger)
            .Field("Offset", &Collider2D::offset)
            .Field("Size", &BoxCollider2D::size);
    });
    // Radius follows the larger axis scale: 0.5 at scale (2, 3) gives 1.5.
    registry.Register<CircleCollider2D>("CircleCollider2D", [](Fields<CircleCollider2D>& f) {
        f.Field("IsTrigger", &Collider2D::isTrigger)
            .Field("Offset", &Collider2D::offset)
            .Field("Radius", &CircleCollider2D::radius);
    });
}

}  // namespace engine
