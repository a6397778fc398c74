// PhysicsWorld: the scene's Box2D world (a SceneSystem, made when the first body or collider wakes).
// Each simulation phase: kinematic and moved bodies take their transforms, the world steps in game
// time (fixed steps of 1/60 s; a time scale of 0 steps nothing), dynamic bodies write their positions
// back, and the contacts recorded during the step are dispatched - only then, because Box2D forbids
// changing the world inside its callbacks, and only between objects that still live and are active.
// Box2D makes no contacts between two non-dynamic bodies, so trigger overlaps of a kinematic body
// with a static or kinematic one are found here by an overlap pass after the step.
#pragma once

#include <memory>

#include "engine/core/ObjectHandle.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Vec2.h"

class b2Body;
class b2World;

namespace engine {

class Scene;
class Time;

class PhysicsWorld final : public SceneSystem {
  public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void Simulate(const Time& time) override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    // The body of an object, made (static, disabled) on first request.
    b2Body& BodyOf(ObjectHandle object);
    b2Body* FindBody(ObjectHandle object) const;
    // Enables the body when its object is active in the hierarchy, disables it otherwise.
    void RefreshEnabled(ObjectHandle object);
    void DestroyBody(ObjectHandle object);
    // Called by colliders when their fixture goes away.
    void ForgetFixturesOf(ObjectHandle object);

    b2World& World();
    std::size_t BodyCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
