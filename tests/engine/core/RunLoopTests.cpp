// The frame loops: headless steps a fixed 1/60 s; windowed measures frames on its clock and sleeps
// to the target frame rate; both stop at the frame limit or when the application quits.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunLoop.h"

namespace engine {
namespace {

// Quits the application in the frame it reaches `quitAtFrame`.
class Quitter : public Component {
  public:
    std::uint64_t quitAtFrame = 0;
    void Update() override {
        if (GetTime().FrameCount() == quitAtFrame) {
            GetEngine().GetApplication().Quit();
        }
    }
};

TEST(RunLoop, HeadlessStepsFixedFramesUpToTheLimit) {
    Engine engine;
    engine.ResetScene();
    ManualClock clock;
    EXPECT_EQ(RunLoop(engine, clock, {.headless = true, .maxFrames = 120}), 120);
    EXPECT_EQ(engine.GetTime().FrameCount(), 120u);
    EXPECT_NEAR(engine.GetTime().RealTime(), 2.0, 1e-9);
    EXPECT_EQ(clock.NowSeconds(), 0.0) << "headless runs never wait";
}

TEST(RunLoop, WindowedSleepsToTheTargetFrameRate) {
    Engine engine;
    engine.ResetScene();
    engine.GetApplication().SetTargetFrameRate(30);
    ManualClock clock;
    RunLoop(engine, clock, {.headless = false, .maxFrames = 30});
    EXPECT_NEAR(clock.NowSeconds(), 1.0, 1e-9);
    EXPECT_NEAR(engine.GetTime().UnscaledDeltaTime(), 1.0 / 30.0, 1e-6);
}

TEST(RunLoop, StopsWhenTheApplicationQuits) {
    Engine engine;
    Scene& scene = engine.ResetScene();
    scene.Get(scene.CreateObject("quitter"))->AddComponent<Quitter>().quitAtFrame = 5;
    ManualClock clock;
    EXPECT_EQ(RunLoop(engine, clock, {.headless = true}), 5);
}

}  // namespace
}  // namespace engine
