// MainThreadQueue: the per-frame drain of the process-wide job queue.
#include "marketplace/client/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Halvorn {

// Carries jobs from AddJob through one static queue to Update, which drains it; wkr merely records
// the component that woke last, and queueing does not depend on it.
MainThreadQueue* MainThreadQueue::wkr = nullptr;

// Built on the first call; if several threads arrive together, the language lets one build it
// while the others wait.
JobQueue& MainThreadQueue::Jobs() {
    static JobQueue jobs;
    return jobs;
}

void MainThreadQueue::AddJob(Job newJob) {
    Jobs().Add(std::move(newJob));
}

void MainThreadQueue::Awake() {
    wkr = this;
}

void MainThreadQueue::OnDestroy() {
    // A newer component may have taken over the pointer, and its entry must survive this one's
    // destruction.
    if (wkr == this) {
        wkr = nullptr;
    }
}

void MainThreadQueue::Update() {
    try {
        Jobs().Drain();
    } catch (const std::exception& failure) {
        engine::LogError(std::string("EXCEPTION: ") + failure.what());
    } catch (...) {
        engine::LogError("EXCEPTION: unknown failure in a queued job");
    }
}

}  // namespace Halvorn
