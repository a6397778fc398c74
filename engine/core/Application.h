// Application: process-wide run settings that outlive scene reloads: target frame rate, running in the
// background, screen orientation, the app's pause and focus state, and the quit request. On the
// desktop the window is always the portrait logical screen; the orientation is kept for the game to
// read back.
#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, Landscape, AutoRotation };

class Application {
  public:
    static constexpr int kDefaultTargetFrameRate = 60;

    int TargetFrameRate() const { return targetFrameRate_; }
    // 0 or less means "as fast as possible".
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    bool RunInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool run) { runInBackground_ = run; }

    ScreenOrientation Orientation() const { return orientation_; }
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

    bool IsPaused() const { return paused_; }
    bool HasFocus() const { return focused_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    friend class Engine;  // the engine changes pause and focus and tells every component
    int targetFrameRate_ = kDefaultTargetFrameRate;
    bool runInBackground_ = false;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
