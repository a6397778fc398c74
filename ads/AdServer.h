// AdServer: the ad network's servers as the SDK layers see them. Calls block and are made only on an
// SDK's own thread. HttpAdServer speaks to the network over HTTP ("ads.endpoint"); tests install their
// own with ScopedAdServer.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "ads/AdFill.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"

namespace ads {

struct FillRequest {
    std::string unit;
    AdFormat format = AdFormat::Banner;
    std::string playerId;  // the player the view is credited to; empty before sign-in
    // The player's access token, empty before sign-in. The network gives rewarded fills only with it
    // and credits their views to the token's player.
    std::string accessToken;
};

class AdServer {
  public:
    virtual ~AdServer() = default;

    virtual FillAnswer RequestFill(const FillRequest& request) = 0;
    // The view of a fill started; nothing on success.
    virtual std::optional<AdError> ReportShown(const std::string& fillId) = 0;
    virtual CompletionAnswer ReportCompleted(const std::string& fillId) = 0;
    // The network is reachable (initialisation).
    virtual std::optional<AdError> Probe() = 0;

    // The server the SDK layers use: the installed one, else an HttpAdServer made on first use from
    // Settings::Current(). Any thread.
    static std::shared_ptr<AdServer> Current();
};

class HttpAdServer final : public AdServer {
  public:
    // `baseUrl` like "http://127.0.0.1:4102" (a trailing "/" is dropped); libcurl unless a transport is
    // given (tests).
    HttpAdServer(std::string baseUrl, std::chrono::milliseconds timeout,
                 std::shared_ptr<engine::HttpTransport> transport = {});
    // "ads.endpoint" and "ads.timeoutSeconds".
    static std::shared_ptr<HttpAdServer> FromSettings(const engine::Settings& settings);

    FillAnswer RequestFill(const FillRequest& request) override;
    std::optional<AdError> ReportShown(const std::string& fillId) override;
    CompletionAnswer ReportCompleted(const std::string& fillId) override;
    std::optional<AdError> Probe() override;

  private:
    // Sends and waits for the end of the exchange, on a client of its own, so the two SDK threads never
    // wait for each other's (perhaps slow) answers.
    engine::HttpResponse Exchange(engine::HttpRequest request) const;

    std::string baseUrl_;
    std::chrono::milliseconds timeout_;
    std::shared_ptr<engine::HttpTransport> transport_;  // given by a test, else none: libcurl per exchange
    engine::CurlTransportOptions curlOptions_;
};

// Makes AdServer::Current() return `server` while this lives (tests).
class ScopedAdServer {
  public:
    explicit ScopedAdServer(std::shared_ptr<AdServer> server);
    ~ScopedAdServer();
    ScopedAdServer(const ScopedAdServer&) = delete;
    ScopedAdServer& operator=(const ScopedAdServer&) = delete;

  private:
    std::shared_ptr<AdServer> previous_;
};

// Reads a fill answer body; none when it is not a well-formed fill.
std::optional<AdFill> DecodeFill(const std::string& body);

}  // namespace ads
