// RunLoop: drives Engine::Step. Windowed, each frame's delta is measured on a RealClock and the loop
// sleeps to hit the target frame rate; headless, it steps as fast as possible with a fixed delta of
// 1/60 s so runs are deterministic. Both stop at the frame limit or when the application quits.
#pragma once

#include <cstdint>

namespace engine {

class Engine;
class RealClock;

struct RunOptions {
    bool headless = false;
    std::int64_t maxFrames = -1;  // run at most this many frames; negative: until quit
};

inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

// Returns the number of frames run.
std::int64_t RunLoop(Engine& engine, RealClock& clock, const RunOptions& options);

}  // namespace engine
