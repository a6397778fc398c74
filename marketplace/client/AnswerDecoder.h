// AnswerDecoder: turns the service's answer text into a marketplace record. Members are matched by
// name without regard to letter case; members the record does not declare are skipped; JSON null and
// missing members keep their defaults. A member of the wrong JSON type (text not readable as the
// declared number, an object where a list is declared, ...) makes the whole answer undecodable, and so
// do an empty body, text that is not JSON, more than kMaxAnswerBytes, or nesting deeper than
// kMaxAnswerDepth. Undecodable answers give no record; nothing here throws or crashes on bad input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "marketplace/client/AnswerEnvelope.h"
#include "marketplace/client/RecordMembers.h"

namespace Halvorn {

using AnswerJson = nlohmann::ordered_json;

inline constexpr std::size_t kMaxAnswerBytes = 16u * 1024u * 1024u;
inline constexpr std::size_t kMaxAnswerDepth = 64;

// The answer as JSON, or nothing when it is empty, not JSON, too large or too deep.
std::optional<AnswerJson> ParseAnswer(std::string_view body);

// Scalar reads: false when `json` cannot be read as the declared type.
bool ReadMember(const AnswerJson& json, std::int32_t& out);
bool ReadMember(const AnswerJson& json, double& out);
bool ReadMember(const AnswerJson& json, float& out);
bool ReadMember(const AnswerJson& json, bool& out);
bool ReadMember(const AnswerJson& json, std::string& out);

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Declared together so each can read members of the others' types.
template <MarketplaceRecord Record>
bool ReadMember(const AnswerJson& json, Record& out);
template <class Data>
bool ReadMember(const AnswerJson& json, AnswerEnvelope<Data>& out);
template <class T>
bool ReadMember(const AnswerJson& json, std::optional<T>& out);
template <class T>
bool ReadMember(const AnswerJson& json, std::vector<T>& out);

template <class T>
bool ReadMember(const AnswerJson& json, std::optional<T>& out) {
    T value{};
    if (!ReadMember(json, value)) {
        return false;
    }
    out = std::move(value);
    return true;
}

// Null entries of a list are left out: a list holds only real entries.
template <class T>
bool ReadMember(const AnswerJson& json, std::vector<T>& out) {
    if (!json.is_array()) {
        return false;
    }
    out.clear();
    out.reserve(json.size());
    for (const auto& element : json) {
        if (element.is_null()) {
            continue;
        }
        T value{};
        if (!ReadMember(element, value)) {
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}

// Reads the members `json` holds into `out`, leaving the others at their defaults.
template <MarketplaceRecord Record>
bool ReadRecordMembers(const AnswerJson& json, Record& out) {
    if (!json.is_object()) {
        return false;
    }
    const auto members = Members(static_cast<const Record*>(nullptr));
    for (const auto& item : json.items()) {
        const std::string& name = item.key();
        const AnswerJson& value = item.value();
        if (value.is_null()) {
            continue;
        }
        bool readable = true;
        std::apply(
            [&](const auto&... member) {
                // The first declared member of that name takes the value; unknown names are skipped.
                ((SameNameIgnoringCase(member.name, name)
                      ? (readable = ReadMember(value, out.*(member.pointer)), true)
                      : false) ||
                 ...);
            },
            members);
        if (!readable) {
            return false;
        }
    }
    return true;
}

template <MarketplaceRecord Record>
bool ReadMember(const AnswerJson& json, Record& out) {
    return ReadRecordMembers(json, out);
}

// The member of `object` that a record read would take for `name` (letter case aside, the last non-null
// one), or null when there is none.
const AnswerJson* MemberIgnoringCase(const AnswerJson& object, std::string_view name);

// An operation whose result is a plain number or yes/no has no answer when the service left the result
// out or sent null: the envelope then keeps no `data`, so `{"data":{}}` never reads as a 0 or a no.
template <class Data>
bool ReadMember(const AnswerJson& json, AnswerEnvelope<Data>& out) {
    if (!ReadRecordMembers(json, out)) {
        return false;
    }
    const auto result = std::get<0>(Members(static_cast<const Data*>(nullptr)));
    using Result = std::remove_cvref_t<decltype(Data{}.*(result.pointer))>;
    if constexpr (!detail::IsOptional<Result>::value) {
        const AnswerJson* data = MemberIgnoringCase(json, "data");
        if (data == nullptr || MemberIgnoringCase(*data, result.name) == nullptr) {
            out.data.reset();
        }
    }
    return true;
}

// The record decoded from answer text, or nothing when the answer is undecodable.
template <MarketplaceRecord Record>
std::optional<Record> DecodeAnswer(std::string_view body) {
    const std::optional<AnswerJson> json = ParseAnswer(body);
    if (!json) {
        return std::nullopt;
    }
    Record record{};
    if (!ReadMember(*json, record)) {
        return std::nullopt;
    }
    return record;
}

}  // namespace Halvorn
