// Particle systems stepped by the engine with chosen frame times: bursts and rates, lifetimes,
// the limit, looping, stop and clear, gravity, and drawing.
#include <gtest/gtest.h>

#include "HeadlessDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

namespace engine::testing {
namespace {

// Steps particle systems through the engine with chosen frame times and checks how many particles
// are alive. MakeSystem hands out a quiet system, stopped and emptied, with no rate, no looping
// and one second for both Lifetime and Duration. A test then sets what it needs and calls Play,
// which puts out the burst at once, so Burst has to be set before it. Run advances the shared
// engine_, and the last test also draws a frame and looks for the particle's pixels.
class ParticleSystemTest : public HeadlessDisplay {
  protected:
    ParticleSystem& MakeSystem() {
        auto& system = MakeObject("Effect").AddComponent<ParticleSystem>();
        system.Stop();
        system.Clear();
        system.EmissionRate = 0.0f;
        system.Lifetime = 1.0f;
        system.Duration = 1.0f;
        system.Looping = false;
        return system;
    }
    void Run(int frames, double step) {
        for (int i = 0; i < frames; ++i) {
            engine_.Step(step);
        }
    }
};

// A pooled burst effect fired again starts with its own burst only, as a new instance does.
TEST_F(ParticleSystemTest, APooledEffectReusedCarriesNoParticlesFromItsLastLife) {
    // The template names its component by the string "ParticleSystem", so the render components
    // are registered before the template is added.
    RegisterRenderComponents(engine_.Registry());
    const char* effect =
        R"({ "name": "Spark", "pool": 1, "components": [ { "type": "ParticleSystem", "fields": {
        "Looping": false, "Duration": 0.2, "EmissionRate": 0, "Burst": 6, "Lifetime": 1, "MaxParticles": 12,
        "Seed": 3 } } ] })";
    ASSERT_TRUE(engine_.Templates().Add("Spark", effect, "Spark.json").Ok());
    Scene& scene = engine_.GetScene();
    const ObjectHandle first = scene.Instantiate(TemplateRef{"Spark"}, {}, {0, 0});
    // 0.3 s is past the 0.2 s Duration but within the 1 s Lifetime, so six particles are still
    // alive when the object is destroyed. If they were carried over, the next count could reach
    // 12, which MaxParticles allows.
    Run(3, 0.1);
    scene.Destroy(first);
    const ObjectHandle again = scene.Instantiate(TemplateRef{"Spark"}, {}, {0, 0});
    // An equal handle proves the pool gave the same object back; a fresh one would make the count
    // below say nothing about reuse.
    ASSERT_EQ(again, first) << "the pooled effect is reused";
    EXPECT_EQ(scene.Get(again)->GetComponent<ParticleSystem>()->ParticleCount(), 6u);
    Run(3, 0.1);
    EXPECT_EQ(scene.Get(again)->GetComponent<ParticleSystem>()->ParticleCount(), 6u);
}

TEST_F(ParticleSystemTest, BurstParticlesLiveTheirLifetimeThenDie) {
    ParticleSystem& system = MakeSystem();
    system.Burst = 12;
    system.Play();
    EXPECT_EQ(system.ParticleCount(), 12u);
    // The steps stop on both sides of 1 s, since at exactly 1 s the rounding of ten added 0.1
    // steps could decide.
    Run(9, 0.1);  // 0.9 s
    EXPECT_EQ(system.ParticleCount(), 12u);
    Run(2, 0.1);  // 1.1 s
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, RateEmitsOverTheCycleAndStopsWhenNotLooping) {
    ParticleSystem& system = MakeSystem();
    system.EmissionRate = 20.0f;
    system.Lifetime = 10.0f;
    system.Play();
    // 20 per second for 0.5 s gives 10. With a 10 s Lifetime nothing dies, so the count is the
    // total emitted.
    Run(10, 0.05);  // 0.5 s
    EXPECT_EQ(system.ParticleCount(), 10u);
    // The clock is now at 1.5 s; emitting past the cycle's end would give 30.
    Run(20, 0.05);  // cycle over at 1 s
    EXPECT_EQ(system.ParticleCount(), 20u);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstEveryCycle) {
    ParticleSystem& system = MakeSystem();
    system.Looping = true;
    system.Burst = 5;
    system.Lifetime = 0.5f;
    system.Play();
    Run(4, 0.25);  // one full cycle: the first burst has died, the second is alive
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_TRUE(system.IsEmitting());
}

TEST_F(ParticleSystemTest, NeverMoreThanTheLimit) {
    ParticleSystem& system = MakeSystem();
    system.MaxParticles = 8;
    system.Burst = 50;
    system.EmissionRate = 1000.0f;
    system.Play();
    // Without the limit the burst and 0.5 s of rate would ask for 50 + 500 particles.
    Run(5, 0.1);
    EXPECT_EQ(system.ParticleCount(), 8u);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndClearRemovesThem) {
    ParticleSystem& system = MakeSystem();
    system.Looping = true;
    system.EmissionRate = 10.0f;
    system.Lifetime = 5.0f;
    system.Play();
    Run(5, 0.1);
    system.Stop();
    const std::size_t alive = system.ParticleCount();
    EXPECT_GT(alive, 0u);
    // A system still emitting would add about five here, and the 5 s Lifetime keeps any from
    // dying.
    Run(5, 0.1);
    EXPECT_EQ(system.ParticleCount(), alive);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesGameTimeParticles) {
    ParticleSystem& system = MakeSystem();
    system.Burst = 3;
    system.Play();
    engine_.GetTime().SetTimeScale(0.0f);
    // 3 s of frames, three times the Lifetime, yet no particle ages.
    Run(30, 0.1);
    EXPECT_EQ(system.ParticleCount(), 3u);
    // The time scale is still zero, so only this switch lets the next 1.1 s count.
    system.UnscaledTime = true;
    Run(11, 0.1);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesFlyOutFallWithGravityAndAreDrawn) {
    ParticleSystem& system = MakeSystem();
    system.Burst = 1;
    system.Speed = 100.0f;
    system.Direction = 0.0f;  // to the right
    system.Spread = 0.0f;
    system.Gravity = {0.0f, -200.0f};
    system.StartSize = system.EndSize = 10.0f;
    system.StartColor = system.EndColor = {1, 0, 0, 1};
    system.Lifetime = 5.0f;
    system.Play();
    Run(10, 0.05);  // 0.5 s: x = 50, y from gravity about -25..-30 (stepwise integration)
    const CanvasPixels canvas = DrawFrame();
    int redX = -1;
    int redY = -1;
    // The scan goes row by row from the top, so the first red pixel is the top left corner of the
    // 10-pixel square, and adding 5 gives its centre. The break leaves only the inner loop; the
    // redX test ends the outer one.
    for (int y = 0; y < canvas.height && redX < 0; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (canvas.At(x, y).r > 200) {
                redX = x;
                redY = y;
                break;
            }
        }
    }
    ASSERT_GE(redX, 0) << "the particle was not drawn";
    EXPECT_NEAR(redX + 5, 270 + 50, 3);
    // Ten steps of 0.05 s add up to a fall of 22.5 or 27.5, depending on whether position or
    // velocity is updated first; both fit between 20 and 35.
    EXPECT_GT(redY + 5, 480 + 20);
    EXPECT_LT(redY + 5, 480 + 35);
}

}  // namespace
}  // namespace engine::testing
