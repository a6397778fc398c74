// Collider2D: one fixture on the object's body; box and circle shapes scaled by the object's scale.
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsUnits.h"

namespace engine {

namespace {
// Box2D cannot make shapes of (almost) no size; smaller authored sizes are raised to this, in metres.
constexpr float kSmallestExtent = 0.005f;
}  // namespace

void Collider2D::Awake() {
    PhysicsWorld& world = GetScene().System<PhysicsWorld>();
    b2Body& body = world.AcquireBody(Handle());
    MakeShape(GetTransform().LossyScale(), [&](const b2Shape& shape) {
        b2FixtureDef definition;
        definition.shape = &shape;
        definition.isSensor = isTrigger;
        definition.density = 1.0f;  // the Rigidbody2D's mass is applied over it
        if (!IsEnabled()) {
            definition.filter.maskBits = 0;  // authored disabled: meets nothing until enabled
        }
        fixture_ = body.CreateFixture(&definition);
    });
    world.RefreshMass(Handle());
}

// A disabled collider on an active object keeps its fixture but meets nothing (its contacts end at the
// next step); a deactivated object's whole body is disabled.
void Collider2D::OnEnable() {
    if (fixture_ != nullptr) {
        fixture_->SetFilterData(b2Filter{});
    }
    GetScene().System<PhysicsWorld>().RefreshEnabled(Handle());
}

void Collider2D::OnDisable() {
    if (fixture_ != nullptr && !IsEnabled()) {
        b2Filter meetsNothing;
        meetsNothing.maskBits = 0;
        fixture_->SetFilterData(meetsNothing);
    }
    GetScene().System<PhysicsWorld>().RefreshEnabled(Handle());
}

void Collider2D::OnDestroy() {
    PhysicsWorld& world = GetScene().System<PhysicsWorld>();
    if (b2Body* body = world.FindBody(Handle()); body != nullptr && fixture_ != nullptr) {
        body->DestroyFixture(fixture_);
    }
    fixture_ = nullptr;
    world.ReleaseBody(Handle());
}

void BoxCollider2D::MakeShape(Vec2 scale, const std::function<void(const b2Shape&)>& use) const {
    b2PolygonShape shape;
    const b2Vec2 half =
        physics::ToMeters({std::abs(size.x * scale.x) / 2.0f, std::abs(size.y * scale.y) / 2.0f});
    shape.SetAsBox(std::max(half.x, kSmallestExtent), std::max(half.y, kSmallestExtent),
                   physics::ToMeters({offset.x * scale.x, offset.y * scale.y}), 0.0f);
    use(shape);
}

void CircleCollider2D::MakeShape(Vec2 scale, const std::function<void(const b2Shape&)>& use) const {
    b2CircleShape shape;
    const float largest = std::max(std::abs(scale.x), std::abs(scale.y));
    shape.m_radius = std::max(radius * largest / PhysicsWorld::kPixelsPerMeter, kSmallestExtent);
    shape.m_p = physics::ToMeters({offset.x * scale.x, offset.y * scale.y});
    use(shape);
}

}  // namespace engine
