// CredentialStore: the secure store of remembered credentials (the entries "email" and "password").
// The entries are kept together in one file of the data directory, sealed with libsodium's
// XChaCha20-Poly1305 under a 32-byte key that lives in a separate owner-only (0600) key file, or in a
// setting when the deployment supplies one. Nothing of an entry is ever written or logged in the clear.
// A store that cannot be opened (damaged, sealed under another key) is moved aside, logged and treated as
// empty: the player signs in by hand again, and nothing crashes. Use it from one thread (the main one).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "marketplace/accounts/AccountResult.h"
#include "marketplace/accounts/CryptoPrimitives.h"

namespace Halvorn {

inline constexpr const char* kCredentialsFileName = "Credentials.sealed";
inline constexpr const char* kCredentialsKeyFileName = "Credentials.key";

class CredentialStore {
  public:
    // Opens the store in `directory`. `keyBase64`, when given and not empty, is the key (a setting);
    // otherwise the key file is read, or made when there is none. Fails only when the key cannot be had
    // (a bad key setting, an unwritable directory, no random source).
    static AccountResult<CredentialStore> Open(const std::filesystem::path& directory,
                                               std::optional<std::string> keyBase64 = std::nullopt);

    CredentialStore(CredentialStore&&) noexcept = default;
    CredentialStore& operator=(CredentialStore&&) noexcept = default;
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;
    ~CredentialStore();

    std::optional<std::string> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    // Each change is sealed and written at once (atomically); on failure the file keeps its previous
    // content and the change is not kept in memory either.
    AccountResult<Done> Set(std::string_view name, std::string_view value);
    AccountResult<Done> Remove(std::string_view name);

  private:
    using Entries = std::map<std::string, std::string, std::less<>>;

    CredentialStore(std::filesystem::path file, Bytes key) : file_(std::move(file)), key_(std::move(key)) {}

    void Load();
    // Seals and writes `changed`, then keeps it; on failure keeps the entries as they were.
    AccountResult<Done> Commit(Entries changed);
    AccountResult<Done> Save(const Entries& entries) const;

    std::filesystem::path file_;
    Bytes key_;
    Entries entries_;
};

}  // namespace Halvorn
