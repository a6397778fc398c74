// RecordVariables: the records the game sends (AuctionInput, InventoryDelta) as operation variables,
// members in declaration order under their declared names. Absent text members are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "marketplace/client/AuctionRecords.h"
#include "marketplace/client/GraphQLVariables.h"
#include "marketplace/client/ItemRecords.h"

namespace Halvorn {

// Converts a record by walking its Members tuple into name and value pairs, and a vector of
// records by converting its elements in order. The record form supplies the elements of the list
// form. Each member's type is examined at compile time, so a record with an unsupported member
// type fails to build instead of failing when sent.
template <MarketplaceRecord Record>
GraphQLValue ToGraphQLValue(const Record& record) {
    std::vector<GraphQLMember> members;
    std::apply(
        [&](const auto&... member) {
            const auto add = [&](std::string_view name, const auto& value) {
                using Value = std::remove_cvref_t<decltype(value)>;
                // Only Text is tested for absence. A present but empty string is still added, and
                // so is a number equal to 0.
                if constexpr (std::is_same_v<Value, Text>) {
                    if (value) {
                        members.push_back({std::string(name), GraphQLValue(*value)});
                    }
                } else {
                    members.push_back({std::string(name), GraphQLValue(value)});
                }
            };
            (add(member.name, record.*(member.pointer)), ...);
        },
        Members(static_cast<const Record*>(nullptr)));
    return GraphQLValue::Record(std::move(members));
}

// The constraint applies to the element type. An empty vector gives a list with no items, not an
// omitted value.
template <MarketplaceRecord Record>
GraphQLValue ToGraphQLValue(const std::vector<Record>& records) {
    std::vector<GraphQLValue> items;
    items.reserve(records.size());
    for (const auto& record : records) {
        items.push_back(ToGraphQLValue(record));
    }
    return GraphQLValue::List(std::move(items));
}

}  // namespace Halvorn
