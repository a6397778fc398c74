// Remembered credentials over the credential store.
#include "marketplace/accounts/RememberedCredentials.h"

namespace Halvorn {

// The two entries count only as a pair: an e-mail without its password, as an interrupted save can
// leave, reads as nothing remembered.
std::optional<Credentials> RememberedCredentials(const CredentialStore& store) {
    auto email = store.Get(kRememberedEmail);
    auto password = store.Get(kRememberedPassword);
    if (!email || !password)
        return std::nullopt;
    return Credentials{std::move(*email), std::move(*password)};
}

// The first failed write ends the call, so the password is not touched when the e-mail could not
// be stored.
AccountResult<Done> Remember(CredentialStore& store, std::string_view email, std::string_view password) {
    auto saved = store.Set(kRememberedEmail, email);
    if (!saved)
        return saved;
    return store.Set(kRememberedPassword, password);
}

AccountResult<Done> Forget(CredentialStore& store) {
    auto removed = store.Remove(kRememberedEmail);
    if (!removed)
        return removed;
    return store.Remove(kRememberedPassword);
}

AccountResult<Done> MovePlainCredentials(engine::Preferences& preferences, CredentialStore& store) {
    bool moved = false;
    // Both copies must succeed before anything is deleted below; a failure on the second entry
    // still finds both plain entries in place, and a later call copies them again under the same
    // names.
    for (const char* name : {kRememberedEmail, kRememberedPassword}) {
        if (!preferences.HasKey(name))
            continue;
        auto saved = store.Set(name, preferences.GetString(name));
        if (!saved)
            return saved;
        moved = true;
    }
    // With no plain entry found, the preferences are not saved at all.
    if (!moved)
        return Done{};
    preferences.DeleteKey(kRememberedEmail);
    preferences.DeleteKey(kRememberedPassword);
    const auto written = preferences.Save();
    if (!written)
        return AccountError{
            AccountErrorKind::Unavailable, {}, "cannot save the preferences: " + written.Error()};
    return Done{};
}

}  // namespace Halvorn
