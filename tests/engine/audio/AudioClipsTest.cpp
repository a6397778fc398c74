// The clip cache: names map to files in the sounds folder, each is loaded once, failures are reported
// once and remembered, and names that look like paths never reach the file system.
#include "engine/audio/AudioClips.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavFile.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace engine {
namespace {

// Runs the clip cache over a recording backend and a fresh temporary folder, so a lookup that gets
// as far as loading leaves a Load call that can be counted. A log sink gathers lines for the life
// of the fixture, which tells one report from several. Tests ask the cache for names, then compare
// the results, the load count and the log.
class AudioClipsTest : public ::testing::Test {
  protected:
    AudioClipsTest() {
        previousSink_ = SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    // The sink captures this fixture, so it is taken out here, before the log member is destroyed.
    ~AudioClipsTest() override { SetLogSink(previousSink_); }

    int Loads() const {
        int n = 0;
        for (const auto& call : backend.Calls()) {
            n += call.action == RecordingAudioBackend::Action::Load;
        }
        return n;
    }

    testing::TemporaryDirectory dir;
    RecordingAudioBackend backend;
    // Declared after backend and dir because its initializer uses both, and members are built in
    // declaration order.
    AudioClips clips{backend, dir.Path()};
    std::vector<std::string> log;

  private:
    LogSink previousSink_;
};

TEST_F(AudioClipsTest, LoadsAClipOnceAndSharesIt) {
    ClipResult first = clips.Get("blast_1");
    ClipResult second = clips.Get("blast_1");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.Value(), second.Value());
    EXPECT_EQ(first.Value()->Name(), "blast_1");
    EXPECT_EQ(Loads(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(AudioClipsTest, AFailureIsLoggedOnceAndRemembered) {
    backend.FailLoading("broken");
    for (int i = 0; i < 3; ++i) {
        ClipResult clip = clips.Get("broken");
        ASSERT_FALSE(clip);
        EXPECT_NE(clip.Error().find("broken.wav"), std::string::npos) << clip.Error();
    }
    // Three lookups but one load: the second and third are answered from the remembered failure.
    EXPECT_EQ(Loads(), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("broken.wav"), std::string::npos);
}

TEST_F(AudioClipsTest, NamesThatAreNotPlainStemsAreRefusedWithoutLoading) {
    for (const char* name : {"", "../secret", "sub/clip", "/etc/passwd", "clip.wav", "a b", "..", "c:\\x"}) {
        ClipResult clip = clips.Get(name);
        EXPECT_FALSE(clip) << name;
        EXPECT_FALSE(clips.Exists(name)) << name;
    }
    EXPECT_EQ(Loads(), 0);
}

TEST_F(AudioClipsTest, ExistsLooksForTheWavFile) {
    // Unlike Get in the tests above, which needs no file with this backend, Exists depends on what
    // is on disk.
    testing::WriteWav(dir / "click.wav", 0.1);
    EXPECT_TRUE(clips.Exists("click"));
    EXPECT_FALSE(clips.Exists("missing"));
}

}  // namespace
}  // namespace engine
