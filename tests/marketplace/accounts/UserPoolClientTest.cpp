// The user-pool client against a fake pool: the SRP sign-in's hand-offs, every operation's request, and
// what the caller gets for errors and malformed answers.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include <optional>
#include <thread>

#include "marketplace/accounts/UserPoolClient.h"
#include "tests/marketplace/accounts/FakeUserPool.h"

namespace Halvorn {
namespace {

using testing::FakeUserPool;
using Json = nlohmann::json;

// Drives UserPoolClient against a fake pool and checks the requests it sends and the results it
// gives back. A sign-in sends InitiateAuth, has the worker compute the password proof for the
// challenge, gets that back through the main-thread queue and then sends RespondToAuthChallenge.
// Time moves only when a test calls Frame, usually through Await, which repeats it until the
// callback has filled an optional. Scripted replies take the place of single pool answers to bring
// about errors. SettingsFor takes the region from the pool id, as the text before the underscore.
UserPoolSettings SettingsFor(const testing::SrpKnownAnswer& account) {
    UserPoolSettings settings;
    settings.endpoint = "http://127.0.0.1:4101/";
    settings.poolId = account.poolId;
    settings.region = account.poolId.substr(0, account.poolId.find('_'));
    settings.clientId = "skywardlocalclient00000001";
    return settings;
}

class UserPoolClientTest : public ::testing::Test {
  protected:
    // One frame: the HTTP poll, then the main-thread queue.
    void Frame() {
        pool.Http().Poll();
        queue.Drain();
    }

    // Runs frames until the callback has filled `result`, at most `frames` of them. Without an
    // answer it records a test failure and returns a Network error, so the caller gets a usable
    // value and does not read an empty optional.
    template <class T>
    AccountResult<T> Await(std::optional<AccountResult<T>>& result, int frames = 10) {
        for (int i = 0; i < frames && !result; ++i)
            Frame();
        EXPECT_TRUE(result.has_value()) << "no answer after " << frames << " frames";
        return result.value_or(AccountError{AccountErrorKind::Network, {}, "no answer"});
    }

    // Starts a sign-in for the fake pool's account and waits for its outcome, so a test only
    // chooses the password and scripts the replies beforehand.
    AccountResult<AuthenticationTokens> SignIn(const std::string& password) {
        std::optional<AccountResult<AuthenticationTokens>> result;
        client->SignIn(pool.Account().userIdForSrp, password,
                       [&](auto answer) { result = std::move(answer); });
        return Await(result);
    }

    std::vector<std::string> Operations() {
        std::vector<std::string> names;
        for (const auto& request : pool.Transport().Requests())
            names.push_back(FakeUserPool::OperationOf(request));
        return names;
    }

    FakeUserPool pool;
    JobQueue queue;
    InlineSrpWorker worker;
    // The day has one digit and the time has leading zeros, so the TIMESTAMP sent to the pool must
    // print the day without padding and the time with it.
    std::chrono::system_clock::time_point now = testing::ParseTimestamp("Sat Jan 3 04:05:06 UTC 2026");
    // Declared last, so it is built after the objects it is given and destroyed before them. The
    // clock reads `now` at each call and does not keep a copy.
    std::unique_ptr<UserPoolClient> client = std::make_unique<UserPoolClient>(
        SettingsFor(pool.Account()), pool.Http(), worker, queue, [this] { return now; });
};

TEST_F(UserPoolClientTest, SrpSignInProvesThePasswordAndAnswersTheTokens) {
    const auto tokens = SignIn(pool.Account().password);
    ASSERT_TRUE(tokens.Ok()) << tokens.Error().Describe();
    EXPECT_EQ(tokens.Value().accessToken, "access.token.value");
    EXPECT_EQ(tokens.Value().idToken, "id.token.value");
    EXPECT_EQ(tokens.Value().expiresInSeconds, 3600);

    const auto& requests = pool.Transport().Requests();
    // Fatal, because the checks below index both requests.
    ASSERT_EQ(Operations(), (std::vector<std::string>{"InitiateAuth", "RespondToAuthChallenge"}));
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, engine::HttpMethod::Post);
        EXPECT_EQ(request.url, "http://127.0.0.1:4101/");
        EXPECT_EQ(engine::FindHeader(request.headers, "Content-Type"), "application/x-amz-json-1.1");
    }
    const auto initiate = FakeUserPool::BodyOf(requests[0]);
    EXPECT_EQ(initiate["AuthFlow"], "USER_SRP_AUTH");
    EXPECT_EQ(initiate["ClientId"], "skywardlocalclient00000001");
    EXPECT_EQ(initiate["AuthParameters"]["USERNAME"], pool.Account().userIdForSrp);
    const auto respond = FakeUserPool::BodyOf(requests[1]);
    EXPECT_EQ(respond["ChallengeName"], "PASSWORD_VERIFIER");
    EXPECT_EQ(respond["ChallengeResponses"]["TIMESTAMP"], "Sat Jan 3 04:05:06 UTC 2026");
    EXPECT_EQ(respond["ChallengeResponses"]["PASSWORD_CLAIM_SECRET_BLOCK"], pool.Account().secretBlock);
    // The fake's usual challenge carries no session, so the member must be left out altogether.
    // SessionOfTheChallengeIsSentBack covers the other case.
    EXPECT_FALSE(respond.contains("Session"));
}

TEST_F(UserPoolClientTest, ChallengeAnswerComesBackThroughTheMainThreadQueue) {
    std::optional<AccountResult<AuthenticationTokens>> result;
    client->SignIn(pool.Account().userIdForSrp, pool.Account().password,
                   [&](auto answer) { result = answer; });
    pool.Http().Poll();  // InitiateAuth answered; the worker's result waits in the queue
    // The inline worker finishes within the poll, so its result must be waiting as exactly one
    // job. Had the client sent its response straight from the worker's callback, the transport
    // would already show two requests here.
    EXPECT_EQ(queue.Size(), 1u);
    EXPECT_EQ(pool.Transport().Requests().size(), 1u);
    queue.Drain();  // the response is sent from the main thread
    EXPECT_EQ(pool.Transport().Requests().size(), 2u);
    EXPECT_TRUE(Await(result).Ok());
}

TEST_F(UserPoolClientTest, SignInOnAWorkerThreadGivesTheSameResult) {
    // Declared before the client that uses it, so the thread object is destroyed after the client.
    SrpWorkerThread thread;
    UserPoolClient threaded(SettingsFor(pool.Account()), pool.Http(), thread, queue, [this] { return now; });
    std::optional<AccountResult<AuthenticationTokens>> result;
    threaded.SignIn(pool.Account().userIdForSrp, pool.Account().password,
                    [&](auto answer) { result = answer; });
    pool.Http().Poll();
    // Frames until the worker's result has come back; bounded so a lost result fails instead of hanging.
    for (long spins = 0; !result && spins < 50'000'000; ++spins) {
        Frame();
        // On a real thread the calculation may take longer than the ten frames Await allows, so
        // this loop runs on and gives the worker a chance to be scheduled.
        std::this_thread::yield();
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Ok()) << result->Error().Describe();
}

TEST_F(UserPoolClientTest, WrongPasswordGivesThePoolsErrorTypeAndMessage) {
    const auto tokens = SignIn("Not-the-password1");
    ASSERT_FALSE(tokens.Ok());
    // Service marks an error that the pool itself reported. Its type and message are kept apart,
    // and Describe() joins them with a colon.
    EXPECT_EQ(tokens.Error().kind, AccountErrorKind::Service);
    EXPECT_EQ(tokens.Error().type, "NotAuthorizedException");
    EXPECT_EQ(tokens.Error().Describe(), "NotAuthorizedException: Incorrect username or password.");
}

// `operation` chooses which of the two sign-in steps gets the broken reply, and `kind` is the
// error the caller must then see.
struct BrokenSignIn {
    const char* name;
    const char* operation;
    engine::FakeHttpReply reply;
    AccountErrorKind kind;
};

Json Challenge(Json parameters) {
    return {{"ChallengeName", "PASSWORD_VERIFIER"}, {"ChallengeParameters", std::move(parameters)}};
}

// SALT and SRP_B are hex and SECRET_BLOCK is base64, so a case made from these fails because of
// the member it changes and not because of another one.
const Json kGoodParameters = {
    {"SALT", "abc"}, {"SRP_B", "1234"}, {"SECRET_BLOCK", "c2VjcmV0"}, {"USER_ID_FOR_SRP", "user"}};

std::vector<BrokenSignIn> BrokenSignIns() {
    using engine::FakeHttpReply;
    // Both helpers change a copy, so the cases stay independent of each other.
    auto without = [](const char* member) {
        auto parameters = kGoodParameters;
        parameters.erase(member);
        return Challenge(parameters).dump();
    };
    auto with = [](const char* member, Json value) {
        auto parameters = kGoodParameters;
        parameters[member] = std::move(value);
        return Challenge(parameters).dump();
    };
    // The expected kinds follow how far a reply gets. No reply at all is Network; a reply without
    // the expected shape is MalformedAnswer, even a 503 whose body names no error type; a
    // challenge of the right shape with unusable values is InvalidChallenge. NumberForB keeps the
    // digits 1234 of the good value, so only its JSON type is wrong.
    return {
        {"NoConnection", "InitiateAuth", FakeHttpReply::Fail(engine::HttpFailure::Connection),
         AccountErrorKind::Network},
        {"NotJson", "InitiateAuth", FakeHttpReply::Answer(200, "<html>"), AccountErrorKind::MalformedAnswer},
        {"JsonArray", "InitiateAuth", FakeHttpReply::Answer(200, "[]"), AccountErrorKind::MalformedAnswer},
        {"OtherChallenge", "InitiateAuth",
         FakeHttpReply::Answer(200, R"({"ChallengeName":"NEW_PASSWORD_REQUIRED"})"),
         AccountErrorKind::MalformedAnswer},
        {"NoSalt", "InitiateAuth", FakeHttpReply::Answer(200, without("SALT")),
         AccountErrorKind::MalformedAnswer},
        {"NumberForB", "InitiateAuth", FakeHttpReply::Answer(200, with("SRP_B", 1234)),
         AccountErrorKind::MalformedAnswer},
        {"ZeroB", "InitiateAuth", FakeHttpReply::Answer(200, with("SRP_B", "0")),
         AccountErrorKind::InvalidChallenge},
        {"SecretBlockNotBase64", "InitiateAuth", FakeHttpReply::Answer(200, with("SECRET_BLOCK", "%%")),
         AccountErrorKind::InvalidChallenge},
        {"ErrorWithoutType", "InitiateAuth", FakeHttpReply::Answer(503, "Service Unavailable"),
         AccountErrorKind::MalformedAnswer},
        {"NoAuthenticationResult", "RespondToAuthChallenge", FakeHttpReply::Answer(200, "{}"),
         AccountErrorKind::MalformedAnswer},
        {"EmptyAccessToken", "RespondToAuthChallenge",
         FakeHttpReply::Answer(200, R"({"AuthenticationResult":{"AccessToken":""}})"),
         AccountErrorKind::MalformedAnswer},
        {"CutShort", "RespondToAuthChallenge", FakeHttpReply::Fail(engine::HttpFailure::Timeout),
         AccountErrorKind::Network},
    };
}

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UserPoolClientBrokenTest : public UserPoolClientTest,
                                 public ::testing::WithParamInterface<BrokenSignIn> {};

TEST_P(UserPoolClientBrokenTest, BrokenAnswerEndsTheSignInWithAReason) {
    const auto reply = GetParam().reply;
    // Only the named operation is replaced. In the RespondToAuthChallenge cases the fake's own
    // InitiateAuth answer stands, which is why the correct password is used: the sign-in has to
    // reach its second step.
    pool.Script(GetParam().operation, [reply](const Json&) { return reply; });
    const auto tokens = SignIn(pool.Account().password);
    ASSERT_FALSE(tokens.Ok());
    EXPECT_EQ(tokens.Error().kind, GetParam().kind) << tokens.Error().Describe();
    EXPECT_FALSE(tokens.Error().Describe().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, UserPoolClientBrokenTest, ::testing::ValuesIn(BrokenSignIns()),
                         testing_support::NameMember);

TEST_F(UserPoolClientTest, SessionOfTheChallengeIsSentBack) {
    pool.Script("InitiateAuth", [this](const Json&) {
        // The account's real values are needed here, because the client must accept the challenge
        // before it sends anything back.
        auto answer = Challenge({{"SALT", pool.Account().salt},
                                 {"SRP_B", pool.Account().B},
                                 {"SECRET_BLOCK", pool.Account().secretBlock},
                                 {"USER_ID_FOR_SRP", pool.Account().userIdForSrp}});
        answer["Session"] = "session-1";
        return engine::FakeHttpReply::Answer(200, answer.dump());
    });
    // The session is checked inside the scripted answer, which then ends the sign-in with an
    // error, as nothing after this step matters. The request count at the end proves that this
    // step was reached; otherwise the check could be skipped unnoticed.
    pool.Script("RespondToAuthChallenge", [](const Json& body) {
        EXPECT_EQ(body["Session"], "session-1");
        return FakeUserPool::Error("NotAuthorizedException", "stop here");
    });
    EXPECT_FALSE(SignIn(pool.Account().password).Ok());
    EXPECT_EQ(pool.Transport().Requests().size(), 2u);
}

// Covers the operations that report plain success, so one test body fits them all. `body` is the
// complete request expected. SignUp answers with an outcome of its own and has a separate test.
struct OperationCase {
    const char* operation;
    std::function<void(UserPoolClient&, UserPoolCallback<Done>)> call;
    Json body;
};

// The mixed-case address must arrive unchanged: this client does not alter it, and the
// lower-casing at sign-up is done by UserAuth. The operations that pass an access token send no
// ClientId.
std::vector<OperationCase> OperationCases() {
    return {
        {"ChangePassword",
         [](auto& c, auto done) { c.ChangePassword("token", "Old1Password", "New1Password", done); },
         {{"AccessToken", "token"},
          {"PreviousPassword", "Old1Password"},
          {"ProposedPassword", "New1Password"}}},
        {"ForgotPassword",
         [](auto& c, auto done) { c.ForgotPassword("Pilot@Example.com", done); },
         {{"ClientId", "skywardlocalclient00000001"}, {"Username", "Pilot@Example.com"}}},
        {"ConfirmForgotPassword",
         [](auto& c, auto done) {
             c.ConfirmForgotPassword("Pilot@Example.com", "123456", "New1Password", done);
         },
         {{"ClientId", "skywardlocalclient00000001"},
          {"Username", "Pilot@Example.com"},
          {"ConfirmationCode", "123456"},
          {"Password", "New1Password"}}},
        {"GlobalSignOut",
         [](auto& c, auto done) { c.GlobalSignOut("token", done); },
         {{"AccessToken", "token"}}},
    };
}

class UserPoolOperationTest : public UserPoolClientTest,
                              public ::testing::WithParamInterface<OperationCase> {};

TEST_P(UserPoolOperationTest, SendsItsMembersAndReportsSuccessOrThePoolsError) {
    std::optional<AccountResult<Done>> result;
    GetParam().call(*client, [&](auto answer) { result = answer; });
    EXPECT_TRUE(Await(result).Ok());
    ASSERT_EQ(pool.Transport().Requests().size(), 1u);
    EXPECT_EQ(FakeUserPool::OperationOf(pool.Transport().Requests()[0]), GetParam().operation);
    // The whole body is compared, so a member too many fails the test just as a missing one does.
    EXPECT_EQ(FakeUserPool::BodyOf(pool.Transport().Requests()[0]), GetParam().body);

    pool.Script(GetParam().operation, [](const Json&) {
        return FakeUserPool::Error("LimitExceededException", "Attempt limit exceeded");
    });
    // Await returns at once when the optional is already filled, so without this reset the second
    // half would see the first call's success again.
    result.reset();
    GetParam().call(*client, [&](auto answer) { result = answer; });
    const auto failed = Await(result);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().type, "LimitExceededException");
}

// OperationCase has no `name` member, so the test name is taken from the operation.
INSTANTIATE_TEST_SUITE_P(Operations, UserPoolOperationTest, ::testing::ValuesIn(OperationCases()),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST_F(UserPoolClientTest, SignUpSendsTheEmailAttributeAndReadsTheOutcome) {
    // Scripted so that both members of the outcome have known values to be read back.
    pool.Script("SignUp", [](const Json&) {
        return engine::FakeHttpReply::Answer(200, R"({"UserConfirmed":true,"UserSub":"sub-1"})");
    });
    std::optional<AccountResult<SignUpOutcome>> result;
    client->SignUp("pilot@example.com", "Skyward1Salvage", [&](auto answer) { result = answer; });
    const auto outcome = Await(result);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_TRUE(outcome.Value().userConfirmed);
    EXPECT_EQ(outcome.Value().userSub, "sub-1");
    const auto body = FakeUserPool::BodyOf(pool.Transport().Requests()[0]);
    EXPECT_EQ(body["Username"], "pilot@example.com");
    EXPECT_EQ(body["UserAttributes"], Json::parse(R"([{"Name":"email","Value":"pilot@example.com"}])"));
}

TEST_F(UserPoolClientTest, TextThatIsNotUtf8IsRefusedWithoutARequest) {
    std::optional<AccountResult<Done>> result;
    // The bytes 0xff and 0xfe never occur in valid UTF-8, so this text cannot go into a JSON
    // request.
    client->ForgotPassword("bad\xff\xfe", [&](auto answer) { result = answer; });
    EXPECT_FALSE(result.has_value());  // reported in a later frame, not from inside the call
    const auto failed = Await(result);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().kind, AccountErrorKind::InvalidInput);
    EXPECT_TRUE(pool.Transport().Requests().empty());
}

TEST_F(UserPoolClientTest, BadSettingsFailEveryOperationWithoutARequest) {
    auto settings = SettingsFor(pool.Account());
    // Without an underscore the pool id has no region part. Only this setting is changed, and
    // GlobalSignOut does not even send the pool id, so the failure shows that the settings are
    // checked for every call and not just where they are used.
    settings.poolId = "no-underscore";
    UserPoolClient misconfigured(settings, pool.Http(), worker, queue);
    std::optional<AccountResult<Done>> result;
    misconfigured.GlobalSignOut("token", [&](auto answer) { result = answer; });
    // The error arrives through the same frames as a normal answer, so callers need no separate
    // path for a misconfigured client.
    const auto failed = Await(result);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().kind, AccountErrorKind::Unavailable);
    EXPECT_TRUE(pool.Transport().Requests().empty());
}

// Both operations are still open when the client goes away. The frames afterwards let the answers
// and any queued jobs come in, and none of them may reach a callback, whose captured objects may
// be gone by then in real use.
TEST_F(UserPoolClientTest, CallbacksOfADestroyedClientAreDropped) {
    bool called = false;
    client->SignIn(pool.Account().userIdForSrp, pool.Account().password, [&](auto) { called = true; });
    client->GlobalSignOut("token", [&](auto) { called = true; });
    client.reset();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace Halvorn
