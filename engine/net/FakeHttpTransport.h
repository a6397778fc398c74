// FakeHttpTransport: an HttpTransport without a network, for tests of anything that sends requests.
// A handler answers each request (by default 200 with an empty body); a reply can be held back for some
// polls, cut short, hang, or fail. It records every request it was given, in order.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

struct FakeHttpReply {
    HttpResponse response;
    int delayPolls = 0;                     // Advance calls to wait before the reply ends the exchange
    std::optional<std::size_t> truncateTo;  // deliver only this many body bytes
    bool hang = false;                      // never ends (until cancelled)

    static FakeHttpReply Answer(long status, std::string body, HttpHeaders headers = {});
    static FakeHttpReply Fail(HttpFailure failure, std::string error = "injected failure");
};

class FakeHttpTransport final : public HttpTransport {
  public:
    using Handler = std::function<FakeHttpReply(const HttpRequest&)>;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // The `n`th request started (counting from 1) fails, whatever the handler says.
    void FailRequest(std::size_t n, HttpFailure failure = HttpFailure::Connection);

    const std::vector<HttpRequest>& Requests() const { return requests_; }
    std::size_t InFlight() const { return inFlight_.size(); }

    void Start(HttpTransferId id, const HttpRequest& request) override;
    void Advance(HttpFinished& finished) override;
    void Cancel(HttpTransferId id) override;

  private:
    struct Transfer {
        HttpTransferId id;
        FakeHttpReply reply;
    };

    Handler handler_;
    std::map<std::size_t, HttpFailure> failures_;
    std::vector<HttpRequest> requests_;
    std::deque<Transfer> inFlight_;
};

}  // namespace engine
