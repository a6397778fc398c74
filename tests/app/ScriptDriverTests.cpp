// The --script steps: parsing (with one message for each kind of mistake) and playing them into the
// frames of an engine: calls and clicks run at the start of a frame, "frames:N" lets N frames pass.
#include "app/ScriptDriver.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiComponents.h"

namespace app {
namespace {

TEST(ScriptParse, ReadsTheStepsInOrder) {
    const auto parsed = ParseScript("call:A.B(3);frames:12;;click:UI/Home/Start");
    const auto* steps = std::get_if<std::vector<ScriptStep>>(&parsed);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].kind, ScriptStep::Kind::Call);
    EXPECT_EQ((*steps)[0].text, "A.B(3)");
    EXPECT_EQ((*steps)[1].kind, ScriptStep::Kind::Frames);
    EXPECT_EQ((*steps)[1].frames, 12);
    EXPECT_EQ((*steps)[2].kind, ScriptStep::Kind::Click);
    EXPECT_EQ((*steps)[2].text, "UI/Home/Start");
}

TEST(ScriptParse, AnEmptyScriptHasNoSteps) {
    const auto parsed = ParseScript("");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed));
    EXPECT_TRUE(std::get<std::vector<ScriptStep>>(parsed).empty());
}

struct BadScript {
    const char* script;
    const char* message;
};

class ScriptMistake : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptMistake, IsOneMessageNamingTheStep) {
    const auto parsed = ParseScript(GetParam().script);
    const auto* error = std::get_if<ScriptError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptMistake,
    ::testing::Values(BadScript{"frames:x", "script step 'frames:x' needs a whole number of frames"},
                      BadScript{"frames:-2", "script step 'frames:-2' needs a whole number of frames"},
                      BadScript{"call:", "script step 'call:' needs a value after ':'"},
                      BadScript{"tap:UI/A", "script step 'tap:UI/A': unknown action (call, click or frames)"},
                      BadScript{"frames", "script step 'frames' needs a value after ':'"}),
    [](const auto& info) { return testing_support::CaseName(info.param.script); });

TEST(ScriptDriver, RunsCallsAtTheStartOfFramesAndWaitsTheGivenFrames) {
    int calls = 0;
    engine::UiActions::Register("ScriptTest.Count", [&calls](std::string_view) { ++calls; });
    const auto parsed =
        ParseScript("call:ScriptTest.Count;frames:2;call:ScriptTest.Count;call:ScriptTest.Count");
    ScriptDriver driver(std::get<std::vector<ScriptStep>>(parsed));
    engine::Engine engine;
    engine.AddSystem(driver);
    ASSERT_TRUE(engine.LoadSceneText(R"({ "objects": [] })").Ok());
    std::vector<int> seen;
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step(1.0 / 60.0);
        seen.push_back(calls);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 3, 3}));
    engine::UiActions::Unregister("ScriptTest.Count");
}

TEST(ScriptDriver, ClicksTheButtonOrFlipsTheToggleAtAPath) {
    int clicks = 0;
    engine::UiActions::Register("ScriptTest.Click", [&clicks](std::string_view) { ++clicks; });
    const auto parsed = ParseScript("click:Menu/Start;click:Menu/Tab;click:Menu/Nowhere");
    ScriptDriver driver(std::get<std::vector<ScriptStep>>(parsed));
    engine::Engine engine;
    engine::RegisterUiComponents(engine.Registry());
    engine.AddSystem(driver);
    ASSERT_TRUE(engine
                    .LoadSceneText(R"({ "objects": [ { "name": "Menu", "children": [ { "name": "Start",
                        "components": [ { "type": "Button", "fields": { "OnClick": ["ScriptTest.Click"] } } ] },
                        { "name": "Tab", "components": [ { "type": "Toggle" } ] } ] } ] })")
                    .Ok());
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    engine::Scene& scene = engine.GetScene();
    EXPECT_TRUE(scene.Get(scene.Find("Menu/Tab"))->GetComponent<engine::Toggle>()->IsOn);
    engine::UiActions::Unregister("ScriptTest.Click");
}

}  // namespace
}  // namespace app
