// The command line: accepted forms and the mistakes that must stop the app before it starts.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "app/AppOptions.h"

namespace app {
namespace {

// Passes argument lists to ParseAppOptions and inspects the variant it returns, which holds either
// the filled AppOptions or an OptionsError. Two tests read the options side, once with every field
// given and once with none. A parameterised suite covers the error side by comparing whole
// messages, so a reworded message has to be changed here as well.
TEST(AppOptions, ReadsEveryOption) {
    const auto parsed =
        ParseAppOptions({"--headless", "--frames", "120", "--screenshot", "s.png", "--data-dir", "d",
                         "--settings", "u.json", "--content", "c", "--pilot", "idle"},
                        "/default/content");
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const AppOptions& options = std::get<AppOptions>(parsed);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(*options.screenshot, "s.png");
    EXPECT_EQ(*options.dataDir, "d");
    EXPECT_EQ(*options.settingsFile, "u.json");
    EXPECT_EQ(options.contentDir, "c");
    EXPECT_EQ(options.pilot, "idle");
}

TEST(AppOptions, DefaultsRunWindowedUntilClosedWithTheBakedContent) {
    const AppOptions options = std::get<AppOptions>(ParseAppOptions({}, "/default/content"));
    EXPECT_FALSE(options.headless);
    // A negative count stands for no frame limit, which is why the command line refuses '--frames
    // -3' below.
    EXPECT_LT(options.frames, 0);
    EXPECT_EQ(options.contentDir, "/default/content");
    EXPECT_FALSE(options.dataDir.has_value());
    EXPECT_EQ(options.pilot, "maxed");
}

struct BadLine {
    std::vector<std::string> arguments;
    const char* message;
};

class AppOptionsErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(AppOptionsErrors, AreOneClearMessage) {
    const auto parsed = ParseAppOptions(GetParam().arguments, "c");
    ASSERT_TRUE(std::holds_alternative<OptionsError>(parsed));
    EXPECT_EQ(std::get<OptionsError>(parsed).message, GetParam().message);
}

// An empty value counts as missing: '--content' followed by "" gives the same message as an option
// with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, AppOptionsErrors,
    ::testing::Values(BadLine{{"--fast"}, "unknown option '--fast'"},
                      BadLine{{"--frames"}, "--frames needs a value"},
                      BadLine{{"--frames", "12x"}, "--frames needs a whole number of frames, not '12x'"},
                      BadLine{{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
                      BadLine{{"--screenshot", "a.png"},
                              "--screenshot needs --frames N (the frame to capture)"},
                      BadLine{{"--content", ""}, "--content needs a value"}),
    [](const auto& info) {
        // Test names within a suite must be unique, so all arguments go into the name; "--frames"
        // alone would be shared by three cases.
        std::string words;
        for (const auto& argument : info.param.arguments)
            words += argument + " ";
        return testing_support::CaseName(words);
    });

}  // namespace
}  // namespace app
