// UserAuth: the player's account component. It signs the player in against the user pool (SRP), signs
// new players up, remembers the credentials when asked, hands the access token to the marketplace
// client and opens the game's home screen; it also changes and resets passwords and signs out. It fills
// the account panels of the marketplace shell (UIManager) and tells the shell which panel to show.
//
// Every flow is started by a button (the *Click / Sign*User handlers) and ends on the main thread; the
// user pool client does the SRP arithmetic on its worker thread. Each flow takes an optional callback
// run once when the flow has finished, whatever its outcome. Failures show "Something went wrong!" to
// the player; the detail goes to the log only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/TextInput.h"
#include "marketplace/accounts/CredentialStore.h"
#include "marketplace/accounts/RememberedCredentials.h"
#include "marketplace/accounts/SrpWorker.h"
#include "marketplace/accounts/UserPoolClient.h"
#include "marketplace/screens/UIManager.h"

namespace engine {
class ComponentRegistry;
}

namespace Halvorn {

class UserAuth : public engine::Component {
  public:
    using Finished = std::function<void()>;

    static inline UserAuth* instance = nullptr;
    // Makes the SRP worker of a new component (tests run the arithmetic inline).
    static inline std::function<std::unique_ptr<SrpWorker>()> MakeWorker = [] {
        return std::make_unique<SrpWorkerThread>();
    };
    // The HTTP client of the user-pool requests; null: engine::HttpClient::Current() (tests give a fake).
    static inline engine::HttpClient* Http = nullptr;

    // Scene fields.
    engine::ComponentRef<UIManager> uiManager;
    engine::ObjectRef loginErrorTextObj;
    engine::ObjectRef splashScreen;
    engine::ObjectRef loginScreen;
    engine::ComponentRef<engine::TextLabel> loginErrorText;
    engine::ComponentRef<engine::TextInput> emailLoginInputField;
    engine::ComponentRef<engine::TextInput> passwordLoginInputField;
    engine::ObjectRef signupErrorTextObj;
    engine::ComponentRef<engine::TextLabel> signupErrorText;
    engine::ComponentRef<engine::TextInput> emailSignupInputField;
    engine::ComponentRef<engine::TextInput> passwordSignupInputField;
    engine::ComponentRef<engine::TextInput> confirmPasswordSignupInputField;
    engine::ObjectRef ChangePasswordErrorTextObj;
    engine::ComponentRef<engine::TextLabel> ChangePasswordErrorText;
    engine::ComponentRef<engine::TextInput> PasswordInputField;
    engine::ComponentRef<engine::TextInput> NewPasswordInputField;
    engine::ObjectRef ForgotPasswordErrorTextObj;
    engine::ComponentRef<engine::TextLabel> ForgotPasswordErrorText;
    engine::ComponentRef<engine::TextInput> ForgotPasswordemailInputField;
    engine::ObjectRef ResetPasswordErrorTextObj;
    engine::ComponentRef<engine::TextLabel> ResetPasswordErrorText;
    engine::ComponentRef<engine::TextInput> ResetPasswordEmailInputField;
    engine::ComponentRef<engine::TextInput> ResetPasswordOTPInputField;
    engine::ComponentRef<engine::TextInput> ResetPasswordPasswordInputField;
    // Deployment settings; empty takes "userpool.poolId" / "userpool.clientId".
    std::string poolId;
    std::string clientId;

    UserAuth();
    ~UserAuth() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Button handlers.
    void SignInUser();
    void SignUpUser();
    void ChangePasswordClick();
    // Shows the change-password panel, which opens with both fields empty and no message left from an
    // earlier try (the panel's FormReset).
    void OpenChangePasswordPanel();
    void ForgotPasswordClick();
    void ResetPasswordClick();
    void LogoutClick();

    void LoginUser(std::string email, std::string password, Finished finished = {});
    void RegisterUser(std::string email, std::string password, Finished finished = {});
    void ChangePassword(std::string Password, std::string NewPassword, Finished finished = {});
    void ForgotPassword(std::string email, Finished finished = {});
    void ResetPassword(std::string email, std::string OTP, std::string NewPassword, Finished finished = {});
    // Signs out; `finished` runs once the user pool has answered (or could not be reached) and the
    // sign-in panel is in front.
    void Logout(Finished finished = {});

    // The remembered sign-in, if any (tests and the start-up).
    std::optional<Credentials> Remembered() const;

  private:
    void OpenStore();
    void Remember(const std::string& email, const std::string& password);
    void ForgetRemembered();
    void AfterSignIn(std::string email, std::string password, Finished finished);
    void SignInFailed(const AccountError& error, Finished finished);
    void StartProfileRequests();
    // Runs `job` on the main thread while this component lives.
    void OnMainThread(std::function<void()> job);

    std::unique_ptr<SrpWorker> worker_;
    std::unique_ptr<UserPoolClient> _provider;
    std::optional<CredentialStore> store_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void RegisterUserAuth(engine::ComponentRegistry& registry);

}  // namespace Halvorn
