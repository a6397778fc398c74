// SoundManager from a scene over a recording audio backend: each effect name plays a clip of its list
// on the one effects source, unknown names replay the last clip, and the music follows the "Sound"
// setting, which survives a restart.
#include "game/screens/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AppStorage.h"
#include "game/state/GameManager.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace game {
namespace {

using Action = engine::RecordingAudioBackend::Action;

// Clip lists of the test scene: the effect name -> its clips (two for most, one for some).
const std::map<std::string, std::vector<std::string>> kClips = {
    {"ButtonClicked", {"button_click_1", "button_click_2"}},
    {"BlastClicked", {"blast_1", "blast_2", "blast_3"}},
    {"GameOverClicked", {"game_over"}},
    {"GameWinClicked", {"game_win"}},
    {"GunFireClicked", {"gun_fire_1", "gun_fire_2"}},
    {"MissileLaunchClicked", {"missile_launch"}},
    {"NegativeClicked", {"negative_click"}},
    {"PurchaseClicked", {"purchase"}},
    {"ResourceCollectingClicked", {"resource_collect_1", "resource_collect_2"}},
    {"WarningClicked", {"warning"}},
};

// Makes a scene with a music source, one effects source and a SoundManager whose clip lists come
// from kClips, then judges the manager by the calls its audio backend recorded. The fixture loads
// the scene in its constructor and clears the recorded calls, so a test sees only what it caused
// itself. Load may be called again within a test to replace the scene, and the accessors then
// follow the new instance. App storage is closed before and after each test, which keeps a changed
// sound setting from leaking into the next.
std::string SceneText(bool emptyWarningList = false) {
    nlohmann::json fields = {{"Music", "Music"}, {"SfxSound", "Sfx"}};
    // Walks the manager's own effect table, so an effect added there without an entry in kClips
    // makes at() throw. The table's field is the key in the scene, and its name is what callers
    // pass to SoundBtnClicked.
    for (const SoundManager::Effect& effect : SoundManager::kEffects) {
        fields[std::string(effect.field)] = kClips.at(std::string(effect.name));
    }
    if (emptyWarningList) {
        // Overwrites the list filled in above, so the effect name stays known but has nothing to
        // play.
        fields["WarningSound"] = nlohmann::json::array();
    }
    nlohmann::json scene = {
        {"name", "Main"},
        {"objects",
         {{{"name", "Music"},
           {"components", {{{"type", "AudioSource"}, {"fields", {{"Clip", "music_loop"}, {"Loop", true}}}}}}},
          {{"name", "Sfx"}, {"components", {{{"type", "AudioSource"}}}}},
          {{"name", "Sound"}, {"components", {{{"type", "SoundManager"}, {"fields", fields}}}}}}}};
    return scene.dump();
}

class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() {
        engine::CloseAppStorage();
        auto recording = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before ownership moves into the audio system. It stays valid
        // only as long as audio does.
        backend = recording.get();
        audio = std::make_unique<engine::AudioSystem>(std::move(recording), "unused");
        previousSink_ =
            engine::SetLogSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::RegisterAudioComponents(engine.Registry());
        RegisterSoundComponents(engine.Registry());
        Load();
    }
    // This body runs before the members are destroyed, so the sink no longer points at log when
    // log goes.
    ~SoundManagerTest() override {
        engine::SetLogSink(previousSink_);
        engine::CloseAppStorage();
    }

    void Load(bool emptyWarningList = false) {
        engine::ContentStatus loaded = engine.LoadSceneText(SceneText(emptyWarningList));
        ASSERT_TRUE(loaded) << loaded.Error().Message();
        ASSERT_NE(SoundManager::instance, nullptr);
        // Drops whatever loading made the backend do. The log is not cleared, so a test that loads
        // twice still counts lines from both loads.
        backend->ClearCalls();
    }

    SoundManager& Sound() { return *SoundManager::instance; }
    engine::AudioSource& Music() { return *Sound().Music.Get(); }
    engine::AudioSource& Sfx() { return *Sound().SfxSound.Get(); }

    // The clip of the last Play on the effects source, or empty.
    std::string LastEffect() const {
        // Searches from the newest call backwards and skips the music clip, so music started later
        // does not hide the last effect.
        for (auto call = backend->Calls().rbegin(); call != backend->Calls().rend(); ++call) {
            if (call->action == Action::Play && call->clip != "music_loop") {
                return call->clip;
            }
        }
        return {};
    }

    engine::Engine engine;
    engine::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::AudioSystem> audio;
    std::vector<std::string> log;

  private:
    engine::LogSink previousSink_;
};

TEST_F(SoundManagerTest, EachEffectNamePlaysOneOfItsOwnClipsAndEveryClipGetsItsTurn) {
    for (const auto& [name, clips] : kClips) {
        std::set<std::string> heard;
        // For a list of three, the chance that 60 draws miss some clip is about 3 × (2/3)^60, or 8
        // in 100 billion, so the size check below does not fail by bad luck.
        for (int i = 0; i < 60; ++i) {
            Sound().SoundBtnClicked(name);
            const std::string clip = LastEffect();
            // Calls are not cleared between draws, yet a name that plays nothing is still caught:
            // LastEffect would return a clip of the previous name, and no two lists share a clip.
            ASSERT_NE(std::find(clips.begin(), clips.end(), clip), clips.end()) << name << " played " << clip;
            heard.insert(clip);
        }
        EXPECT_EQ(heard.size(), clips.size()) << name;  // 60 uniform draws from at most 3 clips
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(SoundManagerTest, EveryEffectSharesTheOneEffectsVoiceSoTheLaterCutsOffTheEarlier) {
    Sound().SoundBtnClicked("BlastClicked");
    Sound().SoundBtnClicked("GameWinClicked");
    std::vector<engine::VoiceId> voices;
    for (const auto& call : backend->Calls()) {
        if (call.action == Action::Play) {
            voices.push_back(call.voice);
        }
    }
    // Fatal because the next line indexes both elements. Equal voice ids mean that the second clip
    // took over the voice of the first.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0], voices[1]);
    EXPECT_EQ(LastEffect(), "game_win");
    EXPECT_EQ(Sfx().Clip.name, "game_win");
}

TEST_F(SoundManagerTest, AnUnknownNameIsLoggedAndReplaysTheLastEffect) {
    Sound().SoundBtnClicked("NoSuchSound");  // before any effect: the source holds no clip
    EXPECT_TRUE(backend->Played().empty());
    Sound().SoundBtnClicked("PurchaseClicked");
    // Some of these differ from "PurchaseClicked" only in case or by a space, so the lookup has to
    // match exactly. "NoSuchSound" is here for the second time, to show that a repeat is not
    // logged again.
    for (const char* name : {"purchaseclicked", "", "Purchase Clicked", "NoSuchSound"}) {
        // Without this, Played would also list the clips of earlier rounds and the comparison with
        // a single "purchase" would fail.
        backend->ClearCalls();
        Sound().SoundBtnClicked(name);
        EXPECT_EQ(backend->Played(), std::vector<std::string>{"purchase"}) << '"' << name << '"';
    }
    EXPECT_EQ(log.size(), 4u);  // each unknown name once, "NoSuchSound" only the first time
    EXPECT_NE(log[0].find("NoSuchSound"), std::string::npos);
}

TEST_F(SoundManagerTest, ANameWithAnEmptyListPlaysNothing) {
    Load(/*emptyWarningList=*/true);
    // Gives the effects source a clip first. Otherwise silence would prove nothing, since a source
    // without a clip has nothing to replay.
    Sound().SoundBtnClicked("ButtonClicked");
    backend->ClearCalls();
    Sound().SoundBtnClicked("WarningClicked");
    Sound().SoundBtnClicked("WarningClicked");
    EXPECT_TRUE(backend->Played().empty());
    // rfind with position 0 tests for a prefix. The source keeps its earlier clip but does not
    // replay it, unlike after an unknown name.
    EXPECT_EQ(Sfx().Clip.name.rfind("button_click_", 0), 0u);
    // Two calls, one line: the empty list is reported only the first time.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SoundManagerTest, MusicOnOffFollowsTheSoundSetting) {
    ASSERT_TRUE(GameManager::isSoundOn());  // the default
    EXPECT_FALSE(Music().IsPlaying());
    Sound().MusicOnOff();  // on and stopped: starts
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(backend->Played(), std::vector<std::string>{"music_loop"});
    Sound().MusicOnOff();  // on and playing: stops
    EXPECT_FALSE(Music().IsPlaying());
    // Starts the music again, so that the call made with the setting off has something to stop.
    Sound().MusicOnOff();
    GameManager::SetSoundOnOff();  // the toggle: off
    Sound().MusicOnOff();
    EXPECT_FALSE(Music().IsPlaying());
    Sound().MusicOnOff();  // off stays off
    EXPECT_FALSE(Music().IsPlaying());
    GameManager::SetSoundOnOff();  // on again
    Sound().MusicOnOff();
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundManagerTest, EffectsPlayWhateverTheSoundSetting) {
    // Only the music obeys the setting; an effect still reaches the backend with sound off.
    GameManager::SetSoundOnOff();
    ASSERT_FALSE(GameManager::isSoundOn());
    Sound().SoundBtnClicked("GameOverClicked");
    EXPECT_EQ(LastEffect(), "game_over");
}

TEST_F(SoundManagerTest, SoundOffIsKeptAcrossARestart) {
    engine::testing::TemporaryDirectory data;
    // The setting has to reach a real directory to survive, so this test opens storage, which the
    // fixture leaves closed.
    ASSERT_TRUE(engine::OpenAppStorage(data.Path()));
    GameManager::SetSoundOnOff();
    engine::CloseAppStorage();  // the process ends
    ASSERT_TRUE(engine::OpenAppStorage(data.Path()));
    // Builds a new SoundManager after storage is open again, as a fresh start would, and clears
    // the calls so that the last check covers only the time after the restart.
    Load();
    EXPECT_FALSE(GameManager::isSoundOn());
    Sound().MusicOnOff();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(backend->Played().empty());
}

TEST_F(SoundManagerTest, TheInstanceEndsWithItsObject) {
    engine.GetScene().Destroy(engine.GetScene().Find("Sound"));
    // The check comes after one step, so the test does not demand that Destroy itself clears the
    // instance.
    engine.Step(1.0 / 60);
    EXPECT_EQ(SoundManager::instance, nullptr);
}

}  // namespace
}  // namespace game
