// HttpRequest and HttpResponse: what goes out and what comes back (or why nothing did).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

// Why an exchange ended without an answer. `None` means an answer arrived, whatever its status.
enum class HttpFailure {
    None,
    Connection,  // refused, reset, name not resolved, nothing received
    Timeout,     // no complete answer within the request's timeout
    TooLarge,    // the answer passed the size limit
    Tls,         // certificate or handshake rejected
    BadRequest,  // unusable URL, scheme other than http/https, a header with a line break
    Cancelled,
    Other,
};

std::string_view HttpFailureName(HttpFailure failure);

using HttpHeader = std::pair<std::string, std::string>;
using HttpHeaders = std::vector<HttpHeader>;

// First value of header `name`, matched without regard to case.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;  // sent with Post
    // Unset: the client's defaults. The transport always sees both set.
    std::optional<std::chrono::milliseconds> timeout;
    std::optional<std::size_t> maxResponseBytes;
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    std::string error;  // what went wrong, empty when an answer arrived
    long status = 0;
    HttpHeaders headers;
    std::string body;  // the answer's bytes: text or binary (pictures)

    // An answer arrived (any status).
    bool Answered() const { return failure == HttpFailure::None; }
    // An answer arrived with a 2xx status.
    bool Succeeded() const { return Answered() && status >= 200 && status < 300; }

    static HttpResponse Failed(HttpFailure failure, std::string error);
};

}  // namespace engine
