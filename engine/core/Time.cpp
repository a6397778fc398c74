// The frame clocks and the real clocks of the windowed loop.
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>

namespace engine {

// Steps the real and game clocks together by one frame's delta, a negative one counting as 0, and
// reads the steady clock in seconds, which mean something only as differences between two
// readings.
void Time::Advance(double realDelta) {
    assert(realDelta >= 0.0 && "Time::Advance: a frame cannot last a negative time");
    realDelta_ = std::max(realDelta, 0.0);
    // With a scale of 0.5, a 0.02 s frame adds 0.02 to real time and 0.01 to game time.
    gameDelta_ = realDelta_ * timeScale_;
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    ++frameCount_;
}

void Time::SetTimeScale(float scale) {
    assert(scale >= 0.0f && "Time::SetTimeScale: the time scale cannot be negative");
    timeScale_ = std::max(scale, 0.0f);
}

double SteadyClock::NowSeconds() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepSeconds(double seconds) {
    if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

}  // namespace engine
