// TokenSignIn: the --access-token-file mode, for development and soak runs against local services. It
// reads a marketplace access token (for example one printed by services/bin/dev-token.js) from an
// owner-only file and, once the scene's marketplace client and game-play manager are up, hands it over as
// the sign-in would (marketplace client and GameManager::AccessToken), starts the first inventory fetch,
// so the end of every mission pushes its totals to the marketplace, and leaves the account screens for
// the home screen as a sign-in does. The token is never logged.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "engine/core/EngineSystem.h"

namespace app {

struct TokenFileError {
    std::string message;
};

// The first line of the file, without surrounding blanks. Refused when the file cannot be read, is empty,
// or can be read by group or others.
std::variant<std::string, TokenFileError> ReadAccessTokenFile(const std::filesystem::path& file);

class TokenSignIn : public engine::EngineSystem {
  public:
    explicit TokenSignIn(std::string token) : token_(std::move(token)) {}
    void BeginFrame(engine::Engine& engine) override;

  private:
    void LeaveAccountScreens();

    std::string token_;
    bool handedOver_ = false;
    bool screensLeft_ = false;
};

}  // namespace app
