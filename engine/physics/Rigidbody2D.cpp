// Rigidbody2D: the body's type, mass, gravity scale and velocity, applied to the object's Box2D body.
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsUnits.h"

namespace engine {

namespace {

// Applies authored physics values to a Box2D body owned by PhysicsWorld. Awake takes the body and
// OnDestroy gives it back; in between, the setters update both the authored field and the live
// body, and outside that span only the field, while forces and impulses are dropped. World units
// are converted to metres on the way in and back on the way out.
b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

}  // namespace

void Rigidbody2D::Awake() {
    PhysicsWorld& world = GetScene().System<PhysicsWorld>();
    body_ = &world.AcquireBody(Handle());
    // Registered before the values are applied, because RefreshMass takes the mass from the
    // registered component.
    world.SetRigidbody(Handle(), this);
    ApplyAuthoredValues();
}

void Rigidbody2D::ApplyAuthoredValues() {
    body_->SetType(ToBox2D(bodyType));
    body_->SetGravityScale(gravityScale);
    body_->SetFixedRotation(fixedRotation);
    body_->SetLinearVelocity(physics::ToMeters(velocity));
    // Last, since Box2D recomputes mass from the fixtures in both SetType and SetFixedRotation.
    GetScene().System<PhysicsWorld>().RefreshMass(Handle());
}

void Rigidbody2D::ResetForReuse() {
    if (body_ == nullptr) {
        return;
    }
    body_->SetAwake(false);  // drops the force and torque gathered for the next step
    body_->SetAngularVelocity(0.0f);
    ApplyAuthoredValues();
    // A body left asleep is not stepped, so with zero velocity it would hang in place despite
    // gravity.
    body_->SetAwake(true);
}

void Rigidbody2D::OnEnable() {
    GetScene().System<PhysicsWorld>().RefreshEnabled(Handle());
}
void Rigidbody2D::OnDisable() {
    GetScene().System<PhysicsWorld>().RefreshEnabled(Handle());
}

void Rigidbody2D::OnDestroy() {
    PhysicsWorld& world = GetScene().System<PhysicsWorld>();
    // Other components may keep the body alive, so the world must drop its pointer to this one
    // first.
    world.SetRigidbody(Handle(), nullptr);
    world.ReleaseBody(Handle());
    body_ = nullptr;
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    if (body_ != nullptr) {
        body_->SetType(ToBox2D(type));
        GetScene().System<PhysicsWorld>().RefreshMass(Handle());
    }
}

Vec2 Rigidbody2D::Velocity() const {
    return body_ != nullptr ? physics::ToWorld(body_->GetLinearVelocity()) : velocity;
}

void Rigidbody2D::SetVelocity(Vec2 newVelocity) {
    velocity = newVelocity;
    if (body_ != nullptr) {
        body_->SetLinearVelocity(physics::ToMeters(newVelocity));
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (body_ != nullptr) {
        body_->SetGravityScale(scale);
        // A sleeping body would not react to the new scale until something else woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (body_ != nullptr) {
        body_->ApplyForceToCenter(physics::ToMeters(force), true);
    }
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (body_ != nullptr) {
        body_->ApplyLinearImpulseToCenter(physics::ToMeters(impulse), true);
    }
}

}  // namespace engine
