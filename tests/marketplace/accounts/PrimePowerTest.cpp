// Powers modulo the group prime agree with OpenSSL's constant-time exponentiation on edge and random
// values, on the vector path where the processor has it and on the general path otherwise.
#include "marketplace/accounts/PrimePower.h"

#include <gtest/gtest.h>

#include <utility>

#include "marketplace/accounts/CryptoPrimitives.h"
#include "marketplace/accounts/SrpMath.h"

namespace Halvorn {
namespace {

// Two fast routines, one for a base chosen by the caller and one for the fixed generator 2, are
// compared with a slower reference on the same inputs. The inputs come from this helper, which
// gives fresh values on each run, and from hand-picked extremes. Both routines also take a bound
// on the exponent's bits, and the tables go past it on purpose, since the result must still be
// right.
BigNumber Random(std::size_t bytes) {
    return BigNumber::FromBytes(*RandomBytes(bytes));
}

// Computes 2^bits - 1. The modulus is one bit larger than needed, so the subtraction cannot wrap:
// for 4 bits it is 16 - 1 = 15 modulo 32.
BigNumber AllOnes(std::size_t bits) {
    return BigNumber::PowerOfTwo(bits).ModSub(BigNumber::FromWord(1), BigNumber::PowerOfTwo(bits + 1));
}

TEST(PrimePowerTest, AgreesWithOpenSslOnEdgeAndRandomValues) {
    const auto& N = SrpGroup::Pool().N;
    // N has 3072 bits, so the modulus 2^3073 lies above it and the result is plainly N - 1.
    const auto nMinusOne = N.ModSub(BigNumber::FromWord(1), BigNumber::PowerOfTwo(3073));
    struct Case {
        const char* what;
        BigNumber base, exponent;
        std::size_t bound;
    };
    // The bound 1025 belongs to sums: a 1024-bit number plus a 512-bit one can carry into one more
    // bit. AllOnes(1100) breaks its bound of 1024, and N + 5 has to be treated as 5.
    const Case cases[] = {
        {"zero exponent", Random(200), BigNumber(), 1024},
        {"exponent one", Random(384).Mod(N), BigNumber::FromWord(1), 1024},
        {"base zero", BigNumber(), Random(128), 1024},
        {"base one", BigNumber::FromWord(1), Random(128), 1024},
        {"base N - 1", nMinusOne, AllOnes(1024), 1024},
        {"g to a full-size secret", BigNumber::FromWord(2), Random(128), 1024},
        {"g to a hash", BigNumber::FromWord(2), Random(32), 256},
        {"a large base to the widest exponent", nMinusOne.ModSub(BigNumber::FromWord(41), N), AllOnes(1025),
         1025},
        {"a random base to a random exponent", Random(384).Mod(N), Random(128).Add(Random(64)), 1025},
        {"an exponent beyond its bound", Random(384).Mod(N), AllOnes(1100), 1024},
        {"a base not below N", N.Add(BigNumber::FromWord(5)), Random(16), 1024},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrimePower(c.base, c.exponent, c.bound), PrimePowerWithOpenSsl(c.base, c.exponent))
            << c.what << (PrimePowerUsesVectorUnit() ? " (vector path)" : " (general path)");
    }
    const auto g = BigNumber::FromWord(2);
    // The all-ones exponents of 258 and 1026 bits pass their bounds by just two bits, where a
    // table sized for the bound would run out. The zero exponent must give 1.
    const std::pair<BigNumber, std::size_t> generatorCases[] = {
        {BigNumber(), 256},    {BigNumber::FromWord(1), 256}, {AllOnes(256), 256}, {Random(32), 256},
        {AllOnes(258), 256},   {AllOnes(1024), 1024},         {Random(128), 1024}, {AllOnes(1026), 1024},
        {AllOnes(1100), 1024}, {Random(129), 1100},
    };
    for (const auto& [exponent, bound] : generatorCases)
        EXPECT_EQ(GeneratorPower(exponent, bound), PrimePowerWithOpenSsl(g, exponent))
            << exponent.ToHex() << " bound " << bound;
    for (int round = 0; round < 20; ++round) {
        // 384 random bytes can exceed N, so the base is reduced first to stay in the normal range.
        const auto base = Random(384).Mod(N);
        const auto exponent = Random(128);
        EXPECT_EQ(PrimePower(base, exponent, 1024), PrimePowerWithOpenSsl(base, exponent))
            << "round " << round;
        EXPECT_EQ(GeneratorPower(exponent, 1024), PrimePowerWithOpenSsl(g, exponent)) << "round " << round;
    }
}

}  // namespace
}  // namespace Halvorn
