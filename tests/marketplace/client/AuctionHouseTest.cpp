// AuctionHouse: the request of every operation (document, inline arguments, headers, 7-bit body), the
// answer handed back (envelope, envelope without data, or none), events, the input blocker, the bid's
// profile refresh, and tasks that end with their object.
#include "marketplace/client/AuctionHouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/storage/ContentFolder.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/Events.h"
#include "marketplace/client/MarketplaceClientComponents.h"

namespace Halvorn {
namespace {

using engine::FakeHttpReply;
using engine::FakeHttpTransport;
using engine::HttpFailure;

// A component of the caller's own, on which the operation tasks run.
class Caller final : public engine::Component {};

// Records what an operation handed back: how often, whether an envelope came, whether it held data,
// and whether the input blocker was up at that moment.
struct Answer {
    int calls = 0;
    bool envelope = false;
    bool data = false;
    bool blockerUp = false;
    bool plainResult = false;  // the operation answers a plain number or yes/no

    // The returned callback keeps a pointer to this Answer, so the Answer has to stay alive and in
    // place until the task has ended or can no longer run.
    template <class Envelope>
    OperationResult<Envelope> Capture() {
        using Data = typename Envelope::DataType;
        // The null pointer is never read: its type alone selects the Members overload for this
        // envelope, and the first entry describes the member that holds the operation's result.
        const auto result = std::get<0>(Members(static_cast<const Data*>(nullptr)));
        // Worked out from the member's declared type, before any reply exists. The expression
        // inside decltype is not evaluated, so no Data object is built here.
        plainResult =
            !Halvorn::detail::IsOptional<std::remove_cvref_t<decltype(Data{}.*(result.pointer))>>::value;
        // The count adds up while the flags are overwritten, so after a second call the flags
        // would describe only the later one; tests therefore check the count as well.
        return [this](const std::optional<Envelope>& answer) {
            ++calls;
            envelope = answer.has_value();
            // The left side guards the dereference: with no envelope this stays false.
            data = answer && answer->data.has_value();
            // Sampled inside the callback, because a test that looks after the frame cannot tell
            // whether the blocker came down before or after the callback ran.
            blockerUp = APIManager::Instance()->IsInputBlocked();
        };
    }
};

class AuctionHouseTest : public testing::Test {
  protected:
    // Builds a scene by hand with the manager, the house and a caller. The blocker and dialog
    // references are filled in before RaycastBlock is first used, and both objects start out down,
    // so whatever a test finds raised was raised by its own operations.
    AuctionHouseTest() {
        engine::SetContentFolder(SKYWARD_CONTENT_DIR);
        engine_.AddSystem(poll_);
        engine::Scene& scene = engine_.ResetScene();
        const auto make = [&](const char* name) { return scene.CreateObject(name); };
        const engine::ObjectHandle apiObject = make("APIManager");
        const engine::ObjectHandle blocker = make("Blocker");
        const engine::ObjectHandle dialog = make("Dialog");
        APIManager& api = scene.Get(apiObject)->AddComponent<APIManager>();
        api.raycastBlocker = engine::ObjectRef(scene, blocker);
        api.errorDialog = engine::ObjectRef(scene, dialog);
        api.RaycastBlock(false);
        scene.Get(dialog)->SetActive(false);

        // The scene owns the component; this pointer is borrowed and would dangle if a test reset
        // the scene.
        house_ = &scene.Get(make("AuctionHouse"))->AddComponent<AuctionHouse>();
        engine::Settings settings;
        settings.Set("marketplace.endpoint", "http://127.0.0.1:4100/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
        // The operations that take no game id from their caller put this value into their
        // arguments, which is where the G1 in the expected texts comes from.
        settings.Set("marketplace.gameId", "G1");
        house_->Configure(settings);
        // The token travels exactly as given here, with no scheme word in front of it.
        house_->graphApi.SetAccessToken("token-1");
        // The caller is an object apart from the house, so a test can deactivate it and end its
        // tasks while the house stays active.
        callerObject_ = make("Caller");
        caller_ = &scene.Get(callerObject_)->AddComponent<Caller>();
    }

    // Replies reach the waiting tasks only through these steps, so a test decides in which frame
    // an answer arrives.
    void Frame() { engine_.Step(1.0 / 60.0); }
    // The task runs up to its first wait at once, which is why a test can inspect the request
    // right after this call, before any Frame().
    void Start(engine::Task task) { caller_->StartTask(std::move(task)); }
    // The query text of the `index`th request sent.
    std::string Query(std::size_t index) const {
        // Parsing undoes the JSON escapes, so callers compare against the GraphQL text itself. An
        // index with no request throws instead of reading past the end.
        return nlohmann::json::parse(transport_->Requests().at(index).body).at("query").get<std::string>();
    }
    bool BlockerUp() const { return APIManager::Instance()->IsInputBlocked(); }

    // The order of these members matters. Each is built from or used with the ones above it, and
    // destruction runs in reverse, so the engine and its scene go first, while the poll system,
    // client and transport still exist.
    std::shared_ptr<FakeHttpTransport> transport_ = std::make_shared<FakeHttpTransport>();
    engine::HttpClient http_{transport_};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
    AuctionHouse* house_ = nullptr;
    engine::ObjectHandle callerObject_;
    Caller* caller_ = nullptr;
};

// The first two lines of a document: "kind name {" and the root field with its arguments.
std::pair<std::string, std::string> Head(const std::string& query) {
    const auto first = query.find('\n');
    // Takes the text between the first and second line breaks. For a document that starts with
    // "query getProfile {" and then an indented getMyProfile: getProfile(screenName: "ace") {, the
    // pair is the first line unchanged and the alias with its arguments, without indent or brace.
    auto second = query.substr(first + 1, query.find('\n', first + 1) - first - 1);
    // A second line that is empty or all spaces would make this throw, so the root field has to
    // follow the opening line directly.
    second = second.substr(second.find_first_not_of(' '));
    // A root field without a selection set has no brace at its end and is kept whole.
    if (second.ends_with(" {")) {
        second.resize(second.size() - 2);
    }
    return {query.substr(0, first), second};
}

// What an operation does with the input blocker. Untouched leaves it down at the start;
// RaisedAndLeft raises it at the start and still has it up after the callback, so the caller must
// lower it; RaisedAndLowered has it down again by the time the callback runs.
enum class BlockerRule { Untouched, RaisedAndLeft, RaisedAndLowered };

// One row of the table that two tests walk through. A new operation needs only a row here to be
// checked for both its request and its handling of every listed reply.
struct OperationCase {
    const char* label;
    // Only creates the task; nothing is sent until the fixture's Start() runs it. The Answer is
    // taken by reference and must outlive that task.
    std::function<engine::Task(AuctionHouse&, Answer&)> start;
    // Compared with the document's first line, and also used to recognise the bid row when replies
    // are chosen.
    const char* firstLine;
    const char* rootCall;  // root field and argument text as sent
    // Rows that leave this out expect the blocker to stay down when the operation starts.
    BlockerRule blocker = BlockerRule::Untouched;
};

// The argument to Capture is the envelope type the operation decodes into. Where it is written
// with a leading ::, the type is the one at global scope, which shares its name with the
// operation.
const OperationCase kOperations[] = {
    {"GetUserAuctions first page",
     [](AuctionHouse& h, Answer& a) {
         // With no token the nextToken argument is left out altogether, not sent as null or as an
         // empty string.
         return h.GetUserAuctions("U1", 10, std::nullopt, a.Capture<GetUserAuction>());
     },
     "query getUserAuctions {", R"(getUserAuctions(userId: "U1", limit: 10))", BlockerRule::RaisedAndLeft},
    {"GetUserAuctions next page",
     [](AuctionHouse& h, Answer& a) {
         return h.GetUserAuctions("U1", 10, "t2", a.Capture<GetUserAuction>());
     },
     "query getUserAuctions {", R"(getUserAuctions(userId: "U1", limit: 10, nextToken: "t2"))",
     BlockerRule::RaisedAndLeft},
    {"GetMyProfile", [](AuctionHouse& h, Answer& a) { return h.GetMyProfile(a.Capture<Profile>()); },
     "query getMyProfile {", "getMyProfile", BlockerRule::RaisedAndLowered},
    {"GetMyProfileWithoutRaycastBlocker",
     [](AuctionHouse& h, Answer& a) { return h.GetMyProfileWithoutRaycastBlocker(a.Capture<Profile>()); },
     "query getMyProfile {", "getMyProfile"},
    {"GetProfile", [](AuctionHouse& h, Answer& a) { return h.GetProfile("ace", a.Capture<Profile>()); },
     "query getProfile {", R"(getMyProfile: getProfile(screenName: "ace"))"},
    {"GetAuctions all lots, token null",
     [](AuctionHouse& h, Answer& a) { return h.GetAuctions("", 10, std::nullopt, a.Capture<GetAuction>()); },
     "query getAuctions {", R"(getAuctions(itemName: "", limit: 10))"},
    {"GetAuctions token empty",
     [](AuctionHouse& h, Answer& a) { return h.GetAuctions("", 10, "", a.Capture<GetAuction>()); },
     "query getAuctions {", R"(getAuctions(itemName: "", limit: 10))"},
    {"GetAuctions search next page",
     [](AuctionHouse& h, Answer& a) { return h.GetAuctions("Wood", 10, "t2", a.Capture<GetAuction>()); },
     "query getAuctions {", R"(getAuctions(itemName: "Wood", limit: 10, nextToken: "t2"))"},
    {"GetAuctions hostile search text",
     [](AuctionHouse& h, Answer& a) {
         // The quote is sent as \" and the line break as \n, so the text stays inside its string
         // literal. A raw line break would also split the line that Head() cuts out.
         return h.GetAuctions("x\") { evil }\n", 10, std::nullopt, a.Capture<GetAuction>());
     },
     "query getAuctions {", R"(getAuctions(itemName: "x\") { evil }\n", limit: 10))"},
    {"GetInventory first page",
     [](AuctionHouse& h, Answer& a) { return h.GetInventory(10, std::nullopt, a.Capture<GetInventory>()); },
     "query getInventory {", "getInventory(limit: 10)"},
    {"GetInventory next page",
     [](AuctionHouse& h, Answer& a) { return h.GetInventory(10, "t2", a.Capture<GetInventory>()); },
     "query getInventory {", R"(getInventory(limit: 10, nextToken: "t2"))"},
    {"GetMyInventoryByGame first page, token empty",
     [](AuctionHouse& h, Answer& a) {
         // An empty token counts as no token, the same as nullopt. The game id is not passed in;
         // it comes from the settings.
         return h.GetMyInventoryByGame(20, "", a.Capture<GetMyInventoryByGame>());
     },
     "query getMyInventorybyGame {", R"(getMyInventorybyGame(limit: 20, gameId: "G1"))"},
    {"GetMyInventoryByGame next page",
     [](AuctionHouse& h, Answer& a) {
         // The token goes between limit and gameId. The order counts because the tests compare the
         // argument text literally.
         return h.GetMyInventoryByGame(10, "t2", a.Capture<GetMyInventoryByGame>());
     },
     "query getMyInventorybyGame {", R"(getMyInventorybyGame(limit: 10, nextToken: "t2", gameId: "G1"))"},
    {"GetMyLogs first page sends no arguments",
     [](AuctionHouse& h, Answer& a) { return h.GetMyLogs(10, std::nullopt, a.Capture<::GetMyLogs>()); },
     "query getMyLogs {", "getMyLogs"},
    {"GetMyLogs next page sends only the token",
     [](AuctionHouse& h, Answer& a) { return h.GetMyLogs(10, "t2", a.Capture<::GetMyLogs>()); },
     "query getMyLogs {", R"(getMyLogs(nextToken: "t2"))"},
    {"GetAuctionsByGame first page",
     [](AuctionHouse& h, Answer& a) {
         // Here gameId comes before limit, unlike in the inventory query by game.
         return h.GetAuctionsByGame(10, std::nullopt, a.Capture<GetAuctionbyGame>());
     },
     "query getAuctionsbyGame {", R"(getAuctionsbyGame(gameId: "G1", limit: 10))"},
    {"GetAuctionsByGame next page",
     [](AuctionHouse& h, Answer& a) { return h.GetAuctionsByGame(10, "t2", a.Capture<GetAuctionbyGame>()); },
     "query getAuctionsbyGame {", R"(getAuctionsbyGame(gameId: "G1", limit: 10, nextToken: "t2"))"},
    {"GetGameItemsByGame first page",
     [](AuctionHouse& h, Answer& a) {
         return h.GetGameItemsByGame(10, std::nullopt, a.Capture<GetGameItembyGame>());
     },
     "query getGameItemsbyGame {", R"(getGameItemsbyGame(gameId: "G1", limit: 10))"},
    {"GetGameItemsByGame next page",
     [](AuctionHouse& h, Answer& a) {
         return h.GetGameItemsByGame(10, "t2", a.Capture<GetGameItembyGame>());
     },
     "query getGameItemsbyGame {", R"(getGameItemsbyGame(gameId: "G1", limit: 10, nextToken: "t2"))"},
    {"GetMyGameScore",
     [](AuctionHouse& h, Answer& a) { return h.GetMyGameScore(a.Capture<GetGameHighScorebyGame>()); },
     "query getMyGameScore {", R"(getMyGameScore(gameId: "G1"))"},
    {"GetAllUserScore",
     [](AuctionHouse& h, Answer& a) { return h.GetAllUserScore(a.Capture<GetHighScoresForAllPlayer>()); },
     "query getHighScores {", R"(getHighScores(gameId: "G1"))"},
    {"CreateAuction",
     [](AuctionHouse& h, Answer& a) {
         // The struct is rendered as a GraphQL input object: keys without quotes, strings with
         // them, fields in the order shown in the expected text.
         AuctionInput lot;
         lot.gameId = "G1";
         lot.itemId = "01GR2BHBBSG7N0DTVY24N63CWY";
         lot.auctionDuration = 3;
         // A whole float keeps its decimal part, so 1.0f is sent as 1.0 and not as 1.
         lot.bid = 1.0f;
         lot.buyout = 2.5f;
         lot.quantity = 4;
         return h.CreateAuction(lot, a.Capture<::CreateAuction>());
     },
     "mutation createAuction {",
     R"(createAuction(newAuction: {gameId: "G1", itemId: "01GR2BHBBSG7N0DTVY24N63CWY", auctionDuration: 3, bid: 1.0, buyout: 2.5, quantity: 4}))"},
    {"CancelAuction",
     [](AuctionHouse& h, Answer& a) { return h.CancelAuction("A1", a.Capture<::CancelAuction>()); },
     "mutation cancelAuction {", R"(cancelAuction(auctionId: "A1"))"},
    {"Buyout", [](AuctionHouse& h, Answer& a) { return h.Buyout("A1", a.Capture<::Buyout>()); },
     "mutation buyout {", R"(buyout(auctionId: "A1"))"},
    {"Bid with a fraction", [](AuctionHouse& h, Answer& a) { return h.Bid("A1", 2.5f, a.Capture<::Bid>()); },
     "mutation bid {", R"(bid(auctionId: "A1", bid: 2.5))"},
    {"Bid with a whole value",
     [](AuctionHouse& h, Answer& a) { return h.Bid("A1", 5.0f, a.Capture<::Bid>()); }, "mutation bid {",
     R"(bid(auctionId: "A1", bid: 5.0))"},
    {"UpdateInventory",
     [](AuctionHouse& h, Answer& a) { return h.UpdateInventory("I1", 3, a.Capture<::UpdateInventory>()); },
     "mutation updateInventory {", R"(updateInventory(gameId: "G1", itemId: "I1", count: 3))"},
    {"PushInventory",
     [](AuctionHouse& h, Answer& a) {
         // A count of zero is still sent; the entry for I2 is not dropped.
         return h.PushInventory({{"I1", 3}, {"I2", 0}}, a.Capture<::PushInventory>());
     },
     "mutation pushInventory {",
     R"(pushInventory(gameId: "G1", inventoryDelta: [{itemId: "I1", itemCount: 3}, {itemId: "I2", itemCount: 0}]))"},
    {"UpdateHighScore",
     [](AuctionHouse& h, Answer& a) { return h.UpdateHighScore(1200, a.Capture<::UpdateHighScore>()); },
     "mutation setHighScore {", R"(setHighScore(gameId: "G1", score: 1200))"},
    {"GetPriceHistory",
     [](AuctionHouse& h, Answer& a) {
         return h.GetPriceHistory("01GR2BHBBSG7N0DTVY24N63CWY", 30, a.Capture<ItemPriceHistory>());
     },
     "query getPriceHistory {", R"(getPriceHistory(itemId: "01GR2BHBBSG7N0DTVY24N63CWY", days: 30))"},
    {"GetMyLogUpdates sends no arguments",
     [](AuctionHouse& h, Answer& a) { return h.GetMyLogUpdates(a.Capture<::GetMyLogs>()); },
     "query getMyLogUpdates {", "getMyLogs"},
};

// Checks the request straight after the start, then runs the task to its end so that nothing is
// left over for the next row.
TEST_F(AuctionHouseTest, EveryOperationPostsItsDocumentWithItsOwnArguments) {
    for (const auto& operation : kOperations) {
        SCOPED_TRACE(operation.label);
        // Read anew for each row, because a bid sends a second request and the index cannot be
        // derived from the row number.
        const std::size_t before = transport_->Requests().size();
        Answer answer;
        Start(operation.start(*house_, answer));
        EXPECT_EQ(answer.calls, 0) << "the answer comes in a later frame";
        // Fatal on purpose: the lines below read the last request and would fail in confusing ways
        // without one.
        ASSERT_EQ(transport_->Requests().size(), before + 1);
        const engine::HttpRequest& request = transport_->Requests().back();
        EXPECT_EQ(request.method, engine::HttpMethod::Post);
        EXPECT_EQ(request.url, "http://127.0.0.1:4100/graphql");
        EXPECT_EQ(engine::FindHeader(request.headers, "Content-Type"), "application/json");
        EXPECT_EQ(engine::FindHeader(request.headers, "Authorization"), "token-1");
        // The fixture sets no timeout, so this is the value that applies when the setting is
        // absent.
        EXPECT_EQ(request.timeout, std::chrono::milliseconds(15000));
        // The byte is unsigned because plain char may be signed; 0xC3 would then compare as a
        // negative number and pass the check.
        for (unsigned char byte : request.body) {
            ASSERT_LT(byte, 0x80);
        }
        const auto body = nlohmann::json::parse(request.body);
        EXPECT_EQ(body.size(), 1u) << "the body holds only the query";
        const auto [firstLine, rootCall] = Head(Query(before));
        EXPECT_EQ(firstLine, operation.firstLine);
        EXPECT_EQ(rootCall, operation.rootCall);
        // One frame brings the answer and the next lets the profile refresh after a bid finish.
        // Both must run before answer goes out of scope, since the callback writes into it.
        Frame();
        Frame();
        EXPECT_EQ(answer.calls, 1);
        // Lowers the blocker for rows that leave it up, so the next row starts from the same
        // state.
        APIManager::Instance()->RaycastBlock(false);
    }
}

// Runs every reply against every operation. A callback that is skipped or made twice for some kind
// of failure shows up here with both labels in the trace.
TEST_F(AuctionHouseTest, EveryOperationCallsBackOnceWhateverTheAnswer) {
    struct Outcome {
        const char* label;
        FakeHttpReply reply;
        // Expected to be true as soon as the body decodes as an answer, even one with only errors;
        // a failed connection or unreadable text gives none.
        bool envelope;
        bool data;
    };
    const Outcome outcomes[] = {
        {"no connection", FakeHttpReply::Fail(HttpFailure::Connection), false, false},
        {"timeout", FakeHttpReply::Fail(HttpFailure::Timeout), false, false},
        {"empty body", FakeHttpReply::Answer(200, ""), false, false},
        {"not JSON", FakeHttpReply::Answer(502, "<html>Bad gateway</html>"), false, false},
        {"truncated JSON", FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{"id":"U)"), false, false},
        {"errors without data", FakeHttpReply::Answer(200, R"({"data":null,"errors":[{"message":"no"}]})"),
         true, false},
        // An empty `data` is an answer with data, except to an operation whose result is a plain value.
        {"empty data", FakeHttpReply::Answer(200, R"({"data":{}})"), true, true},
    };
    for (const auto& outcome : outcomes) {
        for (const auto& operation : kOperations) {
            SCOPED_TRACE(std::string(outcome.label) + " / " + operation.label);
            // The refresh after a bid gets a good profile, so only the bid itself meets the
            // outcome under test. The extra check on the row is needed because the profile
            // operations send the same query and must receive the outcome's reply.
            transport_->SetHandler([&](const engine::HttpRequest& request) {
                const bool refresh = request.body.find("query getMyProfile") != std::string::npos;
                return refresh && std::string(operation.firstLine) == "mutation bid {"
                           ? FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{"id":"U1"}}})")
                           : outcome.reply;
            });
            Answer answer;
            Start(operation.start(*house_, answer));
            // Looked at before any frame has run: the blocker goes up with the request, not with
            // the answer.
            EXPECT_EQ(BlockerUp(), operation.blocker != BlockerRule::Untouched);
            // One frame for the answer, one for a bid's refresh, and one more in which a repeated
            // callback would be noticed.
            for (int frame = 0; frame < 3; ++frame) {
                Frame();
            }
            EXPECT_EQ(answer.calls, 1);
            EXPECT_EQ(answer.envelope, outcome.envelope);
            // For the empty data reply this expects data only where the result may be absent; a
            // plain result has no way to say it was missing, so the answer then carries no data.
            EXPECT_EQ(answer.data, outcome.data && !answer.plainResult);
            EXPECT_EQ(answer.blockerUp, operation.blocker == BlockerRule::RaisedAndLeft);
            // After a bid this also shows that the refresh has lowered the blocker it raised.
            EXPECT_EQ(BlockerUp(), operation.blocker == BlockerRule::RaisedAndLeft);
            APIManager::Instance()->RaycastBlock(false);
        }
    }
}

// Counts the events raised, and checks that each comes before its operation's callback.
struct EventProbe {
    // The counters are static because the listeners are plain functions without an object. They
    // keep their values between cases and have to be reset by hand.
    static inline int profiles = 0;
    static inline int scores = 0;
    static inline int auctionPages = 0;
    static void OnProfile(const Profile&) { ++profiles; }
    static void OnScore(const GetGameHighScorebyGame&) { ++scores; }
    static void OnAuctions(const GetAuction&) { ++auctionPages; }
};

// All three operations receive the same body and each looks only at its own field, so one reply
// can be complete for one of them and incomplete for another. In the second case the score of 7
// raises its event although the body also lists an error.
TEST_F(AuctionHouseTest, EventIsRaisedOnlyForACompleteAnswerAndBeforeTheCallback) {
    // The events are static and outlive the fixture, so each listener added here is removed at the
    // end of the test.
    Events::OnProfileReceived.AddListener(EvtListener<Profile>(&EventProbe::OnProfile));
    Events::OnGameHighScorebyGameeReceived.AddListener(
        EvtListener<GetGameHighScorebyGame>(&EventProbe::OnScore));
    Events::OnAuctionsReceived.AddListener(EvtListener<GetAuction>(&EventProbe::OnAuctions));
    struct Case {
        const char* body;
        int profiles, scores, auctionPages;
    };
    // The first case uses a score of 0 and an empty auction list to show that such values count as
    // complete answers.
    const Case cases[] = {
        {R"({"data":{"getMyProfile":{"id":"U1","balance":12.5},"getMyGameScore":0,
             "getAuctions":{"auctions":[]}}})",
         1, 1, 1},
        {R"({"data":{"getMyProfile":null,"getAuctions":null,"getMyGameScore":7},"errors":[{"message":"x"}]})",
         0, 1, 0},
        {R"({"data":null})", 0, 0, 0},
        // A plain result left out (or null) is no answer, not a score of 0.
        {R"({"data":{}})", 0, 0, 0},
        {R"({"data":{"getMyGameScore":null}})", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EventProbe::profiles = EventProbe::scores = EventProbe::auctionPages = 0;
        transport_->SetHandler(
            [&](const engine::HttpRequest&) { return FakeHttpReply::Answer(200, c.body); });
        // Starts at -1 because 0 is a valid expectation; a callback that never ran cannot pass for
        // one that saw no event.
        int eventsAtCallback = -1;
        std::optional<std::int32_t> score;
        // Copies the counter while the callback runs. It equals the expected count only if the
        // event was raised first; the other order would leave 0 where the first case expects 1.
        Start(house_->GetMyProfile(
            [&](const std::optional<Profile>&) { eventsAtCallback = EventProbe::profiles; }));
        Start(house_->GetMyGameScore([&](const std::optional<GetGameHighScorebyGame>& answer) {
            if (answer && answer->data) {
                score = answer->data->getMyGameScore;
            }
        }));
        // An empty callback is accepted, and the event is still raised for it.
        Start(house_->GetAuctions("", 10, std::nullopt, {}));
        Frame();
        EXPECT_EQ(EventProbe::profiles, c.profiles);
        EXPECT_EQ(EventProbe::scores, c.scores);
        EXPECT_EQ(EventProbe::auctionPages, c.auctionPages);
        EXPECT_EQ(eventsAtCallback, c.profiles);
        // Tests presence and not the value, since the first case delivers a score of 0.
        EXPECT_EQ(score.has_value(), c.scores == 1);
    }
    // The checks above are all non-fatal, so a failed one still gets here and no listener leaks
    // into later tests.
    Events::OnProfileReceived.RemoveListener(EvtListener<Profile>(&EventProbe::OnProfile));
    Events::OnGameHighScorebyGameeReceived.RemoveListener(
        EvtListener<GetGameHighScorebyGame>(&EventProbe::OnScore));
    Events::OnAuctionsReceived.RemoveListener(EvtListener<GetAuction>(&EventProbe::OnAuctions));
}

TEST_F(AuctionHouseTest, GetMyGameScoreCallsBackWithNoneWhenNothingCouldBeDecoded) {
    // Set up before the start, because starting the task sends the request at once.
    transport_->FailRequest(1);
    Answer answer;
    Start(house_->GetMyGameScore(answer.Capture<GetGameHighScorebyGame>()));
    Frame();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.envelope);
}

// The first frame delivers the bid's reply, runs the callback and sends the refresh; the second
// delivers the profile and lowers the blocker.
TEST_F(AuctionHouseTest, BidCallsBackThenRefreshesTheProfileInTheSameFrame) {
    struct Case {
        const char* label;
        FakeHttpReply bidReply;
        FakeHttpReply profileReply;
        bool bidEnvelope;
        // Depends on the refresh alone: a failed bid is reported through its callback and shows no
        // dialog.
        bool dialogShown;
    };
    const Case cases[] = {
        {"bid accepted, refresh arrives", FakeHttpReply::Answer(200, R"({"data":{"bid":true}})"),
         FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{"balance":3.0}}})"), true, false},
        {"bid failed, refresh arrives", FakeHttpReply::Fail(HttpFailure::Connection),
         FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{"balance":3.0}}})"), false, false},
        {"bid accepted, refresh fails", FakeHttpReply::Answer(200, R"({"data":{"bid":true}})"),
         FakeHttpReply::Fail(HttpFailure::Timeout), true, true},
        {"bid accepted, refresh answers an error", FakeHttpReply::Answer(200, R"({"data":{"bid":true}})"),
         FakeHttpReply::Answer(401, R"({"data":null,"errors":[{"message":"no"}]})"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case may have left the dialog open, which would hide a missing one or be
        // taken for a new one.
        APIManager::Instance()->errorDialog->SetActive(false);
        const std::size_t before = transport_->Requests().size();
        // Replies are chosen by the query text, because the bid and its refresh go to the same
        // address.
        transport_->SetHandler([&](const engine::HttpRequest& request) {
            return request.body.find("mutation bid") != std::string::npos ? c.bidReply : c.profileReply;
        });
        Answer answer;
        Start(house_->Bid("A1", 2.5f, answer.Capture<::Bid>()));
        Frame();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.envelope, c.bidEnvelope);
        // Fatal because the next line reads the second request.
        ASSERT_EQ(transport_->Requests().size(), before + 2) << "the refresh goes out in the bid's frame";
        EXPECT_EQ(Head(Query(before + 1)).second, "getMyProfile");
        EXPECT_TRUE(BlockerUp()) << "the refresh raises the blocker";
        Frame();
        EXPECT_FALSE(BlockerUp());
        EXPECT_EQ(APIManager::Instance()->IsDialogShown(), c.dialogShown);
        if (c.dialogShown) {
            EXPECT_EQ(APIManager::Instance()->ErrorMessage(), "Something went wrong!");
            EXPECT_EQ(APIManager::Instance()->ButtonCaption(), "Okay");
            EXPECT_EQ(APIManager::Instance()->type, ErrorType::CustomMessage);
        }
    }
}

// Here the house runs the bid task itself, where the other tests use a separate caller. The
// refresh must still be sent and completed.
TEST_F(AuctionHouseTest, BidRunOnTheHouseItselfStillRefreshes) {
    transport_->SetHandler([](const engine::HttpRequest& request) {
        return request.body.find("mutation bid") != std::string::npos
                   ? FakeHttpReply::Answer(200, R"({"data":{"bid":true}})")
                   : FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{"id":"U1"}}})", {});
    });
    house_->StartTask(house_->Bid("A1", 3.0f, {}));
    Frame();
    ASSERT_EQ(transport_->Requests().size(), 2u);
    EXPECT_TRUE(BlockerUp());
    Frame();
    EXPECT_FALSE(BlockerUp()) << "the refresh ran to its end";
}

TEST_F(AuctionHouseTest, EmptyTokenSendsNoAuthorizationHeader) {
    house_->graphApi.SetAccessToken("");
    Start(house_->GetMyProfile({}));
    ASSERT_EQ(transport_->Requests().size(), 1u);
    // The header is left out entirely, not sent with an empty value.
    EXPECT_FALSE(engine::FindHeader(transport_->Requests()[0].headers, "Authorization"));
}

// No frame runs between the starts, so the four requests are open together. A token or limit left
// over from an earlier call would appear in the later query text.
TEST_F(AuctionHouseTest, ArgumentsBelongToOneRequest) {
    Start(house_->GetMyLogs(10, "t2", {}));
    Start(house_->GetMyLogs(10, std::nullopt, {}));
    Start(house_->GetMyInventoryByGame(10, "t2", {}));
    Start(house_->GetMyInventoryByGame(20, std::nullopt, {}));
    EXPECT_EQ(Head(Query(0)).second, R"(getMyLogs(nextToken: "t2"))");
    EXPECT_EQ(Head(Query(1)).second, "getMyLogs");
    EXPECT_EQ(Head(Query(3)).second, R"(getMyInventorybyGame(limit: 20, gameId: "G1"))");
}

TEST_F(AuctionHouseTest, NonAsciiSearchReachesTheServiceAsTyped) {
    // UTF-8 bytes for characters of two, three and four bytes, so each length of sequence passes
    // through the escaping.
    const std::string typed = "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x9a\x80";
    Start(house_->GetAuctions(typed, 10, std::nullopt, {}));
    const std::string& body = transport_->Requests().at(0).body;
    // The body carries escapes in place of the bytes. The last character, U+1F680, lies above
    // U+FFFF and needs a surrogate pair: 0x1F680 - 0x10000 = 0xF680, which splits into d83d and
    // de80.
    EXPECT_NE(body.find(R"(Zo\u00eb \u20ac \ud83d\ude80)"), std::string::npos) << body;
    // Parsing the body turns the escapes back into the typed bytes, so the service reads the
    // original text.
    EXPECT_EQ(Head(Query(0)).second, "getAuctions(itemName: \"" + typed + "\", limit: 10)");
}

TEST_F(AuctionHouseTest, PushInventoryRendersAllTwentyTwoDeltasInOrder) {
    std::vector<InventoryDelta> deltas;
    std::string expected = R"(pushInventory(gameId: "G1", inventoryDelta: [)";
    for (int i = 0; i < 22; ++i) {
        // The letter runs from A to V, giving each entry its own id, so a swapped or repeated
        // entry changes the text.
        const std::string id = "01GR2BHBBSG7N0DTVY24N63C" + std::string(1, char('A' + i)) + "Y";
        deltas.push_back({id, i * 7});
        // The separator goes in front of every entry but the first. For i = 1 this adds a comma
        // and space, then the id with B in it and a count of 7.
        expected += (i ? ", " : "") + std::string(R"({itemId: ")") + id + R"(", itemCount: )" +
                    std::to_string(i * 7) + "}";
    }
    Start(house_->PushInventory(deltas, {}));
    EXPECT_EQ(Head(Query(0)).second, expected + "])");
}

TEST_F(AuctionHouseTest, TwoProfileCallsInOneFrameSendTwoRequestsAndEachGetsItsOwnAnswer) {
    // The counter lives in the handler and numbers the replies, so the first is named P1 and the
    // second P2.
    transport_->SetHandler([n = 0](const engine::HttpRequest&) mutable {
        return FakeHttpReply::Answer(
            200, R"({"data":{"getMyProfile":{"name":"P)" + std::to_string(++n) + R"("}}})");
    });
    std::vector<std::string> names;
    const auto record = [&](const std::optional<Profile>& profile) {
        // Dereferenced without checks, which holds only because the handler above always returns a
        // profile.
        names.push_back(profile->data->getMyProfile->name.value_or("?"));
    };
    Start(house_->GetMyProfile(record));
    Start(house_->GetMyProfile(record));
    EXPECT_EQ(transport_->Requests().size(), 2u);
    Frame();
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(AuctionHouseTest, TaskOfADeactivatedObjectNeverCallsBack) {
    transport_->SetHandler([](const engine::HttpRequest&) {
        FakeHttpReply reply = FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{}}})");
        // With two polls held back the answer would be due in the third frame, and the caller is
        // deactivated after the first, while its task is still waiting.
        reply.delayPolls = 2;
        return reply;
    });
    Answer answer;
    Start(house_->GetAuctions("", 10, std::nullopt, answer.Capture<GetAuction>()));
    Frame();
    engine_.GetScene().Get(callerObject_)->SetActive(false);
    // Runs well past the frame in which the answer was due, so a late callback would be counted.
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
    }
    EXPECT_EQ(answer.calls, 0);
}

TEST_F(AuctionHouseTest, AnswerIsCheckedOncePerFrameUntilItComes) {
    transport_->SetHandler([](const engine::HttpRequest&) {
        FakeHttpReply reply = FakeHttpReply::Answer(200, R"({"data":{"getMyProfile":{}}})");
        reply.delayPolls = 3;
        return reply;
    });
    Answer answer;
    Start(house_->GetMyProfile(answer.Capture<Profile>()));
    int frames = 0;
    // The limit of ten ends the loop if the callback never comes, so the test fails instead of
    // hanging.
    while (answer.calls == 0 && frames < 10) {
        Frame();
        ++frames;
    }
    // Three polls find nothing and the fourth delivers, at one poll per frame.
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(answer.data);
}

TEST_F(AuctionHouseTest, MissingDocumentCountsAsAFailedRequest) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back before the vector goes
    // out of scope.
    const auto previous =
        engine::SetLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Settings settings;
    settings.Set("marketplace.queryDocuments", "/nonexistent/graphql");
    house_->Configure(settings);
    Answer answer;
    Start(house_->GetMyProfile(answer.Capture<Profile>()));
    Frame();
    engine::SetLogSink(previous);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.envelope);
    // The blocker comes down on this path too; otherwise input would stay blocked although no
    // request was ever sent.
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(transport_->Requests().empty());
    EXPECT_FALSE(lines.empty());
}

TEST_F(AuctionHouseTest, TimeoutSettingReachesTheRequest) {
    engine::Settings settings;
    settings.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
    // Given in seconds as text, and fractions count: 2.5 becomes 2500 ms.
    settings.Set("marketplace.timeoutSeconds", "2.5");
    house_->Configure(settings);
    Start(house_->GetMyProfile({}));
    EXPECT_EQ(transport_->Requests().at(0).timeout, std::chrono::milliseconds(2500));
}

// Builds the house from scene text instead of through the fixture, which covers component
// registration, the object reference field and the rule that only one house remains.
TEST(AuctionHouseSceneTest, SceneContentAttachesTheHouseWhichOpensAndClosesTheMarketplace) {
    engine::SetContentFolder(SKYWARD_CONTENT_DIR);
    engine::Engine engine;
    // Must come before the scene is loaded, because the text names its components by type.
    RegisterMarketplaceClientComponents(engine.Registry());
    const auto status = engine.LoadSceneText(R"({"name": "Main", "objects": [
        {"name": "Marketplace", "components": [{"type": "AuctionHouse", "fields": {"halvorn": "Halvorn"}}]},
        {"name": "Second", "components": [{"type": "AuctionHouse"}]},
        {"name": "Halvorn", "active": false}]})");
    ASSERT_TRUE(status.Ok()) << status.Error().Message();
    // The checks on the surviving house and the removed second object are made after this one
    // step.
    engine.Step(1.0 / 60.0);
    AuctionHouse* house = AuctionHouse::Instance();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->Object().Name(), "Marketplace") << "the second house removed its own object";
    EXPECT_EQ(engine.GetScene().Get(engine.GetScene().Find("Second")), nullptr);
    EXPECT_TRUE(house->graphApi.Find("getMyProfile", GraphQLKind::Query))
        << "documents from the content folder";

    // The object is found by name although it starts inactive, so Open() has a visible change to
    // make.
    engine::GameObject* root = engine.GetScene().Get(engine.GetScene().Find("Halvorn"));
    ASSERT_NE(root, nullptr);
    house->Open();
    EXPECT_TRUE(root->ActiveSelf());
    house->Close();
    EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
}  // namespace Halvorn
