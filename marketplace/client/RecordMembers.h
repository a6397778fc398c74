// RecordMembers: how the marketplace records declare their members for the decoder and encoder. Each
// record type gets a free function `Members(const Record*)` returning a tuple of RecordMember in
// declaration order; the JSON name of a member is its C++ name. (The answers are read leniently,
// unlike the engine's strict JSON records, hence a lookup of its own.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/storage/JsonRecord.h"

namespace Halvorn {

// Text that may be absent, as the service sends it.
using Text = std::optional<std::string>;
// A list that may be absent (absent is not the same as empty).
template <class T>
using List = std::optional<std::vector<T>>;
// A nested record that may be absent.
template <class T>
using Maybe = std::optional<T>;

// The member descriptor of the engine's JSON records: a name and a pointer to the member.
using engine::Member;
using engine::RecordMember;

// True for the types that declare their members through Members().
template <class T>
concept MarketplaceRecord = requires {
    Members(static_cast<const T*>(nullptr));
};

}  // namespace Halvorn
