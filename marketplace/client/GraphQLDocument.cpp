// GraphQLDocument: reading authored documents and building the document text.
#include "marketplace/client/GraphQLDocument.h"

#include <array>
#include <cctype>
#include <utility>

namespace Halvorn {
namespace {

// Splits an authored document into its parts and joins those parts again as request text. Parse
// moves one Reader over the text from left to right without going back and fills in kind, name,
// root field and selection set. SetArguments later supplies the argument text, and Text puts
// everything together. The table below is read in both directions: Parse looks up a kind by its
// word, KindWord a word by its kind.
constexpr std::array<std::pair<std::string_view, GraphQLKind>, 3> kKinds{{
    {"query", GraphQLKind::Query},
    {"mutation", GraphQLKind::Mutation},
    {"subscription", GraphQLKind::Subscription},
}};

bool IsNameCharacter(char c) {
    // The cast matters for bytes of 0x80 and above: where char is signed they would reach isalnum
    // as negative values, which is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A small cursor over the authored text; every read skips the whitespace before it.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    void SkipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }
    // Yields an empty view instead of failing when the next character cannot belong to a name, so
    // callers test for empty. The view points into the authored text.
    std::string_view Name() {
        SkipSpace();
        const std::size_t start = at_;
        while (at_ < text_.size() && IsNameCharacter(text_[at_])) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }
    bool Take(char c) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool AtEnd() {
        SkipSpace();
        return at_ >= text_.size();
    }
    // The text up to the brace that closes the one just taken, leaving the cursor after it.
    std::optional<std::string_view> BalancedBlock() {
        const std::size_t start = at_;
        // Starts at 1 because the caller has already taken the opening brace. For "a { b } }" the
        // depth runs 1, 2, 1, 0 and the result is "a { b } ".
        int depth = 1;
        for (; at_ < text_.size(); ++at_) {
            if (text_[at_] == '{') {
                ++depth;
            } else if (text_[at_] == '}' && --depth == 0) {
                return text_.substr(start, at_++ - start);
            }
        }
        return std::nullopt;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::string_view KindWord(GraphQLKind kind) {
    for (const auto& [word, known] : kKinds) {
        if (known == kind) {
            return word;
        }
    }
    // Reached only for a value that is not in the table.
    return {};
}

std::optional<GraphQLDocument> GraphQLDocument::Parse(std::string_view text, GraphQLDocumentError& error) {
    Reader reader(text);
    GraphQLDocument document;
    const std::string_view kindWord = reader.Name();
    bool knownKind = false;
    for (const auto& [word, kind] : kKinds) {
        if (word == kindWord) {
            document.kind_ = kind;
            knownKind = true;
        }
    }
    if (!knownKind) {
        error.message = "the document must start with query, mutation or subscription";
        return std::nullopt;
    }
    document.name_ = reader.Name();
    if (document.name_.empty() || !reader.Take('{')) {
        error.message = "expected the document name and then '{'";
        return std::nullopt;
    }
    document.rootField_ = reader.Name();
    if (!document.rootField_.empty() && reader.Take(':')) {
        const std::string_view field = reader.Name();
        // The alias is stored in one fixed spacing, so "top :items" becomes "top: items". A colon
        // with no field after it clears the whole root field, which the next check then rejects.
        document.rootField_ = field.empty() ? std::string() : document.rootField_ + ": " + std::string(field);
    }
    if (document.rootField_.empty()) {
        error.message = "expected the root field (or alias: field) after '{'";
        return std::nullopt;
    }
    if (reader.Take('(')) {
        error.message = "the authored document must not carry arguments; they are set per request";
        return std::nullopt;
    }
    if (reader.Take('{')) {
        const auto selection = reader.BalancedBlock();
        if (!selection) {
            error.message = "the selection set of the root field is not closed";
            return std::nullopt;
        }
        // Copied into the document's own string, so the selection does not depend on the authored
        // text staying alive.
        document.selectionSet_ = *selection;
    }
    if (!reader.Take('}') || !reader.AtEnd()) {
        error.message = "expected '}' closing the document and nothing after it";
        return std::nullopt;
    }
    return document;
}

void GraphQLDocument::SetArguments(const GraphQLVariables& variables) {
    arguments_ = variables.ArgumentText();
}

// A query named Find with root field items, arguments "id: 1" and selection " name " has
// "items(id: 1) { name }" as its inner line.
std::string GraphQLDocument::Text() const {
    std::string text;
    text += KindWord(kind_);
    text += ' ';
    text += name_;
    text += " {\n    ";
    text += rootField_;
    if (!arguments_.empty()) {
        text += '(';
        text += arguments_;
        text += ')';
    }
    if (!selectionSet_.empty()) {
        text += " {";
        text += selectionSet_;
        text += '}';
    }
    text += "\n}\n";
    return text;
}

}  // namespace Halvorn
