// The task scheduler: slots of coroutine frames with generations, resumed in the task phase.
#include "engine/core/TaskScheduler.h"

#include <cassert>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SlotVector.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

void TaskPromise::unhandled_exception() noexcept {
    LogError("EXCEPTION: a task threw; tasks report failures through results, never exceptions");
    std::terminate();
}

// Only records the request in the promise; AfterSuspend adds the clock once control is back in the
// scheduler. Clearing the predicate releases whatever an earlier WaitUntil of the same task had
// captured.
template <TaskWait::Kind kKind>
void SecondsWait<kKind>::await_suspend(std::coroutine_handle<TaskPromise> task) const noexcept {
    TaskWait& wait = task.promise().wait;
    wait.kind = kKind;
    wait.seconds = seconds;
    wait.predicate = nullptr;
}

template struct SecondsWait<TaskWait::Kind::RealSeconds>;
template struct SecondsWait<TaskWait::Kind::GameSeconds>;

}  // namespace detail

void NextFrame::await_suspend(std::coroutine_handle<detail::TaskPromise> task) const noexcept {
    detail::TaskWait& wait = task.promise().wait;
    wait.kind = detail::TaskWait::Kind::NextFrame;
    wait.predicate = nullptr;
}

void WaitUntil::await_suspend(std::coroutine_handle<detail::TaskPromise> task) {
    detail::TaskWait& wait = task.promise().wait;
    wait.kind = detail::TaskWait::Kind::Until;
    wait.predicate = std::move(predicate);
}

bool TaskHandle::IsRunning() const {
    return scheduler_ != nullptr && scheduler_->IsRunning(*this);
}

void TaskHandle::Stop() const {
    if (scheduler_ != nullptr) {
        scheduler_->Stop(*this);
    }
}

namespace {
// Frame times are sums of float steps; a deadline reached up to this much early counts as reached.
constexpr double kDeadlineSlack = 1e-9;
}  // namespace

TaskScheduler::TaskScheduler(const Time& time) : time_(time) {}

// A coroutine handle does not free its frame, so dropping slots_ alone would leak every suspended
// task.
TaskScheduler::~TaskScheduler() {
    StopAll();
}

TaskHandle TaskScheduler::Start(Task task, const Component& owner, Parenting parenting) {
    owner.hadTasks_ = true;
    detail::TaskCoroutine coroutine = task.TakeCoroutine();
    if (!coroutine) {
        return {};
    }
    std::uint32_t parent = kNoParent;
    // Searches innermost first for a running task of this owner, passing over tasks of other
    // components in between. One that was already stopped is skipped because its End has run and
    // would not reach a new child.
    for (auto it = resumeStack_.rbegin(); parenting == Parenting::ChildOfRunning && it != resumeStack_.rend();
         ++it) {
        if (slots_[*it].owner == &owner && slots_[*it].live) {
            parent = *it;
            break;
        }
    }
    const std::uint32_t index = TakeSlot(slots_, freeSlots_);
    Slot& slot = slots_[index];
    slot.coroutine = coroutine;
    slot.owner = &owner;
    slot.parent = parent;
    // Slot indices are reused, so the parent is remembered by index and generation; a later task
    // in the same slot does not inherit this child.
    slot.parentGeneration = parent == kNoParent ? 0 : slots_[parent].generation;
    slot.live = true;
    // Made before the first run because growth of slots_ can invalidate slot, and a task that
    // finishes at once bumps the generation: the handle keeps, say, 4 while the slot moves to 5,
    // so it reports not running.
    const TaskHandle handle(this, index, slot.generation);
    Resume(index);
    return handle;
}

void TaskScheduler::ResumeDue() {
    // Tasks started during this phase have already run to their first wait; they wait for the next frame.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& slot = slots_[i];
        if (slot.live && !slot.resuming && IsDue(slot)) {
            Resume(std::uint32_t(i));
        }
    }
}

bool TaskScheduler::IsDue(const Slot& slot) const {
    const detail::TaskWait& wait = slot.coroutine.promise().wait;
    using Kind = detail::TaskWait::Kind;
    // A zero-second wait begun in frame 10 has its deadline met at once, but afterFrame is 10 too,
    // so it is held until frame 11. Until is exempt and depends on its predicate alone.
    if (time_.FrameCount() <= wait.afterFrame && wait.kind != Kind::Until) {
        return false;
    }
    switch (wait.kind) {
        case Kind::RealSeconds:
            return time_.RealTime() + kDeadlineSlack >= wait.deadline;
        case Kind::GameSeconds:
            return time_.GameTime() + kDeadlineSlack >= wait.deadline;
        case Kind::Until:
            return wait.predicate();
        case Kind::NextFrame:
        case Kind::None:
            return true;
    }
    return true;
}

void TaskScheduler::Resume(std::uint32_t index) {
    slots_[index].resuming = true;
    resumeStack_.push_back(index);
    slots_[index].coroutine.resume();  // may start tasks: slots_ can grow, so no references across it
    resumeStack_.pop_back();
    slots_[index].resuming = false;
    AfterSuspend(index);
}

void TaskScheduler::AfterSuspend(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.live) {  // stopped while it ran
        FreeFrame(index);
        return;
    }
    if (slot.coroutine.done()) {
        End(index);
        return;
    }
    detail::TaskWait& wait = slot.coroutine.promise().wait;
    using Kind = detail::TaskWait::Kind;
    wait.afterFrame = time_.FrameCount();
    // Deadlines count from the moment of suspension, not from the previous deadline, so lateness
    // is not made up: with 0.1 second frames, a repeated 0.25 second wait begun at 0 resumes at
    // 0.3, then has its deadline at 0.55 and resumes at 0.6.
    if (wait.kind == Kind::RealSeconds) {
        wait.deadline = time_.RealTime() + wait.seconds;
    } else if (wait.kind == Kind::GameSeconds) {
        wait.deadline = time_.GameTime() + wait.seconds;
    }
}

// Clears live before recursing, so a nested call for the same slot returns early, and saves the
// old generation because that is the one the children recorded.
void TaskScheduler::End(std::uint32_t index) {
    if (!slots_[index].live) {
        return;
    }
    const std::uint32_t generation = slots_[index].generation;
    slots_[index].live = false;
    ++slots_[index].generation;  // handles to it now report not running
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live && slots_[i].parent == index && slots_[i].parentGeneration == generation) {
            End(i);
        }
    }
    // Destroying a coroutine that is not suspended is undefined, so a task that ends while it runs
    // is left for AfterSuspend to free.
    if (!slots_[index].resuming) {
        FreeFrame(index);
    }
}

// Expects End to have cleared live. Destroy comes last, with the handle moved out and the slot
// already free, because local destructors may start or stop tasks and so reuse this slot or grow
// slots_.
void TaskScheduler::FreeFrame(std::uint32_t index) {
    detail::TaskCoroutine coroutine = std::exchange(slots_[index].coroutine, {});
    slots_[index].owner = nullptr;
    slots_[index].parent = kNoParent;
    freeSlots_.push_back(index);
    coroutine.destroy();  // runs the task's local destructors
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (IsRunning(handle)) {
        End(handle.index_);
    }
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    return handle.scheduler_ == this && handle.index_ < slots_.size() && slots_[handle.index_].live &&
           slots_[handle.index_].generation == handle.generation_;
}

void TaskScheduler::StopOwnedBy(const Component& owner) {
    if (!owner.hadTasks_) {
        return;  // most components never run a task; no need to look through every slot for them
    }
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live && slots_[i].owner == &owner) {
            End(i);
        }
    }
}

void TaskScheduler::StopAll() {
    // End ignores slots that are not live, so free ones need no check here.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        End(i);
    }
}

std::size_t TaskScheduler::RunningCount() const {
    std::size_t count = 0;
    for (const Slot& slot : slots_) {
        count += slot.live ? 1 : 0;
    }
    return count;
}

}  // namespace engine
