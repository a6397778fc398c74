// TaskScheduler: owns every running task's coroutine frame, resumes the ones whose wait is over in the
// frame's task phase, and ends tasks with their owner component or their parent task. One per Engine;
// components reach it through Component::StartTask.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TaskHandle.h"

namespace engine {

class Component;
class Time;

class TaskScheduler {
  public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Whether a task started while another task of the same owner runs becomes that task's child.
    enum class Parenting { ChildOfRunning, Independent };

    // Takes the task, runs it up to its first wait and returns its handle. With ChildOfRunning, when
    // called while a task of the same owner runs, the new task becomes that task's child and ends with
    // it; an Independent task ends only with its owner (or when stopped).
    TaskHandle Start(Task task, const Component& owner, Parenting parenting = Parenting::ChildOfRunning);

    // The frame's task phase: resumes each task whose wait is over, once.
    void ResumeDue();

    void Stop(TaskHandle handle);
    bool IsRunning(TaskHandle handle) const;
    void StopOwnedBy(const Component& owner);
    void StopAll();
    std::size_t RunningCount() const;

  private:
    struct Slot {
        detail::TaskCoroutine coroutine;
        const Component* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t parent = kNoParent;
        std::uint32_t parentGeneration = 0;
        bool live = false;      // started and not yet ended
        bool resuming = false;  // on the stack right now: its frame may not be freed yet
    };
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    void Resume(std::uint32_t index);
    void AfterSuspend(std::uint32_t index);
    bool IsDue(const Slot& slot) const;
    void End(std::uint32_t index);
    void FreeFrame(std::uint32_t index);

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> resumeStack_;  // the tasks being resumed, innermost last
};

}  // namespace engine
