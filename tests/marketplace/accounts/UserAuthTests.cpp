// UserAuth: the validation messages of every panel (nothing sent), sign-in against a fake user pool (token
// handed over, remembered or not, failures shown without detail), start-up sign-in from remembered and
// from plain credentials, sign-up, password change and reset, and the sign-out that always forgets the
// remembered password.
#include "marketplace/accounts/UserAuth.h"

#include "engine/storage/AppStorage.h"
#include "game/screens/GameSceneUIManager.h"
#include "marketplace/accounts/RememberedCredentials.h"
#include "tests/marketplace/accounts/FakeUserPool.h"
#include "tests/marketplace/screens/ShellFixture.h"

namespace Halvorn::testing {
namespace {

// Runs UserAuth in a loaded scene and checks what the player sees, what the user pool is sent,
// what is logged and what is remembered. The fixture points UserAuth's static hooks at a fake
// pool, scripts the game API's answers, opens storage in a temporary directory and adds the
// widgets that the component's fields refer to. A test types into those widgets or calls UserAuth
// directly, calls Settle so that the answers come in, and then looks at panels, message lines, the
// log and the store. Tests about a later start reload the scene while the pool and the storage
// stay as they are.
constexpr const char* kClientId = "skywardlocalclient00000001";

class UserAuthTest : public ShellFixture {
  protected:
    // All of this has to be in place before the scene is loaded, because the UserAuth component in
    // it must be registered by then. Loading cannot happen in the base constructor anyway, since a
    // virtual call from there would not reach this class's Scene().
    UserAuthTest() {
        UserAuth::MakeWorker = [] { return std::make_unique<InlineSrpWorker>(); };
        UserAuth::Http = &pool_.Http();
        RegisterUserAuth(engine_.Registry());
        // The game API's answers to what is fetched after a sign-in. A test that needs one of them
        // to fail takes it out of answers_.
        Answer("getMyProfile", ProfileAnswer(5));
        Answer("getMyGameScore", Json{{"data", {{"getMyGameScore", 1234}}}});
        Answer("getHighScores", Json{{"data", {{"getHighScores", Json::array()}}}});
        // GoogleTest's fatal ASSERT_ macros cannot be used in a constructor, hence the EXPECT_.
        EXPECT_TRUE(engine::OpenAppStorage(data_.Path()).Ok());
    }
    // The body runs before data_ and pool_ are destroyed, so the static pointer is cleared and the
    // storage closed while both still exist. MakeWorker is left set; the next fixture assigns it
    // again.
    ~UserAuthTest() override {
        UserAuth::Http = nullptr;
        engine::CloseAppStorage();
    }

    // Extends the shell's scene: each widget is added to its parent and its path noted in
    // `fields`, and at the end UserAuth is put on the root object with those fields. Everything
    // refers to everything else by path text, so the order in which widgets are added does not
    // matter to the component.
    Json Scene() const override {
        Json scene = SceneText();
        Json& root = scene["objects"][0];
        Json& screens = root["children"][0]["children"];
        const std::string s = "Halvorn/Screens/";
        Json fields = {{"uiManager", "Halvorn"},
                       {"poolId", pool_.Account().poolId},
                       {"clientId", kClientId},
                       {"splashScreen", s + "Panel5"},
                       {"loginScreen", s + "Panel0"}};
        // The change-password widgets sit in their panel (9), which opens clean as the shipped form does.
        const auto place = [&](const std::string& name, Json object) {
            // Adding to screens may move its elements in memory, so Panel9 is looked up again on
            // each call instead of being kept as a reference. New widgets go to the end, which
            // leaves index 9 where it was.
            Json& parent = IsOnTheChangePasswordPanel(name) ? screens[9]["children"] : screens;
            parent.push_back(std::move(object));
            return Path(name);
        };
        // This replaces the panel's whole component list. It can name ChangeLine before that
        // widget is added further down, because the path is only text at this point.
        screens[9]["components"] = Json::array(
            {{{"type", "FormReset"}, {"fields", {{"Messages", Json::array({Path("ChangeLine")})}}}}});
        // One object serves both fields, the one for the object and the one for its text. Line()
        // relies on this when it checks visibility and text on the same object.
        const auto line = [&](const std::string& name, const std::string& objectField,
                              const std::string& textField) {
            const std::string path = place(name, Named(name, {{{"type", "TextLabel"}}}));
            fields[objectField] = path;
            fields[textField] = path;
        };
        // The path goes into a single field here, and the object carries a TextInput, which is the
        // component that Type() looks for.
        const auto input = [&](const std::string& name, const std::string& field) {
            fields[field] = place(name, Named(name, {{{"type", "Image"}}, {{"type", "TextInput"}}}));
        };
        line("LoginLine", "loginErrorTextObj", "loginErrorText");
        input("LoginEmail", "emailLoginInputField");
        input("LoginPassword", "passwordLoginInputField");
        line("SignupLine", "signupErrorTextObj", "signupErrorText");
        input("SignupEmail", "emailSignupInputField");
        input("SignupPassword", "passwordSignupInputField");
        input("SignupConfirm", "confirmPasswordSignupInputField");
        line("ChangeLine", "ChangePasswordErrorTextObj", "ChangePasswordErrorText");
        input("Current", "PasswordInputField");
        input("New", "NewPasswordInputField");
        line("ForgotLine", "ForgotPasswordErrorTextObj", "ForgotPasswordErrorText");
        input("ForgotEmail", "ForgotPasswordemailInputField");
        line("ResetLine", "ResetPasswordErrorTextObj", "ResetPasswordErrorText");
        input("ResetEmail", "ResetPasswordEmailInputField");
        input("ResetCode", "ResetPasswordOTPInputField");
        input("ResetPassword", "ResetPasswordPasswordInputField");
        root["components"].push_back({{"type", "UserAuth"}, {"fields", fields}});
        return scene;
    }

    // The pool is polled before the engine steps, so an answer that arrives in a frame is there
    // for that frame's step.
    void Frames(int count) override {
        for (int i = 0; i < count; ++i) {
            pool_.Http().Poll();
            engine_.Step(1.0 / 60.0);
        }
    }

    // Scene() places widgets by this check and Path() finds them by it. A new widget for Panel9
    // has to be named here, or it would be added beside the panels.
    static bool IsOnTheChangePasswordPanel(const std::string& name) {
        return name == "ChangeLine" || name == "Current" || name == "New";
    }
    // The path of the panel widget `name`.
    static std::string Path(const std::string& name) {
        return "Halvorn/Screens/" + std::string(IsOnTheChangePasswordPanel(name) ? "Panel9/" : "") + name;
    }

    // Read through the static pointer at every use, so a test that reloads the scene does not hold
    // on to the component from before the reload.
    UserAuth& Auth() { return *UserAuth::instance; }
    void Type(const std::string& field, const std::string& text) {
        Find(Path(field)).GetComponent<engine::TextInput>()->SetText(text);
    }
    // The message line's text when shown, else "".
    std::string Line(const std::string& name) {
        // A hidden line and a shown but empty one both give "", so an expected message also proves
        // that the line is visible.
        engine::GameObject& line = Find(Path(name));
        return line.ActiveSelf() ? line.GetComponent<engine::TextLabel>()->Text : "";
    }
    std::vector<std::string> PoolOperations() const {
        std::vector<std::string> names;
        // The cast lets this const helper reach Transport(); the requests are only read.
        for (const auto& request : const_cast<FakeUserPool&>(pool_).Transport().Requests()) {
            names.push_back(FakeUserPool::OperationOf(request));
        }
        return names;
    }
    std::optional<Credentials> Stored() { return Auth().Remembered(); }
    bool LogContains(const std::string& text) const {
        for (const std::string& line : logLines_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Takes the player's way in: the texts go into the fields and SignInUser picks them up there.
    // Other tests pass their texts straight to LoginUser.
    void SignInAsAccount() {
        Type("LoginEmail", pool_.Account().userIdForSrp);
        Type("LoginPassword", pool_.Account().password);
        Auth().SignInUser();
        Settle();
    }
    // Stands for the next start of the game. Static values such as GameManager::AccessToken are
    // not touched here, so a test that has signed in before clears the token itself.
    void RestartScene() {
        engine_.RequestSceneReload();
        Frames(1);  // the reload at the end of this frame
        Settle();
    }

    FakeUserPool pool_;
    engine::testing::TemporaryDirectory data_;
};

// With both texts empty the general message wins over the one for the e-mail. A refused input must
// leave the sign-in panel (Panel0) open and the splash panel (Panel5) closed.
TEST_F(UserAuthTest, SignInFieldsAreCheckedBeforeAnythingIsSent) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "", "All fields are required!"},
        {"", "secret", "Email is required!"},
        {"a@b.c", "", "Password is required!"},
    };
    for (const auto& [email, password, message] : cases) {
        Auth().LoginUser(email, password);
        EXPECT_EQ(Line("LoginLine"), message);
        EXPECT_TRUE(Find("Halvorn/Screens/Panel0").ActiveSelf());
        EXPECT_FALSE(Find("Halvorn/Screens/Panel5").ActiveSelf());
    }
    // Checked once after the loop, which covers all the cases: a request from any of them would
    // still be in the list.
    EXPECT_TRUE(PoolOperations().empty());
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UserAuthTest, SignUpFieldsAreCheckedBeforeAnythingIsSent) {
    // Each row breaks one rule at a time where it can. The second has two valid, equal passwords,
    // so only the e-mail is missing; the third has equal passwords of 7 characters, one short of
    // the minimum; the last differs in case only, so the comparison must be case-sensitive.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"a@b.c", "", "", "All fields are required!"},
        {"", "12345678", "12345678", "All fields are required!"},
        {"a@b.c", "1234567", "1234567", "Password must be at least 8 characters long."},
        {"a@b.c", "12345678", "12345679", "Passwords doesn't match"},
        {"a@b.c", "Password1", "password1", "Passwords doesn't match"},
    };
    for (const auto& [email, password, confirmation, message] : cases) {
        Type("SignupEmail", email);
        Type("SignupPassword", password);
        Type("SignupConfirm", confirmation);
        Auth().SignUpUser();
        EXPECT_EQ(Line("SignupLine"), message);
    }
    EXPECT_TRUE(PoolOperations().empty());
}

TEST_F(UserAuthTest, SignUpSendsTheLowerCasedEmailAndShowsTheSuccessPanel) {
    // Typed in mixed case, so the lower-case Username checked below can only come from the
    // conversion.
    Type("SignupEmail", "New.Pilot@Example.COM");
    Type("SignupPassword", "12345678");
    Type("SignupConfirm", "12345678");
    Auth().SignUpUser();
    Settle();
    // Fatal, because the next line indexes the first request.
    ASSERT_EQ(PoolOperations(), std::vector<std::string>{"SignUp"});
    const Json body = FakeUserPool::BodyOf(pool_.Transport().Requests()[0]);
    EXPECT_EQ(body["Username"], "new.pilot@example.com");
    EXPECT_EQ(body["ClientId"], kClientId);
    EXPECT_TRUE(Find("Halvorn/Screens/Panel4").ActiveSelf());
    EXPECT_TRUE(LogContains("Signed up"));
    EXPECT_FALSE(Api().IsInputBlocked());
}

// The pool's error type and message go to the log only; the player gets the general text, which
// does not tell whether the address is already registered.
TEST_F(UserAuthTest, ARefusedSignUpSaysOnlySomethingWentWrong) {
    pool_.Script("SignUp",
                 [](const Json&) { return FakeUserPool::Error("UsernameExistsException", "taken"); });
    Type("SignupEmail", "a@b.c");
    Type("SignupPassword", "12345678");
    Type("SignupConfirm", "12345678");
    Auth().SignUpUser();
    Settle();
    EXPECT_EQ(Line("SignupLine"), "Something went wrong!");
    EXPECT_TRUE(LogContains("EXCEPTION: UsernameExistsException: taken"));
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UserAuthTest, SignInHandsOverTheTokenRemembersAndClosesTheMarketplace) {
    SignInAsAccount();
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
    // The token is held in two places, the game's static and the auction house's API client, and
    // both must get the same one.
    EXPECT_EQ(AuctionHouse::Instance()->graphApi.AccessToken(), game::GameManager::AccessToken);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->email, pool_.Account().userIdForSrp);
    // ActiveSelf reads an object's own flag and not its parent's. That is why Panel2 can count as
    // active in the next check although the Screens object around it is closed.
    EXPECT_FALSE(Find("Halvorn/Screens").ActiveSelf());
    EXPECT_TRUE(Find("Halvorn/Screens/Panel2").ActiveSelf());
    EXPECT_FALSE(Api().IsInputBlocked());
    EXPECT_TRUE(Find("Halvorn/Screens/LoginPassword").GetComponent<engine::TextInput>()->Text.empty());
    EXPECT_TRUE(LogContains("access token received"));
    // The log may say that a token came, but must never contain the token itself.
    EXPECT_FALSE(LogContains(game::GameManager::AccessToken));
    EXPECT_GE(RequestCount("getMyProfile"), 1);
    EXPECT_GE(RequestCount("getMyGameScore"), 1);
    EXPECT_GE(RequestCount("getHighScores"), 1);
    // 1234 is the score scripted in the fixture's constructor, so it must have travelled from the
    // answer into the game's static.
    EXPECT_EQ(game::GameManager::HighScoreInAPI, 1234);
    EXPECT_EQ(Text("Halvorn/Screens/UserName"), "Ada");  // the shell heard the profile while closed
    EXPECT_FALSE(Api().IsDialogShown());
}

TEST_F(UserAuthTest, AMissingProfileAfterSignInShowsTheDialogAndStaysSignedIn) {
    // Without this answer the profile request fails after the sign-in itself has worked. The
    // player sees the dialog, but the token is kept and input is released.
    answers_.erase("getMyProfile");
    SignInAsAccount();
    EXPECT_TRUE(Api().IsDialogShown());
    EXPECT_EQ(Api().ErrorMessage(), "Something went wrong!");
    EXPECT_FALSE(Api().IsInputBlocked());
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
}

TEST_F(UserAuthTest, WithRememberMeOffNothingIsRemembered) {
    // The button is a toggle, and remember-me starts switched on: the plain sign-in test finds its
    // credentials stored without touching it. One click therefore turns it off.
    Shell().RememberMeButtonClick();
    SignInAsAccount();
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
    EXPECT_FALSE(Stored());
}

TEST_F(UserAuthTest, AWrongPasswordShowsSomethingWentWrongAndKeepsTheRememberedCredentials) {
    SignInAsAccount();
    // Cleared by hand, so that the check for an empty token below shows that the failed attempt
    // set none.
    game::GameManager::AccessToken.clear();
    Auth().LoginUser(pool_.Account().userIdForSrp, "not the password");
    Settle();
    EXPECT_EQ(Line("LoginLine"), "Something went wrong!");
    EXPECT_TRUE(LogContains("EXCEPTION: NotAuthorizedException"));
    EXPECT_TRUE(game::GameManager::AccessToken.empty());
    // The credentials from the first, good sign-in must survive; a mistyped password is no reason
    // to forget them.
    EXPECT_TRUE(Stored());
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UserAuthTest, TheNextStartSignsInFromTheRememberedCredentials) {
    SignInAsAccount();
    // The token is static and outlives the reload. Left in place, it would satisfy the check below
    // even if the start had not signed in.
    game::GameManager::AccessToken.clear();
    RestartScene();
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
    EXPECT_FALSE(Find("Halvorn/Screens").ActiveSelf());
}

TEST_F(UserAuthTest, PlainCredentialsInThePreferencesMoveToTheSecureStoreAndSignIn) {
    // Written after the scene has started once, so it is the reload that finds them. That start
    // must take the password out of the preferences, store it with the remembered credentials and
    // sign in with it.
    engine::AppPreferences().SetString("email", pool_.Account().userIdForSrp);
    engine::AppPreferences().SetString("password", pool_.Account().password);
    RestartScene();
    EXPECT_FALSE(engine::AppPreferences().HasKey("password"));
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->password, pool_.Account().password);
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
}

TEST_F(UserAuthTest, WithRememberedCredentialsAndNoNetworkTheStartEndsOnTheSignInPanel) {
    SignInAsAccount();
    // FailRequest counts requests from one, so size() + 1 is the next to be sent. After a sign-in
    // with two requests that is number 3, the first one of the new start.
    pool_.Transport().FailRequest(pool_.Transport().Requests().size() + 1);
    RestartScene();
    EXPECT_EQ(Line("LoginLine"), "Something went wrong!");
    EXPECT_TRUE(Find("Halvorn/Screens/Panel0").ActiveSelf());
    // A lost connection says nothing about the password, so the credentials stay for the next try.
    EXPECT_TRUE(Stored());
}

TEST_F(UserAuthTest, SignOutForgetsTheCredentialsEvenWhenThePoolRefusesIt) {
    // The order matters: the dialog, the log line and the scripted refusal would carry over into a
    // later pass, so the pass that expects none of them has to come first.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        SignInAsAccount();
        ASSERT_TRUE(Stored());
        if (refused) {
            pool_.Script("GlobalSignOut", [](const Json&) {
                return FakeUserPool::Error("NotAuthorizedException", "expired");
            });
        }
        bool finished = false;
        // Signs out through the hook that the game calls, so the test also covers that UserAuth
        // has installed it. The callback must run in both passes, or the caller would wait forever
        // after a refusal.
        game::GameSceneUIManager::SignOutHook([&] { finished = true; });
        Settle();
        EXPECT_TRUE(finished);
        EXPECT_FALSE(Stored());
        EXPECT_TRUE(Find("Halvorn/Screens").ActiveSelf());
        EXPECT_TRUE(Find("Halvorn/Screens/Panel0").ActiveSelf());
        EXPECT_FALSE(Api().IsInputBlocked());
        // The dialog and the log line are the only differences between the passes: both are
        // expected exactly when the pool refused.
        EXPECT_EQ(Api().IsDialogShown(), refused);
        EXPECT_EQ(LogContains("Failed to log out: expired"), refused);
    }
}

TEST_F(UserAuthTest, PasswordPanelsAreCheckedBeforeAnythingIsSent) {
    // The last row has both fields filled in, so it passes the checks for empty text and reaches
    // the comparison of the two passwords.
    const std::tuple<const char*, const char*, const char*> change[] = {
        {"", "", "All fields are required!"},
        {"", "new", "Password is required!"},
        {"old", "", "New Password is required!"},
        {"same", "same", "Password and New Password is Same"},
    };
    for (const auto& [current, next, message] : change) {
        Auth().ChangePassword(current, next);
        EXPECT_EQ(Line("ChangeLine"), message);
    }
    Auth().ForgotPassword("");
    EXPECT_EQ(Line("ForgotLine"), "Email is required!");
    // When some fields are empty, only the first missing one is named: the second row lacks both
    // e-mail and code, and the message is about the e-mail.
    const std::tuple<const char*, const char*, const char*, const char*> reset[] = {
        {"", "", "", "All field is required!"},
        {"", "", "newpassword", "Email is required!"},
        {"a@b.c", "", "newpassword", "OTP is required!"},
        {"a@b.c", "123456", "", "Password is required!"},
    };
    for (const auto& [email, code, password, message] : reset) {
        Auth().ResetPassword(email, code, password);
        EXPECT_EQ(Line("ResetLine"), message);
    }
    EXPECT_TRUE(PoolOperations().empty());
}

TEST_F(UserAuthTest, AResetRemembersTheNewPasswordAndSignsIn) {
    Shell().RememberMeButtonClick();  // off: the reset remembers anyway
    Type("ForgotEmail", pool_.Account().userIdForSrp);
    Auth().ForgotPasswordClick();
    Settle();
    EXPECT_TRUE(Find("Halvorn/Screens/Panel8").ActiveSelf());
    // The fake pool keeps its one password, so the "new" one is that password.
    bool finished = false;
    Auth().ResetPassword(pool_.Account().userIdForSrp, "123456", pool_.Account().password,
                         [&] { finished = true; });
    Settle();
    EXPECT_TRUE(finished);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->password, pool_.Account().password);
    EXPECT_FALSE(game::GameManager::AccessToken.empty());
    EXPECT_TRUE(LogContains("Password reset successfully!"));
    // Request 0 asked for the code and request 1 confirms it. The sign-in that follows the reset
    // adds its own requests after these.
    const Json confirm = FakeUserPool::BodyOf(pool_.Transport().Requests()[1]);
    EXPECT_EQ(confirm["ConfirmationCode"], "123456");
}

// The code sent, the reset panel has the e-mail it went to (as typed) in its e-mail field.
TEST_F(UserAuthTest, TheResetPanelHasTheEmailTheCodeWentTo) {
    // Another address is put in first, so the test also shows that existing text is overwritten
    // and not just an empty field filled.
    Type("ResetEmail", "someone.else@example.com");
    Type("ForgotEmail", pool_.Account().userIdForSrp);
    Auth().ForgotPasswordClick();
    Settle();
    ASSERT_TRUE(Find("Halvorn/Screens/Panel8").ActiveSelf());
    EXPECT_EQ(Find("Halvorn/Screens/ResetEmail").GetComponent<engine::TextInput>()->Text,
              pool_.Account().userIdForSrp);
}

// Opening the change-password panel after a refused try shows it fresh: no message, no typed password.
TEST_F(UserAuthTest, TheChangePasswordPanelOpensEmpty) {
    // The refusal is what puts a message on the panel, so that there is something to clear when it
    // opens again.
    pool_.Script("ChangePassword", [](const Json&) {
        return FakeUserPool::Error("NotAuthorizedException", "Incorrect username or password.");
    });
    Auth().OpenChangePasswordPanel();
    Type("Current", "Wrong1Password");
    Type("New", "Changed1Password");
    Auth().ChangePasswordClick();
    Settle();
    ASSERT_EQ(Line("ChangeLine"), "Something went wrong!");
    // Moving to another panel and back makes the change-password panel open a second time; the
    // fields and the message line are expected to be cleared by that opening.
    Shell().OpenTabPanel();
    Auth().OpenChangePasswordPanel();
    EXPECT_TRUE(Find("Halvorn/Screens/Panel9").ActiveSelf());
    EXPECT_FALSE(Find("Halvorn/Screens/Panel2").ActiveSelf());
    EXPECT_EQ(Line("ChangeLine"), "");
    for (const char* field : {"Current", "New"}) {
        EXPECT_EQ(Find(Path(field)).GetComponent<engine::TextInput>()->Text, "") << field;
    }
}

// A changed password replaces a remembered one (so the next start signs in with it), stores nothing for
// a player who signed in without remember-me, and leaves neither password in the panel's fields.
TEST_F(UserAuthTest, AChangedPasswordIsRememberedOnlyWhereTheSignInWas) {
    const struct {
        bool rememberMe;
        bool remembered;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rememberMe);
        // The first pass leaves remembered credentials behind. Logging out forgets them, so that
        // anything found in the store at the end of the second pass would have come from the
        // password change. The click then turns remember-me off, as it was on in the first pass.
        if (!c.rememberMe) {
            Auth().Logout();
            Settle();
            Shell().RememberMeButtonClick();
        }
        // Works in the second pass too, because the fake pool keeps its one password whatever was
        // changed before.
        SignInAsAccount();
        Type("Current", pool_.Account().password);
        Type("New", "Changed1Password");
        // The list also holds the sign-in's requests, and those of the first pass. The count taken
        // here is the index of the next request, the password change; the check for before + 1
        // makes sure that it exists and is the only one.
        const std::size_t before = pool_.Transport().Requests().size();
        Auth().ChangePasswordClick();
        Settle();
        ASSERT_EQ(pool_.Transport().Requests().size(), before + 1);
        const Json body = FakeUserPool::BodyOf(pool_.Transport().Requests()[before]);
        EXPECT_EQ(body["PreviousPassword"], pool_.Account().password);
        EXPECT_EQ(body["ProposedPassword"], "Changed1Password");
        EXPECT_EQ(body["AccessToken"], game::GameManager::AccessToken);
        EXPECT_TRUE(Find("Halvorn/Screens/Panel6").ActiveSelf());
        // What is on disk, read as the next start reads it.
        const auto store = CredentialStore::Open(data_.Path());
        ASSERT_TRUE(store);
        EXPECT_EQ(store.Value().Get(kRememberedPassword),
                  c.remembered ? std::optional<std::string>("Changed1Password") : std::nullopt);
        EXPECT_EQ(store.Value().Has(kRememberedEmail), c.remembered);
        for (const char* field : {"Current", "New"}) {
            EXPECT_EQ(Find(Path(field)).GetComponent<engine::TextInput>()->Text, "") << field;
        }
        EXPECT_TRUE(LogContains("Password changed successfully!"));
        EXPECT_FALSE(Api().IsInputBlocked());
    }
}

TEST_F(UserAuthTest, AFailedPasswordChangeShowsSomethingWentWrongAndLogsTheReason) {
    pool_.Script("ChangePassword",
                 [](const Json&) { return FakeUserPool::Error("InvalidPasswordException", "too short"); });
    // "new" has three characters and still goes out: unlike sign-up, this panel checks no length,
    // so the rule is the pool's to enforce. Its reason goes to the log, while the player gets the
    // general message.
    Auth().ChangePassword("old password", "new");
    Settle();
    EXPECT_EQ(Line("ChangeLine"), "Something went wrong!");
    EXPECT_TRUE(LogContains("Failed to change password: too short"));
    EXPECT_FALSE(Api().IsInputBlocked());
}

}  // namespace
}  // namespace Halvorn::testing
