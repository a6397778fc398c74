// Hashes, message authentication, Base64 and random bytes for the account layer, over OpenSSL. Every
// function works on byte strings and reports failure through its result (OpenSSL can fail to allocate).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvorn {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text);

Bytes Sha256(const Bytes& data);
Bytes HmacSha256(const Bytes& key, const Bytes& data);

std::string Base64Encode(const Bytes& data);
// Standard alphabet with padding; whitespace, other characters or a bad length give nothing.
std::optional<Bytes> Base64Decode(std::string_view text);

std::string HexEncode(const Bytes& data);

// Cryptographically strong random bytes; nothing when the generator is not available.
std::optional<Bytes> RandomBytes(std::size_t count);

}  // namespace Halvorn
