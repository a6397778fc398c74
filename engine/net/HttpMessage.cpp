// HttpRequest and HttpResponse helpers.
#include "engine/net/HttpMessage.h"

#include <algorithm>
#include <cctype>

namespace engine {

// Puts failures into words, searches headers and builds failed responses, sharing no state; the
// names returned here view string literals, so they never dangle.
std::string_view HttpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "none";
        case HttpFailure::Connection:
            return "connection";
        case HttpFailure::Timeout:
            return "timeout";
        case HttpFailure::TooLarge:
            return "too large";
        case HttpFailure::Tls:
            return "tls";
        case HttpFailure::BadRequest:
            return "bad request";
        case HttpFailure::Cancelled:
            return "cancelled";
        case HttpFailure::Other:
            return "other";
    }
    // Reached only by values outside the enumerators, such as a cast integer.
    return "other";
}

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
    const auto sameName = [name](const HttpHeader& header) {
        // Passing both ends makes differing lengths unequal, so "Content" does not match
        // "Content-Type".
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              // std::tolower has undefined behaviour for negative chars, hence the
                              // casts.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    const auto found = std::find_if(headers.begin(), headers.end(), sameName);
    // A copy that outlives the list; an empty value still differs from nullopt.
    return found == headers.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Status stays 0; pass a failure other than None, or Answered() will be true.
HttpResponse HttpResponse::Failed(HttpFailure failure, std::string error) {
    HttpResponse response;
    response.failure = failure;
    response.error = std::move(error);
    return response;
}

}  // namespace engine
