// Animator states played by name from authored controllers: tweens, sprite frames, once and loop,
// moving on to the next state, game time versus real time; and malformed controller files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

// Plays the four states of a small controller on an engine stepped by hand and checks what the
// animator writes to the object's transform and sprite. SetUp adds the controller to the shared
// library under the name Plane, the animator finds it through its Controller field, and TearDown
// empties the library so that nothing reaches the next test. The last two tests use libraries of
// their own, one to check how malformed text is reported and one to load files from a content
// folder.
constexpr const char* kController = R"({"states": [
  {"name": "FlyIn", "position": [[0, [0, -600]], [1, [0, -200]]], "alpha": [[0, 0], [0.5, 1]], "next": "Hover"},
  {"name": "Hover", "loop": true, "relative": true, "position": [[0, [0, 0]], [1, [0, 10]], [2, [0, 0]]]},
  {"name": "Blink", "loop": true, "frames": ["a", "b", "c"], "frameSeconds": 0.1},
  {"name": "Grow", "scale": [[0, [1, 1]], [2, [3, 5]]], "rotation": [[0, 0], [2, 90]]}
]})";

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(AnimationLibrary::Current().AddFromText("Plane", kController, "Plane.json").Ok());
        Scene& scene = engine_.ResetScene();
        object_ = scene.Get(scene.CreateObject("Plane"));
        sprite_ = &object_->AddComponent<SpriteRenderer>();
        animator_ = &object_->AddComponent<Animator>();
        animator_->Controller = "Plane";
    }
    void TearDown() override { AnimationLibrary::Current().Clear(); }

    void Run(double seconds, double step = 0.1) {
        // The margin absorbs rounding. Ten additions of 0.1 come to slightly less than 1.0, so a
        // plain `t < seconds` would run an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            engine_.Step(step);
        }
    }
    Vec2 Position() const { return object_->GetTransform().LocalPosition(); }

    Engine engine_;
    GameObject* object_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    Animator* animator_ = nullptr;
};

// Play applies the state's first pose itself: position and alpha are checked before any step has
// run.
TEST_F(AnimatorTest, PlayTweensPositionAndAlphaThenMovesOnToTheNextState) {
    animator_->Play("FlyIn");
    EXPECT_EQ(Position(), (Vec2{0, -600}));
    EXPECT_FLOAT_EQ(sprite_->Opacity(), 0.0f);
    Run(0.5, 0.25);
    // Half of the one-second move from -600 to -200 gives -400. The alpha track ends at 0.5 s, so
    // it has already reached 1.
    EXPECT_NEAR(Position().y, -400.0f, 0.01f);
    EXPECT_NEAR(sprite_->Opacity(), 1.0f, 1e-4f);
    Run(0.5, 0.25);
    // FlyIn ended on its last pose and Hover (relative) started from there.
    EXPECT_EQ(animator_->CurrentState(), "Hover");
    EXPECT_NEAR(Position().y, -200.0f, 0.01f);
    Run(1.0, 0.25);
    // Hover's offsets are added to the pose it started from: -200 + 10 is -190 after one second,
    // and the offset is back to 0 after two. The state loops, so the animator is still playing
    // then.
    EXPECT_NEAR(Position().y, -190.0f, 0.01f);
    Run(1.0, 0.25);
    EXPECT_NEAR(Position().y, -200.0f, 0.01f);
    EXPECT_TRUE(animator_->IsPlaying());
}

// Each step lasts exactly one frame of 0.1 s. The first "a" comes from Play, and the fourth entry
// shows the wrap back to "a" after "c".
TEST_F(AnimatorTest, FramesLoopOnTheObjectsSprite) {
    animator_->Play("Blink");
    std::vector<std::string> shown{sprite_->Sprite.name};
    for (int i = 0; i < 5; ++i) {
        engine_.Step(0.1);
        shown.push_back(sprite_->Sprite.name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(AnimatorTest, OnceStateHoldsItsLastPoseAndStops) {
    animator_->Play("Grow");
    // Three seconds overrun the two-second tracks, so the values below are the last keys held, not
    // extrapolated.
    Run(3.0, 0.5);
    EXPECT_FALSE(animator_->IsPlaying());
    EXPECT_EQ(object_->GetTransform().LocalScale(), (Vec2{3, 5}));
    EXPECT_FLOAT_EQ(object_->GetTransform().LocalRotation(), 90.0f);
    EXPECT_EQ(animator_->CurrentState(), "Grow");
}

TEST_F(AnimatorTest, GameTimeAnimatorsFreezeAtTimeScaleZeroUnlessUnscaled) {
    engine_.GetTime().SetTimeScale(0.0f);
    animator_->Play("FlyIn");
    Run(0.5, 0.25);
    EXPECT_EQ(Position(), (Vec2{0, -600}));
    // Switched while FlyIn is already playing. The state goes on from its first pose without
    // another Play, and half a second of unscaled time brings it to -400.
    animator_->UnscaledTime = true;
    Run(0.5, 0.25);
    EXPECT_NEAR(Position().y, -400.0f, 0.01f);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    std::vector<std::string> lines;
    const LogSink previous =
        SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    animator_->Play("Blink");
    animator_->Play("NoSuchState");
    animator_->Controller = "NoSuchController";
    animator_->Play("Blink");
    // The sink refers to the local `lines`, so the earlier one is put back before the test ends.
    // Blink, started by the first Play, keeps running through both failures and the change of
    // controller.
    SetLogSink(previous);
    // The unknown state; then the controller file that cannot be read, and the state not found.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(animator_->CurrentState(), "Blink");
    EXPECT_TRUE(animator_->IsPlaying());
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenTheObjectBecomesActive) {
    animator_->DefaultState = "Blink";
    // DefaultState was set on an object that was already active, so it is switched off and on
    // again to become active with the state in place. No step is needed for the state to start.
    object_->SetActive(false);
    object_->SetActive(true);
    EXPECT_EQ(animator_->CurrentState(), "Blink");
}

TEST(AnimationLibrary, MalformedControllersNameTheFileAndEntry) {
    // Each text is paired with the entry the error must name. The entry is empty when reading
    // fails before a state is reached, and otherwise gives the state's index and, where one is at
    // fault, the field. Keys out of time order and unknown fields are errors, and a repeated name
    // is blamed on the second state, states[1].
    const std::pair<const char*, const char*> cases[] = {
        {"{", ""},
        {R"({"states": 3})", ""},
        {R"({"states": [{"loop": true}]})", "states[0]"},
        {R"({"states": [{"name": "A", "loop": "yes"}]})", "states[0].loop"},
        {R"({"states": [{"name": "A", "position": [[1, [0, 0]], [0, [1, 1]]]}]})", "states[0].position"},
        {R"({"states": [{"name": "A", "alpha": [[0, "x"]]}]})", "states[0].alpha"},
        {R"({"states": [{"name": "A", "frames": ["a", 3]}]})", "states[0].frames"},
        {R"({"states": [{"name": "A", "frameSeconds": 0}]})", "states[0].frameSeconds"},
        {R"({"states": [{"name": "A", "colour": 1}]})", "states[0].colour"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]"},
    };
    for (const auto& [text, entry] : cases) {
        SCOPED_TRACE(text);
        AnimationLibrary library;
        const ContentStatus status = library.AddFromText("Bad", text, "animations/Bad.json");
        ASSERT_FALSE(status.Ok());
        EXPECT_EQ(status.Error().file, "animations/Bad.json");
        EXPECT_EQ(status.Error().entry, entry);
        // A controller that fails to parse must not be left in the library, not even in part.
        EXPECT_EQ(library.Find("Bad"), nullptr);
    }
}

TEST(AnimationLibrary, ControllersLoadFromTheContentFolderOnFirstUse) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skyward_animations_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "animations");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the library reads it.
    std::ofstream(folder / "animations" / "Banner.json")
        << R"({"states": [{"name": "Show", "alpha": [[0, 0], [1, 1]]}]})";
    std::ofstream(folder / "animations" / "Broken.json") << R"({"states": [{"name": 5}]})";
    const std::filesystem::path previousFolder = ContentFolder();
    SetContentFolder(folder);
    std::vector<std::string> lines;
    const LogSink previous =
        SetLogSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });

    AnimationLibrary library;
    const AnimationController* banner = library.Get("Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->Find("Show"), nullptr);
    EXPECT_EQ(library.Get("Broken"), nullptr);
    EXPECT_EQ(library.Get("Broken"), nullptr);  // logged once
    EXPECT_EQ(library.Get("Missing"), nullptr);
    // This path leads back to the Banner file that does exist, yet the name is refused because it
    // climbs out of the folder.
    EXPECT_EQ(library.Get("../animations/Banner"), nullptr);

    SetLogSink(previous);
    SetContentFolder(previousFolder);
    std::filesystem::remove_all(folder);
    // Four failed lookups give three lines, because the second request for Broken adds none. The
    // sink and folder are restored above, so a failure here cannot skip that.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Broken.json: states[0]"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace engine
