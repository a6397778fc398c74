// The windowed and headless frame loops over Engine::Step.
#include "engine/core/RunLoop.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// A frame that took longer than this (a breakpoint, a suspended laptop) counts as this long, so game
// time does not leap.
constexpr double kLongestFrameSeconds = 0.25;
}  // namespace

std::int64_t RunLoop(Engine& engine, RealClock& clock, const RunOptions& options) {
    std::int64_t frames = 0;
    double frameStart = clock.NowSeconds();
    double previousStart = frameStart - kHeadlessFrameSeconds;
    while (!engine.GetApplication().QuitRequested() &&
           (options.maxFrames < 0 || frames < options.maxFrames)) {
        if (options.headless) {
            engine.Step(kHeadlessFrameSeconds);
            ++frames;
            continue;
        }
        frameStart = clock.NowSeconds();
        engine.Step(std::clamp(frameStart - previousStart, 0.0, kLongestFrameSeconds));
        ++frames;
        previousStart = frameStart;
        const int target = engine.GetApplication().TargetFrameRate();
        if (target > 0) {
            const double frameEnd = frameStart + 1.0 / target;
            const double now = clock.NowSeconds();
            if (now < frameEnd) {
                clock.SleepSeconds(frameEnd - now);
            }
        }
    }
    return frames;
}

}  // namespace engine
