// Fuzz target: the user pool's answers. The first byte picks the status and whether an error-type
// header comes along; the second byte's length of text is that header; the rest is the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marketplace/accounts/UserPoolProtocol.h"

namespace {

constexpr long kStatuses[] = {200, 204, 400, 403, 500, 503, 302, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    engine::HttpResponse response;
    response.status = kStatuses[data[0] & 7];
    const std::size_t headerLength = data[1] <= size - 2 ? data[1] : size - 2;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    if ((data[0] & 8) != 0) {
        response.headers.emplace_back("x-amzn-errortype", std::string(rest.substr(0, headerLength)));
        rest.remove_prefix(headerLength);
    }
    response.body = std::string(rest);
    const auto answer = Halvorn::DecodeUserPoolAnswer(response);
    if (answer) {
        for (const char* name : {"Session", "ChallengeName", "UserSub", "AccessToken"}) {
            static_cast<void>(Halvorn::StringMember(answer.Value(), name));
        }
    } else {
        static_cast<void>(answer.Error().Describe());
    }
    return 0;
}
