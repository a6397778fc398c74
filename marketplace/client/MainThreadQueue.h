// MainThreadQueue: the component that runs, every frame on the main thread, the jobs other threads
// hand over with MainThreadQueue::AddJob (the account flow's user-pool continuation). The jobs wait in
// one process-wide JobQueue, so a worker never touches a component that may be gone, and jobs handed
// over while no queue component lives run once one does.
#pragma once

#include "engine/core/Component.h"
#include "marketplace/client/JobQueue.h"

namespace Halvorn {

class MainThreadQueue : public engine::Component {
  public:
    // Any thread.
    static void AddJob(Job newJob);
    // The live queue component (the last one created), or null.
    static MainThreadQueue* wkr;

    void Awake() override;
    void OnDestroy() override;
    // Runs the queued jobs, also those added meanwhile. A job that throws ends this frame's drain with a
    // log line; the jobs behind it run next frame.
    void Update() override;

    static JobQueue& Jobs();
};

}  // namespace Halvorn
