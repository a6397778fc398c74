// FrameStats: the --stats-file mode. It times every frame step on the steady clock (from one frame's
// start to the next) and, once per game second (60 frames), writes one line to the stats file:
//
//   <game second> <resident set in KiB> <60 frame times in microseconds>
//
// The resident set is read from /proc/self/statm. Soak runs read these lines to see whether frame time
// and memory stay flat over a long session. Add it as the first system so its frame start comes first.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace app {

class FrameStats : public engine::EngineSystem {
  public:
    explicit FrameStats(std::ostream& out) : out_(out) {}
    void BeginFrame(engine::Engine& engine) override;

  private:
    void WriteSecond();

    std::ostream& out_;
    std::chrono::steady_clock::time_point frameStart_{};
    bool started_ = false;
    int64_t seconds_ = 0;
    std::vector<int64_t> microseconds_;
};

// The resident set of this process in KiB; 0 where /proc/self/statm cannot be read.
int64_t ResidentKibibytes();

}  // namespace app
