// Validation of asset names before they become file paths.
#include "engine/render/AssetName.h"

namespace engine {
namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

bool IsSafeAssetName(std::string_view name) {
    constexpr std::size_t kMaxLength = 200;
    if (name.empty() || name.size() > kMaxLength) {
        return false;
    }
    std::size_t partStart = 0;
    // The loop runs one step past the last character so that the end of the name closes the final
    // part just as a '/' does. "ui/" thus ends in an empty part and is refused, like "/ui" at i =
    // 0 and "a//b" in the middle.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") {
                return false;
            }
            partStart = i + 1;
        } else if (!IsNameCharacter(name[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
