// AnswerDecoder: parsing with limits, and the reads of scalar members.
#include "marketplace/client/AnswerDecoder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Halvorn {
namespace {

// Text of nothing but blanks gives an empty view, which ParseNumber refuses. The result points
// into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// std::from_chars ignores the locale but accepts neither leading blanks nor "+", so both are
// removed first. The whole text must be used up: "12a" stops at "a" and fails. By then `out` may
// already hold 12, so its value means nothing after a false result.
template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Deepest nesting of arrays and objects in JSON text, brackets inside strings not counted. Measured
// before parsing so that hostile nesting is refused without building it.
std::size_t NestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" inside a string does not end it and
                // expose the brackets that follow.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<AnswerJson> ParseAnswer(std::string_view body) {
    // The size is tested before the scan, so an oversized body is not even walked. Both limits are
    // inclusive: 64 levels pass and 65 do not.
    if (body.empty() || body.size() > kMaxAnswerBytes || NestingDepth(body) > kMaxAnswerDepth) {
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    AnswerJson json = AnswerJson::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return json;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Member names are ASCII; folding by hand keeps the locale out of the hot loop of decoding.
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // The length test must come first: std::equal is given no end for the second range and would
    // read past a shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// Later matches overwrite earlier ones, as they do in ReadRecordMembers:
// {"data":1,"DATA":2,"Data":null} yields the 2. The pointer leads into `object` and lasts no
// longer than it does.
const AnswerJson* MemberIgnoringCase(const AnswerJson& object, std::string_view name) {
    const AnswerJson* found = nullptr;
    if (object.is_object()) {
        for (const auto& item : object.items()) {
            if (!item.value().is_null() && SameNameIgnoringCase(item.key(), name)) {
                found = &item.value();
            }
        }
    }
    return found;
}

bool ReadMember(const AnswerJson& json, std::int32_t& out) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are handled first because is_number_integer is true for them too. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kMax)) {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (value < kMin || value > kMax) {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    if (json.is_number_float()) {
        // A whole number written with a fraction part (3.0) still reads as an integer.
        const double value = json.get<double>();
        // A double holds both int32 limits exactly, so these comparisons are precise, and they
        // must precede the cast, which is undefined out of range. 3.5 is refused, 1e3 reads as
        // 1000.
        if (!std::isfinite(value) || value != std::trunc(value) || value < kMin || value > kMax) {
            return false;
        }
        out = static_cast<std::int32_t>(value);
        return true;
    }
    if (json.is_string()) {
        // Text is stricter than a JSON number here: "42" reads, but "3.0" fails at the point, and
        // "3000000000" is out of range.
        return ParseNumber(json.get_ref<const std::string&>(), out);
    }
    return false;
}

bool ReadMember(const AnswerJson& json, double& out) {
    if (json.is_number()) {
        out = json.get<double>();
        return true;
    }
    if (json.is_string()) {
        double value = 0;
        // from_chars accepts "inf" and "nan", hence the finite check. Parsing into a local leaves
        // `out` untouched on failure.
        if (!ParseNumber(json.get_ref<const std::string&>(), value) || !std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }
    return false;
}

bool ReadMember(const AnswerJson& json, float& out) {
    double value = 0;
    // Reads as double first so the range can be tested before narrowing: 1e39 is refused, since a
    // float ends near 3.4e38.
    if (!ReadMember(json, value) || std::abs(value) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// Numbers do not count as yes or no: 1, 0 and "1" are all refused, which makes a record holding
// them undecodable.
bool ReadMember(const AnswerJson& json, bool& out) {
    if (json.is_boolean()) {
        out = json.get<bool>();
        return true;
    }
    if (json.is_string()) {
        const std::string_view text = Trimmed(json.get_ref<const std::string&>());
        if (SameNameIgnoringCase(text, "true") || SameNameIgnoringCase(text, "false")) {
            out = SameNameIgnoringCase(text, "true");
            return true;
        }
    }
    return false;
}

// Booleans, lists and objects are refused instead of being turned into text.
bool ReadMember(const AnswerJson& json, std::string& out) {
    if (json.is_string()) {
        out = json.get<std::string>();
        return true;
    }
    if (json.is_number()) {
        out = json.dump();  // a number where text is declared keeps its decimal text
        return true;
    }
    return false;
}

}  // namespace Halvorn
