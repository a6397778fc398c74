// OpenSSL-backed primitives of the account layer.
#include "marketplace/accounts/CryptoPrimitives.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <cassert>

namespace Halvorn {

// Byte-vector wrappers over OpenSSL's SHA-256, HMAC, Base64 encoder and random generator, with
// Base64 decoding and hex encoding written out by hand. The functions share no state and need no
// order of calls. Decoding is strict: text it accepts is exactly what Base64Encode gives for the
// resulting bytes.
Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Sha256(const Bytes& data) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(data.data(), data.size(), digest.data());
    return digest;
}

Bytes HmacSha256(const Bytes& key, const Bytes& data) {
    // Sized for the largest digest; HMAC reports the real length, 32 here, and the buffer is cut
    // to it.
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    [[maybe_unused]] const auto* done = HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                                             data.data(), data.size(), mac.data(), &length);
    assert(done != nullptr && "HMAC-SHA256 failed: out of memory in OpenSSL");
    mac.resize(length);
    return mac;
}

std::string Base64Encode(const Bytes& data) {
    // Every started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a terminating zero, which lands on the string's own terminator.
    std::string text(4 * ((data.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                        static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

namespace {

// '=' gives -1 too, so padding anywhere but in the last two places makes decoding fail.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int value = Base64Value(text[i]);
        if (value < 0)
            return std::nullopt;
        // Used bits are not cleared; they shift out of the top, and only the low `bits` bits, at
        // most 12, still count. "AQ==" gives 000000 010000: byte 0x01 and four zero bits left.
        // "AR==" leaves 0001 and is refused.
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xffu));
        }
    }
    // Leftover bits must be zero, or the text is not the canonical encoding of any bytes.
    if ((accumulator & ((1u << bits) - 1u)) != 0)
        return std::nullopt;
    return out;
}

std::string HexEncode(const Bytes& data) {
    static constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string text;
    text.reserve(data.size() * 2);
    for (const auto byte : data) {
        // High half first, so each byte gives two digits: 0x0a becomes "0a".
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0f]);
    }
    return text;
}

std::optional<Bytes> RandomBytes(std::size_t count) {
    Bytes out(count);
    // Only a result of 1 means the buffer was filled, so on any other result it is dropped.
    if (RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        return std::nullopt;
    return out;
}

}  // namespace Halvorn
