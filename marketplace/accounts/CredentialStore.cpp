// Sealed credential file: "SKYC1:" then base64 of nonce | ciphertext, where the plaintext is a JSON
// object of entry name to base64 of the value (a password may hold any bytes, JSON text only UTF-8) and
// the associated data binds the format version.
#include "marketplace/accounts/CredentialStore.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "engine/storage/StorageLog.h"
#include "engine/storage/TextFile.h"

namespace Halvorn {

namespace {

// Opening gets the key from the setting or the key file, then decrypts the store file into a map
// in memory, and lookups read that map alone. A change is made on a copy of the map; the whole
// copy is sealed under a new nonce and written, and it replaces the live map only after the write
// succeeds. Loading and saving must agree on the layout, including the authentication tag at the
// end of the ciphertext. A store file that does not open leaves the map empty, while a key that
// cannot be had makes opening fail.
constexpr std::string_view kMagic = "SKYC1:";
// Authenticated but not stored in the file: decryption must supply the same text, so changing it
// makes every existing store unopenable.
constexpr std::string_view kAssociatedData = "skyward credentials v1";
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;

AccountError Unavailable(std::string message) {
    return AccountError{AccountErrorKind::Unavailable, {}, std::move(message)};
}

// Wipes a string's bytes before it goes away: it may hold a password.
void Wipe(std::string& text) {
    sodium_memzero(text.data(), text.size());
    text.clear();
}

void Wipe(Bytes& bytes) {
    sodium_memzero(bytes.data(), bytes.size());
    bytes.clear();
}

// The cipher takes the key as a bare pointer and reads kKeyBytes from it, so the length has to be
// checked here. A 32-byte key is 44 characters of base64.
std::optional<Bytes> DecodeKey(std::string_view base64) {
    auto key = Base64Decode(base64);
    if (!key || key->size() != kKeyBytes)
        return std::nullopt;
    return key;
}

AccountResult<Bytes> MakeKeyFile(const std::filesystem::path& keyFile) {
    auto key = RandomBytes(kKeyBytes);
    if (!key)
        return Unavailable("no random source for the credentials key");
    auto text = Base64Encode(*key);
    // The key must be on disk before anyone seals with it; otherwise the store written under it
    // could not be opened at the next start.
    const auto written = engine::WriteTextFileAtomic(keyFile, text);
    Wipe(text);
    if (!written)
        return Unavailable("cannot write the credentials key: " + written.Error());
    return std::move(*key);
}

AccountResult<Bytes> KeyFromFile(const std::filesystem::path& keyFile) {
    std::error_code missing;
    if (!std::filesystem::exists(keyFile, missing))
        return MakeKeyFile(keyFile);
    auto text = engine::ReadTextFile(keyFile);
    if (!text)
        return Unavailable("cannot read the credentials key: " + text.Error());
    auto key = DecodeKey(text.Value());
    // Wiped before the result is looked at, so the text is cleared whether or not it decoded.
    Wipe(text.Value());
    if (key)
        return std::move(*key);
    // A damaged key opens nothing: keep it aside and start over with a new one.
    const auto moved = engine::MoveFileAside(keyFile);
    engine::StorageLog("credentials: the key file is damaged; remembered credentials are forgotten");
    if (!moved)
        return Unavailable("cannot move the damaged credentials key aside: " + moved.Error());
    // A store sealed under the old key fails authentication in Load, which then moves that file
    // aside as well.
    return MakeKeyFile(keyFile);
}

}  // namespace

AccountResult<CredentialStore> CredentialStore::Open(const std::filesystem::path& directory,
                                                     std::optional<std::string> keyBase64) {
    // A second call returns 1, not an error, so only negative results count and the store can be
    // opened repeatedly.
    if (sodium_init() < 0)
        return Unavailable("libsodium cannot start");
    Bytes key;
    // An empty setting counts as none. A malformed one fails instead of falling back to the key
    // file, because a different key would make Load move a good store aside.
    if (keyBase64 && !keyBase64->empty()) {
        auto decoded = DecodeKey(*keyBase64);
        Wipe(*keyBase64);
        if (!decoded)
            return Unavailable("the credentials key setting is not 32 bytes of base64");
        key = std::move(*decoded);
    } else {
        auto fromFile = KeyFromFile(directory / kCredentialsKeyFileName);
        if (!fromFile)
            return fromFile.Error();
        key = std::move(fromFile.Value());
    }
    CredentialStore store(directory / kCredentialsFileName, std::move(key));
    store.Load();
    return store;
}

CredentialStore::~CredentialStore() {
    Wipe(key_);
    for (auto& [name, value] : entries_)
        Wipe(value);
}

void CredentialStore::Load() {
    std::error_code missing;
    if (!std::filesystem::exists(file_, missing))
        return;
    // Moving the file away keeps the next Save from overwriting it. If the move fails, that only
    // adds the reason to the log line.
    const auto forget = [this](std::string_view why) {
        const auto moved = engine::MoveFileAside(file_);
        engine::StorageLog(std::string("credentials: ") + std::string(why) +
                           "; remembered credentials are forgotten" +
                           (moved ? "" : " (" + moved.Error() + ")"));
    };
    auto text = engine::ReadTextFile(file_);
    if (!text)
        return forget("the store cannot be read");
    const std::string_view sealedText = text.Value();
    // substr clips on short text, so an empty or truncated file compares unequal here, and the
    // later substr past the prefix cannot throw.
    if (sealedText.substr(0, kMagic.size()) != kMagic)
        return forget("the store is damaged");
    const auto sealed = Base64Decode(sealedText.substr(kMagic.size()));
    // Keeps the size subtraction below from wrapping round to a huge number. The smallest sealed
    // form is a 24-byte nonce plus a 16-byte tag, 40 bytes, for an empty plaintext.
    if (!sealed || sealed->size() < kNonceBytes + crypto_aead_xchacha20poly1305_ietf_ABYTES) {
        return forget("the store is damaged");
    }
    Bytes plain(sealed->size() - kNonceBytes - crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long plainLength = 0;
    // A wrong key, an altered byte and different associated data all fail the same tag check, so
    // the log cannot tell them apart.
    const auto opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
        plain.data(), &plainLength, nullptr, sealed->data() + kNonceBytes, sealed->size() - kNonceBytes,
        reinterpret_cast<const unsigned char*>(kAssociatedData.data()), kAssociatedData.size(),
        sealed->data(), key_.data());
    if (opened != 0)
        return forget("the store does not open with this key");
    // The final false turns exceptions off: malformed text gives a discarded value, which the
    // is_object check rejects.
    auto json = nlohmann::json::parse(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(plainLength),
                                      nullptr, false);
    Wipe(plain);
    if (!json.is_object())
        return forget("the store's content is damaged");
    // An entry that is not a string or not valid base64 is skipped and the others still load; the
    // next successful change rewrites the file without it.
    for (auto& [name, value] : json.items()) {
        if (!value.is_string())
            continue;
        auto bytes = Base64Decode(value.get_ref<const std::string&>());
        Wipe(value.get_ref<std::string&>());
        if (!bytes)
            continue;
        entries_[name] = std::string(bytes->begin(), bytes->end());
        Wipe(*bytes);
    }
}

std::optional<std::string> CredentialStore::Get(std::string_view name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end())
        return std::nullopt;
    // A copy, so it outlives later changes, and the store's own wiping does not reach it.
    return found->second;
}

AccountResult<Done> CredentialStore::Set(std::string_view name, std::string_view value) {
    auto changed = entries_;
    changed[std::string(name)] = std::string(value);
    return Commit(std::move(changed));
}

// Removing a name that is not there succeeds without touching the file.
AccountResult<Done> CredentialStore::Remove(std::string_view name) {
    const auto found = entries_.find(name);
    if (found == entries_.end())
        return Done{};
    auto changed = entries_;
    // Erased by key because `found` is an iterator into entries_, not into the copy.
    changed.erase(found->first);
    return Commit(std::move(changed));
}

AccountResult<Done> CredentialStore::Commit(Entries changed) {
    auto saved = Save(changed);
    if (saved)
        entries_.swap(changed);
    // Whichever copy is left over holds secrets too.
    for (auto& [entry, text] : changed)
        Wipe(text);
    return saved;
}

AccountResult<Done> CredentialStore::Save(const Entries& entries) const {
    auto json = nlohmann::json::object();
    for (const auto& [name, value] : entries) {
        Bytes bytes(value.begin(), value.end());
        json[name] = Base64Encode(bytes);
        Wipe(bytes);
    }
    auto plain = json.dump();
    // dump has made its own copy of the encoded values, so the ones left in the JSON object are
    // wiped separately.
    for (auto& [name, value] : json.items())
        Wipe(value.get_ref<std::string&>());
    // Each save needs a fresh nonce, since repeating one under the same key breaks the cipher's
    // secrecy. At 24 bytes, random choice makes a repeat negligible.
    auto nonce = RandomBytes(kNonceBytes);
    if (!nonce) {
        Wipe(plain);
        return Unavailable("no random source for the credentials nonce");
    }
    // For 100 bytes of JSON this is 24 + 100 + 16 = 140 bytes, with the ciphertext starting at
    // offset 24.
    Bytes sealed(kNonceBytes + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    std::copy(nonce->begin(), nonce->end(), sealed.begin());
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kNonceBytes, &sealedLength, reinterpret_cast<const unsigned char*>(plain.data()),
        plain.size(), reinterpret_cast<const unsigned char*>(kAssociatedData.data()), kAssociatedData.size(),
        nullptr, nonce->data(), key_.data());
    Wipe(plain);
    sealed.resize(kNonceBytes + sealedLength);
    const auto written = engine::WriteTextFileAtomic(file_, std::string(kMagic) + Base64Encode(sealed));
    if (!written)
        return Unavailable("cannot write the credentials store: " + written.Error());
    return Done{};
}

}  // namespace Halvorn
