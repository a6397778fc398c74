// OpenSSL BIGNUM wrapper. Allocation failures inside OpenSSL are treated as fatal (asserted): the values
// here are a few hundred bytes, so failing to get them means the process is out of memory anyway.
#include "marketplace/accounts/BigNumber.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>

#include <cassert>
#include <cctype>

namespace Halvorn {

namespace {

// One context per thread: the SRP computation may run on a worker thread.
BN_CTX* ThreadContext() {
    struct Owner {
        BN_CTX* context = BN_CTX_new();
        ~Owner() { BN_CTX_free(context); }
    };
    thread_local Owner owner;
    assert(owner.context != nullptr && "BN_CTX_new failed: out of memory");
    return owner.context;
}

BIGNUM* Fresh() {
    BIGNUM* value = BN_new();
    assert(value != nullptr && "BN_new failed: out of memory");
    return value;
}

void Check(int ok, const char* what) {
    assert(ok == 1 && what);
    (void)ok;
    (void)what;
}

}  // namespace

void BigNumber::Free::operator()(bignum_st* value) const {
    BN_clear_free(value);
}

BigNumber::BigNumber() : value_(Fresh()) {}

BigNumber BigNumber::FromWord(unsigned long value) {
    BigNumber number;
    Check(BN_set_word(number.value_.get(), value), "BN_set_word failed");
    return number;
}

std::optional<BigNumber> BigNumber::FromHex(std::string_view hex) {
    if (hex.empty() || hex.size() > 4096)
        return std::nullopt;
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    const std::string text(hex);
    BIGNUM* value = nullptr;
    if (BN_hex2bn(&value, text.c_str()) != static_cast<int>(text.size())) {
        BN_free(value);
        return std::nullopt;
    }
    return BigNumber(value);
}

BigNumber BigNumber::FromBytes(const Bytes& bigEndian) {
    BIGNUM* value = BN_bin2bn(bigEndian.data(), static_cast<int>(bigEndian.size()), nullptr);
    assert(value != nullptr && "BN_bin2bn failed: out of memory");
    return BigNumber(value);
}

BigNumber BigNumber::FromLittleEndian(const Bytes& littleEndian) {
    BIGNUM* value = BN_lebin2bn(littleEndian.data(), static_cast<int>(littleEndian.size()), nullptr);
    assert(value != nullptr && "BN_lebin2bn failed: out of memory");
    return BigNumber(value);
}

BigNumber BigNumber::PowerOfTwo(std::size_t exponent) {
    BigNumber number;
    Check(BN_set_bit(number.value_.get(), static_cast<int>(exponent)), "BN_set_bit failed");
    return number;
}

std::optional<Bytes> BigNumber::LittleEndian(std::size_t length) const {
    Bytes bytes(length);
    if (BN_bn2lebinpad(value_.get(), bytes.data(), static_cast<int>(length)) < 0)
        return std::nullopt;
    return bytes;
}

bool BigNumber::Less(const BigNumber& other) const {
    return BN_cmp(value_.get(), other.value_.get()) < 0;
}

BigNumber::BigNumber(const BigNumber& other) : value_(BN_dup(other.value_.get())) {
    assert(value_ != nullptr && "BN_dup failed: out of memory");
}

BigNumber& BigNumber::operator=(const BigNumber& other) {
    if (this != &other)
        *this = BigNumber(other);
    return *this;
}

BigNumber::~BigNumber() = default;

std::string BigNumber::ToHex() const {
    if (BN_is_zero(value_.get()))
        return "0";
    char* text = BN_bn2hex(value_.get());
    assert(text != nullptr && "BN_bn2hex failed: out of memory");
    std::string hex(text);
    OPENSSL_free(text);
    for (auto& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // BN_bn2hex writes whole bytes: drop a leading zero nibble.
    if (hex.size() > 1 && hex[0] == '0')
        hex.erase(0, 1);
    return hex;
}

Bytes BigNumber::Padded() const {
    const int length = BN_num_bytes(value_.get());
    Bytes bytes(static_cast<std::size_t>(length));
    BN_bn2bin(value_.get(), bytes.data());
    // Zero is the single digit "0", padded to "00": one zero byte.
    if (bytes.empty() || bytes.front() >= 0x80)
        bytes.insert(bytes.begin(), 0);
    return bytes;
}

bool BigNumber::IsZero() const {
    return BN_is_zero(value_.get());
}

void BigNumber::MarkSecret() {
    BN_set_flags(value_.get(), BN_FLG_CONSTTIME);
}

BigNumber BigNumber::ModExp(const BigNumber& exponent, const BigNumber& modulus) const {
    return Modular(BN_mod_exp, exponent, modulus, "BN_mod_exp failed");
}

BigNumber BigNumber::ModMul(const BigNumber& other, const BigNumber& modulus) const {
    return Modular(BN_mod_mul, other, modulus, "BN_mod_mul failed");
}

BigNumber BigNumber::ModSub(const BigNumber& other, const BigNumber& modulus) const {
    return Modular(BN_mod_sub, other, modulus, "BN_mod_sub failed");
}

BigNumber BigNumber::Modular(ModularOperation operation, const BigNumber& other, const BigNumber& modulus,
                             const char* what) const {
    BigNumber result;
    Check(operation(result.value_.get(), value_.get(), other.value_.get(), modulus.value_.get(),
                    ThreadContext()),
          what);
    return result;
}

BigNumber BigNumber::Mod(const BigNumber& modulus) const {
    BigNumber result;
    Check(BN_nnmod(result.value_.get(), value_.get(), modulus.value_.get(), ThreadContext()),
          "BN_nnmod failed");
    return result;
}

BigNumber BigNumber::Mul(const BigNumber& other) const {
    BigNumber result;
    Check(BN_mul(result.value_.get(), value_.get(), other.value_.get(), ThreadContext()), "BN_mul failed");
    return result;
}

BigNumber BigNumber::Add(const BigNumber& other) const {
    BigNumber result;
    Check(BN_add(result.value_.get(), value_.get(), other.value_.get()), "BN_add failed");
    return result;
}

bool operator==(const BigNumber& a, const BigNumber& b) {
    return BN_cmp(a.value_.get(), b.value_.get()) == 0;
}

MontgomeryModulus::MontgomeryModulus(const BigNumber& modulus)
    : modulus_(modulus), context_(BN_MONT_CTX_new()) {
    assert(context_ != nullptr && "BN_MONT_CTX_new failed: out of memory");
    Check(BN_MONT_CTX_set(context_, modulus_.value_.get(), ThreadContext()), "BN_MONT_CTX_set failed");
}

MontgomeryModulus::~MontgomeryModulus() {
    BN_MONT_CTX_free(context_);
}

BigNumber MontgomeryModulus::SecretPower(const BigNumber& base, const BigNumber& exponent) const {
    BigNumber secret(exponent);
    secret.MarkSecret();
    BigNumber result;
    Check(BN_mod_exp_mont_consttime(result.value_.get(), base.value_.get(), secret.value_.get(),
                                    modulus_.value_.get(), ThreadContext(), context_),
          "BN_mod_exp_mont_consttime failed");
    return result;
}

}  // namespace Halvorn
