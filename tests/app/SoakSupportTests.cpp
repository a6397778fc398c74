// The soak-run support of the app: the per-second stats lines, the access-token file and their options.
#include <gtest/gtest.h>
#include <stdlib.h>
#include "tests/support/CaseName.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppOptions.h"
#include "app/FrameStats.h"
#include "app/TokenSignIn.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "game/mission/GamePlayManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/AuctionHouse.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Drives the soak support through its public calls and checks what comes out: text lines from
// frames, a token from a file, a token in the game's state, options from arguments. The file
// reader and the option parser both return a variant, so a test first asserts which alternative it
// holds and then reads it. The token file tests write into a fresh temporary directory per test.
// The sign-in test works on static game state, which it clears before and resets after.
TEST(FrameStats, WritesOneLinePerSixtyFramesWithTheResidentSetAndEachFrameTime) {
    std::ostringstream out;
    FrameStats stats(out);
    engine::Engine engine;
    // The first frame only starts the clock; 120 more make two game seconds, and 30 more are no line yet.
    for (int frame = 0; frame < 1 + 120 + 30; ++frame) {
        stats.BeginFrame(engine);
    }
    std::istringstream lines(out.str());
    std::string line;
    int64_t expectedSecond = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int64_t second = 0;
        int64_t rss = 0;
        fields >> second >> rss;
        // The counter rises with each line, so the seconds must run 1, 2 without a gap, and its
        // end value is also the number of lines.
        EXPECT_EQ(second, ++expectedSecond);
        EXPECT_GT(rss, 0);
        int frames = 0;
        // Reading fails at the end of the line, which ends the loop with the number of frame times
        // read.
        for (int64_t micros = 0; fields >> micros; ++frames) {
            EXPECT_GE(micros, 0);
        }
        EXPECT_EQ(frames, 60);
    }
    EXPECT_EQ(expectedSecond, 2);
}

class TokenFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "skyward-token-XXXXXX").string();
        // mkdtemp writes the real name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(const std::string& text, fs::perms permissions) {
        const fs::path file = dir_ / "token";
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the permissions change; an ordinary user could not open a file with owner_read
        // alone for writing.
        std::ofstream(file) << text;
        fs::permissions(file, permissions);
        return file;
    }
    fs::path dir_;
};

TEST_F(TokenFile, GivesTheFirstLineWithoutBlanks) {
    // Covers blanks on both sides, a carriage return before the line feed and a second line that
    // must not be joined on.
    const auto token = ReadAccessTokenFile(Write("  eyJ.abc.def \r\nsecond line\n", fs::perms::owner_read));
    ASSERT_TRUE(std::holds_alternative<std::string>(token));
    EXPECT_EQ(std::get<std::string>(token), "eyJ.abc.def");
}

struct BadTokenFile {
    const char* name;
    const char* text;
    fs::perms permissions;
    const char* says;
};

class TokenFileErrors : public TokenFile, public ::testing::WithParamInterface<BadTokenFile> {};

TEST_P(TokenFileErrors, AreRefusedWithAReason) {
    const auto token = ReadAccessTokenFile(Write(GetParam().text, GetParam().permissions));
    ASSERT_TRUE(std::holds_alternative<TokenFileError>(token));
    EXPECT_NE(std::get<TokenFileError>(token).message.find(GetParam().says), std::string::npos)
        << std::get<TokenFileError>(token).message;
}

// The first two cases hold a usable token, so only the extra read permission can cause the
// refusal; the last two are for the owner only, so only the content can.
INSTANTIATE_TEST_SUITE_P(
    Files, TokenFileErrors,
    ::testing::Values(
        BadTokenFile{"GroupCanRead", "tok\n", fs::perms::owner_read | fs::perms::group_read, "owner only"},
        BadTokenFile{"OthersCanRead", "tok\n", fs::perms::owner_read | fs::perms::others_read, "owner only"},
        BadTokenFile{"Empty", "", fs::perms::owner_read, "holds no token"},
        BadTokenFile{"OnlyWhiteSpace", " \t\n", fs::perms::owner_read | fs::perms::owner_write,
                     "holds no token"}),
    testing_support::NameMember);

TEST_F(TokenFile, MissingFileIsRefused) {
    const auto token = ReadAccessTokenFile(dir_ / "absent");
    ASSERT_TRUE(std::holds_alternative<TokenFileError>(token));
    EXPECT_NE(std::get<TokenFileError>(token).message.find("cannot read"), std::string::npos);
}

TEST(TokenSignIn, HandsTheTokenOverOnceTheMarketplaceClientAndGamePlayAreUp) {
    engine::Engine engine;
    TokenSignIn signIn("eyJ.soak.token");
    game::GameManager::AccessToken.clear();
    signIn.BeginFrame(engine);  // nothing to hand to yet
    EXPECT_TRUE(game::GameManager::AccessToken.empty());

    engine::Scene& scene = engine.ResetScene();
    auto& house = scene.Get(scene.CreateObject("AuctionHouse"))->AddComponent<Halvorn::AuctionHouse>();
    scene.Get(scene.CreateObject("Game"))->AddComponent<game::GamePlayManager>();
    signIn.BeginFrame(engine);
    EXPECT_EQ(house.graphApi.AccessToken(), "eyJ.soak.token");
    EXPECT_EQ(game::GameManager::AccessToken, "eyJ.soak.token");

    // A different value makes a second hand-over visible, since that would put the soak token
    // back.
    house.graphApi.SetAccessToken("later");
    signIn.BeginFrame(engine);  // once only: a later sign-in is not overwritten
    EXPECT_EQ(house.graphApi.AccessToken(), "later");
    engine.ResetScene();
    game::GameManager::ResetToInitialValues();
}

TEST(SoakOptions, ReadTheStatsFileDrawingAndTokenFile) {
    const auto parsed =
        ParseAppOptions({"--stats-file", "s.txt", "--draw", "--access-token-file", "t"}, "/default/content");
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    EXPECT_EQ(*std::get<AppOptions>(parsed).statsFile, "s.txt");
    EXPECT_EQ(*std::get<AppOptions>(parsed).accessTokenFile, "t");
    EXPECT_TRUE(std::get<AppOptions>(parsed).draw);
    // The option is the last argument, so nothing follows that could be its value.
    const auto missing = ParseAppOptions({"--stats-file"}, "c");
    ASSERT_TRUE(std::holds_alternative<OptionsError>(missing));
    EXPECT_EQ(std::get<OptionsError>(missing).message, "--stats-file needs a value");
}

}  // namespace
}  // namespace app
