// Checks SrpSignIn makes on a challenge before it does any arithmetic with it, and its fresh secrets.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include <cctype>

#include "marketplace/accounts/SrpMath.h"
#include "marketplace/accounts/SrpSignIn.h"
#include "tests/marketplace/accounts/SrpKnownAnswers.h"

namespace Halvorn {
namespace {

// Feeds SrpSignIn a challenge taken from the first known-answer case and checks when it answers
// and when it refuses. ReferenceChallenge builds the good challenge, a test changes one part of
// it, and AnswerWith signs in with the case's fixed secret, password and time, which makes the
// signature repeatable. The last test covers sign-ins that draw their own secret.
const testing::SrpKnownAnswer& Reference() {
    return testing::SrpKnownAnswers().front();
}

PasswordVerifierChallenge ReferenceChallenge() {
    const auto& c = Reference();
    return {c.salt, c.B, c.secretBlock, c.userIdForSrp};
}

AccountResult<PasswordVerifierAnswer> AnswerWith(const PasswordVerifierChallenge& challenge) {
    const auto& c = Reference();
    const auto signIn = SrpSignIn::WithSecret(c.poolName, *BigNumber::FromHex(c.a));
    return signIn.Answer(challenge, c.password, testing::ParseTimestamp(c.timestamp));
}

struct BadChallenge {
    const char* name;
    void (*spoil)(PasswordVerifierChallenge&);
};

// Zero, N and 2N are all 0 modulo N, so the three cases together show that the remainder is
// checked and not just the text. The other entries break the form of one member each. The lambdas
// capture nothing, which lets them convert to the plain function pointer in BadChallenge.
const BadChallenge kBadChallenges[] = {
    {"ServerValueZero", [](auto& c) { c.serverPublic = "0"; }},
    {"ServerValueEqualToPrime", [](auto& c) { c.serverPublic = SrpGroup::Pool().N.ToHex(); }},
    {"ServerValueTwicePrime",
     [](auto& c) { c.serverPublic = SrpGroup::Pool().N.Add(SrpGroup::Pool().N).ToHex(); }},
    {"ServerValueNotHex", [](auto& c) { c.serverPublic = "12xz"; }},
    {"ServerValueEmpty", [](auto& c) { c.serverPublic.clear(); }},
    {"ServerValueNegative", [](auto& c) { c.serverPublic = "-1f"; }},
    {"ServerValueHuge", [](auto& c) { c.serverPublic = std::string(5000, 'f'); }},
    {"SaltNotHex", [](auto& c) { c.salt = "0x1234"; }},
    {"SaltEmpty", [](auto& c) { c.salt.clear(); }},
    {"SecretBlockNotBase64", [](auto& c) { c.secretBlock = "not base64!"; }},
    {"UserIdMissing", [](auto& c) { c.userIdForSrp.clear(); }},
};

class SrpSignInRefusesTest : public ::testing::TestWithParam<BadChallenge> {};

TEST_P(SrpSignInRefusesTest, BadChallengeIsRefusedWithAReason) {
    // Each run starts from a fresh good challenge, so the refusal can only come from the one
    // member that spoil changes.
    auto challenge = ReferenceChallenge();
    GetParam().spoil(challenge);
    const auto answer = AnswerWith(challenge);
    ASSERT_FALSE(answer.Ok());
    EXPECT_EQ(answer.Error().kind, AccountErrorKind::InvalidChallenge);
    EXPECT_FALSE(answer.Error().message.empty());
}

INSTANTIATE_TEST_SUITE_P(Challenges, SrpSignInRefusesTest, ::testing::ValuesIn(kBadChallenges),
                         testing_support::NameMember);

TEST(SrpSignInTest, HexOfTheChallengeIsReadWithoutRegardToCase) {
    auto challenge = ReferenceChallenge();
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (auto& c : challenge.serverPublic)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto& c : challenge.salt)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto answer = AnswerWith(challenge);
    ASSERT_TRUE(answer.Ok()) << answer.Error().Describe();
    // Equality with the recorded signature shows more than acceptance: the upper-case digits must
    // give the same numbers in the whole calculation.
    EXPECT_EQ(answer.Value().signature, Reference().signature);
}

TEST(SrpSignInTest, FreshSignInsUseDifferentFullSizeSecrets) {
    const auto first = SrpSignIn::Start("Local1");
    const auto second = SrpSignIn::Start("Local1");
    // Fatal, because both results are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->PublicValueHex(), second->PublicValueHex());
    // A = g^a mod N with a of 1024 bits wraps around N: about 768 hex digits, never a short number.
    EXPECT_GT(first->PublicValueHex().size(), 700u);
}

}  // namespace
}  // namespace Halvorn
