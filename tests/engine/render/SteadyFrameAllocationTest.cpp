// A steady scene (sprites, fill gauges, labels, a looping particle effect and a looping animator)
// allocates nothing per frame once warmed up: neither in the frame step nor in the render pass.
// This binary counts every operator new, so it is kept apart from the other render tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "HeadlessDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Animator.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::testing {
namespace {

class SteadyFrameAllocationTest : public HeadlessDisplay {};

TEST_F(SteadyFrameAllocationTest, SteadyFramesAllocateNothing) {
    WriteSolidPng("a", 8, 8, {255, 0, 0, 255});
    WriteSolidPng("b", 8, 8, {0, 255, 0, 255});
    ASSERT_TRUE(AnimationLibrary::Current()
                    .AddFromText("Spin", R"({"states": [{"name": "Loop", "loop": true, "frames": ["a", "b"],
                                            "rotation": [[0, 0], [1, 360]]}]})",
                                 "Spin.json")
                    .Ok());
    for (int i = 0; i < 60; ++i) {
        auto& sprite =
            MakeObject("Sprite", {float(i * 8 - 240), float(i * 5 - 150)}).AddComponent<SpriteRenderer>();
        sprite.Sprite = SpriteRef{i % 2 == 0 ? "a" : "b"};
        sprite.SortingOrder = i % 3;
    }
    for (int i = 0; i < 10; ++i) {
        auto& gauge = MakeObject("Gauge", {-200.0f + float(i) * 40, 300}).AddComponent<Image>();
        gauge.Size = {30, 30};
        gauge.Type = ImageType::Filled;
        gauge.FillMethod = i % 2 == 0 ? FillMethod::Radial360 : FillMethod::Horizontal;
        gauge.SetFillAmount(float(i) / 10.0f);
        auto& label = MakeObject("Label", {-200.0f + float(i) * 40, 350}).AddComponent<TextLabel>();
        label.Text = "Score " + std::to_string(i * 100);
    }
    auto& effect = MakeObject("Effect").AddComponent<ParticleSystem>();
    effect.MaxParticles = 200;
    effect.EmissionRate = 120.0f;
    effect.Lifetime = 0.5f;
    effect.Play();
    GameObject& spinner = MakeObject("Spinner", {0, -300});
    spinner.AddComponent<SpriteRenderer>();
    auto& animator = spinner.AddComponent<Animator>();
    animator.Controller = "Spin";
    animator.Play("Loop");

    RenderPass pass;
    Canvas canvas(GetDisplay().Renderer());
    auto frame = [&] {
        engine_.Step(1.0 / 60.0);
        GetDisplay().BeginFrame({0, 0, 0, 1});
        pass.Draw(*scene_, canvas);
    };
    for (int i = 0; i < 60; ++i) {  // the particle effect reaches its steady count within 0.5 s
        frame();
    }
    const long before = allocations.load();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_GT(before, 0);  // the counter sees allocations (building the scene made many)
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(effect.ParticleCount(), 30u);
    AnimationLibrary::Current().Clear();
}

}  // namespace
}  // namespace engine::testing
