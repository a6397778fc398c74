// The shared set-up of the game's scene tests: a temporary app-storage directory, game state reset to
// its initial values, a log sink that records every line, a sound system on a recording audio backend,
// and an engine whose scene the tests look objects up in and step at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/AppStorage.h"
#include "game/state/GameManager.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace game::testing {

class SceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // Opens app storage in the temporary directory, resets the game state, records the log and plays
    // sounds on the recording backend. Call first in SetUp.
    void OpenSceneTest() {
        engine::CloseAppStorage();
        ASSERT_TRUE(engine::OpenAppStorage(directory_.Path()).Ok());
        GameManager::ResetToInitialValues();
        previousSink_ =
            engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
        auto recording = std::make_unique<engine::RecordingAudioBackend>();
        audioBackend_ = recording.get();
        audio_ = std::make_unique<engine::AudioSystem>(std::move(recording), "unused");
    }

    // Puts the previous log sink back and closes app storage.
    void CloseSceneTest() {
        engine::SetLogSink(std::move(previousSink_));
        engine::CloseAppStorage();
    }

    engine::Scene& Scene() { return engine_.GetScene(); }
    engine::GameObject& Object(std::string_view path) {
        engine::GameObject* object = Scene().Get(Scene().Find(path));
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    void StepFrames(int frames) {
        for (; frames > 0; --frames) {
            engine_.Step(kFrame);
        }
    }
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds * 60 + 0.5)); }

    bool Logged(std::string_view text) const {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The clips played so far.
    std::vector<std::string> Sounds() const { return audioBackend_->Played(); }

    engine::testing::TemporaryDirectory directory_;
    engine::Engine engine_;
    engine::RecordingAudioBackend* audioBackend_ = nullptr;
    std::unique_ptr<engine::AudioSystem> audio_;
    engine::LogSink previousSink_;
    std::vector<std::string> log_;
};

}  // namespace game::testing
