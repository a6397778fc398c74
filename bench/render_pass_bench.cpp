// The render pass over a frame of 400 rotated world sprites, 40 UI panels and 20 labels, beside bare
// SDL copies of the same pictures to the same places, on the headless software renderer. Reports heap
// allocations per frame in steady state and the ratio of the two times from this same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/RatioReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace {

constexpr int kSprites = 400;
constexpr int kPanels = 40;
constexpr int kLabels = 20;
constexpr const char* kSprite = "bullet_enemy";
constexpr const char* kPanel = "panel_dark";

// A grid of 20 columns 27 apart and 20 rows 48 apart. Dividing before multiplying is what selects
// the row: i = 21 gives (-229, -408), and i = 399 gives (257, 456).
engine::Vec2 SpriteAt(int i) {
    return {float(i % 20 * 27 - 256), float(i / 20 * 48 - 456)};
}
// Eight columns 64 apart, with rows 70 apart going up from y = 60; panel 39 lands at (224, 340).
// Labels reuse the first 20 places, so they lie over panels 0 to 19.
engine::Vec2 PanelAt(int i) {
    return {float(i % 8 * 64 - 224), float(i / 8 * 70 + 60)};
}

struct Screen {
    Screen() {
        // The last argument 0 keeps a video driver already chosen in the environment. This must
        // come before Display::Open, which needs the driver settled.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto opened = engine::Display::Open({.headless = true});
        if (!opened) {
            std::cerr << "render_pass_bench: " << opened.Error() << '\n';
            std::exit(1);
        }
        display = std::move(opened.Value());
        graphics = std::make_unique<engine::Graphics>(*display, std::string(SKYWARD_CONTENT_DIR) + "/art");
    }
    // Declared before graphics, which is built from it, so that graphics is destroyed first.
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::Graphics> graphics;
};

// Built on the first call and kept until the process ends, so both benchmarks, and repeated calls
// to each by the library, use one display.
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void RenderPassFrame(benchmark::State& state) {
    Screen& screen = TheScreen();
    engine::ScopedGraphics current(*screen.graphics);
    engine::Engine engine;
    engine::Scene& scene = engine.ResetScene("Bench");
    auto make = [&scene](engine::Vec2 at, float rotation) -> engine::GameObject& {
        engine::GameObject& object = *scene.Get(scene.CreateObject("Object"));
        object.GetTransform().SetPosition(at);
        object.GetTransform().SetRotation(rotation);
        return object;
    };
    for (int i = 0; i < kSprites; ++i) {
        // Sprite i is rotated by i, matching the angle BareSdlCopies passes for the same index.
        make(SpriteAt(i), float(i)).AddComponent<engine::SpriteRenderer>().Sprite =
            engine::SpriteRef{kSprite};
    }
    for (int i = 0; i < kPanels; ++i) {
        auto& panel = make(PanelAt(i), 0.0f).AddComponent<engine::Image>();
        panel.Sprite = engine::SpriteRef{kPanel};
        panel.Size = {60, 60};
    }
    for (int i = 0; i < kLabels; ++i) {
        make(PanelAt(i), 0.0f).AddComponent<engine::TextLabel>().Text = std::to_string(i * 100);
    }
    engine::Canvas canvas(screen.display->Renderer());
    engine::RenderPass pass;
    auto frame = [&] {
        screen.display->BeginFrame({0, 0, 0, 1});
        pass.Draw(scene, canvas);
    };
    frame();  // loads the pictures and renders the labels once
    // Read after the warm-up frame, so allocations for building the scene and for first-time
    // loading stay out of the steady-state figure.
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs_per_frame"] =
        double(bench::AllocationCount() - before) / double(state.iterations());
}

// The floor for RenderPassFrame: the same counts, places and draw order, with pictures and labels
// fetched before the loop so that only clearing and copying are timed.
void BareSdlCopies(benchmark::State& state) {
    Screen& screen = TheScreen();
    SDL_Renderer* renderer = screen.display->Renderer();
    const engine::Picture sprite = screen.graphics->Textures().Get(kSprite);
    const engine::Picture panel = screen.graphics->Textures().Get(kPanel);
    if (sprite == nullptr || panel == nullptr) {
        state.SkipWithError("the bench pictures are missing from content/art");
        return;
    }
    std::vector<engine::Picture> labels;
    for (int i = 0; i < kLabels; ++i) {
        labels.push_back(
            screen.graphics->Fonts().RenderText(renderer, std::to_string(i * 100), 24, false, 0).Value());
    }
    // Turns a centre in world units, y up, into SDL's top-left corner, y down, on a 540 by 960
    // screen. Panel 0 at (-224, 60) with size 60 by 60 becomes x = 16, y = 390.
    auto toScreen = [](engine::Vec2 world, float w, float h) {
        return SDL_FRect{world.x + 270.0f - w * 0.5f, 480.0f - world.y - h * 0.5f, w, h};
    };
    for (auto _ : state) {
        screen.display->BeginFrame({0, 0, 0, 1});
        for (int i = 0; i < kSprites; ++i) {
            const SDL_FRect at = toScreen(SpriteAt(i), float(sprite->Width()), float(sprite->Height()));
            // SDL turns clockwise for positive degrees, hence the minus sign; the null centre
            // makes it turn about the middle of the rectangle.
            SDL_RenderCopyExF(renderer, sprite->Raw(), nullptr, &at, -double(i), nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < kPanels; ++i) {
            const SDL_FRect at = toScreen(PanelAt(i), 60.0f, 60.0f);
            SDL_RenderCopyF(renderer, panel->Raw(), nullptr, &at);
        }
        for (int i = 0; i < kLabels; ++i) {
            const engine::Picture& label = labels[std::size_t(i)];
            const SDL_FRect at = toScreen(PanelAt(i), float(label->Width()), float(label->Height()));
            SDL_RenderCopyF(renderer, label->Raw(), nullptr, &at);
        }
    }
}

}  // namespace

// Keep the same unit on both: the reporter divides adjusted times, which are expressed in each
// benchmark's own unit, so mixed units would skew the ratio.
BENCHMARK(BareSdlCopies)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderPassFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The first two strings must equal the registered function names. If either benchmark did not
    // run, as under a filter, its time reads as zero and no ratio is printed.
    return bench::RunWithRatios(
        argc, argv,
        bench::RatioReporter({{"RenderPassFrame", "BareSdlCopies", "render pass / bare SDL copies", ""}}));
}
