// A process killed at any point while saving never leaves a torn file: the progress file and the
// resource ledger each always decode to the state that was there before or the one being written.
//
// The kill points are counted, not timed: the saving child runs under ptrace, the parent lets it make a
// random number of system calls (each entry and each exit is one step) and kills it there. The files
// change only through system calls, so every point at which a crash can leave them is reachable, and a
// slow build (sanitizers, a loaded machine) checks the same 500 points as a fast one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "engine/storage/TextFile.h"
#include "game/state/ProgressFile.h"
#include "game/state/ResourceLedger.h"
#include "tests/engine/storage/TemporaryDirectory.h"
#include "tests/game/state/CatalogueSamples.h"

namespace game {
namespace {

// Two states of both files; a save writes state `i % 2` of the progress file, then of the ledger.
struct SavedStates {
    std::string catalogueTexts[2];
    AllPlane catalogues[2];
    std::string ledgerTexts[2];
    LedgerEntry ledgerEntries[2];
};

ResourceLedger SilentLedger(const std::string& directory) {
    return ResourceLedger(directory, [](std::string_view) {});
}

SavedStates MakeStates(const std::string& directory) {
    SavedStates states;
    for (int i = 0; i < 2; ++i) {
        states.catalogues[i] = testing::SampleCatalogue(6, i);
        states.catalogueTexts[i] = engine::ToJsonText(states.catalogues[i]);
        ResourceLedger ledger = SilentLedger(directory);
        ResourceVector totals{};
        totals.fill(100 * (i + 1));
        ledger.ChangeTotals(totals);
        states.ledgerEntries[i] = ledger.Current();
        states.ledgerTexts[i] = ledger.ToText();
    }
    return states;
}

// The child: stops for its tracer, then saves both files in a loop (from state `first` on), or once
// when `once`.
[[noreturn]] void SaveUnderTrace(const ProgressFile& progress, const ResourceLedger& ledger,
                                 const SavedStates& states, int first, bool once) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    for (int i = first;; ++i) {
        (void)engine::WriteTextFileAtomic(progress.Path(), states.catalogueTexts[i % 2]);
        (void)engine::WriteTextFileAtomic(ledger.Path(), states.ledgerTexts[i % 2]);
        if (once) {
            ::_exit(0);
        }
    }
}

// Lets the traced child run `steps` system-call stops; returns how many it made before it exited
// (when it exits first) or kills it at that point.
long RunSteps(pid_t child, long steps, bool& exited) {
    int status = 0;
    ::waitpid(child, &status, 0);  // the child's own SIGSTOP
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD);
    long made = 0;
    exited = false;
    while (made < steps) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            exited = true;
            return made;
        }
        ++made;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return made;
}

TEST(StorageCrash, KilledAnywhereWhileSavingLeavesTheOldOrTheNewProgressAndLedger) {
    engine::testing::TemporaryDirectory directory;
    const std::string path = directory.Path().string();
    const SavedStates states = MakeStates(path);
    const ProgressFile progress(path, [](std::string_view) {});
    const ResourceLedger ledgerFile = SilentLedger(path);

    // How many stops one save of both files takes.
    ASSERT_TRUE(engine::WriteTextFileAtomic(progress.Path(), states.catalogueTexts[0]).Ok());
    ASSERT_TRUE(engine::WriteTextFileAtomic(ledgerFile.Path(), states.ledgerTexts[0]).Ok());
    const pid_t probe = ::fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        SaveUnderTrace(progress, ledgerFile, states, 1, true);
    }
    bool exited = false;
    const long stopsPerSave = RunSteps(probe, 1'000'000, exited);
    ASSERT_TRUE(exited);
    ASSERT_GT(stopsPerSave, 8);

    std::mt19937 random(2026);
    // Anywhere in the first two saves of a child: the old state is being replaced by the new one, and
    // then the new one by the old one again.
    std::uniform_int_distribution<long> killAt(0, 2 * stopsPerSave);
    constexpr int kKills = 500;
    int newerProgress = 0;
    int newerLedger = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveUnderTrace(progress, ledgerFile, states, 1, false);
        }
        (void)RunSteps(child, killAt(random), exited);
        ASSERT_FALSE(exited) << "kill " << kill;

        AllPlane loaded;
        ASSERT_EQ(ProgressFile(path, [](std::string_view) {}).LoadData(loaded),
                  ProgressFile::LoadOutcome::Loaded)
            << "after kill " << kill;
        ASSERT_TRUE(loaded == states.catalogues[0] || loaded == states.catalogues[1])
            << "after kill " << kill;
        ResourceLedger ledger = SilentLedger(path);
        ASSERT_EQ(ledger.Load(), ResourceLedger::LoadOutcome::Loaded) << "after kill " << kill;
        ASSERT_TRUE(ledger.Current() == states.ledgerEntries[0] ||
                    ledger.Current() == states.ledgerEntries[1])
            << "after kill " << kill;
        newerProgress += loaded == states.catalogues[1] ? 1 : 0;
        newerLedger += ledger.Current() == states.ledgerEntries[1] ? 1 : 0;

        // The next child starts again from the old state of both (written plainly: nothing kills the
        // parent, and the children's fsyncs are what takes the time here).
        std::ofstream(progress.Path(), std::ios::trunc) << states.catalogueTexts[0];
        std::ofstream(ledgerFile.Path(), std::ios::trunc) << states.ledgerTexts[0];
    }
    EXPECT_GT(newerProgress, 0) << "some kills came after a finished save of the progress file";
    EXPECT_LT(newerProgress, kKills) << "and some before";
    EXPECT_GT(newerLedger, 0);
    EXPECT_LT(newerLedger, kKills);
    int torn = 0;  // temporary files left by children killed in the middle of a save
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
        torn += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    }
    std::printf(
        "%d kills over %ld system-call stops per save of both files: new progress file after %d, "
        "new ledger after %d, %d temporary files left\n",
        kKills, stopsPerSave, newerProgress, newerLedger, torn);
    EXPECT_EQ(engine::RemoveAbandonedTemporaries(progress.Path()) +
                  engine::RemoveAbandonedTemporaries(ledgerFile.Path()),
              torn)
        << "the next start clears them";
}

}  // namespace
}  // namespace game
