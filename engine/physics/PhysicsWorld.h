// PhysicsWorld: the scene's Box2D world (a SceneSystem, made when the first body or collider wakes).
// Each simulation phase: bodies whose transform moved (kinematic bodies, moved parents, teleported
// dynamic bodies) take their transforms, the world steps in game time (fixed steps of 1/60 s; a time
// scale of 0 steps nothing), dynamic bodies write their positions back, and the contacts recorded
// during the step are dispatched - only then, because Box2D forbids changing the world inside its
// callbacks, and only between objects that still live and are active. Box2D makes no contacts between
// two non-dynamic bodies, so trigger overlaps of a kinematic body with a static or kinematic one are
// found here by an overlap pass after the step.
// Box2D works in metres and limits how far a body moves per step, so the world is scaled:
// kPixelsPerMeter world units are one Box2D metre. Everything outside this layer is in world units.
#pragma once

#include <memory>

#include "engine/core/ObjectHandle.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Vec2.h"

class b2Body;
class b2World;

namespace engine {

class Rigidbody2D;
class Scene;
class Time;

class PhysicsWorld final : public SceneSystem {
  public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr float kPixelsPerMeter = 100.0f;
    // 9.81 m/s^2 downward, in world units.
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f * kPixelsPerMeter};

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void Simulate(const Time& time) override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    // The body of an object, made (static, placed at the object, enabled as the object) on first
    // request. Each component that uses a body takes it with AcquireBody and gives it back with
    // ReleaseBody; the body goes with its last user.
    b2Body& AcquireBody(ObjectHandle object);
    void ReleaseBody(ObjectHandle object);
    b2Body* FindBody(ObjectHandle object) const;
    // The Rigidbody2D that sets the body's type and mass (null: a static body).
    void SetRigidbody(ObjectHandle object, Rigidbody2D* rigidbody);
    // Enables the body when its object is active in the hierarchy, disables it otherwise.
    void RefreshEnabled(ObjectHandle object);
    // Re-applies the Rigidbody2D's mass after fixtures or the body type changed.
    void RefreshMass(ObjectHandle object);

    b2World& World();
    std::size_t BodyCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
