// JobQueue: order, jobs added by jobs, a failing job, and many feeding threads.
#include "marketplace/client/JobQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Halvorn {
namespace {

// Jobs record what they did in locals captured by reference, and Drain runs them on the calling
// thread. The tests check the order of the jobs, what stays queued when one throws, and that
// nothing is lost, repeated or reordered when several threads add at once.
TEST(JobQueue, RunsInOrderIncludingJobsAddedByJobs) {
    JobQueue queue;
    std::vector<int> order;
    queue.Add([&] {
        order.push_back(1);
        // This job is added while Drain is running, behind the job for 2 that is already waiting,
        // hence 1, 2, 3. A non-recursive lock held while a job runs would deadlock here.
        queue.Add([&] { order.push_back(3); });
    });
    queue.Add([&] { order.push_back(2); });
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(JobQueue, FailingJobEndsTheDrainAndLeavesTheRestQueued) {
    JobQueue queue;
    std::vector<int> order;
    queue.Add([&] { order.push_back(1); });
    queue.Add([] { throw std::runtime_error("job failed"); });
    queue.Add([&] { order.push_back(3); });
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(order, std::vector<int>{1});
    // Only the third job is left: the failing one has been taken out although it threw, so the
    // next Drain does not hit it again.
    EXPECT_EQ(queue.Size(), 1u);
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(JobQueue, EightFeedingThreadsWhileTheMainThreadDrains) {
    JobQueue queue;
    constexpr int kThreads = 8;
    constexpr int kJobsEach = 2000;
    std::vector<int> runs(kThreads * kJobsEach, 0);  // touched only by the draining thread
    std::atomic<int> offThread{0};
    // Starting at -1 lets a thread's first job, i = 0, pass the check against i - 1.
    std::vector<int> lastSeen(kThreads, -1);
    bool inOrder = true;
    const auto drainer = std::this_thread::get_id();
    std::atomic<int> finishedFeeders{0};
    std::vector<std::thread> feeders;
    for (int t = 0; t < kThreads; ++t) {
        feeders.emplace_back([&, t] {
            for (int i = 0; i < kJobsEach; ++i) {
                // t and i are copied because the job may run after the loop has moved on. Each job
                // has its own slot: t = 3, i = 5 marks runs[6005].
                queue.Add([&, t, i] {
                    ++runs[t * kJobsEach + i];
                    if (std::this_thread::get_id() != drainer) {
                        ++offThread;
                    }
                    inOrder = inOrder && lastSeen[t] == i - 1;
                    lastSeen[t] = i;
                });
            }
            // Counted after the thread's last Add, so a count of kThreads means that all jobs have
            // been queued.
            ++finishedFeeders;
        });
    }
    // Drain like frames do while the feeders are still adding.
    while (finishedFeeders.load() < kThreads) {
        queue.Drain();
    }
    for (auto& feeder : feeders) {
        feeder.join();
    }
    // Jobs added after the loop's last Drain returned, but before the final count was read, are
    // still waiting here.
    queue.Drain();
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_TRUE(inOrder) << "each thread's jobs run in the order it added them";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i], 1) << "job " << i;
    }
}

}  // namespace
}  // namespace Halvorn
