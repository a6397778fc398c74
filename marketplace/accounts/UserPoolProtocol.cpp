// Building user pool requests and decoding their answers.
#include "marketplace/accounts/UserPoolProtocol.h"

namespace Halvorn {

namespace {

// The operation is named by a header, not by the URL: "SignUp" gives
// "AWSCognitoIdentityProviderService.SignUp".
constexpr std::string_view kTargetPrefix = "AWSCognitoIdentityProviderService.";

AccountError Malformed(std::string message) {
    return AccountError{AccountErrorKind::MalformedAnswer, {}, std::move(message)};
}

// "prefix#Type:extra" -> "Type".
std::string ErrorTypeOf(std::string text) {
    // The colon is cut first because the text after it may contain a '#': "a#B:c#d" becomes "a#B",
    // then "B". The other order would give "d".
    const auto colon = text.find(':');
    if (colon != std::string::npos)
        text.resize(colon);
    const auto hash = text.rfind('#');
    if (hash != std::string::npos)
        text.erase(0, hash + 1);
    return text;
}

}  // namespace

// Gives nothing for a non-object, a missing member or a non-string value, so callers can pass any
// parse result. An empty string counts as present.
std::optional<std::string> StringMember(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object())
        return std::nullopt;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

AccountResult<engine::HttpRequest> BuildUserPoolRequest(const std::string& endpoint,
                                                        std::string_view operation,
                                                        const nlohmann::json& body,
                                                        std::chrono::milliseconds timeout) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = endpoint;
    request.timeout = timeout;
    request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                       {"X-Amz-Target", std::string(kTargetPrefix) + std::string(operation)}};
    try {
        // dump() throws type_error on text that is not valid UTF-8, such as a mangled password; it
        // becomes an ordinary InvalidInput result.
        request.body = body.dump();
    } catch (const nlohmann::json::type_error&) {
        return AccountError{AccountErrorKind::InvalidInput, {}, "a value to send is not valid UTF-8 text"};
    }
    return request;
}

AccountResult<nlohmann::json> DecodeUserPoolAnswer(const engine::HttpResponse& response) {
    if (!response.Answered()) {
        return AccountError{AccountErrorKind::Network,
                            {},
                            std::string(engine::HttpFailureName(response.failure)) + ": " + response.error};
    }
    // With exceptions off, unreadable text yields a discarded value. It is not an object, so the
    // checks below treat it as one without members.
    auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (response.Succeeded()) {
        if (!json.is_object())
            return Malformed("the user pool's answer is not a JSON object");
        return json;
    }
    std::string type;
    // The header is tried first, then "code", then "__type"; each later source is read only while
    // the type is still empty.
    if (auto header = engine::FindHeader(response.headers, "x-amzn-errortype"))
        type = ErrorTypeOf(*header);
    if (type.empty())
        type = ErrorTypeOf(StringMember(json, "code").value_or(""));
    if (type.empty())
        type = ErrorTypeOf(StringMember(json, "__type").value_or(""));
    auto message = StringMember(json, "message");
    if (!message)
        message = StringMember(json, "Message");
    // Catches failures that did not come in the pool's own format: an HTML page with status 502
    // gives "the user pool answered HTTP 502 without an error type".
    if (type.empty()) {
        return Malformed("the user pool answered HTTP " + std::to_string(response.status) +
                         " without an error type");
    }
    return AccountError{AccountErrorKind::Service, std::move(type), message.value_or("")};
}

}  // namespace Halvorn
