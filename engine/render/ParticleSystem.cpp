// ParticleSystem: emission, simulation and drawing of particles.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"

namespace engine {
namespace {

// Emits, ages and draws particles up to a cap of MaxParticles. Update chooses scaled or unscaled
// time for Advance, which drops the dead, moves the living and then emits what the rate and bursts
// owe. Draw derives size and colour from age, so a particle stores just position, velocity and
// age. Stop lets living particles finish, while Clear removes them without ending emission.
// Positions are in world units, so emitted particles do not follow the object.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleSystem::Awake() {
    // A negative cap would become a huge number once cast to size_t.
    MaxParticles = std::max(0, MaxParticles);
    particles_.reserve(std::size_t(MaxParticles));
    random_.seed(std::uint32_t(Seed));
}

// No particles, not emitting and the random sequence from its seed, as Awake leaves a new instance.
void ParticleSystem::ResetForReuse() {
    // Clearing keeps the capacity, so Awake's reserve allocates again only if MaxParticles has
    // grown.
    particles_.clear();
    emitting_ = false;
    cycleTime_ = 0.0f;
    emissionDebt_ = 0.0f;
    Awake();
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

void ParticleSystem::Play() {
    particles_.reserve(std::size_t(std::max(0, MaxParticles)));  // no-op once sized
    emitting_ = true;
    cycleTime_ = 0.0f;
    // Drops the fraction owed by an earlier run, which would bring the first particle early.
    emissionDebt_ = 0.0f;
    // Particles still alive from an earlier run count against the cap and can cut this burst
    // short.
    Emit(Burst);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Random01() {
    return float(random_() - random_.min()) / float(random_.max() - random_.min());
}

void ParticleSystem::Emit(int count) {
    const Vec2 origin = GetTransform().Position();
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    // Particles over the cap are dropped, not queued for later.
    for (int i = 0; i < count && particles_.size() < std::size_t(MaxParticles); ++i) {
        // Spread is centred on Direction, in degrees: Direction 90 with Spread 40 gives 70 to 110,
        // around straight up.
        const float angle = (Direction + (Random01() - 0.5f) * Spread) * kRadians;
        // Variation only slows particles: Speed 200 with variation 0.25 gives 150 to 200.
        const float speed = Speed * (1.0f - std::clamp(SpeedVariation, 0.0f, 1.0f) * Random01());
        particles_.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f});
    }
}

void ParticleSystem::Update() {
    const Time& time = GetTime();
    Advance(UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::Advance(float delta) {
    if (delta <= 0.0f) {
        return;
    }
    // Age and move, dropping the dead by swapping in the last particle (order does not matter).
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += delta;
        if (p.age >= Lifetime) {
            // The index stays put after the swap, so the particle moved into this slot is aged in
            // the same step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position uses it: from rest, gravity -100 over 0.1 s gives
        // velocity -10 and a move of -1.
        p.velocity += Gravity * delta;
        p.position += p.velocity * delta;
        ++i;
    }
    if (!emitting_) {
        return;
    }
    cycleTime_ += delta;
    // Fractions carry over between steps: at rate 30 and 0.02 s steps, the debt is 0.6, then 1.2,
    // which emits one and keeps 0.2.
    emissionDebt_ += EmissionRate * delta;
    const int due = int(std::floor(emissionDebt_));
    emissionDebt_ -= float(due);
    Emit(due);
    if (cycleTime_ >= Duration) {
        if (Looping && Duration > 0.0f) {
            // The remainder keeps the rhythm: time 2.1 with Duration 2 restarts at 0.1. A step
            // spanning several cycles still gives one burst.
            cycleTime_ = std::fmod(cycleTime_, Duration);
            Emit(Burst);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Draw(Canvas& canvas, const DrawView& view) {
    const Texture* texture = source_.Resolve(Sprite);
    // A particle emitted with zero Lifetime exists until the next step, so this avoids dividing by
    // zero if it is drawn before then.
    const float life = Lifetime > 0.0f ? Lifetime : 1.0f;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        const float size = Lerp(StartSize, EndSize, t);
        canvas.DrawQuad(texture, ScreenRect::Centered(view.ToScreen(p.position), {size, size}),
                        {Modulate(Lerp(StartColor, EndColor, t))});
    }
}

void RegisterParticleSystem(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ParticleSystem", [](Fields<ParticleSystem>& f) {
        f.Field("Sprite", &ParticleSystem::Sprite)
            .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
            .Field("Looping", &ParticleSystem::Looping)
            .Field("Duration", &ParticleSystem::Duration)
            .Field("EmissionRate", &ParticleSystem::EmissionRate)
            .Field("Burst", &ParticleSystem::Burst)
            .Field("Lifetime", &ParticleSystem::Lifetime)
            .Field("Speed", &ParticleSystem::Speed)
            .Field("SpeedVariation", &ParticleSystem::SpeedVariation)
            .Field("Direction", &ParticleSystem::Direction)
            .Field("Spread", &ParticleSystem::Spread)
            .Field("StartColor", &ParticleSystem::StartColor)
            .Field("EndColor", &ParticleSystem::EndColor)
            .Field("StartSize", &ParticleSystem::StartSize)
            .Field("EndSize", &ParticleSystem::EndSize)
            .Field("Gravity", &ParticleSystem::Gravity)
            .Field("MaxParticles", &ParticleSystem::MaxParticles)
            .Field("UnscaledTime", &ParticleSystem::UnscaledTime)
            .Field("Seed", &ParticleSystem::Seed);
        DeclareRendererFields(f);
    });
}

}  // namespace engine
