// ShippedGame: the game as it ships, for tests of what a player sees. Every component registered as in
// the executable, the settings, animations, templates and scene of the content folder, the art on a
// headless display (so frames can be drawn and their pixels read), sounds on a recording backend, and
// the marketplace, user pool and ad networks answered by a fake HTTP transport (each GraphQL operation
// by a scripted answer; anything unscripted fails as if no service were there).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenRect.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace app::testing {

class ShippedGame : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Answers every request for the GraphQL operation `operation` with `body`.
    void AnswerGraphQL(const std::string& operation, const nlohmann::json& body);

    void StepFrames(int frames);
    engine::Scene& Scene() { return engine_.GetScene(); }
    // The object at `path` from the scene root (or authored with id `#id`); fails the test when there is
    // none.
    engine::GameObject& Object(std::string_view path);
    bool Active(std::string_view path);
    std::string Label(std::string_view path);
    // Clicks the button at `path`, as a tap on it would.
    void Click(std::string_view path);
    // Runs a content binding ("GameSceneUIManager.HangerButtonClick"), as a button bound to it would.
    void Call(std::string_view binding);

    // Draws the scene as the display would and reads the canvas back.
    engine::CanvasPixels DrawFrame();
    // Draws the scene and keeps the picture as `name`.png in the test's working folder (the build
    // folder), for a person to look at.
    void KeepScreenshot(const std::string& name);
    // The canvas rectangle of the Image (or TextLabel's rendered text) on the object at `path`.
    engine::ScreenRect ImageRect(std::string_view path);
    engine::ScreenRect TextRect(std::string_view path);

    bool Logged(std::string_view text) const;

    engine::testing::TemporaryDirectory data_;
    std::vector<std::string> log_;
    std::vector<std::string> requests_;           // request bodies, in order
    std::map<std::string, std::string> answers_;  // operation name -> answer body
    std::shared_ptr<engine::FakeHttpTransport> fake_ = std::make_shared<engine::FakeHttpTransport>();
    engine::HttpClient http_{fake_};
    std::unique_ptr<engine::ScopedHttpClient> useHttp_;
    std::unique_ptr<engine::ScopedGraphics> useGraphics_;
    std::unique_ptr<engine::AudioSystem> audio_;
    engine::HttpPollSystem poll_;
    engine::LogSink previousSink_;
    engine::Engine engine_;  // last: destroyed before the systems it uses

  private:
    static inline std::unique_ptr<engine::Display> display_;
    static inline std::unique_ptr<engine::Graphics> graphics_;
};

using engine::DifferingPixels;

}  // namespace app::testing
