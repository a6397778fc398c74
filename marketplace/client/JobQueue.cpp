// JobQueue: take one job under the lock, run it outside.
#include "marketplace/client/JobQueue.h"

namespace Halvorn {

void JobQueue::Add(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

void JobQueue::Drain() {
    while (true) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (job) {
            job();
        }
    }
}

std::size_t JobQueue::Size() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace Halvorn
