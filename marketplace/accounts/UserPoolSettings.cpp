// Reading and checking the user pool settings.
#include "marketplace/accounts/UserPoolSettings.h"

#include <cctype>

namespace Halvorn {

namespace {

// The cast keeps bytes above 127 valid: std::isalnum is undefined for negative arguments, which a
// signed char would give it.
bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

}  // namespace

// Nothing is checked while reading; Problem() does that on the finished struct. The timeout is
// read in whole seconds and widens to milliseconds on assignment, so 15 becomes 15000.
UserPoolSettings UserPoolSettings::FromSettings(const engine::Settings& settings) {
    UserPoolSettings read;
    read.endpoint = settings.GetString("userpool.endpoint", "http://127.0.0.1:4101/");
    read.region = settings.GetString("userpool.region", "us-east-1");
    read.poolId = settings.GetString("userpool.poolId", "us-east-1_Local1");
    read.clientId = settings.GetString("userpool.clientId");
    read.timeout = std::chrono::seconds(settings.GetInt("userpool.timeoutSeconds", 15));
    return read;
}

// "us-east-1_Local1" gives "Local1". An id without "_", or one ending in it, gives an empty name.
std::string UserPoolSettings::PoolName() const {
    const auto underscore = poolId.rfind('_');
    return underscore == std::string::npos ? std::string{} : poolId.substr(underscore + 1);
}

std::optional<std::string> UserPoolSettings::Problem() const {
    // ^[\w-]+_[0-9a-zA-Z]+$: the region part may hold "_" itself, so the name is what follows the last one.
    const auto underscore = poolId.rfind('_');
    // Both sides of the last "_" must be non-empty. Settling this first gives the loop and the
    // substr below a real position to work with.
    const bool formed = poolId.size() <= 55 && underscore != std::string::npos && underscore > 0 &&
                        underscore + 1 < poolId.size();
    if (!formed)
        return "userpool.poolId must look like <region>_<name>";
    for (std::size_t i = 0; i < poolId.size(); ++i) {
        const char c = poolId[i];
        // The last "_" itself falls on the IsWordCharacter side, which accepts it. After it
        // hyphens are refused, so "us-east-1_Lo-cal" fails.
        const bool allowed =
            i > underscore ? std::isalnum(static_cast<unsigned char>(c)) != 0 : IsWordCharacter(c);
        if (!allowed)
            return "userpool.poolId must look like <region>_<name>";
    }
    if (poolId.substr(0, underscore) != region)
        return "userpool.region differs from the region of userpool.poolId";
    if (clientId.empty())
        return "userpool.clientId is empty";
    if (endpoint.empty())
        return "userpool.endpoint is empty";
    return std::nullopt;
}

}  // namespace Halvorn
