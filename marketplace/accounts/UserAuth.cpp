// UserAuth: sign-in, sign-up, remembered credentials, password change and reset, sign-out.
#include "marketplace/accounts/UserAuth.h"

#include "engine/config/Settings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/AppStorage.h"
#include "engine/ui/UiActions.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/accounts/RememberedCredentials.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/client/Events.h"
#include "marketplace/client/MainThreadQueue.h"
#include "marketplace/screens/TradeNotices.h"

namespace Halvorn {
namespace {

constexpr engine::Color kRed{0.9f, 0.2f, 0.2f, 1.0f};
constexpr engine::Color kGreen{0.2f, 0.75f, 0.3f, 1.0f};
// The limit is also spelled out in the message RegisterUser shows, so the two change together.
constexpr std::size_t kMinimumPasswordLength = 8;
// The shell's account panel (PopupBG index) of the password change.
constexpr int kChangePasswordPanel = 9;

// An unset field reads as empty text, so it ends in the same "required" messages as a field the
// player left blank.
std::string FieldText(const engine::ComponentRef<engine::TextInput>& field) {
    const engine::TextInput* input = field.Get();
    return input != nullptr ? input->Text : std::string();
}

void ClearField(const engine::ComponentRef<engine::TextInput>& field) {
    if (engine::TextInput* input = field.Get()) {
        input->SetText("");
    }
}

// Changes ASCII letters only and does not depend on the locale; the bytes of other UTF-8
// characters pass through unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Characters, not bytes: a UTF-8 continuation byte does not start a character.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // For example "é" is the bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does
        // not, so the result is 1.
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// A panel's message line: the line object shown or hidden and its text.
struct MessageLine {
    // Both members are references to the component's fields, so a MessageLine is made where it is
    // needed and not kept; the callbacks below build their own.
    const engine::ObjectRef& line;
    const engine::ComponentRef<engine::TextLabel>& text;

    void Hide() const { line.SetActive(false); }
    // Without a colour the label keeps the one it had last, for example the green of an earlier
    // success.
    void Show(const std::string& message, std::optional<engine::Color> color = std::nullopt) const {
        if (engine::TextLabel* label = text.Get()) {
            label->SetText(message);
            if (color) {
                label->Color = *color;
            }
        }
        // The line is activated even when the label is missing.
        line.SetActive(true);
    }
};

// Runs `finished` when the caller gave one.
void Notify(const UserAuth::Finished& finished) {
    // Calling an empty std::function would throw, so callers may leave `finished` out.
    if (finished) {
        finished();
    }
}

// True when the input was rejected: `invalid` (none when the input is good) is shown on `line` and
// `finished` is run.
bool Rejected(const MessageLine& line, const char* invalid, const UserAuth::Finished& finished,
              std::optional<engine::Color> color = std::nullopt) {
    if (invalid == nullptr) {
        return false;
    }
    line.Show(invalid, color);
    // The completion has been run by the time true is returned, so the caller just returns and
    // must not run it again.
    Notify(finished);
    return true;
}

}  // namespace

UserAuth::UserAuth() = default;

// Clearing the flag turns jobs still queued by OnMainThread into no-ops.
UserAuth::~UserAuth() {
    *alive_ = false;
}

void UserAuth::Awake() {
    instance = this;
    // The user-pool client exists from the start, so a handler called before the first frame finds it.
    UserPoolSettings settings = UserPoolSettings::FromSettings(engine::Settings::Current());
    // Ids set on the component take precedence over those of the settings.
    if (!poolId.empty()) {
        settings.poolId = poolId;
        // "eu-west-1_abc" has its underscore at index 9 and gives "eu-west-1". An id without an
        // underscore is taken whole as the region.
        settings.region = poolId.substr(0, poolId.find('_'));  // the id starts with the pool's region
    }
    if (!clientId.empty()) {
        settings.clientId = clientId;
    }
    // A problem is only logged; the client is built all the same, so the handlers have a _provider
    // to call.
    if (const auto problem = settings.Problem()) {
        engine::LogError("UserAuth: user pool settings: " + *problem);
    }
    // Made before the client, which is handed a reference to it and so depends on the worker
    // staying alive.
    worker_ = MakeWorker();
    _provider = std::make_unique<UserPoolClient>(
        settings, Http != nullptr ? *Http : engine::HttpClient::Current(), *worker_, MainThreadQueue::Jobs());
    // The screen flow's sign-out after a long absence; it reloads the scene once this has finished.
    game::GameSceneUIManager::SignOutHook = [](std::function<void()> signedOut) {
        // The instance is looked up when the hook runs instead of being captured, so the hook does
        // not hold on to a destroyed component. Without an instance the callback runs at once,
        // since the screen flow waits for it.
        if (UserAuth* auth = UserAuth::instance) {
            auth->Logout(std::move(signedOut));
        } else {
            signedOut();
        }
    };
}

void UserAuth::OnDestroy() {
    *alive_ = false;
    // Another UserAuth may have awoken in the meantime and put itself and its hook in place; only
    // the current instance may clear them.
    if (instance == this) {
        instance = nullptr;
        game::GameSceneUIManager::SignOutHook = nullptr;
    }
}

// The order matters: the store is opened first, then plain entries are moved into it, and only
// then is it read, so credentials found in the preferences already sign the player in on this
// start.
void UserAuth::Start() {
    GetEngine().GetApplication().SetOrientation(engine::ScreenOrientation::Portrait);
    MessageLine{loginErrorTextObj, loginErrorText}.Hide();
    MessageLine{signupErrorTextObj, signupErrorText}.Hide();
    OpenStore();
    if (store_) {
        // A failed move does not stop the start; as the plain entries then remain, the next start
        // tries again.
        if (auto moved = MovePlainCredentials(engine::AppPreferences(), *store_); !moved) {
            engine::LogError("UserAuth: remembered credentials not moved: " + moved.Error().Describe());
        }
    }
    // Goes through the same LoginUser as the button, with its checks, input block and error line.
    if (auto remembered = Remembered()) {
        LoginUser(remembered->email, remembered->password);
    }
}

// On each early return store_ stays empty. Remembered, Remember and ForgetRemembered test for
// that, so sign-in works without a store and merely remembers nothing.
void UserAuth::OpenStore() {
    const engine::DataDirectory* directory = engine::AppDataDirectory();
    if (directory == nullptr) {
        engine::LogWarning("UserAuth: no data directory; credentials are not remembered");
        return;
    }
    const std::string key = engine::Settings::Current().GetString("credentials.key");
    // An empty setting is passed as no key rather than as an empty key.
    auto opened = CredentialStore::Open(directory->Path(),
                                        key.empty() ? std::nullopt : std::optional<std::string>(key));
    if (!opened) {
        engine::LogError("UserAuth: credential store: " + opened.Error().Describe());
        return;
    }
    store_.emplace(std::move(opened.Value()));
}

std::optional<Credentials> UserAuth::Remembered() const {
    return store_ ? RememberedCredentials(*store_) : std::nullopt;
}

void UserAuth::Remember(const std::string& email, const std::string& password) {
    if (!store_) {
        return;
    }
    // The qualification is needed: inside the class the plain name finds this member function,
    // which hides the free function of the same name.
    if (auto written = Halvorn::Remember(*store_, email, password); !written) {
        engine::LogError("UserAuth: credentials not remembered: " + written.Error().Describe());
    }
}

void UserAuth::ForgetRemembered() {
    if (!store_) {
        return;
    }
    // Deleting is attempted whether or not anything was remembered; a failure is logged and the
    // caller goes on.
    if (auto removed = Forget(*store_); !removed) {
        engine::LogError("UserAuth: remembered credentials not deleted: " + removed.Error().Describe());
    }
}

// The job holds only a weak reference to the flag, so queueing it does not keep the flag alive.
// When it runs, it needs the flag to exist and still be true; OnDestroy clears it before the
// object itself is gone, and a lapsed reference covers the time after. Jobs can therefore capture
// `this`.
void UserAuth::OnMainThread(std::function<void()> job) {
    MainThreadQueue::AddJob([alive = std::weak_ptr<bool>(alive_), job = std::move(job)] {
        if (auto living = alive.lock(); living && *living) {
            job();
        }
    });
}

// ---- Sign-in ----

void UserAuth::SignInUser() {
    LoginUser(Lower(FieldText(emailLoginInputField)), FieldText(passwordLoginInputField));
}

// Shared by the sign-in button, the automatic sign-in of Start and the sign-in after a password
// reset. `finished` runs once the attempt is over, on rejected input, failure and success alike,
// so it says nothing about the outcome.
void UserAuth::LoginUser(std::string email, std::string password, Finished finished) {
    const MessageLine line{loginErrorTextObj, loginErrorText};
    splashScreen.SetActive(false);
    loginScreen.SetActive(true);
    line.Hide();
    // The case with both fields empty has to be tested first, or it would be reported as a missing
    // e-mail alone.
    const char* invalid = email.empty() && password.empty() ? "All fields are required!"
                          : email.empty()                   ? "Email is required!"
                          : password.empty()                ? "Password is required!"
                                                            : nullptr;
    if (Rejected(line, invalid, finished)) {
        return;
    }
    // Released again by SignInFailed or AfterSignIn, whichever the answer leads to.
    APIManager::BlockInput(true);
    _provider->SignIn(
        email, password,
        [this, email, password, finished](AccountResult<AuthenticationTokens> signedIn) mutable {
            // An answer that counts as a success but carries no access token is turned into a
            // MalformedAnswer error, so that the code below can rely on a token.
            if (!signedIn || signedIn.Value().accessToken.empty()) {
                AccountError error = signedIn ? AccountError{AccountErrorKind::MalformedAnswer, "",
                                                             "no access token in the answer"}
                                              : signedIn.Error();
                // The error is captured by value, because the job runs after this callback and its
                // locals may be gone.
                OnMainThread([this, error, finished] { SignInFailed(error, finished); });
                return;
            }
            const std::string& token = signedIn.Value().accessToken;
            // The token is handed to the marketplace client and the game state before AfterSignIn
            // is queued, because the profile requests started there come after it.
            if (AuctionHouse* house = AuctionHouse::Instance()) {
                house->graphApi.SetAccessToken(token);
            }
            game::GameManager::AccessToken = token;
            engine::LogInfo("UserAuth: access token received");
            // E-mail and password travel along by copy, since AfterSignIn may have to store them.
            OnMainThread([this, email, password, finished] { AfterSignIn(email, password, finished); });
        });
}

// The details go to the log only; the player sees the general message. The line is shown without a
// colour, so the label's own is kept.
void UserAuth::SignInFailed(const AccountError& error, Finished finished) {
    engine::LogInfo("EXCEPTION: " + error.Describe());
    MessageLine{loginErrorTextObj, loginErrorText}.Show(APIManager::kSomethingWentWrong);
    APIManager::BlockInput(false);
    Notify(finished);
}

void UserAuth::AfterSignIn(std::string email, std::string password, Finished finished) {
    UIManager* shell = uiManager.Get();
    // Credentials are stored only when the shell exists and its flag is set. When it is off,
    // entries already in the store are left as they are.
    if (shell != nullptr && shell->_isRememberMe) {
        Remember(email, password);
    }
    // The answers are handled in callbacks of their own, so a failed profile request shows a
    // notice but does not undo the sign-in.
    StartProfileRequests();
    // Emptied after the credentials were used, so the password does not stay in the login form.
    ClearField(emailLoginInputField);
    ClearField(passwordLoginInputField);
    if (shell != nullptr) {
        shell->PopupOnOff(3);
    }
    APIManager::BlockInput(false);
    if (shell != nullptr) {
        shell->OpenTabPanel();
        shell->CloseAuctionHouse();
    }
    // Raised after the panels have switched and input is free again, so listeners find the
    // signed-in screen.
    Events::OnAuctionHouseInitialized.Invoke();
    Notify(finished);
}

void UserAuth::StartProfileRequests() {
    // Without a marketplace client there is nothing to ask; the player gets a notice and
    // AfterSignIn carries on.
    AuctionHouse* house = AuctionHouse::Instance();
    if (house == nullptr) {
        engine::LogError("UserAuth: the scene has no marketplace client");
        APIManager::ShowSomethingWentWrong();
        return;
    }
    // The three requests are independent of each other, and each reports its own failure, so one
    // bad connection can raise the notice three times.
    StartTask(house->GetMyProfile([](const std::optional<Profile>& answer) {
        if (!answer) {
            APIManager::ShowSomethingWentWrong();
        }
    }));
    StartTask(house->GetMyGameScore([](const std::optional<GetGameHighScorebyGame>& answer) {
        if (!answer) {
            APIManager::ShowSomethingWentWrong();
        } else if (answer->data) {
            // Reached only when the answer carries data; an answer without it leaves the former
            // high score in place and shows no notice.
            game::GameManager::HighScoreInAPI = answer->data->getMyGameScore;
        }
    }));
    // Only a missing answer is handled in this callback; a score list that arrives is not read
    // here.
    StartTask(house->GetAllUserScore([](const std::optional<GetHighScoresForAllPlayer>& answer) {
        if (!answer) {
            APIManager::ShowSomethingWentWrong();
        }
    }));
}

// ---- Sign-up ----

void UserAuth::SignUpUser() {
    // The e-mail is lowered just as in SignInUser, so the same typing gives the same account name
    // in both. The password is passed on as typed.
    RegisterUser(Lower(FieldText(emailSignupInputField)), FieldText(passwordSignupInputField));
}

void UserAuth::RegisterUser(std::string email, std::string password, Finished finished) {
    const MessageLine line{signupErrorTextObj, signupErrorText};
    line.Hide();
    // The confirmation is read from the form and not passed in, so a direct caller must have
    // filled that field too, or the input is rejected.
    const std::string confirmation = FieldText(confirmPasswordSignupInputField);
    // The first matching case wins: empty fields, then length, then mismatch. A password of 5
    // characters with a different confirmation is reported as too short.
    const char* invalid =
        password.empty() || confirmation.empty() || email.empty() ? "All fields are required!"
        : CharacterCount(password) < kMinimumPasswordLength ? "Password must be at least 8 characters long."
        : confirmation != password                          ? "Passwords doesn't match"
                                                            : nullptr;
    // The colour is given explicitly because an earlier successful sign-up leaves this label
    // green.
    if (Rejected(line, invalid, finished, kRed)) {
        return;
    }
    APIManager::BlockInput(true);
    _provider->SignUp(email, password, [this, finished](AccountResult<SignUpOutcome> signedUp) {
        // Built anew because the outer `line` is a local that no longer exists when the answer
        // arrives.
        const MessageLine line{signupErrorTextObj, signupErrorText};
        if (signedUp) {
            engine::LogInfo("Signed up");
            line.Show("Registered successfully!\nYou can Login now.", kGreen);
            if (UIManager* shell = uiManager.Get()) {
                shell->PopupOnOff(4);
            }
            line.Hide();
        } else {
            engine::LogInfo("EXCEPTION: " + signedUp.Error().Describe());
            line.Show(APIManager::kSomethingWentWrong, kRed);
        }
        // Reached from both branches, so input is released and the completion run whatever the
        // pool answered.
        APIManager::BlockInput(false);
        Notify(finished);
    });
}

// ---- Password change and reset ----

void UserAuth::OpenChangePasswordPanel() {
    // The panel's FormReset empties both fields and hides the message line as it is shown.
    if (UIManager* shell = uiManager.Get()) {
        shell->PopupOnOff(kChangePasswordPanel);
    }
}

void UserAuth::ChangePasswordClick() {
    ChangePassword(FieldText(PasswordInputField), FieldText(NewPasswordInputField));
}

void UserAuth::ChangePassword(std::string Password, std::string NewPassword, Finished finished) {
    const MessageLine line{ChangePasswordErrorTextObj, ChangePasswordErrorText};
    line.Hide();
    // Equality is tested last; two empty fields are equal as well, but get the "All fields"
    // message from the first case.
    const char* invalid = Password.empty() && NewPassword.empty() ? "All fields are required!"
                          : Password.empty()                      ? "Password is required!"
                          : NewPassword.empty()                   ? "New Password is required!"
                          : Password == NewPassword               ? "Password and New Password is Same"
                                                                  : nullptr;
    if (Rejected(line, invalid, finished)) {
        return;
    }
    APIManager::BlockInput(true);
    // Uses the access token that LoginUser's callback stored, so a sign-in has to come before
    // this.
    _provider->ChangePassword(
        game::GameManager::AccessToken, Password, NewPassword,
        [this, NewPassword, finished](AccountResult<Done> changed) {
            APIManager::BlockInput(false);
            if (changed) {
                // A remembered sign-in keeps working with the new password; a player who did not ask
                // to be remembered gets no password stored.
                if (const auto remembered = Remembered()) {
                    // Only the password is new; the e-mail is written back as it was remembered.
                    Remember(remembered->email, NewPassword);
                }
                // Neither password stays in the panel for the next time it opens.
                ClearField(PasswordInputField);
                ClearField(NewPasswordInputField);
                if (UIManager* shell = uiManager.Get()) {
                    shell->PopupOnOff(6);
                }
                engine::LogInfo("Password changed successfully!");
            } else {
                // On failure both fields keep their text, so the player can correct it and try
                // again.
                MessageLine{ChangePasswordErrorTextObj, ChangePasswordErrorText}.Show(
                    APIManager::kSomethingWentWrong, kRed);
                engine::LogError("Failed to change password: " + changed.Error().message);
            }
            Notify(finished);
        });
}

void UserAuth::ForgotPasswordClick() {
    ForgotPassword(FieldText(ForgotPasswordemailInputField));
}

void UserAuth::ForgotPassword(std::string email, Finished finished) {
    const MessageLine line{ForgotPasswordErrorTextObj, ForgotPasswordErrorText};
    line.Hide();
    // With a single field one condition is enough; a null message means the input is good.
    if (Rejected(line, email.empty() ? "Email is required!" : nullptr, finished)) {
        return;
    }
    APIManager::BlockInput(true);
    // The e-mail is captured by value, because it is filled into the reset panel after this call
    // has returned.
    _provider->ForgotPassword(email, [this, email, finished](AccountResult<Done> sent) {
        APIManager::BlockInput(false);
        if (sent) {
            // Opening the panel has to come before the e-mail is set, since it would otherwise be
            // cleared again.
            if (UIManager* shell = uiManager.Get()) {
                shell->PopupOnOff(8);
            }
            // The reset panel opens clean; the e-mail the code was sent to is filled in for the player.
            if (engine::TextInput* resetEmail = ResetPasswordEmailInputField.Get()) {
                resetEmail->SetText(email);
            }
            engine::LogInfo(
                "Password reset initiated successfully! Check your email for reset instructions.");
        } else {
            MessageLine{ForgotPasswordErrorTextObj, ForgotPasswordErrorText}.Show(
                APIManager::kSomethingWentWrong, kRed);
            engine::LogError("Failed to initiate password reset: " + sent.Error().message);
        }
        Notify(finished);
    });
}

void UserAuth::ResetPasswordClick() {
    ResetPassword(FieldText(ResetPasswordEmailInputField), FieldText(ResetPasswordOTPInputField),
                  FieldText(ResetPasswordPasswordInputField));
}

void UserAuth::ResetPassword(std::string email, std::string OTP, std::string NewPassword, Finished finished) {
    const MessageLine line{ResetPasswordErrorTextObj, ResetPasswordErrorText};
    line.Hide();
    // After the case with everything empty, the first missing field is named: an e-mail without
    // code and password gives "OTP is required!".
    const char* invalid = email.empty() && OTP.empty() && NewPassword.empty() ? "All field is required!"
                          : email.empty()                                     ? "Email is required!"
                          : OTP.empty()                                       ? "OTP is required!"
                          : NewPassword.empty()                               ? "Password is required!"
                                                                              : nullptr;
    if (Rejected(line, invalid, finished)) {
        return;
    }
    APIManager::BlockInput(true);
    _provider->ConfirmForgotPassword(
        email, OTP, NewPassword, [this, email, NewPassword, finished](AccountResult<Done> reset) {
            // A failure ends here with its own unblocking and completion, while the success path
            // leaves the completion to LoginUser.
            if (!reset) {
                MessageLine{ResetPasswordErrorTextObj, ResetPasswordErrorText}.Show(
                    APIManager::kSomethingWentWrong, kRed);
                APIManager::BlockInput(false);
                engine::LogError("Failed to reset password: " + reset.Error().message);
                Notify(finished);
                return;
            }
            Remember(email, NewPassword);
            // Released here because LoginUser sets its own block and its own paths lift it.
            APIManager::BlockInput(false);
            // `finished` is handed on and not run here, so it runs once, after the sign-in
            // attempt. That also happens when this sign-in fails, so the log line speaks of the
            // reset and not of the sign-in.
            LoginUser(email, NewPassword, [finished] {
                engine::LogInfo("Password reset successfully!");
                Notify(finished);
            });
        });
}

// ---- Sign-out ----

void UserAuth::LogoutClick() {
    Logout();
}

// Used by the button and by the screen flow's hook. The local sign-out is done in the callback,
// after the pool has answered, and it is the same for success and failure.
void UserAuth::Logout(Finished finished) {
    APIManager::BlockInput(true);
    _provider->GlobalSignOut(game::GameManager::AccessToken, [this, finished](AccountResult<Done> signedOut) {
        // The remembered password never outlives a sign-out, whatever the pool answered: the pool's
        // sign-out of the tokens is best effort.
        ForgetRemembered();
        // Gets the token the session was using, the same one the pool was just asked to sign out.
        TradeNotifier::SignedOut(game::GameManager::AccessToken);
        APIManager::BlockInput(false);
        if (signedOut) {
            engine::LogInfo("Logged out successfully!");
        } else {
            engine::LogError("Failed to log out: " + signedOut.Error().message);
            // A failed answer adds a notice, but the player still ends up at the login panel
            // below.
            APIManager::ShowSomethingWentWrong();
        }
        // Every popup panel is closed before the login panel opens, so none stays above it from
        // the old session.
        if (game::GameSceneUIManager* screens = game::GameSceneUIManager::instance) {
            for (const engine::ObjectRef& panel : screens->PopupBG) {
                panel.SetActive(false);
            }
        }
        if (UIManager* shell = uiManager.Get()) {
            shell->OpenLoginPanel();
        }
        if (AuctionHouse* house = AuctionHouse::Instance()) {
            house->Open();
        }
        // Comes last, because the screen flow reloads the scene from here.
        Notify(finished);
    });
}

// ---- Registration ----

void RegisterUserAuth(engine::ComponentRegistry& registry) {
    // The strings are the names the members are registered under and follow the members' mixed
    // spelling, such as ForgotPasswordemailInputField. Changing one changes the registered name,
    // even if the member stays the same.
    registry.Register<UserAuth>("UserAuth", [](engine::Fields<UserAuth>& f) {
        f.Field("uiManager", &UserAuth::uiManager)
            .Field("loginErrorTextObj", &UserAuth::loginErrorTextObj)
            .Field("splashScreen", &UserAuth::splashScreen)
            .Field("loginScreen", &UserAuth::loginScreen)
            .Field("loginErrorText", &UserAuth::loginErrorText)
            .Field("emailLoginInputField", &UserAuth::emailLoginInputField)
            .Field("passwordLoginInputField", &UserAuth::passwordLoginInputField)
            .Field("signupErrorTextObj", &UserAuth::signupErrorTextObj)
            .Field("signupErrorText", &UserAuth::signupErrorText)
            .Field("emailSignupInputField", &UserAuth::emailSignupInputField)
            .Field("passwordSignupInputField", &UserAuth::passwordSignupInputField)
            .Field("confirmPasswordSignupInputField", &UserAuth::confirmPasswordSignupInputField)
            .Field("ChangePasswordErrorTextObj", &UserAuth::ChangePasswordErrorTextObj)
            .Field("ChangePasswordErrorText", &UserAuth::ChangePasswordErrorText)
            .Field("PasswordInputField", &UserAuth::PasswordInputField)
            .Field("NewPasswordInputField", &UserAuth::NewPasswordInputField)
            .Field("ForgotPasswordErrorTextObj", &UserAuth::ForgotPasswordErrorTextObj)
            .Field("ForgotPasswordErrorText", &UserAuth::ForgotPasswordErrorText)
            .Field("ForgotPasswordemailInputField", &UserAuth::ForgotPasswordemailInputField)
            .Field("ResetPasswordErrorTextObj", &UserAuth::ResetPasswordErrorTextObj)
            .Field("ResetPasswordErrorText", &UserAuth::ResetPasswordErrorText)
            .Field("ResetPasswordEmailInputField", &UserAuth::ResetPasswordEmailInputField)
            .Field("ResetPasswordOTPInputField", &UserAuth::ResetPasswordOTPInputField)
            .Field("ResetPasswordPasswordInputField", &UserAuth::ResetPasswordPasswordInputField)
            .Field("poolId", &UserAuth::poolId)
            .Field("clientId", &UserAuth::clientId);
    });
    using Handler = void (UserAuth::*)();
    // The handler type takes no arguments, which is why the methods with parameters are reached
    // through small wrappers that read the fields, and Logout through LogoutClick.
    const std::pair<const char*, Handler> handlers[] = {
        {"SignInUser", &UserAuth::SignInUser},
        {"SignUpUser", &UserAuth::SignUpUser},
        {"ChangePasswordClick", &UserAuth::ChangePasswordClick},
        {"OpenChangePasswordPanel", &UserAuth::OpenChangePasswordPanel},
        {"ForgotPasswordClick", &UserAuth::ForgotPasswordClick},
        {"ResetPasswordClick", &UserAuth::ResetPasswordClick},
        {"LogoutClick", &UserAuth::LogoutClick},
    };
    // The address of the static pointer is passed, not its present value, because Awake and
    // OnDestroy change the instance over time.
    engine::RegisterInstanceActions("UserAuth", &UserAuth::instance, handlers);
}

}  // namespace Halvorn
