// Application: process-wide run settings that outlive scene reloads: target frame rate, running in the
// background, the app's pause and focus state, and the quit request.
#pragma once

namespace engine {

class Application {
  public:
    static constexpr int kDefaultTargetFrameRate = 60;

    int TargetFrameRate() const { return targetFrameRate_; }
    // 0 or less means "as fast as possible".
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    bool RunInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool run) { runInBackground_ = run; }

    bool IsPaused() const { return paused_; }
    bool HasFocus() const { return focused_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    friend class Engine;  // the engine changes pause and focus and tells every component
    int targetFrameRate_ = kDefaultTargetFrameRate;
    bool runInBackground_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
