// BigNumber: an owned OpenSSL big integer (non-negative) with the few operations SRP needs, and the
// user pool's hex forms of it: plain lower-case hex, and the padded byte form PAD(v) that goes into
// every hash (the minimal two's-complement encoding: a leading zero byte when the top bit is set).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "marketplace/accounts/CryptoPrimitives.h"

struct bignum_st;
struct bignum_ctx;
struct bn_mont_ctx_st;

namespace Halvorn {

class BigNumber {
  public:
    BigNumber();  // zero
    static BigNumber FromWord(unsigned long value);
    // Hex digits of either case, at least one, nothing else; nothing when `hex` is not that.
    static std::optional<BigNumber> FromHex(std::string_view hex);
    static BigNumber FromBytes(const Bytes& bigEndian);
    static BigNumber FromLittleEndian(const Bytes& littleEndian);
    static BigNumber PowerOfTwo(std::size_t exponent);

    BigNumber(const BigNumber& other);
    BigNumber& operator=(const BigNumber& other);
    BigNumber(BigNumber&&) noexcept = default;
    BigNumber& operator=(BigNumber&&) noexcept = default;
    ~BigNumber();

    // Lower-case hex without leading zeros; "0" for zero.
    std::string ToHex() const;
    // PAD(v): the hex digits made even in length, then "00" in front when the first digit is 8-f.
    Bytes Padded() const;

    // Little-endian bytes, zero-padded to `length`; nothing when the value needs more.
    std::optional<Bytes> LittleEndian(std::size_t length) const;

    bool IsZero() const;
    bool Less(const BigNumber& other) const;
    // Marks a secret exponent so modular exponentiation takes constant time for it.
    void MarkSecret();

    // (this ^ exponent) mod modulus.
    BigNumber ModExp(const BigNumber& exponent, const BigNumber& modulus) const;
    BigNumber ModMul(const BigNumber& other, const BigNumber& modulus) const;
    BigNumber ModSub(const BigNumber& other, const BigNumber& modulus) const;
    BigNumber Mod(const BigNumber& modulus) const;
    BigNumber Mul(const BigNumber& other) const;
    BigNumber Add(const BigNumber& other) const;

    friend bool operator==(const BigNumber& a, const BigNumber& b);

  private:
    struct Free {
        void operator()(bignum_st* value) const;
    };
    explicit BigNumber(bignum_st* value) : value_(value) {}

    // The shape of OpenSSL's modular operations: r = (a op b) mod m.
    using ModularOperation = int (*)(bignum_st*, const bignum_st*, const bignum_st*, const bignum_st*,
                                     bignum_ctx*);
    BigNumber Modular(ModularOperation operation, const BigNumber& other, const BigNumber& modulus,
                      const char* what) const;

    std::unique_ptr<bignum_st, Free> value_;

    friend class MontgomeryModulus;
};

// An odd modulus with its Montgomery context, made once and shared (read only) by every thread.
class MontgomeryModulus {
  public:
    explicit MontgomeryModulus(const BigNumber& modulus);
    ~MontgomeryModulus();
    MontgomeryModulus(const MontgomeryModulus&) = delete;
    MontgomeryModulus& operator=(const MontgomeryModulus&) = delete;

    // (base ^ exponent) mod modulus in constant time for the exponent.
    BigNumber SecretPower(const BigNumber& base, const BigNumber& exponent) const;

  private:
    BigNumber modulus_;
    bn_mont_ctx_st* context_;
};

}  // namespace Halvorn
