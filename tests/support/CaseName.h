// CaseName: a readable gtest case name made from a case's data, so a failing case of a parameterised
// suite is picked out by name (`ctest -R Base64Test.EncodesAndDecodesBack/Zm9v`). gtest takes letters,
// digits and '_' only: every other run of bytes becomes one '_', and an empty name is "Empty".
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string CaseName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "Empty" : name;
}

// The generator for suites whose case records carry a `name`.
inline constexpr auto NameMember = [](const auto& info) { return CaseName(info.param.name); };

}  // namespace testing_support
