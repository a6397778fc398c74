// The user pool's wire protocol (AWS JSON 1.1): every operation is a POST to the endpoint with the headers
// "Content-Type: application/x-amz-json-1.1" and "X-Amz-Target: AWSCognitoIdentityProviderService.<Op>"
// and a JSON object body. An answer is a JSON object on 2xx; an error names its type in the header
// x-amzn-errortype (the part before ":"), else in the body's "code" or "__type" (the part after "#"),
// with the text in "message".
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/net/HttpMessage.h"
#include "marketplace/accounts/AccountResult.h"

namespace Halvorn {

// The request for `operation`; fails (InvalidInput) when the body holds text that is not UTF-8.
AccountResult<engine::HttpRequest> BuildUserPoolRequest(const std::string& endpoint,
                                                        std::string_view operation,
                                                        const nlohmann::json& body,
                                                        std::chrono::milliseconds timeout);

// The answer's JSON object, or why there is none: Network (no answer), Service (the pool's error type
// and message), MalformedAnswer (not a JSON object, or an error without a type).
AccountResult<nlohmann::json> DecodeUserPoolAnswer(const engine::HttpResponse& response);

// A string member of an answer object, or nothing when it is absent or not a string.
std::optional<std::string> StringMember(const nlohmann::json& object, std::string_view name);

}  // namespace Halvorn
