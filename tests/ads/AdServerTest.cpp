// HttpAdServer and DecodeFill: the ad network's answers mapped to fills and failures, hostile answers
// refused, unit names escaped in the URL, tickets read from completions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ads/AdServer.h"
#include "engine/net/FakeHttpTransport.h"

namespace ads {
namespace {

// Two groups of checks share this well-formed fill. The first hands raw text straight to
// DecodeFill. The second goes through HttpAdServer on a fake transport: a test installs a handler
// that plays the network, calls the server, then looks at both the returned answer and the
// requests the transport recorded. The handler has to be in place before the call it should
// answer. googletest builds a new fixture per test, so recorded requests start from none each
// time.
constexpr const char* kFill =
    R"({"fill":{"id":"0123456789abcdef01234567","unit":"Rewarded_Android","format":"rewarded",)"
    R"("picture":"logo","headline":"Fly","seconds":5}})";

TEST(DecodeFillTest, ReadsAWellFormedFill) {
    const auto fill = DecodeFill(kFill);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->id, "0123456789abcdef01234567");
    EXPECT_EQ(fill->format, AdFormat::Rewarded);
    EXPECT_EQ(fill->seconds, 5);
}

TEST(DecodeFillTest, RefusesMalformedFills) {
    // The first four bodies are wrong as a whole. The last six share one shape and spoil a single
    // field of it: a format outside the known ones, a path in the id, seconds below and far above
    // the range, a number as the unit, and no headline.
    const char* cases[] = {
        "",
        "not json",
        "[]",
        R"({"fill":null})",
        R"({"fill":{"id":"0123","unit":"u","format":"video","picture":"p","headline":"h","seconds":5}})",
        R"({"fill":{"id":"../../etc","unit":"u","format":"banner","picture":"p","headline":"h","seconds":5}})",
        R"({"fill":{"id":"0123","unit":"u","format":"banner","picture":"p","headline":"h","seconds":-1}})",
        R"({"fill":{"id":"0123","unit":"u","format":"banner","picture":"p","headline":"h","seconds":1e9}})",
        R"({"fill":{"id":"0123","unit":7,"format":"banner","picture":"p","headline":"h","seconds":5}})",
        R"({"fill":{"id":"0123","unit":"u","format":"banner","picture":"p","seconds":5}})",
    };
    for (const char* body : cases) {
        // The body is printed on failure because the loop gives the cases no names of their own.
        EXPECT_FALSE(DecodeFill(body)) << body;
    }
}

class HttpAdServerTest : public testing::Test {
  protected:
    // Declared before server_, whose initialiser reads it: members are built in declaration order.
    // The shared pointer lets a test script and inspect the same transport that the server sends
    // through.
    std::shared_ptr<engine::FakeHttpTransport> transport_ = std::make_shared<engine::FakeHttpTransport>();
    // The base address ends in a slash, and the URLs expected below have a single slash before
    // "v1", so joining must not double it.
    HttpAdServer server_{"http://ads.test:4102/", std::chrono::seconds(5), transport_};
};

TEST_F(HttpAdServerTest, AskForAFillWithTheUnitEscaped) {
    transport_->SetHandler(
        [](const engine::HttpRequest&) { return engine::FakeHttpReply::Answer(200, kFill); });
    const FillAnswer answer = server_.RequestFill({"ca-app-pub-1/2 x&y", AdFormat::Rewarded, "u 1", ""});
    ASSERT_TRUE(answer.fill);
    ASSERT_EQ(transport_->Requests().size(), 1u);
    // The slash, space and ampersand of the unit become %2F, %20 and %26, and the player "u 1"
    // becomes u%201. A raw ampersand would end the unit parameter early and start another one
    // named "y".
    EXPECT_EQ(transport_->Requests()[0].url,
              "http://ads.test:4102/v1/fill?unit=ca-app-pub-1%2F2%20x%26y&format=rewarded&player=u%201");
}

TEST_F(HttpAdServerTest, TheAccessTokenTravelsInTheAuthorizationHeaderOnly) {
    transport_->SetHandler(
        [](const engine::HttpRequest&) { return engine::FakeHttpReply::Answer(200, kFill); });
    ASSERT_TRUE(server_.RequestFill({"Rewarded_Android", AdFormat::Rewarded, "u-1", "token.of.u-1"}).fill);
    // The second request has no player and no token, the state before sign-in, and must still get
    // its fill.
    ASSERT_TRUE(server_.RequestFill({"Rewarded_Android", AdFormat::Rewarded, "", ""}).fill);
    const auto requests = transport_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Gathers all values under the name instead of stopping at the first, so a header sent twice
    // would fail the comparison with a one-element list.
    const auto authorization = [](const engine::HttpRequest& request) {
        std::vector<std::string> values;
        for (const auto& [name, value] : request.headers) {
            if (name == "Authorization") {
                values.push_back(value);
            }
        }
        return values;
    };
    // The token is expected bare, with no scheme word in front of it.
    EXPECT_EQ(authorization(requests[0]), std::vector<std::string>{"token.of.u-1"});
    EXPECT_EQ(requests[0].url.find("token"), std::string::npos) << "never in the URL";
    EXPECT_TRUE(authorization(requests[1]).empty()) << "no header before sign-in";
}

TEST_F(HttpAdServerTest, ACompletionCalledTooEarlyIsReportedAgainAfterTheWaitTheNetworkNames) {
    int calls = 0;
    transport_->SetHandler([&calls](const engine::HttpRequest&) {
        // The first report is refused with a wait of 30 ms and the next one gets the ticket, so a
        // single ReportCompleted call must reach the handler twice.
        return ++calls == 1 ? engine::FakeHttpReply::Answer(409, R"({"code":"TOO_EARLY","retryAfterMs":30})")
                            : engine::FakeHttpReply::Answer(200, R"({"ticket":"abc"})");
    });
    const auto started = std::chrono::steady_clock::now();
    const CompletionAnswer done = server_.ReportCompleted("00ff");
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.viewTicket, "abc");
    EXPECT_EQ(calls, 2);
    // Just a lower bound is checked, so a slow machine cannot fail the test. The steady clock is
    // used because it never jumps backwards.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30));
}

TEST_F(HttpAdServerTest, OtherRefusedCompletionsAreNotRetried) {
    // All of these arrive with status 409, yet none may lead to a second call: the wait is too
    // long, negative or absent, the code is a different one, or the body is not JSON.
    const char* bodies[] = {
        R"({"code":"TOO_EARLY","retryAfterMs":1e12})",  // longer than any ad
        R"({"code":"TOO_EARLY","retryAfterMs":-5})",   R"({"code":"TOO_EARLY"})",
        R"({"code":"COMPLETED","retryAfterMs":10})",   "not json",
    };
    for (const char* body : bodies) {
        int calls = 0;
        // The handler refers to this round's counter, which is gone after the round; the next
        // round installs a new handler before it calls the server again.
        transport_->SetHandler([&calls, body](const engine::HttpRequest&) {
            ++calls;
            return engine::FakeHttpReply::Answer(409, body);
        });
        EXPECT_FALSE(server_.ReportCompleted("00ff").ok) << body;
        EXPECT_EQ(calls, 1) << body;
    }
    // Here the refusal is a valid one that never ends. The count of 4 is the first report plus
    // three repeats, after which the server gives up; the 1 ms wait keeps the test short.
    int calls = 0;
    transport_->SetHandler([&calls](const engine::HttpRequest&) {
        ++calls;
        return engine::FakeHttpReply::Answer(409, R"({"code":"TOO_EARLY","retryAfterMs":1})");
    });
    EXPECT_FALSE(server_.ReportCompleted("00ff").ok) << "a network that keeps refusing";
    EXPECT_EQ(calls, 4);
}

TEST_F(HttpAdServerTest, AnswersWithoutAFillAreFailures) {
    struct Case {
        engine::FakeHttpReply reply;
        AdFailure failure;
    };
    // A success status is not enough: 204 has no fill at all and is NoFill, while 200 with a fill
    // that cannot be decoded is InvalidResponse. The timeout has no HTTP answer behind it and
    // becomes Network.
    const Case cases[] = {
        {engine::FakeHttpReply::Answer(204, ""), AdFailure::NoFill},
        {engine::FakeHttpReply::Answer(404, R"({"message":"no such ad unit"})"), AdFailure::InvalidRequest},
        {engine::FakeHttpReply::Answer(503, R"({"message":"ad server error"})"), AdFailure::Server},
        {engine::FakeHttpReply::Answer(200, R"({"fill":{"id":1}})"), AdFailure::InvalidResponse},
        {engine::FakeHttpReply::Fail(engine::HttpFailure::Timeout, "too slow"), AdFailure::Network},
    };
    for (const Case& c : cases) {
        transport_->SetHandler([&c](const engine::HttpRequest&) { return c.reply; });
        const FillAnswer answer = server_.RequestFill({"Banner_Android", AdFormat::Banner, "", ""});
        EXPECT_FALSE(answer.fill);
        EXPECT_EQ(answer.error.failure, c.failure) << c.reply.response.status;
    }
}

TEST_F(HttpAdServerTest, CompletionCarriesTheTicketAndFillIdsAreChecked) {
    transport_->SetHandler(
        [](const engine::HttpRequest&) { return engine::FakeHttpReply::Answer(200, R"({"ticket":"abc"})"); });
    const CompletionAnswer done = server_.ReportCompleted("00ff");
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.viewTicket, "abc");
    EXPECT_EQ(transport_->Requests().back().url, "http://ads.test:4102/v1/fills/00ff/completed");
    EXPECT_EQ(transport_->Requests().back().method, engine::HttpMethod::Post);
    // The count after the good report is the baseline. The two calls that follow must leave it
    // unchanged, which shows the ids are refused before anything is sent.
    const std::size_t sent = transport_->Requests().size();
    EXPECT_FALSE(server_.ReportCompleted("../admin").ok);
    // ReportShown returns an optional error, so true here means that the id was refused.
    EXPECT_TRUE(server_.ReportShown("00ff?x=1"));
    EXPECT_EQ(transport_->Requests().size(), sent) << "a bad id never reaches a URL";
}

}  // namespace
}  // namespace ads
