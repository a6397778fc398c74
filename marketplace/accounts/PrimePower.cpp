// Constant-time powers modulo the group prime N (3072 bits).
//
// Vector path: numbers are 60 limbs of 52 bits (3120 bits) held in eight 512-bit registers (64 lanes,
// the top four zero). Multiplication is Montgomery's with R = 2^3120 in the "almost" form: inputs and
// outputs below 2N (4N < R keeps them there), one final subtraction at the end. Each of the 60 steps
// adds a * b[i] and m * N (m making the lowest limb divisible by 2^52) with the 52-bit multiply-add
// instructions, then moves the accumulator down one limb; the high halves of the products land in
// the limb above, which is the same lane after the move. Lanes gather at most about 2^60 before the
// final carry pass, so nothing overflows. Exponents go by fixed windows of five bits over the public
// bound, every window multiplying by a table entry read with a full masked scan of the table.
#include "marketplace/accounts/PrimePower.h"

#include <immintrin.h>
#include <openssl/crypto.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>

#include "marketplace/accounts/SrpMath.h"

namespace Halvorn {

namespace {

constexpr int kLimbs = 60;
constexpr int kLanes = 64;
constexpr int kVectors = kLanes / 8;
constexpr int kLimbBits = 52;
constexpr std::uint64_t kLimbMask = (std::uint64_t{1} << kLimbBits) - 1;
constexpr std::size_t kNumberBytes = 384;
constexpr int kWindowBits = 5;
constexpr int kTableSize = 1 << kWindowBits;

struct alignas(64) Limbs {
    std::array<std::uint64_t, kLanes> lane{};
};

// Little-endian bytes (at least kLimbs * 52 / 8 + 8 long, zero beyond the number) to limbs.
Limbs LimbsFromBytes(const unsigned char* bytes) {
    Limbs limbs;
    for (int i = 0; i < kLimbs; ++i) {
        const std::size_t bit = static_cast<std::size_t>(i) * kLimbBits;
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + bit / 8, sizeof word);
        limbs.lane[i] = (word >> (bit % 8)) & kLimbMask;
    }
    return limbs;
}

Limbs LimbsOf(const BigNumber& value) {
    std::array<unsigned char, kLimbs * kLimbBits / 8 + 8> bytes{};
    const auto little = value.LittleEndian(kNumberBytes);
    assert(little && "a number modulo N fits 384 bytes");
    std::memcpy(bytes.data(), little->data(), kNumberBytes);
    return LimbsFromBytes(bytes.data());
}

BigNumber NumberOf(const Limbs& limbs) {
    Bytes bytes(kLimbs * kLimbBits / 8 + 1, 0);
    std::uint64_t pending = 0;
    int pendingBits = 0;
    std::size_t out = 0;
    for (int i = 0; i < kLimbs; ++i) {
        // Fewer than 8 bits are pending here, so the limb's 52 bits fit beside them.
        pending |= limbs.lane[i] << pendingBits;
        pendingBits += kLimbBits;
        while (pendingBits >= 8) {
            bytes[out++] = static_cast<unsigned char>(pending & 0xff);
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    if (pendingBits > 0)
        bytes[out++] = static_cast<unsigned char>(pending & 0xff);
    auto number = BigNumber::FromLittleEndian(bytes);
    std::fill(bytes.begin(), bytes.end(), 0);
    return number;
}

// What the vector path needs of N, worked out once.
struct PrimeConstants {
    Limbs n;
    Limbs rr;          // R^2 mod N, to enter the Montgomery form
    Limbs one;         // the plain number 1, to leave it
    std::uint64_t k0;  // -N^-1 mod 2^52
};

const PrimeConstants& Constants() {
    static const PrimeConstants constants = [] {
        const auto& group = SrpGroup::Pool();
        PrimeConstants c;
        c.n = LimbsOf(group.N);
        c.rr = LimbsOf(BigNumber::PowerOfTwo(2 * kLimbs * kLimbBits).Mod(group.N));
        c.one.lane[0] = 1;
        std::uint64_t inverse = 1;  // Newton's iteration doubles the correct low bits each time
        for (int i = 0; i < 6; ++i)
            inverse *= 2 - c.n.lane[0] * inverse;
        c.k0 = (0 - inverse) & kLimbMask;
        return c;
    }();
    return constants;
}

#define SKYWARD_IFMA __attribute__((target("avx512f,avx512ifma")))

// r = a * b / R mod N, in the almost-Montgomery form (inputs and output below 2N, limbs normalised).
SKYWARD_IFMA void MultiplyMontgomery(Limbs& r, const Limbs& a, const Limbs& b, const PrimeConstants& c) {
    __m512i acc[kVectors];
    __m512i av[kVectors];
    __m512i nv[kVectors];
#pragma GCC unroll 8
    for (int j = 0; j < kVectors; ++j) {
        acc[j] = _mm512_setzero_si512();
        av[j] = _mm512_load_si512(a.lane.data() + 8 * j);
        nv[j] = _mm512_load_si512(c.n.lane.data() + 8 * j);
    }
    const __m512i zero = _mm512_setzero_si512();
    for (int i = 0; i < kLimbs; ++i) {
        const __m512i bi = _mm512_set1_epi64(static_cast<long long>(b.lane[i]));
#pragma GCC unroll 8
        for (int j = 0; j < kVectors; ++j)
            acc[j] = _mm512_madd52lo_epu64(acc[j], av[j], bi);
        const auto low =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm512_maskz_extracti32x4_epi32(0xf, acc[0], 0)));
        const std::uint64_t m = (low * c.k0) & kLimbMask;
        const __m512i mv = _mm512_set1_epi64(static_cast<long long>(m));
#pragma GCC unroll 8
        for (int j = 0; j < kVectors; ++j)
            acc[j] = _mm512_madd52lo_epu64(acc[j], nv[j], mv);
        const auto lowest =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm512_maskz_extracti32x4_epi32(0xf, acc[0], 0)));
#pragma GCC unroll 8
        for (int j = 0; j < kVectors - 1; ++j)
            acc[j] = _mm512_maskz_alignr_epi64(0xff, acc[j + 1], acc[j], 1);
        acc[kVectors - 1] = _mm512_maskz_alignr_epi64(0xff, zero, acc[kVectors - 1], 1);
        acc[0] =
            _mm512_add_epi64(acc[0], _mm512_maskz_set1_epi64(1, static_cast<long long>(lowest >> kLimbBits)));
#pragma GCC unroll 8
        for (int j = 0; j < kVectors; ++j) {
            acc[j] = _mm512_madd52hi_epu64(acc[j], av[j], bi);
            acc[j] = _mm512_madd52hi_epu64(acc[j], nv[j], mv);
        }
    }
    alignas(64) std::uint64_t lanes[kLanes];
#pragma GCC unroll 8
    for (int j = 0; j < kVectors; ++j)
        _mm512_store_si512(lanes + 8 * j, acc[j]);
    std::uint64_t carry = 0;
    for (int k = 0; k < kLanes; ++k) {
        const std::uint64_t value = lanes[k] + carry;
        r.lane[k] = value & kLimbMask;
        carry = value >> kLimbBits;
    }
}

// r = table[index], reading every one of the `size` entries.
SKYWARD_IFMA void Select(Limbs& r, const Limbs* table, unsigned size, unsigned index) {
    __m512i out[kVectors];
#pragma GCC unroll 8
    for (auto& vector : out)
        vector = _mm512_setzero_si512();
    for (unsigned entry = 0; entry < size; ++entry) {
        const std::uint64_t differs = entry ^ index;
        const __m512i mask = _mm512_set1_epi64(-static_cast<long long>((differs - 1) >> 63));
#pragma GCC unroll 8
        for (int j = 0; j < kVectors; ++j)
            out[j] = _mm512_or_si512(
                out[j], _mm512_and_si512(mask, _mm512_load_si512(table[entry].lane.data() + 8 * j)));
    }
#pragma GCC unroll 8
    for (int j = 0; j < kVectors; ++j)
        _mm512_store_si512(r.lane.data() + 8 * j, out[j]);
}

// r = r - N when r >= N, without a branch on r.
void ReduceOnce(Limbs& r, const PrimeConstants& c) {
    Limbs less;
    std::uint64_t borrow = 0;
    for (int k = 0; k < kLimbs; ++k) {
        const std::uint64_t value = r.lane[k] - c.n.lane[k] - borrow;
        less.lane[k] = value & kLimbMask;
        borrow = value >> 63;
    }
    const std::uint64_t keep = 0 - borrow;  // all ones when r < N
    for (int k = 0; k < kLimbs; ++k)
        r.lane[k] = (r.lane[k] & keep) | (less.lane[k] & ~keep);
}

// The plain number of a Montgomery form.
BigNumber Leave(Limbs& value, const PrimeConstants& c) {
    MultiplyMontgomery(value, value, c.one, c);
    ReduceOnce(value, c);
    return NumberOf(value);
}

unsigned WindowAt(const Bytes& exponent, std::size_t bit) {
    const unsigned pair = exponent[bit / 8] | (static_cast<unsigned>(exponent[bit / 8 + 1]) << 8);
    return (pair >> (bit % 8)) & (kTableSize - 1);
}

BigNumber VectorPower(const BigNumber& base, const Bytes& exponent, std::size_t windows) {
    const auto& c = Constants();
    static_assert(sizeof(Limbs) % 64 == 0);
    struct alignas(64) Table {
        Limbs entry[kTableSize];
    };
    auto table = std::make_unique<Table>();
    Limbs plain = LimbsOf(base);
    MultiplyMontgomery(table->entry[0], c.one, c.rr, c);  // R mod N
    MultiplyMontgomery(table->entry[1], plain, c.rr, c);
    for (int j = 2; j < kTableSize; ++j)
        MultiplyMontgomery(table->entry[j], table->entry[j - 1], table->entry[1], c);

    Limbs result;
    Limbs factor;
    Select(result, table->entry, kTableSize, WindowAt(exponent, (windows - 1) * kWindowBits));
    for (std::size_t window = windows - 1; window-- > 0;) {
        for (int s = 0; s < kWindowBits; ++s)
            MultiplyMontgomery(result, result, result, c);
        Select(factor, table->entry, kTableSize, WindowAt(exponent, window * kWindowBits));
        MultiplyMontgomery(result, result, factor, c);
    }
    auto number = Leave(result, c);
    // The table and the intermediate powers follow from the secret exponent: wipe them.
    OPENSSL_cleanse(table.get(), sizeof(Table));
    OPENSSL_cleanse(&result, sizeof result);
    OPENSSL_cleanse(&factor, sizeof factor);
    OPENSSL_cleanse(&plain, sizeof plain);
    return number;
}

// Powers of the generator by the comb method: the exponent's bits are read as six rows of `spacing`
// bits each, and entry s of the table is the product of g^(2^(i * spacing)) over the rows i set in s.
// A power then takes `spacing` squarings and as many multiplications by table entries.
constexpr int kCombRows = 6;
constexpr unsigned kCombEntries = 1u << kCombRows;

struct alignas(64) CombTable {
    std::size_t spacing;
    Limbs entry[kCombEntries];
};

std::unique_ptr<CombTable> MakeComb(std::size_t spacing) {
    const auto& c = Constants();
    auto table = std::make_unique<CombTable>();
    table->spacing = spacing;
    Limbs rows[kCombRows];
    MultiplyMontgomery(rows[0], LimbsOf(SrpGroup::Pool().g), c.rr, c);
    for (int i = 1; i < kCombRows; ++i) {
        rows[i] = rows[i - 1];
        for (std::size_t s = 0; s < spacing; ++s)
            MultiplyMontgomery(rows[i], rows[i], rows[i], c);
    }
    MultiplyMontgomery(table->entry[0], c.one, c.rr, c);
    for (unsigned set = 1; set < kCombEntries; ++set) {
        int top = kCombRows - 1;
        while (!(set & (1u << top)))
            --top;
        MultiplyMontgomery(table->entry[set], table->entry[set & ~(1u << top)], rows[top], c);
    }
    return table;
}

// The comb for exponents of up to `bits` bits, made once.
const CombTable& CombFor(std::size_t bits) {
    static const auto hashes = MakeComb(43);    // 258 bits: x
    static const auto secrets = MakeComb(171);  // 1026 bits: a
    return bits <= hashes->spacing * kCombRows ? *hashes : *secrets;
}

BigNumber CombPower(const CombTable& table, const Bytes& exponent) {
    const auto& c = Constants();
    Limbs result = table.entry[0];
    Limbs factor;
    for (std::size_t column = table.spacing; column-- > 0;) {
        MultiplyMontgomery(result, result, result, c);
        unsigned index = 0;
        for (int row = 0; row < kCombRows; ++row) {
            const std::size_t bit = row * table.spacing + column;
            index |= ((exponent[bit / 8] >> (bit % 8)) & 1u) << row;
        }
        Select(factor, table.entry, kCombEntries, index);
        MultiplyMontgomery(result, result, factor, c);
    }
    auto number = Leave(result, c);
    OPENSSL_cleanse(&result, sizeof result);
    OPENSSL_cleanse(&factor, sizeof factor);
    return number;
}

bool VectorUnitPresent() {
    static const bool present = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma");
    return present;
}

}  // namespace

bool PrimePowerUsesVectorUnit() {
    return VectorUnitPresent();
}

BigNumber PrimePowerWithOpenSsl(const BigNumber& base, const BigNumber& exponent) {
    static const MontgomeryModulus modulus(SrpGroup::Pool().N);
    return modulus.SecretPower(base, exponent);
}

BigNumber PrimePower(const BigNumber& base, const BigNumber& exponent, std::size_t maxExponentBits) {
    const auto& N = SrpGroup::Pool().N;
    const std::size_t windows = (maxExponentBits + kWindowBits - 1) / kWindowBits;
    // Two bytes beyond the windows, so the last window's byte pair is always inside.
    // The bounds are public; an exponent or base outside them takes the general path.
    const bool fits =
        windows > 0 && exponent.Less(BigNumber::PowerOfTwo(windows * kWindowBits)) && base.Less(N);
    if (!VectorUnitPresent() || !fits)
        return PrimePowerWithOpenSsl(base, exponent);
    auto bytes = exponent.LittleEndian(windows * kWindowBits / 8 + 2);
    assert(bytes && "an exponent below the bound fits its bytes");
    auto power = VectorPower(base, *bytes, windows);
    std::fill(bytes->begin(), bytes->end(), 0);
    return power;
}

BigNumber GeneratorPower(const BigNumber& exponent, std::size_t maxExponentBits) {
    const auto& g = SrpGroup::Pool().g;
    if (!VectorUnitPresent() || maxExponentBits > 171 * kCombRows)
        return PrimePower(g, exponent, maxExponentBits);
    const auto& table = CombFor(maxExponentBits);
    const std::size_t bits = table.spacing * kCombRows;
    if (!exponent.Less(BigNumber::PowerOfTwo(bits)))
        return PrimePowerWithOpenSsl(g, exponent);
    auto bytes = exponent.LittleEndian(bits / 8 + 1);
    assert(bytes && "an exponent below the bound fits its bytes");
    auto power = CombPower(table, *bytes);
    OPENSSL_cleanse(bytes->data(), bytes->size());
    return power;
}

}  // namespace Halvorn
