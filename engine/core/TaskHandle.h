// TaskHandle: a non-owning reference to a started task, to ask whether it still runs and to stop it.
// A handle to a task that finished or was stopped reports not running; Stop on it does nothing.
#pragma once

#include <cstdint>

namespace engine {

class TaskScheduler;

class TaskHandle {
  public:
    TaskHandle() = default;

    bool IsRunning() const;
    // Ends the task (and the tasks it started) without resuming it again. Safe from inside the task
    // itself: its frame is freed once it next suspends.
    void Stop() const;

  private:
    friend class TaskScheduler;
    TaskHandle(TaskScheduler* scheduler, std::uint32_t index, std::uint32_t generation)
        : scheduler_(scheduler), index_(index), generation_(generation) {}

    TaskScheduler* scheduler_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
