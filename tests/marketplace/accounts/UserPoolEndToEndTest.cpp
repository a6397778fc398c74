// Our C++ user-pool client against the real stand-in process (node services/bin/serve.js, user pool
// only, its own data directory, auto-confirm on): SRP sign-in proven by the Node server's arithmetic,
// password change and reset with the code from the development mailbox, and sign-out everywhere.
// Skipped when node cannot start the services.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "marketplace/accounts/UserPoolClient.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/ServicesRequired.h"

namespace Halvorn {
namespace {

namespace fs = std::filesystem;

// The "userpool listening on http://127.0.0.1:<port>" line of the service log.
std::optional<std::string> ListeningUrl(const fs::path& log) {
    // Reads the log from its start on each call and returns the rest of the first line holding the
    // marker, or nullopt when no line does. A log that cannot be opened yet yields no lines, so it
    // counts as "not listening yet" and SetUp can call this again.
    std::ifstream stream(log);
    std::string line;
    const std::string marker = "userpool listening on ";
    while (std::getline(stream, line)) {
        if (const auto at = line.find(marker); at != std::string::npos)
            return line.substr(at + marker.size());
    }
    return std::nullopt;
}

// Gives each test its own service process, data directory and client. The client works by
// callbacks, so the helpers below turn its calls into plain return values by pumping http and
// queue on the test's thread.
class UserPoolEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable buffer, and it
        // holds the real directory name only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "skyward-accounts-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        const auto log = dataDir / "service.log";
        // Port 0 leaves the choice of a free port to the system, which is why the address has to
        // be read back from the log. The settings path names a file that SetUp does not create in
        // the fresh directory.
        auto started =
            e2e::ChildProcess::Start("node", {"services/bin/serve.js"},
                                     {{"SKYWARD_DATA_DIR", dataDir.string()},
                                      {"SKYWARD_SERVICES", "userpool"},
                                      {"SKYWARD_USERPOOL_PORT", "0"},
                                      {"SKYWARD_BIND_HOST", "127.0.0.1"},
                                      {"SKYWARD_AUTO_CONFIRM", "1"},
                                      {"SKYWARD_SERVICES_SETTINGS", (dataDir / "none.json").string()},
                                      {"DATABASE_URL", ""}},
                                     SKYWARD_SOURCE_DIR, log);
        if (!started)
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "node is not available";
        server = std::make_unique<e2e::ChildProcess>(std::move(*started));
        // Start-up is a child process coming up, not a timing assumption: poll its log for a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Watching Running() ends the wait at once when the child exits early, instead of using up
        // the 30 seconds. In both cases url stays empty, and that is what the check after the loop
        // goes by.
        while (!url && std::chrono::steady_clock::now() < deadline && server->Running()) {
            url = ListeningUrl(log);
            if (!url)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!url)
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "the user pool service did not come up";
        UserPoolSettings settings;
        // The endpoint gets a trailing slash, while url is kept as logged because LastCode appends
        // "/mailbox" to it.
        settings.endpoint = *url + "/";
        settings.region = "us-east-1";
        // The part before the underscore must equal the region above, or the settings' own check
        // refuses the pair.
        settings.poolId = "us-east-1_Local1";
        settings.clientId = "skywardlocalclient00000001";
        // The client can be built only now that the endpoint is known, hence the optional. It gets
        // the same http and queue that Await drives; with other instances no answer would reach
        // the callbacks.
        client.emplace(settings, http, worker, queue);
    }

    // The order matters: the client goes while http, queue and worker still exist, and the service
    // stops before its directory is deleted under it. googletest also calls this after SetUp
    // failed or skipped, so server may still be null.
    void TearDown() override {
        client.reset();
        if (server)
            server->Stop();
        // The error_code overload reports a failed removal instead of throwing, so leftover files
        // do not fail the test.
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }

    // Blocks until the callback has filled result, which is taken by reference because it is
    // written during the loop. On a timeout it records a failure and returns a Network error, so
    // the caller still gets a valid object whose Ok() is false.
    template <class T>
    AccountResult<T> Await(std::optional<AccountResult<T>>& result) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            http.Poll();
            queue.Drain();
            // Draining the queue may just have delivered the answer; the second look saves a
            // pointless sleep.
            if (!result)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(result.has_value()) << "no answer from the user pool";
        return result.value_or(AccountError{AccountErrorKind::Network, {}, "no answer"});
    }

    AccountResult<AuthenticationTokens> SignIn(const std::string& email, const std::string& password) {
        std::optional<AccountResult<AuthenticationTokens>> result;
        client->SignIn(email, password, [&](auto answer) { result = std::move(answer); });
        return Await(result);
    }

    // Serves the operations whose success carries no value. The call receives the callback and
    // passes it on as its last argument, so one helper fits methods with different parameters.
    template <class Call>
    AccountResult<Done> Run(Call call) {
        std::optional<AccountResult<Done>> result;
        call([&](auto answer) { result = std::move(answer); });
        return Await(result);
    }

    // Fetches the mailbox over http directly, not through the client, so polling http is enough
    // and the queue is not drained. The loop allows 30000 turns of at least 1 ms, about 30 seconds
    // or more.
    std::string LastCode(const std::string& email) {
        auto call = http.Get(*url + "/mailbox?to=" + email);
        for (int i = 0; i < 30000 && !call.Done(); ++i) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // With exceptions turned off, a body that is not JSON becomes a discarded value, fails
        // is_object and gives an empty code, which the caller's length check then reports.
        const auto json = nlohmann::json::parse(call.Response().body, nullptr, false);
        return json.is_object() && !json["messages"].empty() ? json["messages"][0].value("code", "") : "";
    }

    fs::path dataDir;
    std::unique_ptr<e2e::ChildProcess> server;
    std::optional<std::string> url;
    engine::HttpClient http{std::make_shared<engine::CurlTransport>()};
    JobQueue queue;
    SrpWorkerThread worker;
    std::optional<UserPoolClient> client;
};

// One account runs through all steps, and each builds on the one before: the password goes from
// Skyward1Salvage to Changed1Password to Reset1Password, and a fresh sign-in proves each change.
// The steps cannot be reordered or split up.
TEST_F(UserPoolEndToEndTest, AccountLifeCycleAgainstTheStandIn) {
    const std::string email = "e2e.pilot@example.com";
    std::optional<AccountResult<SignUpOutcome>> signedUp;
    client->SignUp(email, "Skyward1Salvage", [&](auto answer) { signedUp = std::move(answer); });
    const auto outcome = Await(signedUp);
    ASSERT_TRUE(outcome.Ok()) << outcome.Error().Describe();
    EXPECT_TRUE(outcome.Value().userConfirmed);

    const auto wrong = SignIn(email, "Wrong1Password");
    ASSERT_FALSE(wrong.Ok());
    EXPECT_EQ(wrong.Error().Describe(), "NotAuthorizedException: Incorrect username or password.");

    const auto tokens = SignIn(email, "Skyward1Salvage");
    ASSERT_TRUE(tokens.Ok()) << tokens.Error().Describe();
    EXPECT_EQ(tokens.Value().expiresInSeconds, 3600);
    // This first token is kept until the end, where it shows that a sign-out made with a later
    // token reaches older ones too.
    const auto access = tokens.Value().accessToken;

    EXPECT_TRUE(Run([&](auto done) {
                    client->ChangePassword(access, "Skyward1Salvage", "Changed1Password", done);
                }).Ok());
    ASSERT_TRUE(SignIn(email, "Changed1Password").Ok());

    EXPECT_TRUE(Run([&](auto done) { client->ForgotPassword(email, done); }).Ok());
    const auto code = LastCode(email);
    ASSERT_EQ(code.size(), 6u);
    EXPECT_TRUE(
        Run([&](auto done) { client->ConfirmForgotPassword(email, code, "Reset1Password", done); }).Ok());
    const auto afterReset = SignIn(email, "Reset1Password");
    ASSERT_TRUE(afterReset.Ok()) << afterReset.Error().Describe();

    EXPECT_TRUE(Run([&](auto done) { client->GlobalSignOut(afterReset.Value().accessToken, done); }).Ok());
    // The old password given here is the current one, so the refusal can come only from the token,
    // as the expected message confirms.
    const auto revoked =
        Run([&](auto done) { client->ChangePassword(access, "Reset1Password", "Another1Password", done); });
    ASSERT_FALSE(revoked.Ok());
    EXPECT_EQ(revoked.Error().Describe(), "NotAuthorizedException: Access Token has been revoked");
}

}  // namespace
}  // namespace Halvorn
