// GraphQLDocument: one named query document of the marketplace (kind, name, root field, selection set
// and argument text) and the document text built from them. Documents are authored in content/graphql.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "marketplace/client/GraphQLVariables.h"

namespace Halvorn {

enum class GraphQLKind { Query, Mutation, Subscription };

// "query", "mutation" or "subscription".
std::string_view KindWord(GraphQLKind kind);

struct GraphQLDocumentError {
    std::string message;
};

class GraphQLDocument {
  public:
    // Reads an authored document without arguments: `kind name { rootField }` or
    // `kind name { rootField { selection } }`. The root field may carry an alias ("alias: field").
    static std::optional<GraphQLDocument> Parse(std::string_view text, GraphQLDocumentError& error);

    GraphQLKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    const std::string& RootField() const { return rootField_; }
    const std::string& Arguments() const { return arguments_; }

    // Replaces the argument text with the rendering of `variables`; an empty object removes it, so a
    // document carries exactly the arguments of the last call that set them.
    void SetArguments(const GraphQLVariables& variables);

    // The complete document text: kind, name, then the root field with its arguments in parentheses (none
    // when there are no arguments) and its selection set.
    std::string Text() const;

  private:
    GraphQLKind kind_ = GraphQLKind::Query;
    std::string name_;
    std::string rootField_;
    std::string selectionSet_;  // the text between the root field's braces as authored; empty for none
    std::string arguments_;
};

}  // namespace Halvorn
