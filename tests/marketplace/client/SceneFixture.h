// SceneFixture: an engine with an empty scene, HTTP on a fake transport polled by the frame loop, and
// a log sink that keeps the lines, for tests of the marketplace client's components.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollSystem.h"

namespace Halvorn::test {

class SceneFixture : public ::testing::Test {
  protected:
    SceneFixture() {
        engine_.AddSystem(poll_);
        engine_.ResetScene();
        previousSink_ = engine::SetLogSink(
            [this](engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
    }
    ~SceneFixture() override { engine::SetLogSink(previousSink_); }

    engine::Scene& Scene() { return engine_.GetScene(); }
    engine::GameObject& Object(engine::ObjectHandle handle) { return *Scene().Get(handle); }
    engine::ObjectHandle MakeObject(const std::string& name, engine::ObjectHandle parent = {}) {
        return Scene().CreateObject(name, parent);
    }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine_.Step(1.0 / 60.0);
        }
    }

    // Declared before the engine, so they outlive the scene it tears down.
    std::vector<std::string> logLines_;
    engine::LogSink previousSink_;
    std::shared_ptr<engine::FakeHttpTransport> fake_ = std::make_shared<engine::FakeHttpTransport>();
    engine::HttpClient http_{fake_};
    engine::ScopedHttpClient useHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
};

}  // namespace Halvorn::test
