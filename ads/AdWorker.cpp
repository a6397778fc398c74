// AdWorker: one thread draining a queue of jobs.
#include "ads/AdWorker.h"

namespace ads {

// Runs posted jobs in order on one thread, which sleeps on changed_ until there is work or a stop.
// The thread can start here because thread_ is declared last, after the members Run uses.
AdWorker::AdWorker() : thread_([this] { Run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void AdWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void AdWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void AdWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so WaitIdle cannot take the emptied queue for idle
        // while the job is still to run.
        running_ = true;
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace ads
