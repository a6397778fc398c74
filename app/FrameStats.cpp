// Frame timing and resident-set sampling per game second for the --stats-file mode.
#include "app/FrameStats.h"

#include <unistd.h>

#include <fstream>
#include <ostream>

namespace app {
namespace {

constexpr size_t kFramesPerSecond = 60;

}  // namespace

int64_t ResidentKibibytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t sizePages = 0;
    int64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) {
        return 0;
    }
    // The kernel counts in pages, so the page size in KiB scales the result: 250 resident pages of
    // 4096 bytes give 250 * 4 = 1000.
    return residentPages * (static_cast<int64_t>(::sysconf(_SC_PAGESIZE)) / 1024);
}

void FrameStats::BeginFrame(engine::Engine& engine) {
    (void)engine;
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier start to measure from, so the first line is written on the
    // 61st call.
    if (started_) {
        microseconds_.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(now - frameStart_).count());
        if (microseconds_.size() == kFramesPerSecond) {
            WriteSecond();
        }
    }
    started_ = true;
    // Reusing `now` leaves no gap between frames: the time spent writing a line counts in the
    // following frame.
    frameStart_ = now;
}

void FrameStats::WriteSecond() {
    out_ << ++seconds_ << ' ' << ResidentKibibytes();
    for (const int64_t frame : microseconds_) {
        out_ << ' ' << frame;
    }
    out_ << '\n';
    out_.flush();
    microseconds_.clear();
}

}  // namespace app
