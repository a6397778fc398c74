// Our SRP arithmetic against the values amazon-cognito-identity-js computes for the same inputs.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "marketplace/accounts/SrpMath.h"
#include "marketplace/accounts/SrpSignIn.h"
#include "tests/marketplace/accounts/SrpKnownAnswers.h"

namespace Halvorn {
namespace {

using testing::SrpKnownAnswer;

// Each table row is run twice: once through the separate SRP functions, comparing every step, and
// once through the sign-in object that joins them. This helper turns the table's hex into numbers;
// on bad hex it records a failure and returns zero, so the test runs on to its comparisons.
BigNumber Hex(const std::string& hex) {
    auto number = BigNumber::FromHex(hex);
    EXPECT_TRUE(number.has_value()) << hex;
    return number.value_or(BigNumber{});
}

class SrpKnownAnswerTest : public ::testing::TestWithParam<SrpKnownAnswer> {};

// Each step is fed with the value just computed and not with the table's, so the first comparison
// to fail marks where the arithmetic went wrong and later ones may fail as a result.
TEST_P(SrpKnownAnswerTest, EveryIntermediateValueMatchesTheReferenceClient) {
    const auto& c = GetParam();
    const auto a = Hex(c.a);
    const auto B = Hex(c.B);

    EXPECT_EQ(SrpGroup::Pool().k.ToHex(), c.k);
    const auto A = SrpPublicValue(a);
    EXPECT_EQ(A.ToHex(), c.A);
    const auto x = SrpPasswordHash(Hex(c.salt), c.poolName, c.userIdForSrp, c.password);
    EXPECT_EQ(x.ToHex(), c.x);
    const auto u = SrpScrambler(A, B);
    EXPECT_EQ(u.ToHex(), c.u);
    const auto S = SrpClientSecret(a, B, x, u);
    EXPECT_EQ(S.ToHex(), c.S);
    const auto key = SrpDerivedKey(u, S);
    EXPECT_EQ(HexEncode(key), c.K);
    const auto secretBlock = Base64Decode(c.secretBlock);
    ASSERT_TRUE(secretBlock.has_value());
    EXPECT_EQ(SrpClaimSignature(key, c.poolName, c.userIdForSrp, *secretBlock, c.timestamp), c.signature);
}

TEST_P(SrpKnownAnswerTest, SignInAnswersTheChallengeAsTheReferenceClientDoes) {
    const auto& c = GetParam();
    // The client secret is fixed to the table's, because a random one would give a different
    // public value and signature on each run.
    const auto signIn = SrpSignIn::WithSecret(c.poolName, Hex(c.a));
    EXPECT_EQ(signIn.PublicValueHex(), c.A);

    const auto answer = signIn.Answer({c.salt, c.B, c.secretBlock, c.userIdForSrp}, c.password,
                                      testing::ParseTimestamp(c.timestamp));
    ASSERT_TRUE(answer.Ok()) << answer.Error().Describe();
    EXPECT_EQ(answer.Value().signature, c.signature);
    // The timestamp goes in as a parsed time and must come out as the same text, since the
    // signature covers its exact spelling.
    EXPECT_EQ(answer.Value().timestamp, c.timestamp);
    EXPECT_EQ(answer.Value().userIdForSrp, c.userIdForSrp);
    EXPECT_EQ(answer.Value().secretBlock, c.secretBlock);
}

INSTANTIATE_TEST_SUITE_P(ReferenceTable, SrpKnownAnswerTest, ::testing::ValuesIn(testing::SrpKnownAnswers()),
                         testing_support::NameMember);

TEST(SrpGroupTest, MultiplierHashesTheMinimallyPaddedPrimeAndGenerator) {
    // Padding N and g to 384 bytes would give a different k; this is the pool's value.
    EXPECT_EQ(SrpGroup::Pool().k.ToHex(), "538282c4354742d7cbbde2359fcf67f9f5b3a6b08791e5011b43b8a5b66d9ee6");
    // The prime fills 384 bytes with its top bit set, so the minimal form needs one zero byte in
    // front: 385. The generator 2 has no such bit and stays a single byte.
    EXPECT_EQ(SrpGroup::Pool().N.Padded().size(), 385u);
    EXPECT_EQ(SrpGroup::Pool().g.Padded(), Bytes{0x02});
}

}  // namespace
}  // namespace Halvorn
