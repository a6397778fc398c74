// HttpClient on the fake transport: completion order and callbacks, the injected faults (Nth request
// fails, delay, truncation, hang), size limit, defaults filled into requests, and requests sent from
// inside a callback.
#include "engine/net/FakeHttpTransport.h"

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Keeps its own pointer to the transport it gives the client, so a test can script replies and
// inspect requests behind the client's back. The fake must be declared first, since the client's
// initializer uses it. The limit of 64 bytes is small enough to overstep with a short string.
struct FakeClient {
    std::shared_ptr<FakeHttpTransport> fake = std::make_shared<FakeHttpTransport>();
    HttpClient client{fake, HttpClientOptions{2500ms, 64}};
};

TEST(FakeHttpTransport, RecordsRequestsWithTheClientDefaultsFilledIn) {
    FakeClient f;
    f.client.Post("http://h/graphql", "{}", {{"Content-Type", "application/json"}});
    HttpRequest own;
    // Sets both values itself, so the client's 2500 ms and 64 bytes must not replace them.
    own.url = "http://h/x";
    own.timeout = 100ms;
    own.maxResponseBytes = 10;
    f.client.Send(own);
    // Fatal on purpose, because the lines below index into the list. Requests are recorded when
    // sent; no Poll is needed to see them.
    ASSERT_EQ(f.fake->Requests().size(), 2u);
    const HttpRequest& first = f.fake->Requests()[0];
    EXPECT_EQ(first.method, HttpMethod::Post);
    EXPECT_EQ(first.body, "{}");
    // Sent as Content-Type and looked up in lower case, so the lookup has to ignore case.
    EXPECT_EQ(FindHeader(first.headers, "content-type"), "application/json");
    EXPECT_EQ(first.timeout, 2500ms);
    EXPECT_EQ(first.maxResponseBytes, 64u);
    EXPECT_EQ(f.fake->Requests()[1].timeout, 100ms);
    EXPECT_EQ(f.fake->Requests()[1].maxResponseBytes, 10u);
}

TEST(FakeHttpTransport, NothingCompletesBeforePoll) {
    FakeClient f;
    const HttpCall call = f.client.Get("http://h/");
    EXPECT_TRUE(call.Valid());
    EXPECT_FALSE(call.Done());
    f.client.Poll();
    EXPECT_TRUE(call.Done());
    // With no handler set, the fake answers 200.
    EXPECT_EQ(call.Response().status, 200);
}

TEST(FakeHttpTransport, InjectedFaults) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        // Counts the poll that completes the call, so a reply without delay takes 1 and one with
        // delayPolls = 3 takes 4.
        int pollsUntilDone;
        HttpFailure failure;
        std::string body;
    };
    FakeHttpReply delayed = FakeHttpReply::Answer(200, "late");
    delayed.delayPolls = 3;
    FakeHttpReply truncated = FakeHttpReply::Answer(200, R"({"data":{"x":1}})");
    // Seven characters keep {"data" and drop the rest. The cut reply still counts as answered,
    // with failure None.
    truncated.truncateTo = 7;
    // The size limit is inclusive: 64 bytes pass, while 65 give TooLarge and an empty body.
    const Case cases[] = {
        {"answer", FakeHttpReply::Answer(201, "ok"), 1, HttpFailure::None, "ok"},
        {"delay", delayed, 4, HttpFailure::None, "late"},
        {"truncate", truncated, 1, HttpFailure::None, R"({"data")"},
        {"timeout", FakeHttpReply::Fail(HttpFailure::Timeout), 1, HttpFailure::Timeout, ""},
        {"too large", FakeHttpReply::Answer(200, std::string(65, 'x')), 1, HttpFailure::TooLarge, ""},
        {"at the limit", FakeHttpReply::Answer(200, std::string(64, 'x')), 1, HttpFailure::None,
         std::string(64, 'x')},
    };
    for (const auto& c : cases) {
        // A fresh client and transport per case, so no handler or pending call carries over.
        FakeClient f;
        f.fake->SetHandler([&](const HttpRequest&) { return c.reply; });
        const HttpCall call = f.client.Get("http://h/");
        int polls = 0;
        // The cap lies above the largest expected count, 4, so a call that never completes fails
        // the assertion below instead of looping forever.
        while (!call.Done() && polls < 10) {
            f.client.Poll();
            ++polls;
        }
        ASSERT_TRUE(call.Done()) << c.name;
        EXPECT_EQ(polls, c.pollsUntilDone) << c.name;
        EXPECT_EQ(call.Response().failure, c.failure) << c.name;
        EXPECT_EQ(call.Response().body, c.body) << c.name;
    }
}

TEST(FakeHttpTransport, TheNthRequestFails) {
    FakeClient f;
    // Counted from 1, so the failing request is calls[1]. The requests on either side of it must
    // still succeed in the same Poll.
    f.fake->FailRequest(2);
    std::vector<HttpCall> calls;
    for (int i = 0; i < 3; ++i) {
        calls.push_back(f.client.Get("http://h/" + std::to_string(i)));
    }
    f.client.Poll();
    EXPECT_TRUE(calls[0].Response().Succeeded());
    EXPECT_EQ(calls[1].Response().failure, HttpFailure::Connection);
    EXPECT_TRUE(calls[2].Response().Succeeded());
}

TEST(FakeHttpTransport, HangingCallEndsOnlyWhenCancelled) {
    FakeClient f;
    FakeHttpReply hang;
    hang.hang = true;
    f.fake->SetHandler([&](const HttpRequest&) { return hang; });
    bool called = false;
    const HttpCall call = f.client.Get("http://h/", {}, [&](const HttpResponse&) { called = true; });
    for (int i = 0; i < 100; ++i) {
        f.client.Poll();
    }
    EXPECT_FALSE(call.Done());
    EXPECT_EQ(f.fake->InFlight(), 1u);
    // The outcome is read after one more Poll. Cancelling frees the transport's slot and gives the
    // call a response, but its callback does not run.
    f.client.Cancel(call);
    f.client.Poll();
    EXPECT_EQ(call.Response().failure, HttpFailure::Cancelled);
    EXPECT_FALSE(called);
    EXPECT_EQ(f.fake->InFlight(), 0u);
}

TEST(FakeHttpTransport, CallbackMaySendTheNextRequest) {
    FakeClient f;
    // Echoes the URL as the body, so the recorded order shows which request was answered.
    f.fake->SetHandler([](const HttpRequest& request) { return FakeHttpReply::Answer(200, request.url); });
    std::vector<std::string> order;
    HttpCall second;
    f.client.Get("http://h/1", {}, [&](const HttpResponse& response) {
        order.push_back(response.body);
        // Sent while the first Poll is still delivering. Its answer must wait for the next Poll,
        // which is why order holds one entry after the first and two after the second.
        second =
            f.client.Get("http://h/2", {}, [&](const HttpResponse& next) { order.push_back(next.body); });
    });
    f.client.Poll();
    EXPECT_EQ(order, std::vector<std::string>{"http://h/1"});
    f.client.Poll();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(order, (std::vector<std::string>{"http://h/1", "http://h/2"}));
}

TEST(FakeHttpTransport, RefusedRequestNeverReachesTheTransport) {
    FakeClient f;
    const HttpCall call = f.client.Get("file:///etc/passwd");
    // A refusal is delivered like any other outcome: the call is still open after Get and fails
    // only in Poll.
    EXPECT_FALSE(call.Done());
    f.client.Poll();
    EXPECT_EQ(call.Response().failure, HttpFailure::BadRequest);
    EXPECT_TRUE(f.fake->Requests().empty());
}

TEST(HttpClient, ScopedClientReplacesTheCurrentOne) {
    FakeClient f;
    {
        ScopedHttpClient use(f.client);
        EXPECT_EQ(&HttpClient::Current(), &f.client);
    }
    // Leaving the block ends the replacement, so the current client must be a different one again.
    EXPECT_NE(&HttpClient::Current(), &f.client);
}

TEST(HttpClient, OptionsFromSettings) {
    Settings settings;
    settings.Set("net.timeoutSeconds", "2.5");
    settings.Set("net.maxResponseBytes", "1024");
    const HttpClientOptions options = HttpClientOptions::FromSettings(settings);
    // The setting is in seconds and may have a fraction: 2.5 becomes 2500 ms.
    EXPECT_EQ(options.timeout, 2500ms);
    EXPECT_EQ(options.maxResponseBytes, 1024u);
    const HttpClientOptions defaults = HttpClientOptions::FromSettings(Settings{});
    EXPECT_EQ(defaults.timeout, 15000ms);
    EXPECT_EQ(defaults.maxResponseBytes, 16u * 1024u * 1024u);
}

}  // namespace
}  // namespace engine
