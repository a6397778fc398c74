// HttpAdServer: the ad network's HTTP protocol (GET /v1/fill, POST /v1/fills/<id>/shown|completed,
// GET /health) on a private HttpClient polled by the calling SDK thread.
#include "ads/AdServer.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace ads {
namespace {

// Speaks the ad network's HTTP protocol and turns its answers into fills, view tickets or
// AdErrors. Each call builds a request and passes it to Exchange, which blocks the calling thread
// until there is an answer or a failure; DecodeFill or ErrorOf then interprets it. The id of a
// decoded fill is what ReportShown and ReportCompleted send back. AdServer::Current creates one
// server from the settings on first use, and ScopedAdServer puts another in its place for a while;
// both work on the same pointer under one mutex.
constexpr auto kPollPause = std::chrono::milliseconds(2);
// 65,536 bytes; Exchange sets this as the response limit of every request.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
// A completion the network calls too early (the view's clock ran ahead of the network's, as in headless
// runs whose frames step faster than the wall clock) is reported again once the rest of the ad's length
// has passed: at most this often, and only for waits up to the longest ad.
constexpr int kEarlyCompletionRetries = 3;
// Equals the 600 seconds that DecodeFill accepts as the longest ad, so the two limits should
// change together.
constexpr double kLongestWaitMs = 600'000;
constexpr auto kWaitMargin = std::chrono::milliseconds(20);

std::mutex& InstalledMutex() {
    // Never destroyed: the SDK threads may still use it while the process ends.
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}

// Callers must hold InstalledMutex for as long as they use the returned reference, because it is
// the shared pointer itself and not a copy.
std::shared_ptr<AdServer>& Installed() {
    // Never destroyed: the SDK threads may still use it while the process ends.
    static std::shared_ptr<AdServer>& server = *new std::shared_ptr<AdServer>;
    return server;
}

// Percent-encodes each byte other than alphanumerics and the four marks, so a unit or player id
// cannot add parameters to the query. A space is 0x20: 0x20 >> 4 is 2 and 0x20 & 15 is 0, which
// gives "%20".
std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char is not valid for isalnum and would give a wrong index into
    // kHex.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Fill ids are the network's hex ids; anything else never reaches a URL path.
bool IsFillId(const std::string& id) {
    // Lower case only, 1 to 64 characters: "3fa9" passes, while "3FA9", "a/b" and an empty id do
    // not.
    return !id.empty() && id.size() <= 64 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Compares with AdFormatName instead of keeping a second table, so both directions agree. The
// match is case-sensitive, and a new format must be added to this list as well.
std::optional<AdFormat> FormatNamed(std::string_view name) {
    for (const AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        if (AdFormatName(format) == name) {
            return format;
        }
    }
    return std::nullopt;
}

// An exchange that brought no usable answer, as an AdError.
AdError ErrorOf(const engine::HttpResponse& response) {
    if (!response.Answered()) {
        return {AdFailure::Network,
                std::string(engine::HttpFailureName(response.failure)) + ": " + response.error};
    }
    // Parsing is told not to throw: a body that is not JSON gives a value that is no object, and
    // the message becomes, for example, "HTTP 502".
    const auto json = nlohmann::json::parse(response.body, nullptr, false);
    // The type is tested first because reading a member as a string throws when it holds something
    // else.
    const std::string message = json.is_object() && json.value("message", nlohmann::json()).is_string()
                                    ? json.value("message", "")
                                    : "HTTP " + std::to_string(response.status);
    if (response.status == 204) {
        return {AdFailure::NoFill, "no fill"};
    }
    // A 404 becomes InvalidRequest and a 503 becomes Server. Server also takes what remains, such
    // as a 201 that RequestFill does not accept.
    if (response.status >= 400 && response.status < 500) {
        return {AdFailure::InvalidRequest, message};
    }
    return {AdFailure::Server, message};
}

// How long to wait before reporting a completion again: none unless the network answered TOO_EARLY
// with a sane retryAfterMs.
std::optional<std::chrono::milliseconds> EarlyCompletionWait(const engine::HttpResponse& response) {
    if (response.status != 409) {
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (!json.is_object() || json.value("code", nlohmann::json()) != "TOO_EARLY") {
        return std::nullopt;
    }
    const auto wait = json.value("retryAfterMs", nlohmann::json());
    if (!wait.is_number() || !(wait.get<double>() > 0 && wait.get<double>() <= kLongestWaitMs)) {
        return std::nullopt;
    }
    // Rounded up so the repeat is not early by a fraction: 1499.2 becomes 1500, and with the
    // margin the wait is 1520 ms.
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(wait.get<double>()))) + kWaitMargin;
}

}  // namespace

std::optional<AdFill> DecodeFill(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("fill") || !json["fill"].is_object()) {
        return std::nullopt;
    }
    const auto& fill = json["fill"];
    // Presence and type are checked before any read, since get throws on a wrong type; one bad
    // member rejects the whole fill.
    for (const char* member : {"id", "unit", "format", "picture", "headline"}) {
        if (!fill.contains(member) || !fill[member].is_string()) {
            return std::nullopt;
        }
    }
    if (!fill.contains("seconds") || !fill["seconds"].is_number()) {
        return std::nullopt;
    }
    const auto format = FormatNamed(fill["format"].get<std::string>());
    const double seconds = fill["seconds"].get<double>();
    const std::string id = fill["id"].get<std::string>();
    // An unknown format, a malformed id or a length outside the range above 0 and up to 600
    // seconds is refused here, so later code need not check again.
    if (!format || !IsFillId(id) || !(seconds > 0 && seconds <= 600)) {
        return std::nullopt;
    }
    return AdFill{id,
                  fill["unit"].get<std::string>(),
                  *format,
                  fill["picture"].get<std::string>(),
                  fill["headline"].get<std::string>(),
                  seconds};
}

// Creation happens under the lock, so two threads asking first at the same time get the same
// server. The returned pointer shares ownership, so the caller's server stays alive even if it is
// replaced meanwhile.
std::shared_ptr<AdServer> AdServer::Current() {
    std::lock_guard lock(InstalledMutex());
    if (!Installed()) {
        Installed() = HttpAdServer::FromSettings(engine::Settings::Current());
    }
    return Installed();
}

HttpAdServer::HttpAdServer(std::string baseUrl, std::chrono::milliseconds timeout,
                           std::shared_ptr<engine::HttpTransport> transport)
    : baseUrl_(std::move(baseUrl)),
      timeout_(timeout),
      transport_(std::move(transport)),
      curlOptions_(engine::CurlTransportOptions::FromSettings(engine::Settings::Current())) {
    // The paths added later begin with a slash, so one left here would give "//v1/fill".
    while (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
}

std::shared_ptr<HttpAdServer> HttpAdServer::FromSettings(const engine::Settings& settings) {
    const int seconds = settings.GetInt("ads.timeoutSeconds", 15);
    // A setting of zero or less falls back to 15 seconds.
    return std::make_shared<HttpAdServer>(settings.GetString("ads.endpoint", "http://127.0.0.1:4102"),
                                          std::chrono::seconds(seconds > 0 ? seconds : 15));
}

engine::HttpResponse HttpAdServer::Exchange(engine::HttpRequest request) const {
    // Each exchange has its own client, so threads do not share one. A transport given to the
    // constructor is shared by all exchanges; otherwise a new one is made each time.
    engine::HttpClient client(transport_ ? transport_
                                         : std::make_shared<engine::CurlTransport>(curlOptions_));
    request.timeout = timeout_;
    request.maxResponseBytes = kMaxAnswerBytes;
    const engine::HttpCall call = client.Send(std::move(request));
    while (!call.Done()) {
        client.Poll();
        // Checked again after polling, so a call that has just finished returns without another
        // pause.
        if (!call.Done()) {
            std::this_thread::sleep_for(kPollPause);
        }
    }
    return call.Response();
}

FillAnswer HttpAdServer::RequestFill(const FillRequest& request) {
    engine::HttpRequest get;
    get.url = baseUrl_ + "/v1/fill?unit=" + Escaped(request.unit) +
              "&format=" + std::string(AdFormatName(request.format)) + "&player=" + Escaped(request.playerId);
    if (!request.accessToken.empty()) {
        get.headers.emplace_back("Authorization", request.accessToken);
    }
    const engine::HttpResponse response = Exchange(std::move(get));
    // A 204 must go to ErrorOf to be reported as NoFill; decoding its empty body would make it
    // InvalidResponse.
    if (response.status != 200 || !response.Succeeded()) {
        return {std::nullopt, ErrorOf(response)};
    }
    auto fill = DecodeFill(response.body);
    if (!fill) {
        return {std::nullopt, {AdFailure::InvalidResponse, "the answer is not a fill"}};
    }
    return {std::move(fill), {}};
}

std::optional<AdError> HttpAdServer::ReportShown(const std::string& fillId) {
    if (!IsFillId(fillId)) {
        return AdError{AdFailure::InvalidRequest, "not a fill id"};
    }
    const engine::HttpResponse response =
        Exchange({engine::HttpMethod::Post, baseUrl_ + "/v1/fills/" + fillId + "/shown", {}, "", {}, {}});
    if (!response.Succeeded()) {
        return ErrorOf(response);
    }
    return std::nullopt;
}

CompletionAnswer HttpAdServer::ReportCompleted(const std::string& fillId) {
    if (!IsFillId(fillId)) {
        return {false, "", {AdFailure::InvalidRequest, "not a fill id"}};
    }
    const engine::HttpRequest post{
        engine::HttpMethod::Post, baseUrl_ + "/v1/fills/" + fillId + "/completed", {}, "", {}, {}};
    engine::HttpResponse response = Exchange(post);
    // At most four posts in all. The loop ends at the first answer that is not a usable TOO_EARLY,
    // success included. The sleeps block the calling thread, in the worst case for 3 * 600,020 ms,
    // besides the exchanges themselves.
    for (int retry = 0; retry < kEarlyCompletionRetries; ++retry) {
        const auto wait = EarlyCompletionWait(response);
        if (!wait) {
            break;
        }
        std::this_thread::sleep_for(*wait);
        response = Exchange(post);
    }
    if (!response.Succeeded()) {
        return {false, "", ErrorOf(response)};
    }
    const auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (!json.is_object()) {
        return {false, "", {AdFailure::InvalidResponse, "the answer is not JSON"}};
    }
    // A missing ticket, or one that is not a string, is no error: the answer is ok with an empty
    // ticket.
    const auto ticket = json.value("ticket", nlohmann::json());
    return {true, ticket.is_string() ? ticket.get<std::string>() : "", {}};
}

// Any successful status counts as healthy; the body is not read.
std::optional<AdError> HttpAdServer::Probe() {
    const engine::HttpResponse response =
        Exchange({engine::HttpMethod::Get, baseUrl_ + "/health", {}, "", {}, {}});
    if (!response.Succeeded()) {
        return ErrorOf(response);
    }
    return std::nullopt;
}

// The saved pointer may be null if no server was installed yet; once it is put back, the next
// Current creates one from the settings.
ScopedAdServer::ScopedAdServer(std::shared_ptr<AdServer> server) {
    std::lock_guard lock(InstalledMutex());
    previous_ = std::exchange(Installed(), std::move(server));
}

// Puts back what the constructor found, so nested scopes must end in the reverse order of their
// creation.
ScopedAdServer::~ScopedAdServer() {
    std::lock_guard lock(InstalledMutex());
    Installed() = std::move(previous_);
}

}  // namespace ads
