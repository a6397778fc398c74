// GraphQLDocument: reading authored documents, rebuilding their text with and without arguments.
#include "marketplace/client/GraphQLDocument.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

// Authored text is parsed and rebuilt through Text(), with arguments set, replaced or removed in
// between, and the result is compared character by character. Parsed records a failure with the
// parser's message and hands back a default document, so the test goes on instead of throwing.
// Malformed text goes to Parse directly, since there the refusal is the expected result.
GraphQLDocument Parsed(std::string_view text) {
    GraphQLDocumentError error;
    auto document = GraphQLDocument::Parse(text, error);
    EXPECT_TRUE(document) << error.message;
    return document.value_or(GraphQLDocument());
}

// This already has the layout Text() produces around the root field: four spaces before it and a
// newline after the closing brace. Only text in that layout can come back unchanged.
constexpr std::string_view kAuctions =
    "query getAuctions {\n    getAuctions {\n        nextToken\n        auctions {\n            id\n        "
    "}\n    }\n}\n";

TEST(GraphQLDocumentTest, AuthoredTextComesBackUnchangedWithoutArguments) {
    const auto document = Parsed(kAuctions);
    EXPECT_EQ(document.Kind(), GraphQLKind::Query);
    EXPECT_EQ(document.Name(), "getAuctions");
    EXPECT_EQ(document.RootField(), "getAuctions");
    EXPECT_EQ(document.Text(), kAuctions);
}

TEST(GraphQLDocumentTest, ArgumentsGoInParenthesesAfterTheRootFieldAndCanBeRemovedAgain) {
    auto document = Parsed(kAuctions);
    // An empty string is still an argument and is written as "", not dropped.
    document.SetArguments(GraphQLVariables().Add("itemName", "").Add("limit", 10));
    EXPECT_EQ(document.Text(),
              "query getAuctions {\n    getAuctions(itemName: \"\", limit: 10) {\n        nextToken\n"
              "        auctions {\n            id\n        }\n    }\n}\n");
    // Setting empty variables must remove the parentheses too, as the text would otherwise keep an
    // empty "()".
    document.SetArguments(GraphQLVariables());
    EXPECT_EQ(document.Text(), kAuctions);
}

TEST(GraphQLDocumentTest, PlainValueRootFieldAndAliasedRootField) {
    // A root field without a selection set ends right after its name, so the arguments become the
    // last thing on its line.
    auto bid = Parsed("mutation bid {\n    bid\n}\n");
    EXPECT_EQ(bid.Kind(), GraphQLKind::Mutation);
    bid.SetArguments(GraphQLVariables().Add("auctionId", "A1").Add("bid", 2.5f));
    EXPECT_EQ(bid.Text(), "mutation bid {\n    bid(auctionId: \"A1\", bid: 2.5)\n}\n");

    // The alias is kept as part of the root field, with the spacing around its colon normalised.
    // The one-line input gains line breaks around the root field, while the selection "{ id }"
    // stays as authored.
    auto profile = Parsed("query getProfile { getMyProfile : getProfile { id } }");
    EXPECT_EQ(profile.RootField(), "getMyProfile: getProfile");
    profile.SetArguments(GraphQLVariables().Add("screenName", "ace"));
    EXPECT_EQ(profile.Text(),
              "query getProfile {\n    getMyProfile: getProfile(screenName: \"ace\") { id }\n}\n");
}

TEST(GraphQLDocumentTest, MalformedDocumentsAreRefusedWithAReason) {
    for (const std::string_view text : {
             "",
             "fragment x on Y { id }",
             "query { getMyProfile { id } }",
             "query getMyProfile getMyProfile",
             "query getMyProfile { }",
             "query getMyProfile { getMyProfile { id }",
             "query getMyProfile { getMyProfile { id } } trailing",
             "query getAuctions { getAuctions(limit: 10) { id } }",
             "query getProfile { alias: { id } }",
         }) {
        // A new error for each text keeps a message from an earlier refusal from satisfying the
        // check below.
        GraphQLDocumentError error;
        EXPECT_FALSE(GraphQLDocument::Parse(text, error)) << text;
        EXPECT_FALSE(error.message.empty()) << text;
    }
}

}  // namespace
}  // namespace Halvorn
