// GraphQLVariables: argument text for the value kinds the marketplace sends.
#include "marketplace/client/GraphQLVariables.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

// Variables are built by chained Add calls, and their ArgumentText is compared with the exact text
// expected between the parentheses of a root field.
TEST(GraphQLVariablesTest, RendersMembersInOrderWithUnquotedNames) {
    struct Case {
        GraphQLVariables variables;
        std::string text;
    };
    // No variables give empty text. A whole float keeps its point, so 5.0f becomes 5.0 while the
    // int 10 stays 10. Names are unquoted inside nested records as well, unlike in JSON. The
    // smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {GraphQLVariables(), ""},
        {GraphQLVariables().Add("auctionId", "A1").Add("bid", 2.5f), R"(auctionId: "A1", bid: 2.5)"},
        {GraphQLVariables().Add("limit", 10).Add("gameId", "G1"), R"(limit: 10, gameId: "G1")"},
        {GraphQLVariables().Add("bid", 5.0f), "bid: 5.0"},
        {GraphQLVariables()
             .Add("gameId", "G1")
             .Add("inventoryDelta", GraphQLValue::List({GraphQLValue::Record(
                                        {{"itemId", "01GR2BHBBSG7N0DTVY24N63CWY"}, {"itemCount", 3}})})),
         R"(gameId: "G1", inventoryDelta: [{itemId: "01GR2BHBBSG7N0DTVY24N63CWY", itemCount: 3}])"},
        {GraphQLVariables().Add("list", GraphQLValue::List({})), "list: []"},
        {GraphQLVariables().Add("itemName", "say \"hi\""), R"(itemName: "say \"hi\"")"},
        {GraphQLVariables().Add("count", -2147483647 - 1), "count: -2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.variables.ArgumentText(), c.text);
    }
}

}  // namespace
}  // namespace Halvorn
