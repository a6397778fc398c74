// Component: access to its object and scene, enabling, and starting tasks.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ObjectHandle Component::Handle() const {
    return object_->Handle();
}
Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
Scene& Component::GetScene() const {
    return object_->GetScene();
}
Engine& Component::GetEngine() const {
    return object_->GetScene().GetEngine();
}
const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

bool Component::IsActiveAndEnabled() const {
    // Needs both this component's own flag and an object active in the hierarchy, so an enabled
    // component under an inactive parent answers false.
    return enabled_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again does nothing, so the object is told only about real changes.
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the object is told, so code run from that call already sees the new state.
    enabled_ = enabled;
    if (enabled) {
        object_->CallEnable(*this);
    } else {
        object_->CallDisable(*this);
    }
}

TaskHandle Component::StartTask(Task task) {
    return StartOwnedTask(std::move(task), TaskScheduler::Parenting::ChildOfRunning);
}

TaskHandle Component::StartIndependentTask(Task task) {
    return StartOwnedTask(std::move(task), TaskScheduler::Parenting::Independent);
}

TaskHandle Component::StartOwnedTask(Task task, TaskScheduler::Parenting parenting) {
    // Also refuses an object already marked for destruction, even if it is still active; the
    // caller gets an empty handle.
    if (!object_->ActiveInHierarchy() || object_->IsBeingDestroyed()) {
        LogWarning("a task was not started because its object '" + object_->Name() + "' is inactive");
        return {};
    }
    // Passing this component as the owner is what lets StopAllTasks find the task later.
    return GetEngine().Tasks().Start(std::move(task), *this, parenting);
}

void Component::StopAllTasks() {
    GetEngine().Tasks().StopOwnedBy(*this);
}

}  // namespace engine
