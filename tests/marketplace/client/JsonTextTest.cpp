// JsonText: escaping of hostile and non-ASCII text and the shortest number form.
#include "marketplace/client/JsonText.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace Halvorn {
namespace {

struct StringCase {
    const char* name;
    std::string input;
    std::string ascii;  // as written into a request body
    std::string utf8;   // as written into a document
};

class JsonStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, EscapesAsJsonAndReadsBackAsTyped) {
    const auto& c = GetParam();
    std::string ascii;
    AppendJsonString(ascii, c.input, JsonCharacters::AsciiOnly);
    std::string utf8;
    AppendJsonString(utf8, c.input, JsonCharacters::KeepUtf8);
    EXPECT_EQ(ascii, c.ascii);
    EXPECT_EQ(utf8, c.utf8);
    for (unsigned char byte : ascii) {
        EXPECT_LT(byte, 0x80);
    }
    // Valid UTF-8 input comes back unchanged through a JSON reader.
    if (c.ascii.find("\\ufffd") == std::string::npos) {
        EXPECT_EQ(nlohmann::json::parse(ascii).get<std::string>(), c.input);
        EXPECT_EQ(nlohmann::json::parse(utf8).get<std::string>(), c.input);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    testing::Values(
        StringCase{"Empty", "", "\"\"", "\"\""}, StringCase{"Plain", "Wood", "\"Wood\"", "\"Wood\""},
        StringCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")"},
        StringCase{"ClosingTheString", "\") { evil }", R"("\") { evil }")", R"("\") { evil }")"},
        StringCase{"LineBreakAndTab", "line\nnext\ttab\r", R"("line\nnext\ttab\r")",
                   R"("line\nnext\ttab\r")"},
        StringCase{"ControlBytes", std::string("\x01\x1f", 2), R"("\u0001\u001f")", R"("\u0001\u001f")"},
        StringCase{"TwoByteLetter", "Zo\xc3\xab", R"("Zo\u00eb")", "\"Zo\xc3\xab\""},
        StringCase{"ThreeByteEuro", "\xe2\x82\xac", R"("\u20ac")", "\"\xe2\x82\xac\""},
        StringCase{"FourByteEmoji", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")", "\"\xf0\x9f\x98\x80\""},
        // Malformed UTF-8: a stray continuation byte, a cut sequence, an overlong form and an
        // encoded surrogate each become one replacement character.
        StringCase{"StrayContinuation", "a\x80z", R"("a\ufffdz")", "\"a\xef\xbf\xbdz\""},
        StringCase{"CutSequence", "\xc3", R"("\ufffd")", "\"\xef\xbf\xbd\""},
        StringCase{"OverlongForm", "\xc0\xaf", R"("\ufffd")", "\"\xef\xbf\xbd\""},
        StringCase{"EncodedSurrogate", "\xed\xa0\x80", R"("\ufffd")", "\"\xef\xbf\xbd\""},
        StringCase{"CutSequenceBeforeALetter",
                   "\xc3"
                   "A",
                   R"("\ufffdA")",
                   "\"\xef\xbf\xbd"
                   "A\""}),
    testing_support::NameMember);

TEST(JsonNumberTest, ShortestRoundTripWithPointZeroForWholeValues) {
    struct Case {
        double value;
        std::string text;
    };
    for (const auto& [value, text] : {Case{5, "5.0"}, Case{2.5, "2.5"}, Case{0, "0.0"}, Case{-3, "-3.0"},
                                      Case{0.1, "0.1"}, Case{1e300, "1e+300"}}) {
        EXPECT_EQ(JsonNumber(value), text) << value;
    }
    // A float is written in its own precision, not widened to double digits.
    EXPECT_EQ(JsonNumber(0.1f), "0.1");
    EXPECT_EQ(JsonNumber(2.1f), "2.1");
    EXPECT_EQ(JsonNumber(100.0f), "100.0");
    EXPECT_EQ(JsonNumber(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
}

}  // namespace
}  // namespace Halvorn
