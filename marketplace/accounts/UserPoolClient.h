// UserPoolClient: the user-pool client of the account component. Each operation sends one request (two
// for the SRP sign-in) through the engine's HttpClient and calls back on the main thread with an
// AccountResult: the answer, or the failure with the pool's error type and message for the log.
//   SignIn:                InitiateAuth (USER_SRP_AUTH) -> the SRP answer computed on the SrpWorker ->
//                          RespondToAuthChallenge (PASSWORD_VERIFIER) -> the authentication tokens.
//   SignUp:                the user name, the password and the attribute "email".
//   ChangePassword, GlobalSignOut: with the access token.
//   ForgotPassword, ConfirmForgotPassword: with the client id and the user name as given.
// Callbacks run inside HttpClient::Poll() or while the main-thread job queue is drained. A callback whose
// client was destroyed meanwhile is dropped, never called.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "marketplace/accounts/AccountResult.h"
#include "marketplace/accounts/SrpWorker.h"
#include "marketplace/accounts/UserPoolSettings.h"
#include "marketplace/client/JobQueue.h"

namespace Halvorn {

struct AuthenticationTokens {
    std::string accessToken;
    std::string idToken;
    std::string refreshToken;
    int expiresInSeconds = 0;
};

struct SignUpOutcome {
    bool userConfirmed = false;
    std::string userSub;
};

template <class T>
using UserPoolCallback = std::function<void(AccountResult<T>)>;

using WallClock = std::function<std::chrono::system_clock::time_point()>;

class UserPoolClient {
  public:
    // `http`, `worker` and `mainThread` must outlive the client; `mainThread` is drained on the main
    // thread once per frame. `clock` dates the password claim.
    UserPoolClient(
        UserPoolSettings settings, engine::HttpClient& http, SrpWorker& worker, JobQueue& mainThread,
        WallClock clock = [] { return std::chrono::system_clock::now(); });
    ~UserPoolClient();
    UserPoolClient(const UserPoolClient&) = delete;
    UserPoolClient& operator=(const UserPoolClient&) = delete;

    void SignIn(std::string username, std::string password, UserPoolCallback<AuthenticationTokens> done);
    void SignUp(std::string username, std::string password, UserPoolCallback<SignUpOutcome> done);
    void ChangePassword(std::string accessToken, std::string previousPassword, std::string proposedPassword,
                        UserPoolCallback<Done> done);
    void ForgotPassword(std::string username, UserPoolCallback<Done> done);
    void ConfirmForgotPassword(std::string username, std::string code, std::string newPassword,
                               UserPoolCallback<Done> done);
    void GlobalSignOut(std::string accessToken, UserPoolCallback<Done> done);

    const UserPoolSettings& Settings() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Halvorn
