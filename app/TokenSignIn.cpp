// Reading the access-token file and handing the token to the marketplace client.
#include "app/TokenSignIn.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "game/mission/GamePlayManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/UIManager.h"

namespace app {

std::variant<std::string, TokenFileError> ReadAccessTokenFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::perms permissions = fs::status(file, error).permissions();
    if (error) {
        return TokenFileError{"cannot read the access-token file " + file.string() + ": " + error.message()};
    }
    if ((permissions & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
        return TokenFileError{"the access-token file " + file.string() +
                              " must be readable by its owner only"};
    }
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    const size_t first = line.find_first_not_of(" \t\r");
    const size_t last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos) {
        return TokenFileError{"the access-token file " + file.string() + " holds no token"};
    }
    return line.substr(first, last - first + 1);
}

void TokenSignIn::BeginFrame(engine::Engine& engine) {
    (void)engine;
    if (handedOver_) {
        if (!screensLeft_) {
            LeaveAccountScreens();
        }
        return;
    }
    Halvorn::AuctionHouse* house = Halvorn::AuctionHouse::Instance();
    if (house == nullptr || game::GamePlayManager::instance == nullptr) {
        return;
    }
    house->graphApi.SetAccessToken(token_);
    game::GameManager::AccessToken = token_;
    game::GamePlayManager::instance->PlayerResources();
    engine::LogInfo("TokenSignIn: access token from the token file handed to the marketplace client");
    handedOver_ = true;
}

void TokenSignIn::LeaveAccountScreens() {
    // Signed in: the account screens (splash, sign-in) give way to the home screen, as after a sign-in
    // through the form. Done a frame after the hand-over, once the scene's components have started (the
    // screen flow's start hides home). No profile is asked for here; the inventory fetch knows the player.
    screensLeft_ = true;
    if (Halvorn::UIManager* shell = Halvorn::UIManager::instance) {
        shell->OpenTabPanel();
        shell->CloseAuctionHouse();
    }
}

}  // namespace app
