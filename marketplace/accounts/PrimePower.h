// Powers modulo the 3072-bit group prime of the sign-in, in constant time for the exponent: the same
// sequence of multiplications and the same memory accesses whatever its value, up to a public bound on
// its size. On processors with the AVX-512 integer fused multiply-add instructions the arithmetic runs
// on 52-bit limbs in vector registers (about four times OpenSSL's general code for this size); elsewhere
// OpenSSL's constant-time exponentiation does it, with one Montgomery context kept for the prime.
#pragma once

#include <cstddef>

#include "marketplace/accounts/BigNumber.h"

namespace Halvorn {

// base^exponent mod N for N the group prime, 0 <= base, exponent < 2^maxExponentBits. The exponent is
// treated as a secret.
BigNumber PrimePower(const BigNumber& base, const BigNumber& exponent, std::size_t maxExponentBits);

// g^exponent mod N for g the group's generator, from tables of its powers made at first use.
BigNumber GeneratorPower(const BigNumber& exponent, std::size_t maxExponentBits);

// The same through OpenSSL alone, and whether the vector path serves on this processor (for tests).
BigNumber PrimePowerWithOpenSsl(const BigNumber& base, const BigNumber& exponent);
bool PrimePowerUsesVectorUnit();

}  // namespace Halvorn
