// The user-pool operations over HttpClient, and the SRP sign-in's hand-offs between the main thread and
// the worker.
#include "marketplace/accounts/UserPoolClient.h"

#include <nlohmann/json.hpp>

#include "marketplace/accounts/SrpSignIn.h"
#include "marketplace/accounts/UserPoolProtocol.h"

namespace Halvorn {

namespace {

using Json = nlohmann::json;
using AnswerCallback = std::function<void(AccountResult<Json>)>;

// Builds the failure for an answer that arrived but lacks what the flow needs. The middle field,
// the pool's error type, stays empty because the pool reported no error itself.
AccountError Malformed(std::string message) {
    return AccountError{AccountErrorKind::MalformedAnswer, {}, std::move(message)};
}

struct SignInChallenge {
    PasswordVerifierChallenge parameters;
    // Stays unset when the answer has no "Session" string; Respond then leaves the member out of
    // its request.
    std::optional<std::string> session;
};

// Checks the first answer of the sign-in completely before anything reaches the worker, so that
// SrpSignIn::Answer gets four strings that were really in the answer. Their content is not
// examined here.
AccountResult<SignInChallenge> ReadChallenge(const Json& answer) {
    const auto name = StringMember(answer, "ChallengeName");
    // A missing ChallengeName compares unequal too, so it fails here and the message shows an
    // empty pair of quotes.
    if (name != "PASSWORD_VERIFIER") {
        return Malformed("the sign-in answer asks for the challenge \"" + name.value_or("") +
                         "\", not PASSWORD_VERIFIER");
    }
    const auto found = answer.find("ChallengeParameters");
    if (found == answer.end() || !found->is_object())
        return Malformed("the sign-in answer has no ChallengeParameters");
    const auto& parameters = *found;
    auto salt = StringMember(parameters, "SALT");
    auto serverPublic = StringMember(parameters, "SRP_B");
    auto secretBlock = StringMember(parameters, "SECRET_BLOCK");
    auto userId = StringMember(parameters, "USER_ID_FOR_SRP");
    if (!salt || !serverPublic || !secretBlock || !userId) {
        return Malformed("the sign-in challenge lacks SALT, SRP_B, SECRET_BLOCK or USER_ID_FOR_SRP");
    }
    // The four strings fill PasswordVerifierChallenge by position, so their order must stay that
    // of its fields.
    return SignInChallenge{
        {std::move(*salt), std::move(*serverPublic), std::move(*secretBlock), std::move(*userId)},
        StringMember(answer, "Session")};
}

// Only the access token is required. An absent identity or refresh token becomes an empty string,
// and an ExpiresIn that is absent or not an integer leaves expiresInSeconds at 0, so callers must
// read 0 as "not told". An answer that names a further challenge has no AuthenticationResult and
// ends as MalformedAnswer.
AccountResult<AuthenticationTokens> ReadTokens(const Json& answer) {
    const auto found = answer.find("AuthenticationResult");
    if (found == answer.end() || !found->is_object())
        return Malformed("the answer carries no authentication result");
    auto access = StringMember(*found, "AccessToken");
    if (!access || access->empty())
        return Malformed("the authentication result has no access token");
    AuthenticationTokens tokens;
    tokens.accessToken = std::move(*access);
    tokens.idToken = StringMember(*found, "IdToken").value_or("");
    tokens.refreshToken = StringMember(*found, "RefreshToken").value_or("");
    const auto expires = found->find("ExpiresIn");
    if (expires != found->end() && expires->is_number_integer())
        tokens.expiresInSeconds = expires->get<int>();
    return tokens;
}

}  // namespace

// Lives in a shared_ptr so that pending callbacks can hold weak pointers to it and notice when the
// client has gone. weak_from_this works only because the client creates it with make_shared.
struct UserPoolClient::State : std::enable_shared_from_this<State> {
    State(UserPoolSettings settings, engine::HttpClient& http, SrpWorker& worker, JobQueue& mainThread,
          WallClock clock)
        : settings(std::move(settings)),
          http(http),
          worker(worker),
          mainThread(mainThread),
          clock(std::move(clock)) {}

    // Posts `operation`; `onAnswer` runs on the main thread unless the client is gone by then.
    void Send(std::string_view operation, const Json& body, AnswerCallback onAnswer) {
        std::weak_ptr<State> weak = weak_from_this();
        auto request = BuildUserPoolRequest(settings.endpoint, operation, body, settings.timeout);
        // A problem with the settings replaces whatever the build gave, even an InvalidInput
        // error, so a badly configured client reports Unavailable and sends nothing.
        if (const auto problem = settings.Problem()) {
            request = AccountError{AccountErrorKind::Unavailable, {}, *problem};
        }
        if (!request) {
            // Failures are reported as late as answers, never from inside the call that started them.
            mainThread.Add([weak, error = request.Error(), onAnswer = std::move(onAnswer)] {
                if (!weak.expired())
                    onAnswer(error);
            });
            // Needed because onAnswer has been moved into the queued job and the request holds no
            // value to send.
            return;
        }
        http.Send(std::move(request.Value()),
                  [weak, onAnswer = std::move(onAnswer)](const engine::HttpResponse& r) {
                      // Nothing touches the State after onAnswer returns, so a callback may
                      // destroy the client.
                      if (!weak.expired())
                          onAnswer(DecodeUserPoolAnswer(r));
                  });
    }

    // For operations whose answer carries nothing the caller needs: the JSON is dropped and only
    // success or the error is passed on.
    void SendForDone(std::string_view operation, const Json& body, UserPoolCallback<Done> done) {
        Send(operation, body, [done = std::move(done)](AccountResult<Json> answer) {
            if (answer) {
                done(Done{});
            } else {
                done(answer.Error());
            }
        });
    }

    // On the main thread, once the worker has answered the challenge.
    void Respond(AccountResult<PasswordVerifierAnswer> proof, const std::optional<std::string>& session,
                 UserPoolCallback<AuthenticationTokens> done) {
        if (!proof)
            return done(proof.Error());
        const auto& answer = proof.Value();
        // USERNAME is the id the pool gave in the challenge, not the name the player typed. The
        // timestamp comes from the proof as well; a newly made one could differ from the one the
        // signature was computed with.
        Json body = {{"ChallengeName", "PASSWORD_VERIFIER"},
                     {"ClientId", settings.clientId},
                     {"ChallengeResponses",
                      {{"USERNAME", answer.userIdForSrp},
                       {"PASSWORD_CLAIM_SECRET_BLOCK", answer.secretBlock},
                       {"PASSWORD_CLAIM_SIGNATURE", answer.signature},
                       {"TIMESTAMP", answer.timestamp}}}};
        if (session)
            body["Session"] = *session;
        Send("RespondToAuthChallenge", body, [done = std::move(done)](AccountResult<Json> reply) {
            if (!reply)
                return done(reply.Error());
            done(ReadTokens(reply.Value()));
        });
    }

    // On the main thread: hands the challenge to the worker, whose result comes back through the queue.
    void Answer(SrpSignIn signIn, SignInChallenge challenge, std::string password,
                UserPoolCallback<AuthenticationTokens> done) {
        std::weak_ptr<State> weak = weak_from_this();
        // The job owns all it needs, since the State may be destroyed while the arithmetic runs.
        // The queue is captured as a plain pointer for that reason, and so must outlive the job.
        // clock() is evaluated here on the main thread, while the capture is built, not on the
        // worker.
        worker.Run([weak, queue = &mainThread, signIn = std::move(signIn), challenge = std::move(challenge),
                    password = std::move(password), now = clock(), done = std::move(done)]() mutable {
            auto proof = signIn.Answer(challenge.parameters, password, now);
            queue->Add([weak, proof = std::move(proof), session = std::move(challenge.session),
                        done = std::move(done)]() mutable {
                // The weak pointer is locked only here, on the main thread; locking it in the
                // worker could make that thread the last owner and destroy the State there. The
                // strong pointer also keeps the State alive until Respond returns.
                if (auto state = weak.lock())
                    state->Respond(std::move(proof), session, std::move(done));
            });
        });
    }

    UserPoolSettings settings;
    engine::HttpClient& http;
    SrpWorker& worker;
    JobQueue& mainThread;
    WallClock clock;
};

UserPoolClient::UserPoolClient(UserPoolSettings settings, engine::HttpClient& http, SrpWorker& worker,
                               JobQueue& mainThread, WallClock clock)
    : state_(std::make_shared<State>(std::move(settings), http, worker, mainThread, std::move(clock))) {}

// Dropping state_ aborts no request, but answers and worker results still under way find their
// weak pointer expired and are discarded.
UserPoolClient::~UserPoolClient() = default;

// The reference points into the State and is valid only as long as the client.
const UserPoolSettings& UserPoolClient::Settings() const {
    return state_->settings;
}

// The SrpSignIn made here travels through the callbacks to the worker, because the challenge can
// be answered only with the secret behind the SRP_A already sent. The password goes the same way
// and is in neither request.
void UserPoolClient::SignIn(std::string username, std::string password,
                            UserPoolCallback<AuthenticationTokens> done) {
    auto signIn = SrpSignIn::Start(state_->settings.PoolName());
    if (!signIn) {
        state_->mainThread.Add([done = std::move(done)] {
            done(AccountError{AccountErrorKind::Unavailable, {}, "no random source for the sign-in secret"});
        });
        return;
    }
    // Built before the Send call, whose callback moves signIn away; PublicValueHex must be read
    // first.
    const Json body = {{"AuthFlow", "USER_SRP_AUTH"},
                       {"ClientId", state_->settings.clientId},
                       {"AuthParameters", {{"USERNAME", username}, {"SRP_A", signIn->PublicValueHex()}}}};
    std::weak_ptr<State> weak = state_;
    state_->Send("InitiateAuth", body,
                 [weak, signIn = std::move(*signIn), password = std::move(password),
                  done = std::move(done)](AccountResult<Json> answer) mutable {
                     // The strong pointer is held to the end of the callback, since Answer is
                     // called on the State.
                     auto state = weak.lock();
                     if (!state)
                         return;
                     if (!answer)
                         return done(answer.Error());
                     auto challenge = ReadChallenge(answer.Value());
                     if (!challenge)
                         return done(challenge.Error());
                     state->Answer(std::move(signIn), std::move(challenge.Value()), std::move(password),
                                   std::move(done));
                 });
}

void UserPoolClient::SignUp(std::string username, std::string password,
                            UserPoolCallback<SignUpOutcome> done) {
    // The user name is sent twice, as Username and as the "email" attribute, so it has to be an
    // e-mail address. Json::array keeps the single attribute a list; a one-element brace list
    // might be taken for the element itself.
    const Json body = {{"ClientId", state_->settings.clientId},
                       {"Username", username},
                       {"Password", password},
                       {"UserAttributes", Json::array({{{"Name", "email"}, {"Value", username}}})}};
    state_->Send("SignUp", body, [done = std::move(done)](AccountResult<Json> answer) {
        if (!answer)
            return done(answer.Error());
        SignUpOutcome outcome;
        const auto confirmed = answer.Value().find("UserConfirmed");
        // A missing or non-boolean UserConfirmed counts as not confirmed, and the sign-up still
        // succeeds.
        outcome.userConfirmed =
            confirmed != answer.Value().end() && confirmed->is_boolean() && confirmed->get<bool>();
        outcome.userSub = StringMember(answer.Value(), "UserSub").value_or("");
        done(std::move(outcome));
    });
}

// The access token tells the pool whose password to change, so neither user name nor client id is
// sent.
void UserPoolClient::ChangePassword(std::string accessToken, std::string previousPassword,
                                    std::string proposedPassword, UserPoolCallback<Done> done) {
    state_->SendForDone("ChangePassword",
                        {{"AccessToken", accessToken},
                         {"PreviousPassword", previousPassword},
                         {"ProposedPassword", proposedPassword}},
                        std::move(done));
}

void UserPoolClient::ForgotPassword(std::string username, UserPoolCallback<Done> done) {
    state_->SendForDone("ForgotPassword", {{"ClientId", state_->settings.clientId}, {"Username", username}},
                        std::move(done));
}

// Needs no access token: the code stands in for the old password, and the user name must be the
// one ForgotPassword was called with.
void UserPoolClient::ConfirmForgotPassword(std::string username, std::string code, std::string newPassword,
                                           UserPoolCallback<Done> done) {
    state_->SendForDone("ConfirmForgotPassword",
                        {{"ClientId", state_->settings.clientId},
                         {"Username", username},
                         {"ConfirmationCode", code},
                         {"Password", newPassword}},
                        std::move(done));
}

// Success means only that the pool accepted the request; the caller has to discard its own copies
// of the tokens.
void UserPoolClient::GlobalSignOut(std::string accessToken, UserPoolCallback<Done> done) {
    state_->SendForDone("GlobalSignOut", {{"AccessToken", accessToken}}, std::move(done));
}

}  // namespace Halvorn
