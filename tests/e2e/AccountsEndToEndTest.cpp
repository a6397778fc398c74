// The game's account flow end to end: the whole game scene, headless, against the real local marketplace
// and user pool (node services/bin/serve.js on free ports, a temporary data directory, new accounts
// confirmed at once). A new player signs up and signs in, reaches the home screen with the token in the
// marketplace client, gets profile, score and leaderboard, signs out, and on the next start signs in by
// itself from remembered credentials. A wrong password, an unknown e-mail and a service that is down each
// end on the sign-in panel with "Something went wrong!". Skipped when node cannot start the services.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "app/AppComponents.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/TextLabel.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/TextInput.h"
#include "game/state/GameManager.h"
#include "marketplace/accounts/UserAuth.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/client/Events.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/EngineFrames.h"
#include "tests/e2e/ServicesRequired.h"
#include "tests/e2e/ShippedScene.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kMarket = "Halvorn/Screens/";

int leaderboards = 0;
void CountLeaderboard(const GetHighScoresForAllPlayer&) {
    ++leaderboards;
}

class AccountsEndToEndTest : public EngineFrames<::testing::Test> {
  protected:
    AccountsEndToEndTest() : EngineFrames(std::chrono::milliseconds(2)) {}
    engine::Engine& SteppedEngine() override { return engine_; }

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "skyward-accounts-game-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "services");
        const fs::path log = root_ / "services.log";
        auto started =
            ChildProcess::Start("node", {"services/bin/serve.js"},
                                {{"SKYWARD_DATA_DIR", (root_ / "services").string()},
                                 {"SKYWARD_SERVICES", "marketplace,userpool"},
                                 {"SKYWARD_MARKETPLACE_PORT", "0"},
                                 {"SKYWARD_USERPOOL_PORT", "0"},
                                 {"SKYWARD_BIND_HOST", "127.0.0.1"},
                                 {"SKYWARD_AUTO_CONFIRM", "1"},
                                 {"SKYWARD_MARKETPLACE_DEMO", "1"},  // the demo data registers this game
                                 {"SKYWARD_SERVICES_SETTINGS", (root_ / "none.json").string()},
                                 {"DATABASE_URL", ""}},
                                SKYWARD_SOURCE_DIR, log);
        if (!started) {
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "node is not available";
        }
        server_ = std::make_unique<ChildProcess>(std::move(*started));
        // Start-up is a child process coming up, not a timing assumption: read its log for a while.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while ((!market_ || !pool_) && Clock::now() < deadline && server_->Running()) {
            market_ = ListeningUrl(log, "marketplace");
            pool_ = ListeningUrl(log, "userpool");
            if (!market_ || !pool_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (!market_ || !pool_) {
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "the services did not come up";
        }

        ASSERT_NO_FATAL_FAILURE(LoadShippedScene(engine_, http_, root_ / "game", *market_,
                                                 {{"userpool.endpoint", *pool_ + "/"}}));
        Frames(2);
    }

    void TearDown() override {
        engine_.ResetScene();
        engine::CloseAppStorage();
        game::GameManager::ResetToInitialValues();
        if (server_) {
            server_->Stop();
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    engine::GameObject* Find(const std::string& path) {
        return engine_.GetScene().Get(engine_.GetScene().Find(path));
    }
    bool Shown(const std::string& path) {
        engine::GameObject* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    void Type(const std::string& field, const std::string& text) {
        Find(kMarket + field)->GetComponent<engine::TextInput>()->SetText(text);
    }
    std::string SignInMessage() {
        engine::GameObject* line = Find(kMarket + "SignIn/Message");
        return line->ActiveSelf() ? line->GetComponent<engine::TextLabel>()->Text : "";
    }
    Halvorn::UserAuth& Auth() { return *Halvorn::UserAuth::instance; }

    void SignUp(const std::string& email, const std::string& password) {
        Type("SignUp/Email", email);
        Type("SignUp/Password", password);
        Type("SignUp/Confirm", password);
        Auth().SignUpUser();
        ASSERT_TRUE(RunUntil([this] { return Shown(kMarket + "SignUpSuccess"); }));
    }
    void SignInWith(const std::string& email, const std::string& password) {
        Type("SignIn/Email", email);
        Type("SignIn/Password", password);
        Auth().SignInUser();
    }
    bool AtHome() { return !Shown("Halvorn/Screens") && Shown("UI/Home"); }
    void ExpectRefusedOnSignInPanel() {
        ASSERT_TRUE(Settled());
        EXPECT_EQ(SignInMessage(), "Something went wrong!");
        EXPECT_TRUE(Shown(kMarket + "SignIn"));
        EXPECT_TRUE(game::GameManager::AccessToken.empty());
    }

    fs::path root_;
    std::unique_ptr<ChildProcess> server_;
    std::optional<std::string> market_;
    std::optional<std::string> pool_;
    engine::HttpPollSystem http_;
    engine::Engine engine_;
};

TEST_F(AccountsEndToEndTest, SignUpSignInSignOutAndTheNextStartSignsInByItself) {
    const std::string email = "new.pilot@example.com";
    const std::string password = "Skyward-Pass1";
    ASSERT_TRUE(Shown(kMarket + "Splash"));
    SignUp(email, password);

    Halvorn::Events::OnGetHighScoresForAllPlayerReceived.AddListener(
        Halvorn::Evt<GetHighScoresForAllPlayer>::Listener(&CountLeaderboard));
    SignInWith("New.Pilot@Example.com", password);  // the sign-in button sends it lower-cased
    ASSERT_TRUE(RunUntil([this] { return AtHome(); })) << SignInMessage();
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
    EXPECT_EQ(Halvorn::AuctionHouse::Instance()->graphApi.AccessToken(), game::GameManager::AccessToken);
    Halvorn::UIManager* shell = Halvorn::UIManager::instance;
    ASSERT_TRUE(RunUntil([shell] { return shell->_profile.has_value(); }));  // the shell heard the profile
    EXPECT_EQ(shell->usernameText->Text, game::GameManager::UserName);
    EXPECT_FALSE(game::GameManager::UserID.empty());
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsDialogShown())
        << Halvorn::APIManager::Instance()->ErrorMessage();
    ASSERT_TRUE(Auth().Remembered());
    EXPECT_TRUE(RunUntil([] { return leaderboards >= 1; }));  // the leaderboard answer came whole
    Halvorn::Events::OnGetHighScoresForAllPlayerReceived.RemoveListener(
        Halvorn::Evt<GetHighScoresForAllPlayer>::Listener(&CountLeaderboard));

    Auth().LogoutClick();
    ASSERT_TRUE(RunUntil([this] { return Shown(kMarket + "SignIn"); }));
    EXPECT_FALSE(Auth().Remembered());

    // Remember-me is on: this sign-in is remembered, and the next start uses it.
    SignInWith(email, password);
    ASSERT_TRUE(RunUntil([this] { return AtHome(); })) << SignInMessage();
    game::GameManager::AccessToken.clear();
    engine_.RequestSceneReload();
    Frames(1);
    ASSERT_TRUE(RunUntil([this] { return !game::GameManager::AccessToken.empty() && AtHome(); }));
    EXPECT_FALSE(Shown(kMarket + "Splash"));
}

TEST_F(AccountsEndToEndTest, WrongPasswordUnknownEmailAndServiceDownStayOnTheSignInPanel) {
    SignUp("known@example.com", "Skyward-Pass1");
    SignInWith("known@example.com", "Wrong-Pass1");
    ExpectRefusedOnSignInPanel();
    SignInWith("nobody@example.com", "Skyward-Pass1");
    ExpectRefusedOnSignInPanel();
    server_->Stop();
    SignInWith("known@example.com", "Skyward-Pass1");
    ExpectRefusedOnSignInPanel();
}

}  // namespace
}  // namespace e2e
