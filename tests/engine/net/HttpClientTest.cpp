// HttpClient over libcurl against a local server: round trips, headers, binary bodies, failures,
// limits, concurrency, and a poll that never waits for the network.
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/CurlTransport.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/net/LocalTlsServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// googletest builds a new fixture for each test, so every test starts with its own server and with
// counters such as RequestsSeen() fresh. The server is a fixture member and therefore outlives the
// clients, which are locals of the test bodies.
class HttpOverLoopback : public ::testing::Test {
  protected:
    // Each client gets a transport of its own, so no connections or pending calls are shared
    // between clients.
    HttpClient MakeClient(HttpClientOptions options = {}) {
        return HttpClient(std::make_shared<CurlTransport>(), options);
    }

    // Polls until `call` is done, as the frame loop would; bounded so a fault cannot hang the suite.
    static void PollUntilDone(HttpClient& client, const HttpCall& call) {
        // The bound amounts to at least 20 seconds of sleep, longer than the 5000 ms the tests set
        // and the default timeout of 15000 ms, so a request that times out still ends inside the
        // loop.
        for (int frame = 0; frame < 20000 && !call.Done(); ++frame) {
            client.Poll();
            if (!call.Done()) {
                std::this_thread::sleep_for(1ms);
            }
        }
        // A fatal assertion leaves only the function it stands in, so after a failure here the
        // calling test carries on with its next line.
        ASSERT_TRUE(call.Done());
    }

    test::LocalHttpServer server_;
};

TEST_F(HttpOverLoopback, PostRoundTripCarriesBodyAndHeaders) {
    HttpClient client = MakeClient();
    int callbacks = 0;
    // The /echo path sends the request back as text in the response body, so the checks below read
    // what actually went over the wire.
    const HttpCall call = client.Post(server_.Url("/echo"), R"({"query":"q"})",
                                      {{"Content-Type", "application/json"}, {"Authorization", "token-1"}},
                                      [&](const HttpResponse& response) {
                                          ++callbacks;
                                          EXPECT_EQ(response.status, 200);
                                      });
    PollUntilDone(client, call);
    const HttpResponse& response = call.Response();
    ASSERT_TRUE(response.Succeeded()) << response.error;
    EXPECT_EQ(callbacks, 1);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(response.body.rfind("POST /echo HTTP/1.1\r\n", 0), 0u) << response.body;
    EXPECT_NE(response.body.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(response.body.find("Authorization: token-1\r\n"), std::string::npos);
    // libcurl can add an Expect header to a POST of its own accord; none may show up here.
    EXPECT_EQ(response.body.find("Expect:"), std::string::npos);
    // The blank line ends the headers, so this finds the JSON as the body and not inside a header.
    EXPECT_NE(response.body.find("\r\n\r\n{\"query\":\"q\"}"), std::string::npos);
    EXPECT_EQ(FindHeader(response.headers, "x-reply"), "echo");
    EXPECT_EQ(FindHeader(response.headers, "content-length"), std::to_string(response.body.size()));
}

TEST_F(HttpOverLoopback, GetAndDownloadKeepBinaryBytes) {
    HttpClient client = MakeClient();
    const HttpCall get = client.Get(server_.Url("/echo"));
    // Both requests are open at the same time on one client. Polling for the first also moves the
    // second along, so the second wait may find its call already done.
    const HttpCall download = client.Download(server_.Url("/binary"));
    PollUntilDone(client, get);
    PollUntilDone(client, download);
    EXPECT_EQ(get.Response().body.rfind("GET /echo HTTP/1.1\r\n", 0), 0u);
    ASSERT_EQ(download.Response().body.size(), 256u);
    for (int value = 0; value < 256; ++value) {
        // The cast matters where char is signed: byte 0x80 would otherwise compare as -128 instead
        // of 128. The 256 values include zero bytes and line breaks, which text handling would
        // damage.
        EXPECT_EQ(static_cast<unsigned char>(download.Response().body[value]), value);
    }
}

TEST_F(HttpOverLoopback, ErrorStatusIsAnAnswer) {
    HttpClient client = MakeClient();
    const HttpCall call = client.Get(server_.Url("/status/503"));
    PollUntilDone(client, call);
    // Answered and Succeeded differ here: the server did reply, so there is a status and a body,
    // but 503 is no success.
    EXPECT_TRUE(call.Response().Answered());
    EXPECT_FALSE(call.Response().Succeeded());
    EXPECT_EQ(call.Response().status, 503);
    EXPECT_EQ(call.Response().body, "status 503");
}

TEST_F(HttpOverLoopback, FailuresAreReportedNotAnswered) {
    test::ClosedPort closed;
    struct Case {
        std::string url;
        HttpFailure failure;
        std::chrono::milliseconds timeout;
    };
    // The https row expects Connection and not Tls, because connecting to a closed port fails
    // before a handshake can begin. Only the silent path has to run into its timeout, so it gets
    // 300 ms while the others have 5000 ms to fail for their own reason.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.Port()) + "/", HttpFailure::Connection, 5000ms},
        {server_.Url("/silent"), HttpFailure::Timeout, 300ms},
        {"https://127.0.0.1:" + std::to_string(closed.Port()) + "/", HttpFailure::Connection, 5000ms},
        {"file:///etc/hostname", HttpFailure::BadRequest, 5000ms},
        {"ftp://127.0.0.1/", HttpFailure::BadRequest, 5000ms},
        {"", HttpFailure::BadRequest, 5000ms},
    };
    HttpClient client = MakeClient();
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = c.url;
        request.timeout = c.timeout;
        bool called = false;
        const HttpCall call = client.Send(request, [&](const HttpResponse&) { called = true; });
        PollUntilDone(client, call);
        EXPECT_EQ(call.Response().failure, c.failure) << c.url << ": " << call.Response().error;
        EXPECT_FALSE(call.Response().error.empty()) << c.url;
        // Without an answer there is no status, so it stays 0, and the error text says why.
        EXPECT_EQ(call.Response().status, 0) << c.url;
        // Failures reach the callback too, including requests refused for their URL.
        EXPECT_TRUE(called) << c.url;
    }
}

TEST_F(HttpOverLoopback, TlsToAPlainServerFails) {
    HttpClient client = MakeClient();
    std::string url = server_.Url("/echo");
    // Swaps the four characters of http for https and leaves the address and port alone. The
    // connection itself succeeds, so the failure must come from the handshake and be reported as
    // Tls.
    url.replace(0, 4, "https");
    const HttpCall call = client.Get(url);
    PollUntilDone(client, call);
    EXPECT_EQ(call.Response().failure, HttpFailure::Tls) << call.Response().error;
}

TEST_F(HttpOverLoopback, TlsPeersAreVerified) {
    test::LocalTlsServer tls;
    const std::string port = std::to_string(tls.Port());
    struct Case {
        const char* name;
        std::string url;
        bool trustTheTestCa;
        HttpFailure failure;
    };
    // The second and third rows each change one thing from the first, the trusted CA or the host
    // name, so each failure has one cause. The last row shows that a trusted certificate is not
    // enough when the name in the URL does not match.
    const Case cases[] = {
        {"trusted CA, matching address", "https://127.0.0.1:" + port + "/", true, HttpFailure::None},
        {"unknown CA", "https://127.0.0.1:" + port + "/", false, HttpFailure::Tls},
        {"trusted CA, other host name", "https://localhost:" + port + "/", true, HttpFailure::Tls},
    };
    for (const auto& c : cases) {
        CurlTransportOptions options;
        // Left unset for the unknown CA, so the transport has no reason to accept the test
        // certificate.
        if (c.trustTheTestCa) {
            options.caFile = tls.CertificateFile().string();
        }
        HttpClient client(std::make_shared<CurlTransport>(options));
        const HttpCall call = client.Get(c.url);
        PollUntilDone(client, call);
        EXPECT_EQ(call.Response().failure, c.failure) << c.name << ": " << call.Response().error;
        if (c.failure == HttpFailure::None) {
            EXPECT_EQ(call.Response().body, "secure") << c.name;
        }
    }
}

TEST_F(HttpOverLoopback, HeaderWithLineBreakIsRefusedBeforeSending) {
    HttpClient client = MakeClient();
    // Written out as it stands, the value would end its header line and start a second header,
    // Injected.
    const HttpCall call = client.Get(server_.Url("/echo"), {{"X-Name", "a\r\nInjected: yes"}});
    PollUntilDone(client, call);
    EXPECT_EQ(call.Response().failure, HttpFailure::BadRequest);
    // Checks the server's side as well: the request must be refused before it arrives there, not
    // merely reported as failed.
    EXPECT_EQ(server_.RequestsSeen(), 0);
}

TEST_F(HttpOverLoopback, AnswersPastTheSizeLimitFail) {
    struct Case {
        const char* path;
        HttpFailure failure;
    };
    // The limit of 1000 is inclusive: /bytes/1000 passes and /bytes/1001 fails.
    const Case cases[] = {
        {"/bytes/1000", HttpFailure::None},  {"/bytes/1001", HttpFailure::TooLarge},
        {"/stream/1000", HttpFailure::None}, {"/stream/300000", HttpFailure::TooLarge},
        {"/headers/2", HttpFailure::None},   {"/headers/50", HttpFailure::TooLarge},
    };
    HttpClientOptions options;
    options.maxResponseBytes = 1000;
    // One client serves all the rows, so a request stopped for its size must not spoil the one
    // after it.
    HttpClient client = MakeClient(options);
    for (const auto& c : cases) {
        const HttpCall call = client.Get(server_.Url(c.path));
        PollUntilDone(client, call);
        EXPECT_EQ(call.Response().failure, c.failure) << c.path << ": " << call.Response().error;
        if (c.failure != HttpFailure::None) {
            // A body that went past the limit is not handed over in part.
            EXPECT_TRUE(call.Response().body.empty()) << c.path;
        }
    }
}

TEST_F(HttpOverLoopback, ManyConcurrentRequestsEachGetTheirOwnAnswer) {
    HttpClient client = MakeClient();
    constexpr int kRequests = 48;
    std::vector<HttpCall> calls;
    int callbacks = 0;
    for (int i = 0; i < kRequests; ++i) {
        // Each body names its request, and the -end closes the number, so an answer that is cut
        // short or belongs to another call does not match.
        calls.push_back(client.Post(server_.Url("/echo"), "body-" + std::to_string(i) + "-end", {},
                                    [&](const HttpResponse&) { ++callbacks; }));
    }
    // Waiting for one call polls the client for all of them, so later calls have often finished by
    // the time the loop reaches them.
    for (const auto& call : calls) {
        PollUntilDone(client, call);
    }
    EXPECT_EQ(callbacks, kRequests);
    EXPECT_EQ(client.Pending(), 0u);
    for (int i = 0; i < kRequests; ++i) {
        const std::string& body = calls[i].Response().body;
        // The blank line in front pins the start of the body and ends_with pins its end, so
        // nothing extra can sit on either side.
        EXPECT_TRUE(body.ends_with("\r\n\r\nbody-" + std::to_string(i) + "-end")) << i;
    }
}

TEST_F(HttpOverLoopback, PollReturnsWhileTheServerHoldsTheAnswer) {
    HttpClient client = MakeClient();
    const HttpCall call = client.Get(server_.Url("/hold"));
    // Frames go on while the answer is withheld: if Poll waited for it, this loop would never end.
    int frames = 0;
    // Sending takes polls as well, so the loop runs until the server reports that it holds the
    // request. Otherwise the polls below could pass merely because nothing had been sent yet.
    while (server_.HeldRequests() == 0 && frames < 20000) {
        client.Poll();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server_.HeldRequests(), 1);
    // The server is known to hold the answer now, so these polls must return with the call still
    // open. Only Release() lets it finish.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
    }
    EXPECT_FALSE(call.Done());
    server_.Release();
    PollUntilDone(client, call);
    EXPECT_EQ(call.Response().body, "released");
}

TEST_F(HttpOverLoopback, CancelledCallEndsWithoutCallback) {
    HttpClient client = MakeClient();
    bool called = false;
    // Uses the path that gives no answer, so no response can arrive before the cancel.
    const HttpCall call = client.Get(server_.Url("/silent"), {}, [&](const HttpResponse&) { called = true; });
    client.Poll();
    client.Cancel(call);
    // The cancelled call is checked after this Poll: it is done, counts as Cancelled and no longer
    // adds to Pending().
    client.Poll();
    ASSERT_TRUE(call.Done());
    EXPECT_EQ(call.Response().failure, HttpFailure::Cancelled);
    EXPECT_FALSE(called);
    EXPECT_EQ(client.Pending(), 0u);
}

}  // namespace
}  // namespace engine
