// Decoding of marketplace answers: good, partial, error, empty, garbage and oversized answers; letter
// case; defaults for missing and null members; wrong member types; completeness of envelopes.
#include "marketplace/client/AnswerDecoder.h"

#include <gtest/gtest.h>

#include "marketplace/client/MarketplaceRecords.h"

namespace Halvorn {
namespace {

// The first lot is written out almost in full, with a null profile and an unknown nested member.
// The second has only three members, two of them in capitals with numbers as strings, so one page
// covers both the full and the sparse case.
constexpr const char* kAuctionPage = R"({"data":{"getAuctions":{"nextToken":"t2","auctions":[
  {"bid":1.5,"buyout":10,"createdAt":"2026-01-01T00:00:00Z","expiration":"2026-01-08T00:00:00+02:00",
   "highBidderProfile":null,
   "sellerProfile":{"id":"seller-1","screenName":"ace","buyCount":3,"soldAmount":12.25,"unknown":{"x":[1]}},
   "gameItem":{"itemId":"01GR2BHBBSG7N0DTVY24N63CWY","itemName":"Plane Engine","imageUrl":"http://i/1.png"},
   "id":"A1","quantity":4},
  {"id":"A2","QUANTITY":"7","BID":"2.5"}]}}})";

TEST(AnswerDecoder, PageOfLots) {
    const auto page = DecodeAnswer<GetAuction>(kAuctionPage);
    ASSERT_TRUE(page);
    // IsComplete has to hold before the two dereferences below, as it vouches for both data and
    // the result inside it.
    ASSERT_TRUE(IsComplete(page));
    const GetAuctions& result = *page->data->getAuctions;
    EXPECT_EQ(result.nextToken, "t2");
    ASSERT_TRUE(result.auctions);
    ASSERT_EQ(result.auctions->size(), 2u);
    const Auction& first = (*result.auctions)[0];
    EXPECT_DOUBLE_EQ(first.bid, 1.5);
    EXPECT_DOUBLE_EQ(first.buyout, 10);
    EXPECT_EQ(first.expiration, "2026-01-08T00:00:00+02:00");
    EXPECT_FALSE(first.highBidderProfile);
    ASSERT_TRUE(first.sellerProfile);
    EXPECT_EQ(first.sellerProfile->id, "seller-1");
    EXPECT_EQ(first.sellerProfile->buyCount, 3);
    EXPECT_DOUBLE_EQ(first.sellerProfile->soldAmount, 12.25);
    // "title" is not in the body at all, while "highBidderProfile" above is null; both must end up
    // absent.
    EXPECT_FALSE(first.sellerProfile->title);
    EXPECT_EQ(first.gameItem->itemName, "Plane Engine");
    EXPECT_FALSE(first.gameItem->description);
    EXPECT_EQ(first.quantity, 4);
    const Auction& second = (*result.auctions)[1];
    EXPECT_EQ(second.id, "A2");
    // Matched from "QUANTITY":"7", so the member name is compared without regard to case and a
    // numeric string is read as a number.
    EXPECT_EQ(second.quantity, 7);
    EXPECT_DOUBLE_EQ(second.bid, 2.5);
    EXPECT_FALSE(second.gameItem);
}

// Answers that decode to no envelope at all.
TEST(AnswerDecoder, UndecodableAnswersGiveNothing) {
    // One wrong member anywhere rejects the whole answer instead of falling back to a default.
    // 4294967296 is 2 to the power of 32 and does not fit a 32-bit count, and 2.5 is no whole
    // number. The last two rows are about depth: 200 nested arrays are refused even under an
    // unknown member, whose content is otherwise ignored, and 100000 would threaten the stack of a
    // recursive parser.
    const std::string cases[] = {
        "",
        "   ",
        "not json",
        "<html>502 Bad Gateway</html>",
        R"({"data":{"getMyProfile":{"name":"x")",  // cut short
        R"({"data":{"getMyProfile":{"name":"x"}}} trailing)",
        "[1,2,3]",
        "42",
        "null",
        R"({"data":[]})",
        R"({"data":{"getMyProfile":"text"}})",
        R"({"data":{"getMyProfile":{"balance":"lots"}}})",
        R"({"data":{"getMyProfile":{"balance":true}}})",
        R"({"data":{"getMyProfile":{"activeBids":2.5}}})",
        R"({"data":{"getMyProfile":{"activeBids":4294967296}}})",
        R"({"data":{"getMyProfile":{"titles":{"a":1}}}})",
        R"({"data":{"getMyProfile":{"titles":[1, {"x":2}]}}})",
        R"({"data":{"getMyProfile":{"name":{"first":"a"}}}})",
        R"({"data":{"getMyProfile":{"name":false}}})",
        "{\"data\":{\"getMyProfile\":{\"name\":\"\xff\xfe\"}}}",  // not UTF-8
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"data":{"getMyProfile":{"unknown":)" + std::string(200, '[') + std::string(200, ']') + "}}}",
    };
    for (const auto& body : cases) {
        // Prints only the start of the body, since one of the cases is 200000 characters long.
        EXPECT_FALSE(DecodeAnswer<Profile>(body)) << body.substr(0, 80);
    }
}

// Every cut-short prefix and every single-byte corruption of a good answer decodes to nothing or to a
// consistent envelope; none crashes (run under the sanitizers in CI's asan preset).
TEST(AnswerDecoder, PartialAndCorruptedAnswersNeverCrash) {
    const std::string good = kAuctionPage;
    int decodedPrefixes = 0;
    // Stops one short of the full length, because the complete text does decode and would spoil
    // the count of 0.
    for (std::size_t length = 0; length < good.size(); ++length) {
        if (DecodeAnswer<GetAuction>(std::string_view(good).substr(0, length))) {
            ++decodedPrefixes;
        }
    }
    EXPECT_EQ(decodedPrefixes, 0) << "no strict prefix of an object is a JSON document";
    for (std::size_t at = 0; at < good.size(); ++at) {
        // A quote, a bracket and a backslash upset the JSON structure, and \xff is not valid
        // UTF-8. Some results still decode, for example when a letter inside "Plane Engine"
        // becomes a bracket, so the test cannot demand a failure; it only requires that no more
        // than the original two lots come out.
        for (const char replacement : {'"', ']', '\\', '\xff'}) {
            std::string corrupted = good;
            corrupted[at] = replacement;
            const auto page = DecodeAnswer<GetAuction>(corrupted);
            if (IsComplete(page) && page->data->getAuctions->auctions) {
                EXPECT_LE(page->data->getAuctions->auctions->size(), 2u);
            }
        }
    }
}

TEST(AnswerDecoder, OversizedAnswerGivesNothing) {
    std::string body = R"({"data":{"getMyProfile":{"name":")";
    // The name alone fills the limit, so the text around it pushes the body over. The JSON is
    // otherwise well formed, which leaves size as the reason for the refusal.
    body.append(kMaxAnswerBytes, 'n');
    body += R"("}}})";
    EXPECT_FALSE(DecodeAnswer<Profile>(body));
}

// Answers that decode to an envelope that is not complete.
TEST(AnswerDecoder, IncompleteAnswersDecodeWithoutResult) {
    // hasData separates two ways of being incomplete: a missing or null "data" leaves no data,
    // while an object without the result gives data with nothing in it.
    struct Case {
        const char* body;
        bool hasData;
    };
    const Case cases[] = {
        {"{}", false},
        {R"({"data":null,"errors":[{"message":"Unauthorized"}]})", false},
        {R"({"errors":[{"message":"boom"}]})", false},
        {R"({"data":{}})", true},
        {R"({"data":{"getMyProfile":null}})", true},
        {R"({"DATA":{"GETMYPROFILE":null}})", true},
    };
    for (const auto& c : cases) {
        const auto answer = DecodeAnswer<Profile>(c.body);
        ASSERT_TRUE(answer) << c.body;
        EXPECT_EQ(answer->data.has_value(), c.hasData) << c.body;
        EXPECT_FALSE(IsComplete(answer)) << c.body;
    }
    // IsComplete accepts an empty optional, so callers can pass the result of DecodeAnswer
    // straight in without testing it first.
    EXPECT_FALSE(IsComplete(std::optional<Profile>{}));
}

// Null is treated like a missing member: the count becomes 0, the optional role stays absent, and
// a null inside the titles list is dropped, leaving two of three entries. Unknown members such as
// "extra" are skipped, nesting included.
TEST(AnswerDecoder, ProfileMembersAndDefaults) {
    const auto answer = DecodeAnswer<Profile>(R"({"data":{"getMyProfile":{
        "ID":"u-1","Name":"Pilot","balance":"12.5","activeBids":"3","titles":["Ace",null,"Rookie"],
        "role":null,"buyCount":null,"extra":[{"deep":{"deeper":true}}]}}})");
    ASSERT_TRUE(IsComplete(answer));
    const GetMyProfile& profile = *answer->data->getMyProfile;
    EXPECT_EQ(profile.id, "u-1");
    EXPECT_EQ(profile.name, "Pilot");
    EXPECT_DOUBLE_EQ(profile.balance, 12.5);
    EXPECT_EQ(profile.activeBids, 3);
    EXPECT_EQ(profile.titles, (std::vector<std::string>{"Ace", "Rookie"}));
    EXPECT_FALSE(profile.role);
    EXPECT_EQ(profile.buyCount, 0);
    EXPECT_FALSE(profile.imageUrl);
    EXPECT_DOUBLE_EQ(profile.soldAmount, 0);

    const auto withoutTitles = DecodeAnswer<Profile>(R"({"data":{"getMyProfile":{"name":"x"}}})");
    ASSERT_TRUE(IsComplete(withoutTitles));
    EXPECT_FALSE(withoutTitles->data->getMyProfile->titles) << "absent, not empty";
}

// An empty list is present with size 0 and must not be confused with a list that was left out; the
// missing token marks the end in its own way, by being absent.
TEST(AnswerDecoder, EmptyPageHasEmptyListAndAbsentToken) {
    const auto page = DecodeAnswer<GetAuction>(R"({"data":{"getAuctions":{"auctions":[]}}})");
    ASSERT_TRUE(IsComplete(page));
    ASSERT_TRUE(page->data->getAuctions->auctions);
    EXPECT_TRUE(page->data->getAuctions->auctions->empty());
    EXPECT_FALSE(page->data->getAuctions->nextToken);
}

// The record's own member is spelled ItemCount, so "itemCount" and "ITEMCOUNT" reach it only
// through matching that ignores case.
TEST(AnswerDecoder, InventoryCountMatchesEitherCase) {
    for (const char* name : {"ItemCount", "itemCount", "ITEMCOUNT"}) {
        const std::string body = std::string(R"({"data":{"getMyInventorybyGame":{"inventory":[{")") + name +
                                 R"(":9,"gameItem":{"itemId":"I1"}}]}}})";
        const auto answer = DecodeAnswer<GetMyInventoryByGame>(body);
        ASSERT_TRUE(IsComplete(answer)) << name;
        const Inventory& entry = answer->data->getMyInventorybyGame->inventory->at(0);
        EXPECT_EQ(entry.ItemCount, 9) << name;
        EXPECT_EQ(entry.gameItem->itemId, "I1");
    }
}

// Log entries type some members differently from lots: here buyout and quantity are text, so the
// number 3 becomes "3" and the string "7.25" is taken as it is. The bid is optional, so that no
// bid and a bid of 0 remain two different things.
TEST(AnswerDecoder, LogEntries) {
    const auto answer = DecodeAnswer<GetMyLogs>(R"({"data":{"getMyLogs":{"nextToken":"","logs":[
        {"action":"Sold","timestamp":"2026-02-03T04:05:06Z","buyer":{"name":"b"},
         "auctionItem":{"buyout":12.5,"quantity":3,"sellerProfile":{"name":"s"},
                        "gameItem":{"itemName":"Wood"},"highBidderProfile":{"name":"h"}}},
        {"action":"Bid","auctionItem":{"bid":0,"buyout":"7.25","quantity":"2"}}]}}})");
    ASSERT_TRUE(IsComplete(answer));
    const auto& logs = *answer->data->getMyLogs->logs;
    ASSERT_EQ(logs.size(), 2u);
    // An empty token is kept as an empty string and not turned into an absent one.
    EXPECT_EQ(answer->data->getMyLogs->nextToken, "");
    EXPECT_EQ(logs[0].action, "Sold");
    EXPECT_EQ(logs[0].buyer->name, "b");
    EXPECT_FALSE(logs[0].auctionItem->bid) << "no bid stays absent";
    EXPECT_EQ(logs[0].auctionItem->buyout, "12.5") << "a number keeps its decimal text";
    EXPECT_EQ(logs[0].auctionItem->quantity, "3");
    EXPECT_EQ(logs[0].auctionItem->sellerProfile->name, "s");
    EXPECT_EQ(logs[0].auctionItem->gameItem->itemName, "Wood");
    EXPECT_EQ(logs[0].auctionItem->highBidderProfile->name, "h");
    ASSERT_TRUE(logs[1].auctionItem->bid);
    EXPECT_FLOAT_EQ(*logs[1].auctionItem->bid, 0.0f) << "bid 0 holds zero";
    EXPECT_EQ(logs[1].auctionItem->buyout, "7.25");
}

// The other list results sit in an object beside a token; this one is the array itself, so the
// decoder must take a list as the direct result. The second entry mixes a score in string form
// with a null user.
TEST(AnswerDecoder, LeaderboardListSitsDirectlyUnderData) {
    const auto answer = DecodeAnswer<GetHighScoresForAllPlayer>(R"({"data":{"getHighScores":[
        {"score":900,"username":{"name":"first","soldAmount":1.5}},{"score":"800","username":null}]}})");
    ASSERT_TRUE(IsComplete(answer));
    const auto& scores = *answer->data->getHighScores;
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].score, 900);
    EXPECT_EQ(scores[0].username->name, "first");
    EXPECT_EQ(scores[1].score, 800);
    EXPECT_FALSE(scores[1].username);
}

// These results are bare values with no object around them. A false is a complete answer, a
// refusal by the service, and must not be mistaken for a missing one. Text that is not a truth
// value, such as "maybe", spoils the answer.
TEST(AnswerDecoder, ValueResults) {
    const auto score = DecodeAnswer<GetGameHighScorebyGame>(R"({"data":{"getMyGameScore":1234}})");
    ASSERT_TRUE(IsComplete(score));
    EXPECT_EQ(score->data->getMyGameScore, 1234);
    const auto bid = DecodeAnswer<Bid>(R"({"data":{"bid":true}})");
    ASSERT_TRUE(IsComplete(bid));
    EXPECT_TRUE(bid->data->bid);
    const auto refused = DecodeAnswer<Buyout>(R"({"data":{"buyout":false}})");
    ASSERT_TRUE(IsComplete(refused));
    EXPECT_FALSE(refused->data->buyout);
    EXPECT_FALSE(DecodeAnswer<PushInventory>(R"({"data":{"pushInventory":"maybe"}})"));
    const auto created =
        DecodeAnswer<CreateAuction>(R"({"data":{"createAuction":{"id":"A9","quantity":2}}})");
    ASSERT_TRUE(IsComplete(created));
    EXPECT_EQ(created->data->createAuction->id, "A9");
    // An object result that is null still decodes but is not complete, so the caller gets no lot
    // to read.
    EXPECT_FALSE(IsComplete(DecodeAnswer<CreateAuction>(R"({"data":{"createAuction":null}})")));
}

// A bare number or truth value cannot show by itself that it was left out, so data as a whole is
// dropped. For an object result such as Profile, the same {"data":{}} keeps its data. Without this
// difference a missing score would look like a real score of 0.
TEST(AnswerDecoder, PlainResultLeftOutIsNoAnswer) {
    for (const char* body :
         {R"({"data":{}})", R"({"data":{"getMyGameScore":null}})", R"({"data":{"other":3}})"}) {
        SCOPED_TRACE(body);
        const auto score = DecodeAnswer<GetGameHighScorebyGame>(body);
        ASSERT_TRUE(score);
        EXPECT_FALSE(score->data);
        EXPECT_FALSE(IsComplete(score));
    }
    EXPECT_FALSE(IsComplete(DecodeAnswer<Bid>(R"({"data":{}})")));
    EXPECT_FALSE(IsComplete(DecodeAnswer<UpdateHighScore>(R"({"data":{"SETHIGHSCORE":null}})")));
    // Counterpart to the null case above: the name differs only in its first letter's case and
    // still counts as given.
    const auto anyCase = DecodeAnswer<PushInventory>(R"({"data":{"PushInventory":true}})");
    ASSERT_TRUE(IsComplete(anyCase));
    EXPECT_TRUE(anyCase->data->pushInventory);
}

// The variables are written as GraphQL literals, so member names carry no quotes. Prices keep a
// decimal part, which turns a bid of 5 into 5.0, whereas whole-number members such as the duration
// stay 3.
TEST(RecordVariables, WriteMembersInDeclarationOrder) {
    AuctionInput lot;
    lot.gameId = "G1";
    lot.itemId = "I1";
    lot.auctionDuration = 3;
    lot.bid = 5;
    lot.buyout = 2.5f;
    lot.quantity = 4;
    GraphQLVariables variables;
    variables.Add("newAuction", ToGraphQLValue(lot));
    EXPECT_EQ(
        variables.ArgumentText(),
        R"(newAuction: {gameId: "G1", itemId: "I1", auctionDuration: 3, bid: 5.0, buyout: 2.5, quantity: 4})");

    GraphQLVariables deltas;
    // A list is written in brackets with each entry converted like a single record, so the same
    // rules hold inside it.
    deltas.Add("inventoryDelta",
               ToGraphQLValue(std::vector<InventoryDelta>{{"01GR2BHBBSG7N0DTVY24N63CWY", 3}}));
    EXPECT_EQ(deltas.ArgumentText(),
              R"(inventoryDelta: [{itemId: "01GR2BHBBSG7N0DTVY24N63CWY", itemCount: 3}])");
}

}  // namespace
}  // namespace Halvorn

namespace Halvorn {
namespace {

// The middle day has no sales, so its counts are 0 but its prices are null. It must stay in the
// list, or the later days would shift and the three buckets would no longer match the three days.
TEST(AnswerDecoder, PriceHistoryBucketsKeepEmptyDaysWithoutPrices) {
    const auto answer = DecodeAnswer<ItemPriceHistory>(R"({"data":{"getPriceHistory":{
        "itemId":"I1","days":3,"from":"2026-12-22","sales":3,"units":7,"lowest":1.5,"median":2,"highest":40,
        "buckets":[
          {"day":"2026-12-22","sales":2,"units":5,"lowest":1.5,"median":1.75,"highest":2},
          {"day":"2026-12-23","sales":0,"units":0,"lowest":null,"median":null,"highest":null},
          {"day":"2026-12-24","sales":1,"units":2,"lowest":40,"median":40,"highest":40}]}}})");
    ASSERT_TRUE(IsComplete(answer));
    const PriceHistory& history = *answer->data->getPriceHistory;
    EXPECT_EQ(history.days, 3);
    EXPECT_EQ(history.from, "2026-12-22");
    // Comparing the optional with a plain value also fails when it is absent, so no separate check
    // for presence is needed.
    EXPECT_EQ(history.median, 2.0);
    ASSERT_TRUE(history.buckets);
    ASSERT_EQ(history.buckets->size(), 3u);
    const PriceDay& empty = (*history.buckets)[1];
    EXPECT_EQ(empty.sales, 0);
    EXPECT_FALSE(empty.lowest || empty.median || empty.highest) << "null prices stay absent, not zero";
    EXPECT_EQ((*history.buckets)[0].median, 1.75);
    EXPECT_EQ((*history.buckets)[2].units, 2);

    // An item that never sold: no prices at all; a price that is not a number spoils the answer.
    const auto never = DecodeAnswer<ItemPriceHistory>(
        R"({"data":{"getPriceHistory":{"days":30,"sales":0,"units":0,"median":null,"buckets":[]}}})");
    ASSERT_TRUE(IsComplete(never));
    EXPECT_FALSE(never->data->getPriceHistory->median);
    // The bad median sits inside a single bucket, yet the whole history is refused, not just that
    // day.
    EXPECT_FALSE(DecodeAnswer<ItemPriceHistory>(
        R"({"data":{"getPriceHistory":{"buckets":[{"day":"d","median":"cheap"}]}}})"));
}

TEST(AnswerDecoder, LogUpdateEntriesCarryTheirId) {
    // The leading :: picks the type from the global namespace, whatever Halvorn declares under the
    // same name. Dropping it could silently select another type.
    const auto answer = DecodeAnswer<::GetMyLogs>(
        R"({"data":{"getMyLogs":{"logs":[{"id":"01L2","action":"Sold","auctionItem":{"quantity":"5",
            "gameItem":{"itemName":"Wood"}},"timestamp":"2026-12-24T10:00:00.000Z"}]}}})");
    ASSERT_TRUE(IsComplete(answer));
    const Logs& entry = answer->data->getMyLogs->logs->at(0);
    EXPECT_EQ(entry.id, "01L2");
    EXPECT_EQ(entry.action, "Sold");
    EXPECT_EQ(entry.auctionItem->quantity, "5");
}

}  // namespace
}  // namespace Halvorn
