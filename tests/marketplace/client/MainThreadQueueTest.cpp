// MainThreadQueue as a component: jobs from a worker run in the next frame on the frame's thread; a job
// that adds a job runs both in one frame; a failing job logs and leaves the rest for the next frame.
#include "marketplace/client/MainThreadQueue.h"

#include <stdexcept>
#include <thread>

#include "tests/marketplace/client/SceneFixture.h"

namespace Halvorn {
namespace {

class MainThreadQueueTest : public test::SceneFixture {
  protected:
    MainThreadQueueTest() { queue_ = &Object(MakeObject("queue")).AddComponent<MainThreadQueue>(); }
    ~MainThreadQueueTest() override { MainThreadQueue::Jobs().Drain(); }
    MainThreadQueue* queue_;
};

TEST_F(MainThreadQueueTest, WorkerJobsRunInTheFrameOnTheMainThread) {
    EXPECT_EQ(MainThreadQueue::wkr, queue_);
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        MainThreadQueue::AddJob([&] { ranOn.push_back(std::this_thread::get_id()); });
        MainThreadQueue::AddJob([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    Frames();
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{mainThread, mainThread}));
}

TEST_F(MainThreadQueueTest, JobAddingAJobRunsBothInOneFrame) {
    std::vector<int> order;
    MainThreadQueue::AddJob([&] {
        order.push_back(1);
        MainThreadQueue::AddJob([&] { order.push_back(2); });
    });
    Frames();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(MainThreadQueueTest, FailingJobLogsAndTheRestRunNextFrame) {
    std::vector<int> order;
    MainThreadQueue::AddJob([] { throw std::runtime_error("token store failed"); });
    MainThreadQueue::AddJob([&] { order.push_back(2); });
    Frames();
    EXPECT_TRUE(order.empty());
    ASSERT_FALSE(logLines_.empty());
    EXPECT_EQ(logLines_.back(), "EXCEPTION: token store failed");
    Frames();
    EXPECT_EQ(order, std::vector<int>{2});
}

TEST_F(MainThreadQueueTest, DestroyedQueueIsNoLongerTheWorker) {
    Scene().Destroy(queue_->Handle());
    Frames();
    EXPECT_EQ(MainThreadQueue::wkr, nullptr);
    bool ran = false;
    MainThreadQueue::AddJob([&] { ran = true; });  // kept until a queue component drains it
    Object(MakeObject("queue2")).AddComponent<MainThreadQueue>();
    Frames();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace Halvorn
