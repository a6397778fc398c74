// The app-private data directory: default location and creation with owner-only permissions.
#include "engine/storage/DataDirectory.h"

#include "engine/storage/ContentFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/storage/TemporaryDirectory.h"

namespace engine {
namespace {

using testing::TemporaryDirectory;

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
  public:
    // getenv returns a pointer that a later setenv or unsetenv may invalidate, so the old value is
    // copied before Set runs. A variable that was absent leaves old_ empty, and the destructor
    // then unsets it again.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_); }

  private:
    void Set(const std::optional<std::string>& value) {
        // An empty string is still a value and gets set; nullopt removes the variable. The cases
        // below need both.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Not copied, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// Masks off the file type bits, leaving the nine permission bits. If stat fails, the test records
// a failure and carries on with mode 0, because info starts zeroed.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(DataDirectory, DefaultPathFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::filesystem::path expected;
    };
    // An empty XDG_DATA_HOME counts as unset, so the second row expects the same path as the
    // third.
    const Case cases[] = {
        {"/xdg", "/home/pilot", "/xdg/skyward"},
        {"", "/home/pilot", "/home/pilot/.local/share/skyward"},
        {std::nullopt, "/home/pilot", "/home/pilot/.local/share/skyward"},
        {std::nullopt, std::nullopt, "skyward-data"},
    };
    for (const Case& c : cases) {
        // Both guards end with each iteration, so every case starts from the real environment.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(DataDirectory::DefaultPath(), c.expected);
    }
}

TEST(DataDirectory, OpenCreatesMissingDirectoriesOwnerOnly) {
    TemporaryDirectory root;
    // mkdtemp creates the root as 0700. Widening it lets the last mode check tell an untouched
    // directory from one that Open tightened.
    std::filesystem::permissions(root.Path(), std::filesystem::perms(0755));
    IoResult<DataDirectory> opened = DataDirectory::Open(root / "a/b/skyward");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    EXPECT_EQ(ModeOf(root / "a"), 0700u);
    EXPECT_EQ(ModeOf(root / "a/b/skyward"), 0700u);
    EXPECT_EQ(ModeOf(root.Path()), 0755u) << "an existing directory keeps its permissions";
    EXPECT_EQ(opened.Value().FilePath("ShopData.json"), (root / "a/b/skyward").string() + "/ShopData.json");
}

TEST(DataDirectory, OpenFailsOnAFileOrAnEmptyPath) {
    TemporaryDirectory root;
    std::FILE* file = std::fopen((root / "plain").c_str(), "w");
    std::fclose(file);
    EXPECT_FALSE(DataDirectory::Open(root / "plain").Ok());
    // A regular file stands where a parent directory would be needed.
    EXPECT_FALSE(DataDirectory::Open(root / "plain" / "below").Ok());
    EXPECT_FALSE(DataDirectory::Open("").Ok());
}

TEST(ContentFolder, RelativePathsResolveInsideItAbsoluteOnesStay) {
    // A copy, not a reference, so the folder can be put back for other tests in this process.
    const std::filesystem::path previous = ContentFolder();
    SetContentFolder("/opt/skyward/content");
    EXPECT_EQ(ContentPath("catalogue/Planes.json"), "/opt/skyward/content/catalogue/Planes.json");
    EXPECT_EQ(ContentPath("/elsewhere/Planes.json"), "/elsewhere/Planes.json");
    SetContentFolder(previous);
}

}  // namespace
}  // namespace engine
