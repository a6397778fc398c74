// The remembered sign-in: the entries "email" and "password" of the credential store, read and written
// together, and the move of such entries out of the plain preference store (where an older build kept
// them) into the credential store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Preferences.h"
#include "marketplace/accounts/AccountResult.h"
#include "marketplace/accounts/CredentialStore.h"

namespace Halvorn {

inline constexpr const char* kRememberedEmail = "email";
inline constexpr const char* kRememberedPassword = "password";

struct Credentials {
    std::string email;
    std::string password;
};

// Both entries, or nothing when either is missing.
std::optional<Credentials> RememberedCredentials(const CredentialStore& store);
AccountResult<Done> Remember(CredentialStore& store, std::string_view email, std::string_view password);
// Deletes both entries.
AccountResult<Done> Forget(CredentialStore& store);

// Copies plain "email" and "password" preference entries into the credential store, then deletes them
// from the preferences and saves those, so no password stays in the plain file. When the credential store
// cannot be written the preferences are left as they were and the failure is returned.
AccountResult<Done> MovePlainCredentials(engine::Preferences& preferences, CredentialStore& store);

}  // namespace Halvorn
