// Time: the frame's clocks. Real time advances by the frame's measured (or, headless, fixed) duration;
// game time advances by that duration times the time scale, so a scale of 0 halts physics, delayed
// destruction and game-time waits while real-time waits run on. RealClock is the source the windowed
// loop measures frames with; tests never read a wall clock, they step the engine with a chosen delta.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    // Advances both clocks by one frame of `realDelta` seconds and counts the frame.
    void Advance(double realDelta);

    double RealTime() const { return realTime_; }          // seconds since start, unscaled
    double GameTime() const { return gameTime_; }          // seconds since start, scaled
    float DeltaTime() const { return float(gameDelta_); }  // this frame's game-time step
    float UnscaledDeltaTime() const { return float(realDelta_); }
    std::uint64_t FrameCount() const { return frameCount_; }  // frames advanced so far

    float TimeScale() const { return timeScale_; }
    // Negative scales are a caller bug; they are clamped to 0 with an assertion in debug builds.
    void SetTimeScale(float scale);

  private:
    double realTime_ = 0.0;
    double gameTime_ = 0.0;
    double realDelta_ = 0.0;
    double gameDelta_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
};

// A monotonic seconds source for the windowed loop.
class RealClock {
  public:
    virtual ~RealClock() = default;
    virtual double NowSeconds() = 0;
    virtual void SleepSeconds(double seconds) = 0;
};

// std::chrono::steady_clock and std::this_thread::sleep_for.
class SteadyClock final : public RealClock {
  public:
    double NowSeconds() override;
    void SleepSeconds(double seconds) override;
};

// A clock tests move by hand; SleepSeconds moves it instead of sleeping.
class ManualClock final : public RealClock {
  public:
    double NowSeconds() override { return now_; }
    void SleepSeconds(double seconds) override { now_ += seconds; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0.0;
};

}  // namespace engine
