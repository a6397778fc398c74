// The SRP-6a arithmetic of the user pool's sign-in, client side: the 3072-bit group with g = 2, the
// multiplier k, the client's public value A, the password hash x, the scrambler u, the shared secret S,
// the derived key (HKDF with the info "Caldera Derived Key") and the password-claim signature.
// Hashes are SHA-256 over the padded byte forms of the numbers (BigNumber::Padded).
#pragma once

#include <string>
#include <string_view>

#include "marketplace/accounts/BigNumber.h"
#include "marketplace/accounts/CryptoPrimitives.h"

namespace Halvorn {

struct SrpGroup {
    BigNumber N;
    BigNumber g;
    BigNumber k;  // H(PAD(N) | PAD(g))

    // The group the user pool uses, computed once.
    static const SrpGroup& Pool();
};

// A = g^a mod N.
BigNumber SrpPublicValue(const BigNumber& a);
// x = H(PAD(salt) | H(poolName | userIdForSrp | ":" | password)).
BigNumber SrpPasswordHash(const BigNumber& salt, std::string_view poolName, std::string_view userIdForSrp,
                          std::string_view password);
// u = H(PAD(A) | PAD(B)).
BigNumber SrpScrambler(const BigNumber& A, const BigNumber& B);
// S = (B - k * g^x) ^ (a + u * x) mod N.
BigNumber SrpClientSecret(const BigNumber& a, const BigNumber& B, const BigNumber& x, const BigNumber& u);
// The first 16 bytes of HMAC(HMAC(PAD(u), PAD(S)), "Caldera Derived Key" | 0x01).
Bytes SrpDerivedKey(const BigNumber& u, const BigNumber& S);
// base64(HMAC(key, poolName | userIdForSrp | secretBlock | timestamp)).
std::string SrpClaimSignature(const Bytes& key, std::string_view poolName, std::string_view userIdForSrp,
                              const Bytes& secretBlock, std::string_view timestamp);

}  // namespace Halvorn
