// Base64 and the padded byte form of numbers: the encodings every SRP hash and message depends on.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "marketplace/accounts/BigNumber.h"
#include "marketplace/accounts/CryptoPrimitives.h"

namespace Halvorn {
namespace {

// Tables of inputs and expected texts pin down two conversions: hex to number to padded bytes, and
// bytes to base64 and back. Parsing returns an optional, so refused input shows up as an empty
// result and not as a zero or a partial value. The refusal tests list near misses that a lenient
// parser would accept.
struct PaddingCase {
    const char* hex;
    const char* padded;
};

class PaddingTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingTest, PaddedFormIsTheMinimalTwosComplement) {
    const auto number = BigNumber::FromHex(GetParam().hex);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(HexEncode(number->Padded()), GetParam().padded);
}

// A zero byte goes in front when the top bit is set, so 80 becomes 0080 while 7f stays as it is.
// An odd digit count is filled to whole bytes, 123 to 0123. Zeros in the input do not count: 00ff
// is reduced to ff and then gains its one zero byte again.
INSTANTIATE_TEST_SUITE_P(Numbers, PaddingTest,
                         ::testing::Values(PaddingCase{"0", "00"}, PaddingCase{"7f", "7f"},
                                           PaddingCase{"80", "0080"}, PaddingCase{"123", "0123"},
                                           PaddingCase{"00ff", "00ff"}, PaddingCase{"F00D", "00f00d"},
                                           PaddingCase{"499602d2", "499602d2"}),
                         [](const auto& info) { return "Hex" + testing_support::CaseName(info.param.hex); });

TEST(BigNumberTest, HexRoundTripDropsLeadingZerosAndLowersCase) {
    EXPECT_EQ(BigNumber::FromHex("000ABCdef")->ToHex(), "abcdef");
    EXPECT_EQ(BigNumber::FromHex("0")->ToHex(), "0");
    EXPECT_EQ(BigNumber::FromHex("f")->ToHex(), "f");
}

TEST(BigNumberTest, HexWithAnythingButDigitsIsRefused) {
    for (const char* bad : {"", " 12", "12 ", "+1", "-1", "0x1", "g"}) {
        EXPECT_FALSE(BigNumber::FromHex(bad).has_value()) << bad;
    }
}

struct Base64Case {
    const char* text;
    const char* base64;
};

class Base64Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, EncodesAndDecodesBack) {
    const auto bytes = BytesOf(GetParam().text);
    EXPECT_EQ(Base64Encode(bytes), GetParam().base64);
    EXPECT_EQ(Base64Decode(GetParam().base64), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Base64Test,
    ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                      Base64Case{"foo", "Zm9v"}, Base64Case{"\xff\xfe\xfd", "//79"},
                      Base64Case{"secretssecrestssecrets", "c2TkvlE9u1IoO7Vfn3Qxz6DsodJ2tb=="}),
    [](const auto& info) { return "As" + testing_support::CaseName(info.param.base64); });

// Zh== fails on its unused bits: with two pads the second character supplies only its top two
// bits, and h is 33, binary 100001, so a 1 is left over. Zg== is the accepted form, as g is 32.
// The last entry uses the URL-safe alphabet, which is refused too.
TEST(Base64Test, MalformedTextIsRefused) {
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9", "Zh==", "Zm8=Zm8=", "====", "-_8="}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace Halvorn
