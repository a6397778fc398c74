// GraphQLVariables: rendering of argument values as GraphQL literals.
#include "marketplace/client/GraphQLVariables.h"

#include "marketplace/client/JsonText.h"

namespace Halvorn {
namespace {

// Renders argument values by appending to one string that is passed down through all nesting
// levels. AppendMembers and AppendLiteral call each other, so a record inside a list inside a
// record needs no extra handling. AppendMembers writes no braces itself: ArgumentText needs the
// bare list, while the record case of AppendLiteral adds its own pair.
void AppendMembers(std::string& out, const std::vector<GraphQLMember>& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += members[i].name;
        out += ": ";
        members[i].value.AppendLiteral(out);
    }
}

}  // namespace

GraphQLValue GraphQLValue::List(std::vector<GraphQLValue> items) {
    return GraphQLValue(ListItems{std::move(items)});
}

GraphQLValue GraphQLValue::Record(std::vector<GraphQLMember> members) {
    return GraphQLValue(RecordMembers{std::move(members)});
}

// The type held by the variant selects the overload. A record with id "a" and n 2 becomes {id:
// "a", n: 2}; the integer 5 stays 5, while the float 5 becomes 5.0.
void GraphQLValue::AppendLiteral(std::string& out) const {
    struct Writer {
        std::string& out;
        // Strings keep their UTF-8 here; the request body escapes what is outside ASCII.
        void operator()(const std::string& text) { AppendJsonString(out, text, JsonCharacters::KeepUtf8); }
        void operator()(std::int32_t number) { out += std::to_string(number); }
        void operator()(float number) { out += JsonNumber(number); }
        void operator()(double number) { out += JsonNumber(number); }
        void operator()(const ListItems& list) {
            out += '[';
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                if (i > 0) {
                    out += ", ";
                }
                list.items[i].AppendLiteral(out);
            }
            out += ']';
        }
        void operator()(const RecordMembers& record) {
            out += '{';
            AppendMembers(out, record.members);
            out += '}';
        }
    };
    std::visit(Writer{out}, value_);
}

// Names are not compared with those already added, so a repeated name is written twice. Returning
// the object allows calls to be chained.
GraphQLVariables& GraphQLVariables::Add(std::string name, GraphQLValue value) {
    members_.push_back({std::move(name), std::move(value)});
    return *this;
}

std::string GraphQLVariables::ArgumentText() const {
    std::string text;
    AppendMembers(text, members_);
    return text;
}

}  // namespace Halvorn
