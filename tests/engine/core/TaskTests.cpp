// Tasks: clocks through time scale 0, ownership by the object's activation, subtasks, stopping.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Starts coroutine tasks on a component, steps the engine in frames of 1/60 s and checks when the
// tasks resume and what ends them. StartTask runs a task's body at once up to its first
// suspension; later parts run during frames. Progress shows in the Worker's done counter and the
// task's state in its TaskHandle. Tasks hang on the object's activation rather than on the
// component's enabled flag, and a subtask also ends with the task that started it unless it was
// started independently.
constexpr double kFrame = 1.0 / 60.0;

// A component whose tasks are written by each test.
class Worker : public Component {
  public:
    int done = 0;
};

class TaskTest : public ::testing::Test {
  protected:
    // The raw worker pointer is good for as long as the object lives; a test that destroys the
    // object must not use it afterwards.
    TaskTest() : scene(engine.ResetScene()) {
        object = scene.CreateObject("worker");
        worker = &scene.Get(object)->AddComponent<Worker>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }
    Engine engine;
    Scene& scene;
    ObjectHandle object;
    Worker* worker;
};

// The coroutine keeps its own copy of seconds but just a reference to the Worker, so the Worker
// must outlive the task.
Task RealWait(Worker& w, double seconds) {
    co_await WaitRealSeconds(seconds);
    ++w.done;
}

Task GameWait(Worker& w, double seconds) {
    co_await WaitGameSeconds(seconds);
    ++w.done;
}

struct ClockCase {
    const char* name;
    bool realClock;
    float timeScale;
    int framesToFinish;  // -1: must not finish within 300 frames
};

class TaskClockTest : public TaskTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TaskClockTest, WaitsFinishOnTheirOwnClock) {
    const ClockCase& c = GetParam();
    engine.GetTime().SetTimeScale(c.timeScale);
    // The conditional evaluates one branch, so just the chosen coroutine is created. Both wait 2 s
    // and differ in the clock they count on.
    worker->StartTask(c.realClock ? RealWait(*worker, 2.0) : GameWait(*worker, 2.0));
    if (c.framesToFinish < 0) {
        Frames(300);
        EXPECT_EQ(worker->done, 0);
        return;
    }
    // Stops one frame short first, so a wait that ends early fails as surely as one that ends
    // late.
    Frames(c.framesToFinish - 1);
    EXPECT_EQ(worker->done, 0) << "finished a frame early";
    Frames(1);
    EXPECT_EQ(worker->done, 1);
}

// Two seconds are 120 frames on the real clock whatever the scale. Game time at scale 0.5 gains
// 1/120 s per frame and needs 240, and at scale 0 it stands still.
INSTANTIATE_TEST_SUITE_P(Clocks, TaskClockTest,
                         ::testing::Values(ClockCase{"RealAtScale1", true, 1.0f, 120},
                                           ClockCase{"RealRunsThroughPause", true, 0.0f, 120},
                                           ClockCase{"GameAtScale1", false, 1.0f, 120},
                                           ClockCase{"GameAtHalfSpeed", false, 0.5f, 240},
                                           ClockCase{"GameHaltsInPause", false, 0.0f, -1}),
                         testing_support::NameMember);

// Has no end of its own and adds one per frame, so a rising counter proves that it still runs.
Task Forever(Worker& w) {
    for (;;) {
        co_await NextFrame();
        ++w.done;
    }
}

TEST_F(TaskTest, ZeroSecondWaitLastsOneFrameInsteadOfSpinning) {
    // State is passed as parameters because the lambda is a temporary that dies after this
    // statement while the coroutine lives on; captures would dangle. A zero wait that did not
    // suspend would keep StartTask in this loop forever.
    worker->StartTask([](Worker& w) -> Task {
        for (;;) {
            co_await WaitRealSeconds(0);
            ++w.done;
        }
    }(*worker));
    Frames(3);
    EXPECT_EQ(worker->done, 3);
}

TEST_F(TaskTest, DeactivatingTheObjectEndsItsTasksForGood) {
    const TaskHandle first = worker->StartTask(Forever(*worker));
    const TaskHandle second = worker->StartTask(RealWait(*worker, 0.5));
    Frames(2);
    EXPECT_EQ(worker->done, 2);
    scene.Get(object)->SetActive(false);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    scene.Get(object)->SetActive(true);
    // Long enough for both tasks to show up if they had survived: the 0.5 s wait would end after
    // 30 frames and Forever would count in each of the 60.
    Frames(60);
    EXPECT_EQ(worker->done, 2) << "a task resumed after its object was deactivated";
    EXPECT_EQ(engine.Tasks().RunningCount(), 0u);
}

// The child's own flag stays on; losing its active state through the parent is enough to end its
// task.
TEST_F(TaskTest, DeactivatingAParentEndsTheChildObjectsTasks) {
    const ObjectHandle child = scene.CreateObject("child", object);
    Worker& childWorker = scene.Get(child)->AddComponent<Worker>();
    const TaskHandle task = childWorker.StartTask(Forever(childWorker));
    scene.Get(object)->SetActive(false);
    EXPECT_FALSE(task.IsRunning());
}

TEST_F(TaskTest, DisablingOnlyTheComponentKeepsItsTasks) {
    const TaskHandle task = worker->StartTask(Forever(*worker));
    worker->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(task.IsRunning());
    EXPECT_EQ(worker->done, 2);
}

// The waits last 6, 12 and 18 frames and all count from the start. Run one after another, they
// would end after 6, 18 and 36 frames, and the second check would fail.
TEST_F(TaskTest, SeveralTasksPerComponentRunSideBySide) {
    worker->StartTask(RealWait(*worker, 0.1));
    worker->StartTask(RealWait(*worker, 0.2));
    worker->StartTask(GameWait(*worker, 0.3));
    Frames(6);
    EXPECT_EQ(worker->done, 1);
    Frames(6);
    EXPECT_EQ(worker->done, 2);
    Frames(6);
    EXPECT_EQ(worker->done, 3);
}

TEST_F(TaskTest, SubtaskEndsWithItsParent) {
    TaskHandle child;
    const TaskHandle parent = worker->StartTask([](Worker& w, TaskHandle& started) -> Task {
        // Started while the outer task is running, which makes it a subtask of that task. The
        // handle goes out through the reference so the test can watch it.
        started = w.StartTask(Forever(w));
        co_await WaitRealSeconds(1000);
    }(*worker, child));
    Frames(2);
    ASSERT_TRUE(child.IsRunning());
    // Stopping from outside takes effect at once: the subtask has ended before another frame runs,
    // and the counter stays put afterwards.
    parent.Stop();
    EXPECT_FALSE(child.IsRunning());
    const int counted = worker->done;
    Frames(3);
    EXPECT_EQ(worker->done, counted);
}

TEST_F(TaskTest, SubtaskEndsWhenItsParentFinishes) {
    TaskHandle child;
    worker->StartTask([](Worker& w, TaskHandle& started) -> Task {
        started = w.StartTask(Forever(w));
        co_await NextFrame();
    }(*worker, child));
    EXPECT_TRUE(child.IsRunning());
    // The parent resumes in this frame and reaches its end, which ends the subtask just as
    // stopping does.
    Frames(1);
    EXPECT_FALSE(child.IsRunning());
}

// A task started independently from inside another task of the same component (an answer's callback
// handing on the next request) outlives that task, whether it finishes or is stopped, and still ends with
// the owner's object.
struct IndependentCase {
    const char* name;
    bool parentStopped;  // else the parent finishes
};

class IndependentTaskTest : public TaskTest, public ::testing::WithParamInterface<IndependentCase> {};

TEST_P(IndependentTaskTest, OutlivesTheTaskItWasStartedFrom) {
    TaskHandle handedOn;
    const TaskHandle parent = worker->StartTask([](Worker& w, TaskHandle& started) -> Task {
        co_await NextFrame();
        started = w.StartIndependentTask(Forever(w));
        co_await NextFrame();
    }(*worker, handedOn));
    // Brings the parent to its second wait, with the independent task started. It is then either
    // stopped here or left to finish in the next frame.
    Frames(1);
    ASSERT_TRUE(handedOn.IsRunning());
    if (GetParam().parentStopped) {
        parent.Stop();
    }
    Frames(2);
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_TRUE(handedOn.IsRunning());
    const int counted = worker->done;
    Frames(3);
    EXPECT_GT(worker->done, counted);
    // Independent of the other task but not of the object: switching the object off still ends it.
    scene.Get(object)->SetActive(false);
    EXPECT_FALSE(handedOn.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, IndependentTaskTest,
                         ::testing::Values(IndependentCase{"ParentFinishes", false},
                                           IndependentCase{"ParentStopped", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ATaskCanStopItselfAndNeverResumes) {
    TaskHandle self;
    self = worker->StartTask([](Worker& w, TaskHandle& me) -> Task {
        // This wait is needed: self is assigned when StartTask returns, so before the first
        // suspension me would still be an empty handle.
        co_await NextFrame();
        me.Stop();
        ++w.done;  // runs: stopping takes effect at the next suspension
        co_await NextFrame();
        w.done += 100;
    }(*worker, self));
    Frames(5);
    EXPECT_EQ(worker->done, 1);
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(TaskTest, ATaskCanDeactivateItsOwnObject) {
    worker->StartTask([](Worker& w) -> Task {
        co_await NextFrame();
        // The object's tasks end here, this one included, yet the body runs on to its next
        // suspension. Hence done is 1 after four frames, and 101 would mean that the task had
        // resumed.
        w.Object().SetActive(false);
        ++w.done;
        co_await NextFrame();
        w.done += 100;
    }(*worker));
    Frames(4);
    EXPECT_EQ(worker->done, 1);
    EXPECT_EQ(engine.Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, WaitUntilChecksOncePerFrameAndSkipsWhenAlreadyTrue) {
    bool ready = false;
    worker->StartTask([](Worker& w, bool& flag) -> Task {
        co_await WaitUntil([] { return true; });
        ++w.done;  // no suspension
        co_await WaitUntil([&flag] { return flag; });
        ++w.done;
    }(*worker, ready));
    // Checked before any frame: the first condition was already true, so StartTask ran on to the
    // second one.
    EXPECT_EQ(worker->done, 1);
    Frames(3);
    EXPECT_EQ(worker->done, 1);
    ready = true;
    Frames(1);
    EXPECT_EQ(worker->done, 2);
}

// g++ 12 destroys the temporaries of a co_await expression twice; a predicate that owns heap memory
// is therefore named before it is awaited (see engine/README.md).
TEST_F(TaskTest, NamedWaitUntilWithOwningCapturesFreesThemOnce) {
    bool ready = false;
    worker->StartTask([](Worker& w, bool& flag) -> Task {
        const std::string big(200, 'x');  // too large for std::function's inline buffer
        WaitUntil first([big, &flag] { return flag && !big.empty(); });
        co_await first;
        // True at once, so this await does not suspend, while the first one waits across frames.
        // An owning predicate is thus tried both ways, and done rises in the frame that sets off
        // the first.
        WaitUntil second([big] { return !big.empty(); });
        co_await second;
        ++w.done;
    }(*worker, ready));
    Frames(2);
    ready = true;
    Frames(1);
    EXPECT_EQ(worker->done, 1);
}

TEST_F(TaskTest, StartingOnAnInactiveObjectIsRefused) {
    std::vector<std::string> lines;
    // The sink copies each line, since a string_view does not own its text. It writes into a local
    // vector, so the former sink is put back before the checks.
    const LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    scene.Get(object)->SetActive(false);
    const TaskHandle task = worker->StartTask(Forever(*worker));
    SetLogSink(previous);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"a task was not started because its object 'worker' is inactive"}));
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(engine.Tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, DestroyingTheObjectEndsItsTasksAndStaleHandlesStayStopped) {
    const TaskHandle task = worker->StartTask(Forever(*worker));
    scene.Destroy(object);
    Frames(1);
    EXPECT_FALSE(task.IsRunning());
    // A new task may reuse the slot; the old handle must not see it as its own.
    const ObjectHandle other = scene.CreateObject("other");
    Worker& next = scene.Get(other)->AddComponent<Worker>();
    const TaskHandle fresh = next.StartTask(Forever(next));
    EXPECT_TRUE(fresh.IsRunning());
    EXPECT_FALSE(task.IsRunning());
    // Stopping through the old handle must do nothing, even if the new task sits in the same slot.
    task.Stop();
    EXPECT_TRUE(fresh.IsRunning());
}

TEST_F(TaskTest, LocalsOfAnEndedTaskAreDestroyed) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    worker->StartTask([](std::shared_ptr<int> held) -> Task {
        // The pointer was moved into the coroutine, which now holds the sole owner, so watch
        // expires exactly when the task's frame is destroyed. That happens inside
        // SetActive(false), without waiting for a frame.
        co_await WaitRealSeconds(1000);
        (void)held;
    }(std::move(alive)));
    EXPECT_FALSE(watch.expired());
    scene.Get(object)->SetActive(false);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
