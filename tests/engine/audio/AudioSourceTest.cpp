// AudioSource over a recording backend: play, restart, stop, one-shots, mute, play on awake,
// deactivation, destruction, content fields, and silence when no audio system is installed.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Action = RecordingAudioBackend::Action;

// Drives AudioSource components in a real scene while a recording backend notes the calls that
// reach it. The fixture hands the backend to an AudioSystem and keeps a raw pointer for
// inspection, which is good just as long as the system lives. MakeSource builds an object with one
// source; a test then plays, mutes or stops it, or changes its object, and reads the recorded
// calls, the open voices and the log. The source is not handed the system: constructing one is
// enough for sources to find it.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        auto recording = std::make_unique<RecordingAudioBackend>();
        // Taken before the move below, which leaves the local pointer null.
        backend = recording.get();
        system = std::make_unique<AudioSystem>(std::move(recording), "unused");
        previousSink_ = SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~AudioSourceTest() override { SetLogSink(previousSink_); }

    // Clip and Loop are set once AddComponent has returned, so whatever runs inside that call sees
    // the default values. The handle is kept in object, and a second call would overwrite it.
    AudioSource& MakeSource(const std::string& clip, bool loop = false) {
        Scene& scene = engine.GetScene();
        object = scene.CreateObject("Speaker");
        AudioSource& source = scene.Get(object)->AddComponent<AudioSource>();
        source.Clip = SoundRef{clip};
        source.Loop = loop;
        return source;
    }

    Engine engine;
    // Needs engine declared above it, since the initializer calls into it.
    Scene& scene = engine.ResetScene();
    RecordingAudioBackend* backend = nullptr;
    // Destroyed before engine, because members go in reverse order. Sources still in the scene
    // therefore outlive the audio system.
    std::unique_ptr<AudioSystem> system;
    ObjectHandle object;
    std::vector<std::string> log;

  private:
    LogSink previousSink_;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAndPlayingAgainRestartsItOnTheSameVoice) {
    AudioSource& source = MakeSource("blast_1", true);
    source.Play();
    source.Play();
    ASSERT_EQ(backend->Played(), (std::vector<std::string>{"blast_1", "blast_1"}));
    const auto& calls = backend->Calls();
    // A restart shows as two Play calls with the same voice id, and the open voice count stays at
    // 1 instead of growing to 2.
    std::vector<VoiceId> voices;
    for (const auto& call : calls) {
        if (call.action == Action::Play) {
            voices.push_back(call.voice);
            EXPECT_TRUE(call.loop);
            EXPECT_FLOAT_EQ(call.volume, 1.0f);
        }
    }
    EXPECT_EQ(voices[0], voices[1]);
    EXPECT_EQ(backend->OpenVoices(), 1);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLeaveTheSourceClipAlone) {
    AudioSource& source = MakeSource("music_loop", true);
    source.Play();
    source.PlayOneShot(SoundRef{"gun_fire_1"}, 0.5f);
    EXPECT_EQ(source.Clip.name, "music_loop");
    EXPECT_TRUE(source.IsPlaying());
    // Asking IsPlaying adds nothing to the record, so the last call is still the one-shot.
    const auto& last = backend->Calls().back();
    EXPECT_EQ(last.action, Action::OneShot);
    EXPECT_EQ(last.clip, "gun_fire_1");
    EXPECT_FLOAT_EQ(last.volume, 0.5f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    AudioSource& source = MakeSource("music_loop", true);
    source.Volume = 0.8f;
    source.Play();
    source.SetMute(true);
    EXPECT_TRUE(source.IsPlaying());
    // Muting reaches the backend as a volume of 0, not as a stop, so the clip keeps its place and
    // unmuting just sends 0.8 again.
    EXPECT_EQ(backend->Calls().back().action, Action::SetVolume);
    EXPECT_FLOAT_EQ(backend->Calls().back().volume, 0.0f);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(backend->Calls().back().volume, 0.8f);
    source.Play();  // a muted source starts muted
    source.SetMute(true);
    source.Play();
    EXPECT_FLOAT_EQ(backend->Calls().back().volume, 0.0f);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakeStartsOnActivation) {
    AudioSource& source = MakeSource("music_loop", true);
    // Set when the object is already active, so it takes an off and on cycle to see it work.
    source.PlayOnAwake = true;
    scene.Get(object)->SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    scene.Get(object)->SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    scene.Get(object)->SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();  // refused while inactive, with a log line
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(log.empty());
}

TEST_F(AudioSourceTest, AClipThatCannotLoadPlaysNothing) {
    backend->FailLoading("broken");
    AudioSource& source = MakeSource("broken");
    source.Play();
    source.Play();
    // The first Play meets the load failure and the second meets the remembered one; neither gets
    // as far as a backend Play.
    EXPECT_TRUE(backend->Played().empty());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.size(), 1u);  // reported once by the cache
}

TEST_F(AudioSourceTest, AnEmptyClipPlaysNothing) {
    AudioSource& source = MakeSource("");
    source.Play();
    EXPECT_TRUE(backend->Played().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectClosesTheVoice) {
    AudioSource& source = MakeSource("blast_1");
    source.Play();
    EXPECT_EQ(backend->OpenVoices(), 1);
    scene.Destroy(object);
    // One frame runs between Destroy and the check, so the test does not depend on the voice
    // closing within the Destroy call.
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->OpenVoices(), 0);
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemNothingPlaysAndNothingFails) {
    AudioSource& source = MakeSource("blast_1");
    // The backend goes with the system, so the backend pointer dangles from here on and this test
    // does not touch it.
    system.reset();
    source.Play();
    source.PlayOneShot(SoundRef{"blast_1"});
    source.SetMute(true);
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();
}

TEST_F(AudioSourceTest, FieldsComeFromContent) {
    // Has to come before the load, which looks up the type name "AudioSource" in the registry.
    RegisterAudioComponents(engine.Registry());
    ContentStatus loaded = engine.LoadSceneText(R"({"name": "Main", "objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "fields": {
            "Clip": "music_loop", "Volume": 0.6, "Loop": true, "PlayOnAwake": true, "Mute": false}}]}]})");
    ASSERT_TRUE(loaded) << loaded.Error().Message();
    AudioSource* music = engine.GetScene().Get(engine.GetScene().Find("Music"))->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    // No frame has been stepped: PlayOnAwake takes effect inside the load, with the content fields
    // already set, as the volume of 0.6 below shows.
    EXPECT_TRUE(music->IsPlaying());
    const auto& play = backend->Calls().back();
    EXPECT_EQ(play.clip, "music_loop");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.6f);
}

}  // namespace
}  // namespace engine
