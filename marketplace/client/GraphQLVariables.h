// GraphQLVariables: the variables object of one marketplace request (ordered members of strings,
// integers, floats, lists and nested records) and its rendering as inline GraphQL argument text.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Halvorn {

struct GraphQLMember;

// One argument value. Lists and records nest; records keep their members in declaration order.
class GraphQLValue {
  public:
    GraphQLValue(std::string text) : value_(std::move(text)) {}
    GraphQLValue(const char* text) : value_(std::string(text)) {}
    GraphQLValue(std::int32_t number) : value_(number) {}
    GraphQLValue(float number) : value_(number) {}
    GraphQLValue(double number) : value_(number) {}

    static GraphQLValue List(std::vector<GraphQLValue> items);
    static GraphQLValue Record(std::vector<GraphQLMember> members);

    // The value as a GraphQL literal: JSON form, with record member names written without quotes.
    void AppendLiteral(std::string& out) const;

  private:
    struct ListItems {
        std::vector<GraphQLValue> items;
    };
    struct RecordMembers {
        std::vector<GraphQLMember> members;
    };
    explicit GraphQLValue(ListItems list) : value_(std::move(list)) {}
    explicit GraphQLValue(RecordMembers record) : value_(std::move(record)) {}

    std::variant<std::string, std::int32_t, float, double, ListItems, RecordMembers> value_;
};

struct GraphQLMember {
    std::string name;
    GraphQLValue value;
};

// The variables object: members in the order they are added, which is the order they are sent in.
class GraphQLVariables {
  public:
    GraphQLVariables& Add(std::string name, GraphQLValue value);
    bool Empty() const { return members_.empty(); }

    // "name: literal, name: literal" — the object's JSON text without its outer braces and with every
    // member name unquoted. Empty when there are no members.
    std::string ArgumentText() const;

  private:
    std::vector<GraphQLMember> members_;
};

}  // namespace Halvorn
