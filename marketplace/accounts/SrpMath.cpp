// SRP-6a client arithmetic of the user pool.
#include "marketplace/accounts/SrpMath.h"

#include <cassert>

#include "marketplace/accounts/PrimePower.h"

namespace Halvorn {

namespace {

// The client's secret a is 128 random bytes; x and u are SHA-256 hashes.
constexpr std::size_t kSecretBits = 1024;
// Bound on x as an exponent: SHA-256 gives 32 bytes, so 256 bits.
constexpr std::size_t kHashBits = 256;

// The 3072-bit MODP prime of RFC 3526.
constexpr std::string_view kPrimeHex =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE45B3DC2007CB8A163BF0598DA48361C55D39A69163FA8FD24CF5F"
    "83655D23DCA3AD961C62F356208552BB9ED529077096966D670C354E4ABC9804F1746C08CA18217C32905E462E36CE3B"
    "E39E772C180E86039B2783A2EC07A28FB5C55DF06F4C52C9DE2BCBF6955817183995497CEA956AE515D2261898FA0510"
    "15728E5A8AAAC42DAD33170D04507A33A85521ABDF1CBA64ECFB850458DBEF0A8AEA71575D060C7DB3970F85A6E1E4C7"
    "ABF5AE8CDB0933D71E8C94E04A25619DCEE3D2261AD2EE6BF12FFA06D98A0864D87602733EC86A64521F2B18177B200C"
    "BBE117577A615D6C770988C0BAD946E208E24FA074E5AB3143DB5BFCE0FD108E4B82D120A93AD2CAFFFFFFFFFFFFFFFF";

// Takes the first part by value, so a caller can move a growing buffer in and get it back
// extended. Nothing is put between the parts.
Bytes Concat(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes HashOfPadded(const BigNumber& first, const BigNumber& second) {
    return Sha256(Concat(first.Padded(), second.Padded()));
}

// k is computed from N and g, so both are moved into the group only after the hash.
SrpGroup MakePoolGroup() {
    auto N = BigNumber::FromHex(kPrimeHex);
    assert(N && "the group prime literal is not hex");
    auto g = BigNumber::FromWord(2);
    auto k = BigNumber::FromBytes(HashOfPadded(*N, g));
    return SrpGroup{std::move(*N), std::move(g), std::move(k)};
}

}  // namespace

const SrpGroup& SrpGroup::Pool() {
    // The language initialises a local static once even when threads race here, which matters
    // because the answer may be computed on a worker thread.
    static const SrpGroup group = MakePoolGroup();
    return group;
}

BigNumber SrpPublicValue(const BigNumber& a) {
    // Needs a below 2^1024, the bound that is passed on.
    return GeneratorPower(a, kSecretBits);
}

BigNumber SrpPasswordHash(const BigNumber& salt, std::string_view poolName, std::string_view userIdForSrp,
                          std::string_view password) {
    std::string identity;
    identity.reserve(poolName.size() + userIdForSrp.size() + 1 + password.size());
    // Only the password is set off by a colon; pool name and user id run together, and the hash
    // depends on exactly this order.
    identity.append(poolName).append(userIdForSrp).append(":").append(password);
    auto inner = Sha256(BytesOf(identity));
    auto x = BigNumber::FromBytes(Sha256(Concat(salt.Padded(), inner)));
    // x stands in for the password and is used as an exponent, hence the mark before it leaves.
    x.MarkSecret();
    return x;
}

BigNumber SrpScrambler(const BigNumber& A, const BigNumber& B) {
    return BigNumber::FromBytes(HashOfPadded(A, B));
}

BigNumber SrpClientSecret(const BigNumber& a, const BigNumber& B, const BigNumber& x, const BigNumber& u) {
    const auto& group = SrpGroup::Pool();
    const auto base = B.ModSub(group.k.ModMul(GeneratorPower(x, kHashBits), group.N), group.N);
    // a + u * x stays below 2^(secret bits + 1): u and x are hashes.
    const auto exponent = a.Add(u.Mul(x));
    // The exponent is a plain integer sum, not reduced modulo N, because exponents do not reduce
    // by the modulus of the base. With a below 2^1024 and u * x below 2^512, the sum fits in 1025
    // bits.
    return PrimePower(base, exponent, kSecretBits + 1);
}

Bytes SrpDerivedKey(const BigNumber& u, const BigNumber& S) {
    // This is HKDF: u is the salt and S the input key of the extract step.
    const auto pseudoRandomKey = HmacSha256(u.Padded(), S.Padded());
    auto info = BytesOf("Caldera Derived Key");
    // HKDF's counter byte for the first output block.
    info.push_back(0x01);
    auto key = HmacSha256(pseudoRandomKey, info);
    // One HMAC gives 32 bytes; the first 16 are the key.
    key.resize(16);
    return key;
}

std::string SrpClaimSignature(const Bytes& key, std::string_view poolName, std::string_view userIdForSrp,
                              const Bytes& secretBlock, std::string_view timestamp) {
    // The parts are joined as raw bytes without separators, so the timestamp must be the very
    // string that is sent with the signature.
    auto message = BytesOf(poolName);
    message = Concat(std::move(message), BytesOf(userIdForSrp));
    message = Concat(std::move(message), secretBlock);
    message = Concat(std::move(message), BytesOf(timestamp));
    return Base64Encode(HmacSha256(key, message));
}

}  // namespace Halvorn
