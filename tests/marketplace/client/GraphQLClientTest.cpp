// GraphQLClient: loading the authored documents, lookup by name and kind, and the request on the wire.
#include "marketplace/client/GraphQLClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/engine/storage/TemporaryDirectory.h"

namespace Halvorn {
namespace {

// Documents reach a GraphQLClient from the shipped folder, from temporary files or from literal
// text; the tests then check lookup by name and kind and the url, headers and body built from
// them. Requests are only built and inspected, not sent. Parsed calls value() on the parse result,
// so literal text that does not parse throws and ends the test. The last test shares one client
// between two threads to check that the token can be replaced while it is read.
GraphQLDocument Parsed(std::string_view text) {
    GraphQLDocumentError error;
    return GraphQLDocument::Parse(text, error).value();
}

// Names are compared exactly, including case, and the first match wins. An absent header gives
// nullopt, which keeps it distinct from a header with an empty value.
std::optional<std::string> Header(const GraphQLRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

TEST(GraphQLClientTest, LoadsEveryShippedDocument) {
    GraphQLClient client;
    const auto problems = client.LoadDirectory(std::filesystem::path(SKYWARD_CONTENT_DIR) / "graphql");
    for (const auto& problem : problems) {
        ADD_FAILURE() << problem.Describe();
    }
    // The eleven query documents of the nineteen operations, the price history and the log updates.
    EXPECT_EQ(client.DocumentCount(GraphQLKind::Query), 13u);
    EXPECT_EQ(client.DocumentCount(GraphQLKind::Mutation), 7u);
    for (const char* name : {"getMyInventorybyGame", "getAuctionsbyGame", "getGameItemsbyGame"}) {
        EXPECT_TRUE(client.Find(name, GraphQLKind::Query)) << name;
    }
    // Lookup is case-sensitive: the shipped name has a lower-case "by".
    EXPECT_FALSE(client.Find("getMyInventoryByGame", GraphQLKind::Query));
    // The kind is part of the lookup, so a name asked for under the wrong kind is not found.
    EXPECT_FALSE(client.Find("bid", GraphQLKind::Query));
    EXPECT_TRUE(client.Find("setHighScore", GraphQLKind::Mutation));
    EXPECT_EQ(client.Find("getPriceHistory", GraphQLKind::Query)->RootField(), "getPriceHistory");
    // Documents are found by operation name, which may differ from the root field they select.
    EXPECT_EQ(client.Find("getMyLogUpdates", GraphQLKind::Query)->RootField(), "getMyLogs");
}

TEST(GraphQLClientTest, BadFilesAreReportedAndTheRestStillLoads) {
    engine::testing::TemporaryDirectory folder;
    const auto write = [&](const char* name, const char* text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadDirectory reads it.
        std::ofstream(folder.Path() / name) << text;
    };
    write("good.graphql", "query good { good }");
    write("broken.graphql", "query broken { broken {");
    // The clash is in the operation name inside the text, not in the file name: this file declares
    // "good" a second time.
    write("twin.graphql", "query good { other }");
    write("notes.txt", "not a document");
    GraphQLClient client;
    const auto problems = client.LoadDirectory(folder.Path());
    // notes.txt is passed over without a report. The fixed positions below need the files handled
    // in name order, since directory iteration itself promises none; that order also makes
    // good.graphql load before its twin.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file.filename(), "broken.graphql");
    EXPECT_EQ(problems[1].file.filename(), "twin.graphql");
    // The first document with a name is kept; had the twin replaced it, the root field would be
    // "other".
    EXPECT_EQ(client.Find("good", GraphQLKind::Query)->RootField(), "good");
    // A folder that does not exist is reported as one problem instead of throwing.
    EXPECT_EQ(client.LoadDirectory(folder.Path() / "missing").size(), 1u);
}

TEST(GraphQLClientTest, FoundDocumentsAreCopiesSoArgumentsStayWithOneRequest) {
    GraphQLClient client;
    client.AddDocument(Parsed("query getMyLogs { getMyLogs { nextToken } }"));
    auto first = client.Find("getMyLogs", GraphQLKind::Query).value();
    first.SetArguments(GraphQLVariables().Add("nextToken", "t"));
    EXPECT_EQ(client.Find("getMyLogs", GraphQLKind::Query)->Arguments(), "");
}

TEST(GraphQLClientTest, RequestCarriesTheTokenRawAndLeavesTheHeaderOutWhenThereIsNone) {
    GraphQLClient client;
    client.SetEndpoint("http://127.0.0.1:4100/graphql");
    const auto document = Parsed("query getMyProfile { getMyProfile { id } }");

    auto request = client.BuildRequest(document);
    EXPECT_EQ(request.url, "http://127.0.0.1:4100/graphql");
    EXPECT_EQ(Header(request, "Content-Type"), "application/json");
    EXPECT_FALSE(Header(request, "Authorization"));

    client.SetAccessToken("eyJraWQiOi.abc.def");
    request = client.BuildRequest(document);
    EXPECT_EQ(Header(request, "Authorization"), "eyJraWQiOi.abc.def");

    // A line break inside the token would end the header line and begin another, so the header is
    // left out entirely rather than sent with a cut token.
    client.SetAccessToken("abc\r\nX-Injected: 1");
    EXPECT_FALSE(Header(client.BuildRequest(document), "Authorization"));
}

TEST(GraphQLClientTest, BodyIsOneQueryMemberInSevenBitAscii) {
    auto document = Parsed("query getAuctions {\n    getAuctions {\n        nextToken\n    }\n}\n");
    document.SetArguments(GraphQLVariables().Add("itemName", "Zo\xc3\xab \xf0\x9f\x9a\x80").Add("limit", 10));
    const std::string body = RequestBody(document.Text());
    // The bytes must be read as unsigned char: where char is signed, a byte such as 0xc3 is
    // negative and would pass the check.
    for (unsigned char byte : body) {
        ASSERT_LT(byte, 0x80) << body;
    }
    EXPECT_NE(body.find(R"(itemName: \"Zo\u00eb \ud83d\ude80\")"), std::string::npos) << body;
    const auto parsed = nlohmann::json::parse(body);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed.at("query").get<std::string>(), document.Text());
}

TEST(GraphQLClientTest, TokenStoredFromAnotherThreadIsReadWhole) {
    GraphQLClient client;
    // Each token repeats a single letter, so a read that mixed two writes would equal neither.
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            client.SetAccessToken(i % 2 ? a : b);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const auto token = client.AccessToken();
        // An empty token is allowed because the reader may get here before the writer's first
        // store.
        EXPECT_TRUE(token.empty() || token == a || token == b);
    }
    writer.join();
}

}  // namespace
}  // namespace Halvorn
