// Rigidbody2D: the 2D body of its object. Static bodies never move; kinematic bodies follow their
// object's transform (moved by code or with a moving parent); dynamic bodies are moved by the physics
// step, which writes their position back to the transform. Mass defaults to 1 whatever the collider
// size, so AddForce(f) changes the velocity by f x step time.
// Content fields: "BodyType" ("Static", "Kinematic", "Dynamic"), "GravityScale", "Mass",
// "FixedRotation", "Velocity".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Body;

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

class Rigidbody2D : public Component {
  public:
    BodyType GetBodyType() const { return bodyType; }
    void SetBodyType(BodyType type);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);
    // Applied over the next physics step, then cleared.
    void AddForce(Vec2 force);
    // Changes the velocity at once by impulse / mass.
    void AddImpulse(Vec2 impulse);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Back to the authored type, gravity, rotation lock and velocity, no spin and no force pending.
    void ResetForReuse() override;

    // Authored values (read once at Awake; change them at run time through the setters).
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float mass = 1.0f;
    bool fixedRotation = false;
    Vec2 velocity;

  private:
    void ApplyAuthoredValues();
    b2Body* body_ = nullptr;  // owned by the scene's PhysicsWorld; set from Awake to OnDestroy
};

}  // namespace engine
