// The background thread of sign-in arithmetic.
#include "marketplace/accounts/SrpWorker.h"

namespace Halvorn {

SrpWorkerThread::SrpWorkerThread() : thread_([this](std::stop_token stop) { Loop(stop); }) {}

SrpWorkerThread::~SrpWorkerThread() {
    thread_.request_stop();
    thread_.join();
}

void SrpWorkerThread::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // The lock covers only the queue; it is released before the notify, so the woken thread
        // need not wait for it.
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SrpWorkerThread::Loop(std::stop_token stop) {
    while (true) {
        // Declared inside the loop, so a finished job and its captures are destroyed before the
        // next wait.
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); }))
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so Run() can queue more work meanwhile.
        job();
    }
}

}  // namespace Halvorn
