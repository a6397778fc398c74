// The SDL_mixer backend on SDL's dummy driver: decoding real, damaged and missing files, and voices
// that start, restart and stop.
#include "engine/audio/MixerBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/engine/audio/WavFile.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace engine {
namespace {

// Opens the SDL_mixer backend on SDL's dummy driver, so the tests need no sound card. They write
// files to a temporary folder, load them into clips and check the length or the error text.
// Playback tests then open voices, play clips on them and ask which are still playing. The backend
// is built anew for each test of the fixture, so no voice carries over.
class MixerBackendTest : public ::testing::Test {
  protected:
    MixerBackend backend{MixerOptions{.driver = "dummy"}};
    testing::TemporaryDirectory dir;
};

TEST_F(MixerBackendTest, OpensTheDummyDeviceHeadless) {
    EXPECT_FALSE(backend.IsSilent());
    EXPECT_EQ(backend.DriverName(), "dummy");
}

// A plain TEST, because the fixture would already have opened a backend on the dummy driver.
TEST(MixerBackendFallback, AnUnknownDriverFallsBackToTheDummyDriver) {
    MixerBackend backend(MixerOptions{.driver = "no-such-driver"});
    EXPECT_FALSE(backend.IsSilent());
    EXPECT_EQ(backend.DriverName(), "dummy");
}

TEST_F(MixerBackendTest, DecodesAWavFileAndMeasuresIt) {
    testing::WriteWav(dir / "tone.wav", 0.5);
    ClipResult clip = backend.Load("tone", dir / "tone.wav");
    ASSERT_TRUE(clip) << clip.Error();
    EXPECT_EQ(clip.Value()->Name(), "tone");
    // 0.5 s at 22050 Hz is 11025 samples; the tolerance leaves room for rounding when the sound is
    // converted to the device's format.
    EXPECT_NEAR(clip.Value()->Seconds(), 0.5, 0.01);
}

TEST_F(MixerBackendTest, BadFilesGiveAnErrorNamingTheFile) {
    struct Case {
        const char* file;
        const char* bytes;  // null: the file is not written
        const char* expected;
    };
    const Case cases[] = {
        {"missing.wav", nullptr, "no such sound file"},
        {"empty.wav", "", "cannot decode sound"},
        {"noise.wav", "this is not a sound file at all, just text", "cannot decode sound"},
        {"truncated.wav", "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00", "cannot decode sound"},
    };
    for (const Case& c : cases) {
        // An empty string still creates a file of zero bytes, which must give the decoding error
        // and not the missing file error.
        if (c.bytes != nullptr) {
            testing::WriteBytes(dir / c.file, c.bytes);
        }
        // The clip name differs from the file names, so finding the file name in the error shows
        // that it comes from the path.
        ClipResult clip = backend.Load("x", dir / c.file);
        ASSERT_FALSE(clip) << c.file;
        EXPECT_NE(clip.Error().find(c.file), std::string::npos) << clip.Error();
        EXPECT_NE(clip.Error().find(c.expected), std::string::npos) << clip.Error();
    }
}

TEST_F(MixerBackendTest, EveryAuthoredClipDecodes) {
    const std::filesystem::path sounds = std::filesystem::path(SKYWARD_CONTENT_DIR) / "sounds";
    const auto index = nlohmann::json::parse(std::ifstream(sounds / "index.json"));
    // Without this floor an emptied index would pass, as the loop below would run zero times.
    ASSERT_GE(index.at("clips").size(), 11u);
    for (const auto& [name, entry] : index.at("clips").items()) {
        ClipResult clip = backend.Load(name, sounds / entry.at("file").get<std::string>());
        ASSERT_TRUE(clip) << clip.Error();
        EXPECT_NEAR(clip.Value()->Seconds(), entry.at("seconds").get<double>(), 0.01) << name;
    }
}

TEST_F(MixerBackendTest, AVoicePlaysRestartsAndStops) {
    // Two seconds outlast the checks, so the first Play, which does not loop, is still running
    // when IsPlaying is asked.
    testing::WriteWav(dir / "tone.wav", 2.0);
    ClipResult clip = backend.Load("tone", dir / "tone.wav");
    ASSERT_TRUE(clip);
    const VoiceId first = backend.OpenVoice();
    const VoiceId second = backend.OpenVoice();
    EXPECT_NE(first, second);
    EXPECT_FALSE(backend.IsPlaying(first));
    backend.Play(first, *clip.Value(), 0.5f, false);
    EXPECT_TRUE(backend.IsPlaying(first));
    EXPECT_FALSE(backend.IsPlaying(second));
    backend.Play(first, *clip.Value(), 1.0f, true);  // a restart keeps the voice playing
    EXPECT_TRUE(backend.IsPlaying(first));
    backend.Stop(first);
    EXPECT_FALSE(backend.IsPlaying(first));
    backend.CloseVoice(first);
    EXPECT_EQ(backend.OpenVoice(), first);  // a closed voice is reused
}

TEST_F(MixerBackendTest, ManyVoicesAndOneShotsDoNotRunOutOfChannels) {
    testing::WriteWav(dir / "tone.wav", 1.0);
    ClipResult clip = backend.Load("tone", dir / "tone.wav");
    ASSERT_TRUE(clip);
    std::vector<VoiceId> voices;
    // Forty is well past the 8 channels SDL_mixer starts with, so the backend has to allocate
    // more. The clips loop, so no voice falls silent by reaching its end.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(backend.OpenVoice());
        backend.Play(voices.back(), *clip.Value(), 1.0f, true);
    }
    for (int i = 0; i < 20; ++i) {
        backend.PlayOneShot(*clip.Value(), 1.0f);
    }
    for (VoiceId voice : voices) {
        EXPECT_TRUE(backend.IsPlaying(voice)) << voice.value;  // one-shots never take a voice's channel
    }
}

}  // namespace
}  // namespace engine
