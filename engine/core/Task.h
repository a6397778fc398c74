// Task: the coroutine type of a component's long-running work (waits, timers, requests). A task is made
// by calling a coroutine that returns engine::Task, and handed to Component::StartTask, which runs it
// at once up to its first wait and from then on resumes it in the frame's task phase. The component
// owns its tasks: they end when its object is deactivated or destroyed, and a task started while
// another task of the same component runs ends with that parent. Tasks are move-only.
//
//   engine::Task BulletPauseTime() {
//       co_await engine::WaitRealSeconds(FirePauseRate);  // runs on while the game is paused
//       isCanShoot = true;
//   }
//   ... StartTask(BulletPauseTime());
#pragma once

#include <coroutine>
#include <cstddef>
#include <utility>

#include "engine/core/TaskWait.h"

namespace engine {

class TaskScheduler;

namespace detail {

template <class>
inline constexpr bool kTaskCopied = false;

struct TaskPromise;
using TaskCoroutine = std::coroutine_handle<TaskPromise>;

// What get_return_object hands to the Task being returned; not for use outside this header.
struct TaskFrame {
    TaskCoroutine coroutine;
};

struct TaskPromise {
    TaskFrame get_return_object() noexcept { return {TaskCoroutine::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }  // StartTask runs it
    std::suspend_always final_suspend() noexcept { return {}; }    // the scheduler frees it
    void return_void() noexcept {}
    void unhandled_exception() noexcept;  // a task that throws is our bug: logged, then aborts

    TaskWait wait;  // what the task waits for while suspended; written by the awaitables

    // Coroutine frames come from free lists by size (TaskFrames.cpp): a component that starts the same
    // task again and again (pacing, lifetimes) reuses the frame the last one gave back.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
};

}  // namespace detail

// The template parameter only exists so a copy fails with a message instead of a bare "deleted
// function"; always spell the type engine::Task.
template <class Tag = void>
class [[nodiscard]] BasicTask {
  public:
    using promise_type = detail::TaskPromise;

    BasicTask(detail::TaskFrame frame) noexcept : coroutine_(frame.coroutine) {}
    BasicTask(BasicTask&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    BasicTask& operator=(BasicTask&& other) noexcept {
        if (this != &other) {
            Release();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    BasicTask(const BasicTask&) {
        static_assert(detail::kTaskCopied<Tag>,
                      "engine::Task cannot be copied: a task has one owner. Pass it with std::move to "
                      "Component::StartTask and keep the returned TaskHandle to stop it.");
    }
    BasicTask& operator=(const BasicTask&) {
        static_assert(detail::kTaskCopied<Tag>,
                      "engine::Task cannot be copied: a task has one owner. Pass it with std::move to "
                      "Component::StartTask and keep the returned TaskHandle to stop it.");
        return *this;
    }
    ~BasicTask() { Release(); }

  private:
    friend class TaskScheduler;
    // A task that was never started still owns its frame and frees it here.
    void Release() noexcept {
        if (coroutine_) {
            coroutine_.destroy();
            coroutine_ = {};
        }
    }
    detail::TaskCoroutine TakeCoroutine() noexcept { return std::exchange(coroutine_, {}); }

    detail::TaskCoroutine coroutine_;
};

using Task = BasicTask<>;

}  // namespace engine
