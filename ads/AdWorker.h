// AdWorker: the thread of an ad SDK. Jobs posted from any thread run on it one after another; the SDK's
// callbacks to the game are made from here, as a real SDK makes them from its own threads.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ads {

class AdWorker {
  public:
    AdWorker();
    // Runs the jobs still queued, then ends the thread (the SDKs' own workers are never destroyed).
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until no job is queued or running (tests and shutdown).
    void WaitIdle();
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ads
