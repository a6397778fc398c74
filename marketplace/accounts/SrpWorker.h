// SrpWorker: where the expensive part of a sign-in (the SRP arithmetic of the challenge answer) runs, so
// the main thread never waits for it. Work handed to Run() must touch nothing shared; it hands its result
// back to the main thread through the main-thread job queue.
//   SrpWorkerThread: one background thread, jobs in order; its destructor finishes the current job,
//                    drops the rest and joins.
//   InlineSrpWorker: runs the job at once on the caller's thread (tests, tools).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Halvorn {

class SrpWorker {
  public:
    virtual ~SrpWorker() = default;
    virtual void Run(std::function<void()> job) = 0;
};

class InlineSrpWorker final : public SrpWorker {
  public:
    void Run(std::function<void()> job) override { job(); }
};

class SrpWorkerThread final : public SrpWorker {
  public:
    SrpWorkerThread();
    ~SrpWorkerThread() override;
    SrpWorkerThread(const SrpWorkerThread&) = delete;
    SrpWorkerThread& operator=(const SrpWorkerThread&) = delete;

    void Run(std::function<void()> job) override;

  private:
    void Loop(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::jthread thread_;  // last: starts after the members above exist, stops before they go
};

}  // namespace Halvorn
