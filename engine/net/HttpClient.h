// HttpClient: non-blocking HTTP for the frame loop. Send() returns an HttpCall at once; Poll(), called
// once per frame on the main thread, moves every exchange on without waiting and, for each that ended,
// stores its response in the call and runs its completion callback (on the polling thread).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/config/Settings.h"
#include "engine/net/HttpMessage.h"
#include "engine/net/HttpTransport.h"

namespace engine {

struct HttpClientOptions {
    std::chrono::milliseconds timeout{15000};
    std::size_t maxResponseBytes = 16u * 1024u * 1024u;

    // "net.timeoutSeconds" and "net.maxResponseBytes", each falling back to the default above.
    static HttpClientOptions FromSettings(const Settings& settings);
};

using HttpCallback = std::function<void(const HttpResponse&)>;

namespace detail {
struct HttpExchange {
    std::optional<HttpResponse> response;
    HttpCallback onDone;
};
}  // namespace detail

// Watches one exchange. Cheap to copy; all copies see the same exchange. A call stays readable after
// the client forgets it.
class HttpCall {
  public:
    HttpCall() = default;

    bool Valid() const { return exchange_ != nullptr; }
    bool Done() const { return exchange_ && exchange_->response.has_value(); }
    // The response; only once Done().
    const HttpResponse& Response() const;

  private:
    friend class HttpClient;
    HttpCall(HttpTransferId id, std::shared_ptr<detail::HttpExchange> exchange)
        : id_(id), exchange_(std::move(exchange)) {}

    HttpTransferId id_ = 0;
    std::shared_ptr<detail::HttpExchange> exchange_;
};

class HttpClient {
  public:
    explicit HttpClient(std::shared_ptr<HttpTransport> transport, HttpClientOptions options = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the frame loop polls. Made on first use on libcurl with Settings::Current(), unless a
    // ScopedHttpClient has put another in its place.
    static HttpClient& Current();

    HttpCall Send(HttpRequest request, HttpCallback onDone = {});
    HttpCall Get(std::string url, HttpHeaders headers = {}, HttpCallback onDone = {});
    HttpCall Post(std::string url, std::string body, HttpHeaders headers = {}, HttpCallback onDone = {});
    // Binary download (a picture): a GET whose body holds the bytes.
    HttpCall Download(std::string url, HttpCallback onDone = {}) {
        return Get(std::move(url), {}, std::move(onDone));
    }

    // Ends the exchange as Cancelled without running its callback.
    void Cancel(const HttpCall& call);

    // Once per frame: never waits. Runs the callbacks of the exchanges that ended.
    void Poll();

    std::size_t Pending() const { return exchanges_.size() + rejected_.size(); }
    const HttpClientOptions& Options() const { return options_; }

  private:
    void Finish(const std::shared_ptr<detail::HttpExchange>& exchange, HttpResponse response);

    std::shared_ptr<HttpTransport> transport_;
    HttpClientOptions options_;
    HttpTransferId nextId_ = 1;
    std::unordered_map<HttpTransferId, std::shared_ptr<detail::HttpExchange>> exchanges_;
    // Requests refused before they reached the transport; they end at the next Poll like any other.
    std::vector<std::pair<std::shared_ptr<detail::HttpExchange>, HttpResponse>> rejected_;
    HttpFinished finished_;
};

// Makes HttpClient::Current() return `client` while this lives (tests, tools).
class ScopedHttpClient {
  public:
    explicit ScopedHttpClient(HttpClient& client);
    ~ScopedHttpClient();
    ScopedHttpClient(const ScopedHttpClient&) = delete;
    ScopedHttpClient& operator=(const ScopedHttpClient&) = delete;

  private:
    HttpClient* previous_;
};

}  // namespace engine
