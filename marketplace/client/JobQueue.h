// JobQueue: a first-in first-out queue of parameterless actions, fed from any thread and drained on one.
// Its mutex is held only to add or take one job, never while a job runs.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Halvorn {

using Job = std::function<void()>;

class JobQueue {
  public:
    // Any thread.
    void Add(Job job);
    // Runs jobs in the order added until the queue is empty, including jobs added meanwhile (also by a
    // running job). A job that throws ends the drain; the jobs behind it stay queued.
    void Drain();
    std::size_t Size() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Job> jobs_;
};

}  // namespace Halvorn
