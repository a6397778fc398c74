// The non-template parts of the JSON record helper: numbers, strings and parsing.
#include "engine/storage/JsonRecord.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace engine {

// Converts between JSON values and C++ scalars, turning parser exceptions and unsuitable values
// into error results. Floats go out through their shortest decimal text; the Read overloads check
// kind and range before they assign, so a rejected value leaves the target untouched.
double FloatForJson(float value) {
    assert(std::isfinite(value) && "JSON cannot hold a non-finite number: the value came from a bug");
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0;
    std::from_chars(text, written.ptr, result);
    return result;
}

IoResult<Json> ParseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        return IoError{std::string("not valid JSON: ") + error.what()};
    }
}

namespace json_detail {

void Write(Json& out, float value) {
    out = FloatForJson(value);
}

bool Read(const Json& in, int32_t& value, DecodeContext& context) {
    // The parser stores non-negative integers as unsigned, so they are compared as uint64_t;
    // reading them as int64_t first could turn a huge value negative.
    if (in.is_number_unsigned()) {
        const auto number = in.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return context.Fail("a 32-bit integer");
        }
        value = static_cast<int32_t>(number);
        return true;
    }
    if (in.is_number_integer()) {
        // Only negative numbers reach this branch from parsed text, but a Json built in code may
        // hold a positive signed integer, so both bounds are checked.
        const auto number = in.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            return context.Fail("a 32-bit integer");
        }
        value = static_cast<int32_t>(number);
        return true;
    }
    return context.Fail("an integer");
}

bool Read(const Json& in, float& value, DecodeContext& context) {
    // Integers count as numbers too, so 3 reads as 3.0f.
    if (!in.is_number()) {
        return context.Fail("a number");
    }
    const auto number = in.get<double>();
    // Numbers up to half a step above the largest float still round to it; beyond that they would
    // become infinite.
    const double roundsToInfinity = std::numeric_limits<float>::max() + std::ldexp(1.0, 103);
    // The negated comparison also rejects NaN. The limit itself is excluded because a tie rounds
    // to even, which here is infinity.
    if (!(std::fabs(number) < roundsToInfinity)) {
        return context.Fail("a number within 32-bit float range");
    }
    value = static_cast<float>(number);
    return true;
}

bool Read(const Json& in, bool& value, DecodeContext& context) {
    if (!in.is_boolean()) {
        return context.Fail("true or false");
    }
    value = in.get<bool>();
    return true;
}

bool Read(const Json& in, std::string& value, DecodeContext& context) {
    if (!in.is_string()) {
        return context.Fail("a string");
    }
    value = in.get<std::string>();
    return true;
}

}  // namespace json_detail
}  // namespace engine
