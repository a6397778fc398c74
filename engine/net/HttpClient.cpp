// HttpClient: request checks, the exchange table and the per-frame poll.
#include "engine/net/HttpClient.h"

#include <cassert>

#include "engine/net/CurlTransport.h"

namespace engine {
namespace {

// Sends requests through a transport and hands out the results from Poll, which has to be called
// regularly for a call to complete. Send either queues a refusal in rejected_ or enters the
// exchange in the table and starts it; the returned HttpCall shares that exchange. Poll delivers
// the refusals, then what the transport has finished, and Finish stores each response before
// running its callback. While overrideClient is set, Current returns it in place of the
// process-wide client.
HttpClient* overrideClient = nullptr;

// CR, LF or NUL: any of them would end a header line early.
bool HasLineBreak(const std::string& text) {
    // The length is spelled out because the view would otherwise end at the NUL and not search for
    // it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// A reason to refuse the request before anything is sent, or nothing.
std::optional<std::string> Refusal(const HttpRequest& request) {
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        return "only http and https URLs are fetched";
    }
    // A line break in a header would let one header smuggle in others.
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            return "malformed header \"" + (HasLineBreak(name) ? std::string("?") : name) + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace

HttpClientOptions HttpClientOptions::FromSettings(const Settings& settings) {
    HttpClientOptions options;
    const double seconds = settings.GetDouble("net.timeoutSeconds", 0);
    if (seconds > 0) {
        // Whole milliseconds: 2.5 seconds becomes 2500. A missing, zero or negative setting keeps
        // the default.
        options.timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    const double maxBytes = settings.GetDouble("net.maxResponseBytes", 0);
    if (maxBytes > 0) {
        options.maxResponseBytes = static_cast<std::size_t>(maxBytes);
    }
    return options;
}

const HttpResponse& HttpCall::Response() const {
    assert(Done() && "HttpCall::Response read before the call is done");
    return *exchange_->response;
}

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport, HttpClientOptions options)
    : transport_(std::move(transport)), options_(options) {
    assert(transport_ && "HttpClient needs a transport");
}

HttpClient& HttpClient::Current() {
    if (overrideClient) {
        // Returns before the static below is reached, so an override in place from the start keeps
        // the curl transport from being built.
        return *overrideClient;
    }
    // Built on the first call, with the settings as they are then; later changes to them do not
    // reach this client.
    static HttpClient client(
        std::make_shared<CurlTransport>(CurlTransportOptions::FromSettings(Settings::Current())),
        HttpClientOptions::FromSettings(Settings::Current()));
    return client;
}

HttpCall HttpClient::Send(HttpRequest request, HttpCallback onDone) {
    auto exchange = std::make_shared<detail::HttpExchange>();
    exchange->onDone = std::move(onDone);
    const HttpTransferId id = nextId_++;
    if (auto refusal = Refusal(request)) {
        // Kept for the next Poll, so the caller holds its HttpCall before the callback hears of
        // the refusal.
        rejected_.emplace_back(exchange, HttpResponse::Failed(HttpFailure::BadRequest, *refusal));
        return HttpCall(id, exchange);
    }
    // A timeout of zero or less counts as not given, whereas a size limit of 0 is kept as it is.
    if (!request.timeout || request.timeout->count() <= 0) {
        request.timeout = options_.timeout;
    }
    if (!request.maxResponseBytes) {
        request.maxResponseBytes = options_.maxResponseBytes;
    }
    exchanges_.emplace(id, exchange);
    transport_->Start(id, request);
    return HttpCall(id, exchange);
}

HttpCall HttpClient::Get(std::string url, HttpHeaders headers, HttpCallback onDone) {
    return Send(HttpRequest{HttpMethod::Get, std::move(url), std::move(headers), {}, {}, {}},
                std::move(onDone));
}

HttpCall HttpClient::Post(std::string url, std::string body, HttpHeaders headers, HttpCallback onDone) {
    return Send(HttpRequest{HttpMethod::Post, std::move(url), std::move(headers), std::move(body), {}, {}},
                std::move(onDone));
}

void HttpClient::Cancel(const HttpCall& call) {
    if (!call.exchange_ || call.Done()) {
        return;
    }
    // A refused request never entered the table, so the transport is told only about exchanges it
    // was given.
    if (exchanges_.erase(call.id_) > 0) {
        transport_->Cancel(call.id_);
    }
    std::erase_if(rejected_, [&](const auto& entry) { return entry.first == call.exchange_; });
    // The callback is dropped without being run; the caller reads the Cancelled result from the
    // call.
    call.exchange_->onDone = nullptr;
    call.exchange_->response = HttpResponse::Failed(HttpFailure::Cancelled, "cancelled");
}

void HttpClient::Poll() {
    // Callbacks may send new requests; they are polled from the next frame on.
    auto rejected = std::move(rejected_);
    rejected_.clear();
    for (auto& [exchange, response] : rejected) {
        Finish(exchange, std::move(response));
    }
    finished_.clear();
    transport_->Advance(finished_);
    // Moved into a local because a callback that polls again would clear the member while this
    // loop walks it.
    HttpFinished finished = std::move(finished_);
    finished_.clear();
    for (auto& [id, response] : finished) {
        const auto found = exchanges_.find(id);
        if (found == exchanges_.end()) {
            // A callback earlier in this loop may have cancelled this exchange, and its late
            // result is then dropped.
            continue;
        }
        auto exchange = std::move(found->second);
        // Out of the table before the callback runs, which may itself send or cancel and so change
        // the map.
        exchanges_.erase(found);
        Finish(exchange, std::move(response));
    }
}

void HttpClient::Finish(const std::shared_ptr<detail::HttpExchange>& exchange, HttpResponse response) {
    exchange->response = std::move(response);
    // Moved to a local, so the callback runs at most once and whatever it captured, perhaps the
    // call itself, is released when it returns.
    if (auto onDone = std::move(exchange->onDone)) {
        exchange->onDone = nullptr;
        onDone(*exchange->response);
    }
}

ScopedHttpClient::ScopedHttpClient(HttpClient& client) : previous_(overrideClient) {
    overrideClient = &client;
}

ScopedHttpClient::~ScopedHttpClient() {
    // Puts back what was there before, so scopes can nest as long as they end in reverse order.
    overrideClient = previous_;
}

}  // namespace engine
