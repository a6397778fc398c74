// A process killed at any point while saving never leaves a torn progress file: the file always decodes
// to either the catalogue that was there before or the one being written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/storage/TextFile.h"
#include "game/state/ProgressFile.h"
#include "tests/engine/storage/TemporaryDirectory.h"
#include "tests/game/state/CatalogueSamples.h"

namespace game {
namespace {

// The child saves in a loop and reports each finished save with one byte on a pipe. The parent lets it
// finish 0 or 1 saves, waits a random part of one more save and kills it: the kill lands anywhere in
// writing, flushing or renaming, however fast or slow this build is.
TEST(ProgressFileCrash, KilledWhileSavingLeavesTheOldOrTheNewCatalogue) {
    engine::testing::TemporaryDirectory directory;
    const AllPlane older = testing::SampleCatalogue(6, 0);
    const AllPlane newer = testing::SampleCatalogue(6, 1);
    ProgressFile file(directory.Path().string(), [](std::string_view) {});

    // The child writes the texts the progress file saves, serialised once, so the kills land in the file
    // writing itself rather than in serialising.
    const std::string texts[2] = {engine::ToJsonText(newer), engine::ToJsonText(older)};
    const auto saveStarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine::WriteTextFileAtomic(file.Path(), texts[1]).Ok());
    const auto saveMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - saveStarted)
            .count();

    std::mt19937 random(2026);
    std::uniform_int_distribution<int> finishedSaves(0, 1);
    std::uniform_int_distribution<long> delayMicroseconds(0, saveMicroseconds + 100);
    // A fixed number of kills, not a time budget: a slow build (sanitizers, a loaded machine) runs
    // longer instead of checking fewer kills.
    constexpr int kKills = 60;
    int kills = 0;
    int newerSeen = 0;
    while (kills < kKills) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            for (int i = kills;; ++i) {
                (void)engine::WriteTextFileAtomic(file.Path(), texts[i % 2]);
                const char done = 1;
                (void)::write(progress[1], &done, 1);
            }
        }
        ::close(progress[1]);
        for (int wait = finishedSaves(random); wait > 0; --wait) {
            char done = 0;
            ASSERT_EQ(::read(progress[0], &done, 1), 1);
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        AllPlane loaded;
        ASSERT_EQ(file.LoadData(loaded), ProgressFile::LoadOutcome::Loaded) << "after kill " << kills;
        ASSERT_TRUE(loaded == older || loaded == newer) << "after kill " << kills;
        newerSeen += loaded == newer ? 1 : 0;
    }
    EXPECT_GT(newerSeen, 0) << "the children must have completed some saves";
    EXPECT_LT(newerSeen, kills) << "and some saves of the older catalogue";
    int tornWrites = 0;  // temporary files left by children killed in the middle of a save
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
        tornWrites += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    }
    std::printf("%d kills: newer catalogue after %d, %d killed mid-save\n", kills, newerSeen, tornWrites);
    EXPECT_EQ(engine::RemoveAbandonedTemporaries(file.Path()), tornWrites) << "the next start clears them";
}

}  // namespace
}  // namespace game
