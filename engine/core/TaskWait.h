// The awaitables a Task suspends on. Each names its clock: WaitRealSeconds counts real time and runs
// on through a time scale of 0 (pause); WaitGameSeconds counts scaled game time and halts with it.
// A timed wait always lasts at least until the next frame's task phase, even for 0 seconds, so a
// loop of waits can never spin inside one frame. WaitUntil checks its predicate once per frame in the
// task phase and does not suspend when the predicate already holds.
#pragma once

#include <coroutine>
#include <functional>

namespace engine {

namespace detail {

struct TaskPromise;

// Written by an awaitable when the task suspends; the scheduler turns seconds into a deadline.
struct TaskWait {
    enum class Kind { None, RealSeconds, GameSeconds, NextFrame, Until };
    Kind kind = Kind::None;
    double seconds = 0.0;               // RealSeconds, GameSeconds: as asked
    double deadline = 0.0;              // set by the scheduler from the matching clock
    unsigned long long afterFrame = 0;  // set by the scheduler: resume in a later frame than this
    std::function<bool()> predicate;    // Until
};

template <TaskWait::Kind kKind>
struct SecondsWait {
    explicit SecondsWait(double waitSeconds) : seconds(waitSeconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> task) const noexcept;
    void await_resume() const noexcept {}
    double seconds;
};

}  // namespace detail

// Real (unscaled) seconds: runs on while the game is paused.
using WaitRealSeconds = detail::SecondsWait<detail::TaskWait::Kind::RealSeconds>;
// Game (scaled) seconds: halts while the time scale is 0.
using WaitGameSeconds = detail::SecondsWait<detail::TaskWait::Kind::GameSeconds>;

// Resumes in the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::TaskPromise> task) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first task phase in which `predicate` returns true.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
    // Either way the predicate leaves this awaitable (moved to the task, or dropped when it already
    // holds): g++ 12 can destroy a co_await operand twice, which is then harmless.
    bool await_ready() {
        if (predicate()) {
            predicate = nullptr;
            return true;
        }
        return false;
    }
    void await_suspend(std::coroutine_handle<detail::TaskPromise> task);
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

}  // namespace engine
