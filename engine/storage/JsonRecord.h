// JSON reading and writing of plain records. A record type describes its members once, in declaration
// order, and the same description drives both directions:
//
//     constexpr auto RecordMembers(std::type_identity<Planes>) {
//         return std::tuple{engine::Member("LevelNo", &Planes::LevelNo), engine::Member("PlaneName", ...)};
//     }
//
// The function is found by argument-dependent lookup, so it lives in the record's own namespace. Members
// are written in that order (nlohmann::ordered_json) and read back by name; a missing member, a value of
// the wrong kind or an integer outside int32 is an error naming the member's path.
// Supported member types: int32_t, float, bool, std::string, std::vector of these, described records.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/IoResult.h"

namespace engine {

using Json = nlohmann::ordered_json;

template <class Record, class Value>
struct RecordMember {
    std::string_view name;
    Value Record::*pointer;
};

template <class Record, class Value>
constexpr RecordMember<Record, Value> Member(std::string_view name, Value Record::*pointer) {
    return {name, pointer};
}

template <class T>
concept JsonRecord = requires {
    RecordMembers(std::type_identity<T>{});
};

// The JSON number whose shortest decimal form is the float's shortest decimal form, so 0.1f is written
// as 0.1 (not 0.10000000149011612) and still reads back to the same 32-bit value.
double FloatForJson(float value);

IoResult<Json> ParseJson(std::string_view text);

namespace json_detail {

// Errors carry the path of the member being decoded, e.g. "Plane[2].Upgrade.PlaneBuy.Wood".
struct DecodeContext {
    std::string path;
    std::string error;

    bool Fail(std::string_view expected) {
        error = (path.empty() ? std::string("root") : path) + ": expected " + std::string(expected);
        return false;
    }
};

inline void Write(Json& out, int32_t value) {
    out = value;
}
inline void Write(Json& out, bool value) {
    out = value;
}
inline void Write(Json& out, const std::string& value) {
    out = value;
}
void Write(Json& out, float value);

template <class T>
void Write(Json& out, const std::vector<T>& values);

template <JsonRecord T>
void Write(Json& out, const T& record) {
    out = Json::object();
    std::apply(
        [&](const auto&... member) { ((Write(out[std::string(member.name)], record.*member.pointer)), ...); },
        RecordMembers(std::type_identity<T>{}));
}

template <class T>
void Write(Json& out, const std::vector<T>& values) {
    out = Json::array();
    for (const T& value : values) {
        Write(out.emplace_back(), value);
    }
}

bool Read(const Json& in, int32_t& value, DecodeContext& context);
bool Read(const Json& in, float& value, DecodeContext& context);
bool Read(const Json& in, bool& value, DecodeContext& context);
bool Read(const Json& in, std::string& value, DecodeContext& context);

template <class T>
bool Read(const Json& in, std::vector<T>& values, DecodeContext& context);

template <JsonRecord T>
bool Read(const Json& in, T& record, DecodeContext& context) {
    if (!in.is_object()) {
        return context.Fail("an object");
    }
    const auto readMember = [&](const auto& member) {
        const size_t pathLength = context.path.size();
        if (!context.path.empty()) {
            context.path += '.';
        }
        context.path += member.name;
        const auto found = in.find(member.name);
        const bool ok =
            found == in.end() ? context.Fail("a member") : Read(*found, record.*member.pointer, context);
        if (ok) {
            context.path.resize(pathLength);
        }
        return ok;
    };
    return std::apply([&](const auto&... member) { return (readMember(member) && ...); },
                      RecordMembers(std::type_identity<T>{}));
}

template <class T>
bool Read(const Json& in, std::vector<T>& values, DecodeContext& context) {
    if (!in.is_array()) {
        return context.Fail("an array");
    }
    values.clear();
    values.resize(in.size());
    const size_t pathLength = context.path.size();
    for (size_t i = 0; i < in.size(); ++i) {
        context.path += "[" + std::to_string(i) + "]";
        if (!Read(in[i], values[i], context)) {
            return false;
        }
        context.path.resize(pathLength);
    }
    return true;
}

}  // namespace json_detail

template <JsonRecord T>
Json ToJson(const T& record) {
    Json out;
    json_detail::Write(out, record);
    return out;
}

// Compact text: no indentation, no line breaks, members in declaration order.
template <JsonRecord T>
std::string ToJsonText(const T& record) {
    return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

template <JsonRecord T>
IoResult<T> FromJson(const Json& in) {
    T record{};
    json_detail::DecodeContext context;
    if (!json_detail::Read(in, record, context)) {
        return IoError{context.error};
    }
    return record;
}

template <JsonRecord T>
IoResult<T> FromJsonText(std::string_view text) {
    IoResult<Json> parsed = ParseJson(text);
    if (!parsed) {
        return IoError{parsed.Error()};
    }
    return FromJson<T>(parsed.Value());
}

}  // namespace engine
