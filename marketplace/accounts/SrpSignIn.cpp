// One SRP sign-in, client side: the checks on the challenge and the claim.
#include "marketplace/accounts/SrpSignIn.h"

#include "marketplace/accounts/SrpMath.h"
#include "marketplace/accounts/UserPoolTimestamp.h"

namespace Halvorn {

namespace {

// Hex numbers in a challenge are bounded: B is below N (768 digits), the salt far shorter.
constexpr std::size_t kMaxHexDigits = 1024;
// 128 bytes are 1024 bits, the exponent bound SrpMath.cpp uses for a; a longer secret would break
// that bound, so the two change together.
constexpr std::size_t kSecretBytes = 128;

AccountError Refused(std::string message) {
    return AccountError{AccountErrorKind::InvalidChallenge, {}, std::move(message)};
}

// The length is tested before parsing, so an oversized string costs no conversion. Too long and
// not hex look the same to the caller.
std::optional<BigNumber> ReadHex(std::string_view hex) {
    if (hex.size() > kMaxHexDigits)
        return std::nullopt;
    return BigNumber::FromHex(hex);
}

}  // namespace

std::optional<SrpSignIn> SrpSignIn::Start(std::string poolName) {
    auto bytes = RandomBytes(kSecretBytes);
    if (!bytes)
        return std::nullopt;
    auto secret = BigNumber::FromBytes(*bytes);
    // The raw bytes are cleared only after the number has been built from them.
    std::fill(bytes->begin(), bytes->end(), 0);
    // A secret of zero would make A = 1; astronomically unlikely, but then simply refuse.
    if (secret.IsZero())
        return std::nullopt;
    return SrpSignIn(std::move(poolName), std::move(secret));
}

SrpSignIn SrpSignIn::WithSecret(std::string poolName, BigNumber secret) {
    return SrpSignIn(std::move(poolName), std::move(secret));
}

// The secret is marked before its first use as an exponent. A is computed here once, so reading
// its hex form later costs nothing and Answer() can reuse the number.
SrpSignIn::SrpSignIn(std::string poolName, BigNumber secret)
    : poolName_(std::move(poolName)), secret_(std::move(secret)) {
    secret_.MarkSecret();
    public_ = SrpPublicValue(secret_);
    publicHex_ = public_.ToHex();
}

AccountResult<PasswordVerifierAnswer> SrpSignIn::Answer(const PasswordVerifierChallenge& challenge,
                                                        std::string_view password,
                                                        std::chrono::system_clock::time_point now) const {
    const auto& group = SrpGroup::Pool();
    // All the checks on the challenge's own fields come before the expensive exponentiations, and
    // each has its own message.
    if (challenge.userIdForSrp.empty())
        return Refused("the challenge has no USER_ID_FOR_SRP");
    const auto salt = ReadHex(challenge.salt);
    if (!salt)
        return Refused("the challenge's SALT is not a hex number");
    const auto serverPublic = ReadHex(challenge.serverPublic);
    if (!serverPublic)
        return Refused("the challenge's SRP_B is not a hex number");
    // Reducing first also catches N, 2N and other multiples, not just a literal 0; SRP-6a has the
    // client stop on all of them.
    if (serverPublic->Mod(group.N).IsZero())
        return Refused("the challenge's SRP_B is 0 modulo N");
    const auto secretBlock = Base64Decode(challenge.secretBlock);
    if (!secretBlock)
        return Refused("the challenge's SECRET_BLOCK is not base64");

    const auto u = SrpScrambler(public_, *serverPublic);
    // With u = 0 the term u * x vanishes from the exponent a + u * x, so the password would no
    // longer count there.
    if (u.IsZero())
        return Refused("the scrambler u is 0");
    const auto x = SrpPasswordHash(*salt, poolName_, challenge.userIdForSrp, password);
    const auto S = SrpClientSecret(secret_, *serverPublic, x, u);
    const auto key = SrpDerivedKey(u, S);
    // Formatted once: the signature covers this string and the answer carries the same one.
    auto timestamp = FormatUserPoolTimestamp(now);
    auto signature = SrpClaimSignature(key, poolName_, challenge.userIdForSrp, *secretBlock, timestamp);
    // The secret block goes back in the base64 form it came in, while the signature was made over
    // its decoded bytes.
    return PasswordVerifierAnswer{challenge.userIdForSrp, challenge.secretBlock, std::move(signature),
                                  std::move(timestamp)};
}

}  // namespace Halvorn
