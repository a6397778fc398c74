// Runs the built `skyward` headless against small content folders: good content runs and exits 0;
// missing or malformed content gives one error line naming the file and exit status 2.
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/CaseName.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Checks the game from outside, as a separate process, by its exit status and what it writes to
// standard error. A test writes a small content folder under a temporary root, RunHeadless points
// the executable at it, and RunSkyward starts the process, collects its errors through a pipe and
// returns both in this struct. The broken scenes run as one parameterised test, a case per kind of
// mistake. The status stays -1 unless the process ended by a normal exit.
struct RunResult {
    int status = -1;
    std::string errors;  // standard error
};

// Starts the executable with `arguments`, waits for it and collects its standard error.
RunResult RunSkyward(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        // Standard error now leads into the pipe. The two original descriptors are closed so that
        // the program starts without spare copies of them.
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // execv wants pointers to non-const characters, hence the casts. The pointers stay valid
        // because `arguments` outlives the call, and the list must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(SKYWARD_EXECUTABLE)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(SKYWARD_EXECUTABLE, argv.data());
        // Reached when execv fails. _exit skips the exit handlers and buffered output copied from
        // the test process, and 127 cannot be mistaken for the 0 or 2 that the tests expect.
        _exit(127);
    }
    // The parent must give up its write end, or read would never report the end of the stream and
    // the loop below would hang.
    close(pipeEnds[1]);
    RunResult result;
    std::array<char, 4096> buffer;
    // The pipe is emptied before waiting for the child. The other way round, a child with more
    // output than the pipe holds would block on writing while the parent waits for it to exit.
    for (ssize_t got; (got = read(pipeEnds[0], buffer.data(), buffer.size())) > 0;) {
        result.errors.append(buffer.data(), std::size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code and gives -1, so a crash fails both the checks
    // for 0 and those for 2.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class AppExitTest : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folders.
    // Tests within one process reuse the path, which the destructor has emptied.
    AppExitTest() : root(fs::path(::testing::TempDir()) / ("skyward-app-" + std::to_string(getpid()))) {
        fs::create_directories(root / "content" / "scene");
        fs::create_directories(root / "content" / "settings");
        fs::create_directories(root / "data");
    }
    ~AppExitTest() override { fs::remove_all(root); }

    void Write(const fs::path& relative, const std::string& text) {
        // Makes folders the constructor did not, such as content/templates.
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the program starts.
        std::ofstream(root / relative) << text;
    }
    RunResult RunHeadless(int frames = 2) {
        return RunSkyward({"--headless", "--frames", std::to_string(frames), "--content",
                           (root / "content").string(), "--data-dir", (root / "data").string()});
    }
    // Built from the same root that is passed to --content, since the tests compare it letter for
    // letter with the path in the error line.
    std::string Scene() const { return (root / "content" / "scene" / "Main.json").string(); }

    fs::path root;
};

TEST_F(AppExitTest, GoodContentRunsTheFramesAndExitsZero) {
    Write("content/scene/Main.json", R"({ "objects": [ { "name": "Zone", "tag": "EndScreen",
        "components": [ { "type": "BoxCollider2D", "fields": { "IsTrigger": true } } ] } ] })");
    const RunResult result = RunHeadless(30);
    EXPECT_EQ(result.status, 0) << result.errors;
}

TEST_F(AppExitTest, TheGamesOwnContentLoadsAndRunsHeadless) {
    const RunResult result =
        RunSkyward({"--headless", "--frames", "120", "--data-dir", (root / "data").string()});
    EXPECT_EQ(result.status, 0) << result.errors;
}

TEST_F(AppExitTest, MissingSceneIsExitTwoWithOneLine) {
    // The scene folder exists but holds no Main.json, so the file itself is what is missing.
    const RunResult result = RunHeadless();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "skyward: " + Scene() + ": is missing\n");
}

struct BrokenScene {
    const char* name;
    const char* scene;
    const char* problem;  // the error line after "skyward: <file>: "
};

class AppBrokenContentTest : public AppExitTest, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(AppBrokenContentTest, IsExitTwoWithOneLineNamingFileAndEntry) {
    Write("content/scene/Main.json", GetParam().scene);
    const RunResult result = RunHeadless();
    EXPECT_EQ(result.status, 2);
    // The whole of standard error is compared, so a second line or any extra output fails the
    // test.
    EXPECT_EQ(result.errors, "skyward: " + Scene() + ": " + GetParam().problem + "\n");
}

// The expected text locates the fault from the outside in: object index and name, component index
// and type, then the field, as in objects[0]/a.components[0](Rigidbody2D).Mass. The truncated
// scene is 25 characters long, so the parser reports column 26, just past its end; that message
// includes the JSON parser's own wording.
INSTANTIATE_TEST_SUITE_P(
    Scenes, AppBrokenContentTest,
    ::testing::Values(
        BrokenScene{"Truncated", R"({ "objects": [ { "name": )",
                    "is not valid JSON: parse error at line 1, column 26: syntax error while parsing "
                    "value - unexpected end of input; expected '[', '{', or a literal"},
        BrokenScene{"UnknownComponent",
                    R"({ "objects": [ { "name": "a", "components": [ { "type": "Warp" } ] } ] })",
                    "objects[0]/a.components[0]: unknown component type 'Warp'"},
        BrokenScene{
            "WrongFieldType",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "Rigidbody2D", "fields": { "Mass": "heavy" } } ] } ] })",
            "objects[0]/a.components[0](Rigidbody2D).Mass: expected a number, found \"heavy\""},
        BrokenScene{
            "MissingSprite",
            R"({ "objects": [ { "name": "a", "components": [ { "type": "SpriteRenderer", "fields": { "Sprite": "nope.png" } } ] } ] })",
            "objects[0]/a.components[0](SpriteRenderer).Sprite: unknown sprite 'nope.png'"},
        BrokenScene{"NotAnObject", "[]", "a scene file holds { \"name\": ..., \"objects\": [...] }"}),
    testing_support::NameMember);

TEST_F(AppExitTest, BrokenTemplateIsExitTwoNamingTheTemplateFile) {
    // The scene is valid and empty, so the template is the one thing that can fail. No object uses
    // it, which shows that templates are checked when loaded and not when first needed.
    Write("content/scene/Main.json", R"({ "objects": [] })");
    Write("content/templates/Bullet.json", R"({ "name": "Bullet", "scale": "big" })");
    const RunResult result = RunHeadless();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "skyward: " + (root / "content" / "templates" / "Bullet.json").string() +
                                 ": Bullet.scale: expected a vector [x, y], found \"big\"\n");
}

TEST_F(AppExitTest, BadOptionIsExitTwo) {
    const RunResult result = RunSkyward({"--frames", "many"});
    EXPECT_EQ(result.status, 2);
    // Searched for instead of compared whole, so other text may stand around the message.
    EXPECT_NE(result.errors.find("--frames needs a whole number of frames, not 'many'"), std::string::npos);
}

}  // namespace
