// EngineFrames: the waits of a fixture that steps a game engine against services answering in their own
// time. Frames are 1/60 s of game time; a wait sleeps `pause` between frames so the services get the
// processor, and gives up after a hang guard of 30 s instead of assuming how long they take.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "marketplace/client/APIManager.h"

namespace e2e {

template <class Base>
class EngineFrames : public Base {
  protected:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kHangGuard = std::chrono::seconds(30);

    explicit EngineFrames(std::chrono::milliseconds pause = std::chrono::milliseconds(1)) : pause_(pause) {}

    // The engine the fixture steps.
    virtual engine::Engine& SteppedEngine() = 0;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            SteppedEngine().Step(1.0 / 60.0);
        }
    }
    // Runs frames until `done` holds; false when it still does not after the hang guard.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = Clock::now() + kHangGuard;
        while (!done() && Clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(pause_);
        }
        return done();
    }
    // Frames until the input blocker is down and stays down for a few frames.
    bool Settled() {
        for (int quiet = 0; quiet < 5;) {
            Frames(1);
            if (!RunUntil([] { return !Halvorn::APIManager::Instance()->IsInputBlocked(); })) {
                return false;
            }
            ++quiet;
        }
        return true;
    }

  private:
    std::chrono::milliseconds pause_;
};

}  // namespace e2e
