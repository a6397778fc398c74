// Whole-file reads, atomic writes and setting bad files aside.
#include "engine/storage/TextFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/storage/TemporaryDirectory.h"

namespace engine {
namespace {

using testing::TemporaryDirectory;

// Counts direct entries without descending, so a leftover temporary beside the target raises the
// count.
size_t EntriesIn(const std::filesystem::path& directory) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

TEST(TextFile, WriteThenReadGivesTheSameBytesIncludingNulAndLongText) {
    TemporaryDirectory directory;
    // The explicit length 4 keeps the bytes a, NUL, b and newline; without it the string would end
    // at the NUL.
    const std::string text = std::string("a\0b\n", 4) + std::string(100000, 'x');
    ASSERT_TRUE(WriteTextFileAtomic(directory / "file.json", text).Ok());
    IoResult<std::string> read = ReadTextFile(directory / "file.json");
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value(), text);
}

TEST(TextFile, AtomicWriteReplacesOldContentLeavesNoTemporaryAndIsOwnerOnly) {
    TemporaryDirectory directory;
    ASSERT_TRUE(WriteTextFileAtomic(directory / "file.json", "old old old").Ok());
    ASSERT_TRUE(WriteTextFileAtomic(directory / "file.json", "new").Ok());
    EXPECT_EQ(ReadTextFile(directory / "file.json").Value(), "new");
    // Two writes leave one entry, the target itself.
    EXPECT_EQ(EntriesIn(directory.Path()), 1u);
    struct stat info {};
    ASSERT_EQ(::stat((directory / "file.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(TextFile, FailedWriteReportsErrorAndKeepsTheOldFile) {
    TemporaryDirectory directory;
    // A directory in the target's place makes the final rename fail after the temporary was written.
    std::filesystem::create_directory(directory / "taken");
    // Gives the directory content, so the test can also show that the failed write left it intact.
    std::filesystem::create_directory(directory / "taken" / "inside");
    IoStatus status = WriteTextFileAtomic(directory / "taken", "text");
    ASSERT_FALSE(status.Ok());
    // The message has to name the target path.
    EXPECT_NE(status.Error().find("taken"), std::string::npos) << status.Error();
    EXPECT_TRUE(std::filesystem::is_directory(directory / "taken" / "inside"));
    EXPECT_EQ(EntriesIn(directory.Path()), 1u) << "the temporary file must be removed";
}

TEST(TextFile, WriteThatRunsOutOfSpaceReportsErrorAndKeepsTheOldFile) {
    TemporaryDirectory directory;
    const auto file = directory / "file.json";
    ASSERT_TRUE(WriteTextFileAtomic(file, "old").Ok());
    // A file-size limit makes the write fail part-way, as a full disk would; a child process carries the
    // limit so this test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Sets both the soft and the hard limit to 64 bytes. With SIGXFSZ ignored, a write past
        // the limit fails with an error instead of killing the child.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 1000 bytes cannot fit under the limit of 64. The child passes its verdict back as an
        // exit code, and _exit skips destructors, so the child does not delete the directory that
        // the parent still checks.
        const IoStatus status = WriteTextFileAtomic(file, std::string(1000, 'n'));
        ::_exit(!status.Ok() && status.Error().find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write is reported as such";
    EXPECT_EQ(ReadTextFile(file).Value(), "old");
    EXPECT_EQ(EntriesIn(directory.Path()), 1u) << "the temporary file must be removed";
}

TEST(TextFile, WriteIntoMissingDirectoryFails) {
    TemporaryDirectory directory;
    // The write does not create missing parent directories.
    EXPECT_FALSE(WriteTextFileAtomic(directory / "missing" / "file.json", "text").Ok());
}

TEST(TextFile, ReadingMissingFileIsAnErrorNamingTheFile) {
    TemporaryDirectory directory;
    IoResult<std::string> read = ReadTextFile(directory / "absent.json");
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.Error().find("absent.json"), std::string::npos) << read.Error();
}

TEST(TextFile, MoveAsideKeepsEveryEarlierBadCopy) {
    TemporaryDirectory directory;
    // Each round writes the name it expects as the file's content, so every copy can be
    // recognised. The first copy gets no number and the second gets 2.
    for (const char* expected : {"file.json.bad", "file.json.bad2", "file.json.bad3"}) {
        ASSERT_TRUE(WriteTextFileAtomic(directory / "file.json", expected).Ok());
        IoResult<std::filesystem::path> aside = MoveFileAside(directory / "file.json");
        ASSERT_TRUE(aside.Ok()) << aside.Error();
        EXPECT_EQ(aside.Value(), directory / expected);
        EXPECT_EQ(ReadTextFile(aside.Value()).Value(), expected);
        // The original name is free again, so the next round starts with a new file.
        EXPECT_FALSE(std::filesystem::exists(directory / "file.json"));
    }
}

TEST(TextFile, AbandonedTemporariesOfDeadProcessesAreRemoved) {
    TemporaryDirectory directory;
    // The child exists to supply the id of a process that has ended.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    // Until it is reaped, an exited child still holds its process id and could pass for a live
    // writer.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getpid());
    // Of these six names, the two that combine file.json with the dead id should go. The others
    // differ in one respect each: a live id, another target, an id that is not a number, or no
    // temporary suffix at all.
    for (const std::string& name : {"file.json.tmp-" + dead + "-0", "file.json.tmp-" + dead + "-7",
                                    "file.json.tmp-" + alive + "-0", "other.json.tmp-" + dead + "-0",
                                    std::string("file.json.tmp-notanumber-0"), std::string("file.json")}) {
        ASSERT_TRUE(WriteTextFileAtomic(directory / name, "x").Ok());
    }
    // The return value is the number of files removed.
    EXPECT_EQ(RemoveAbandonedTemporaries(directory / "file.json"), 2);
    EXPECT_FALSE(std::filesystem::exists(directory / ("file.json.tmp-" + dead + "-0")));
    EXPECT_TRUE(std::filesystem::exists(directory / ("file.json.tmp-" + alive + "-0")))
        << "a live writer's file";
    EXPECT_TRUE(std::filesystem::exists(directory / ("other.json.tmp-" + dead + "-0")));
    EXPECT_TRUE(std::filesystem::exists(directory / "file.json.tmp-notanumber-0"));
    EXPECT_TRUE(std::filesystem::exists(directory / "file.json"));
}

}  // namespace
}  // namespace engine
