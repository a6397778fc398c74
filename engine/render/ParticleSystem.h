// ParticleSystem: small sprites (or plain squares) emitted from its object at a rate and in bursts,
// flying out in a cone with gravity and fading from a start to an end colour and size over their
// lifetime: the basis of explosions, hits, fireworks and shields. Particles live in world space (they
// stay where they were emitted when the object moves). Storage is sized once, so emitting allocates
// nothing.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/References.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteSource.h"

namespace engine {

class ParticleSystem : public Renderer {
  public:
    SpriteRef Sprite;             // empty: squares of the particle colour
    bool PlayOnAwake = true;      // starts each time the object becomes active
    bool Looping = true;          // restart the emission cycle after Duration
    float Duration = 1.0f;        // seconds of one emission cycle
    float EmissionRate = 10.0f;   // particles per second during a cycle
    std::int32_t Burst = 0;       // particles at the start of each cycle
    float Lifetime = 1.0f;        // seconds
    float Speed = 100.0f;         // world units per second
    float SpeedVariation = 0.0f;  // 0..1: speeds drawn from Speed*(1-v) .. Speed
    float Direction = 90.0f;      // degrees counter-clockwise from +x; 90 is up
    float Spread = 360.0f;        // width of the emission cone in degrees
    engine::Color StartColor;
    engine::Color EndColor{1.0f, 1.0f, 1.0f, 0.0f};
    float StartSize = 8.0f;
    float EndSize = 8.0f;
    Vec2 Gravity;  // world units per second squared
    std::int32_t MaxParticles = 100;
    bool UnscaledTime = false;
    std::int32_t Seed = 1;

    ParticleSystem() : Renderer(DrawLayer::World) {}

    void Play();   // starts a new emission cycle (live particles stay)
    void Stop();   // stops emitting; live particles finish their lives
    void Clear();  // removes every live particle
    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }
    // Emits `count` particles at once (up to the limit).
    void Emit(int count);

    void Awake() override;
    void OnEnable() override;
    void ResetForReuse() override;
    void Update() override;
    void Draw(Canvas& canvas, const DrawView& view) override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
    };
    float Random01();
    void Advance(float delta);

    std::vector<Particle> particles_;
    SpriteSource source_;
    std::minstd_rand random_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emissionDebt_ = 0.0f;  // fractional particles carried to the next frame
};

void RegisterParticleSystem(ComponentRegistry& registry);

}  // namespace engine
