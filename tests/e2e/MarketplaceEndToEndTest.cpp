// The marketplace client end to end: AuctionHouse, headless, against the real marketplace service
// process on loopback. Runs all nineteen operations for seeded players, decodes the real answers and
// walks 25 lots ten at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/storage/ContentFolder.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/client/Events.h"
#include "tests/e2e/ClientScene.h"
#include "tests/e2e/EngineFrames.h"
#include "tests/e2e/MarketplaceServiceTest.h"

namespace {

using namespace Halvorn;

using e2e::Caller;

// The balance carried by the last profile event.
struct ProfileEvents {
    // Static because the listener is built from a plain function pointer and has no object to
    // write to. Empty means no profile event has come since the last reset.
    static inline std::optional<double> balance;
    static void OnProfile(const Profile& profile) { balance = profile.data->getMyProfile->balance; }
};

// Drives the client's operations from a test body that reads as if they were synchronous: Run
// starts one as a task on caller_ and steps engine_ until its callback has come. AllLots builds on
// Run to follow page tokens. Configure must come before the first operation, and SignIn then
// switches players.
class MarketplaceEndToEndTest : public e2e::EngineFrames<e2e::MarketplaceServiceTest> {
  protected:
    engine::Engine& SteppedEngine() override { return engine_; }
    void SetUp() override {
        // The base fixture goes first, since Missing() is asked straight after it. When that
        // holds, no scene is built and house_ and caller_ stay null.
        ServicesPerSuite::SetUp();
        if (Missing()) {
            return;
        }
        const e2e::ClientScene client = e2e::MakeClientScene(engine_, poll_);
        house_ = client.house;
        caller_ = client.caller;
    }

    // Points the client at this suite's service and signs the player in. The game id is set only
    // here, so a later SignIn changes who is calling but keeps the first player's game.
    void Configure(const e2e::DevPlayer& player) {
        engine::Settings settings;
        settings.Set("marketplace.endpoint", services_->BaseUrl() + "/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_SOURCE_DIR "/content/graphql");
        settings.Set("marketplace.gameId", player.gameId);
        house_->Configure(settings);
        SignIn(player);
    }
    void SignIn(const e2e::DevPlayer& player) { house_->graphApi.SetAccessToken(player.token); }

    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. A failure therefore yields an empty DevPlayer, which a caller can
    // recognise by its empty token.
    e2e::DevPlayer Player(const std::string& name, int items) {
        std::string problem;
        auto player = services_->Player(name, items, problem);
        EXPECT_TRUE(player) << problem;
        return player.value_or(e2e::DevPlayer{});
    }

    // Runs one operation on the caller's component, frame by frame, and hands back its answer.
    template <class Envelope, class Start>
    std::optional<Envelope> Run(Start start) {
        // The outer optional tells whether the callback has come; the inner one is what it
        // delivered, which may itself be empty for a failed operation. Without the two levels, a
        // failure would look like a callback still awaited.
        std::optional<std::optional<Envelope>> answer;
        caller_->StartTask(start([&answer](const std::optional<Envelope>& envelope) { answer = envelope; }));
        EXPECT_TRUE(RunUntil([&answer] { return answer.has_value(); })) << "no callback";
        // Both cases end as an empty result here, but a missing callback has already failed the
        // test above.
        return answer.value_or(std::nullopt);
    }

    // Walks every page of one of the lot lists, ten at a time, collecting the lot ids in order.
    template <class Envelope, class PageOf, class StartPage>
    std::vector<std::string> AllLots(PageOf pageOf, StartPage startPage, int& pages) {
        std::vector<std::string> ids;
        // Starts without a value, which asks for the first page.
        PageToken token;
        pages = 0;
        do {
            const auto answer =
                Run<Envelope>([&](OperationResult<Envelope> done) { return startPage(token, done); });
            // pageOf returns a pointer into `answer`, so the page is valid only within this pass
            // of the loop. A missing answer, missing data or an absent list all give null and end
            // the walk with a failure.
            const auto* page = answer && answer->data ? pageOf(*answer->data) : nullptr;
            if (page == nullptr) {
                ADD_FAILURE() << "page " << pages << " did not arrive";
                break;
            }
            ++pages;
            EXPECT_LE(page->auctions.value_or(std::vector<Auction>{}).size(), 10u);
            for (const auto& lot : page->auctions.value_or(std::vector<Auction>{})) {
                ids.push_back(lot.id.value_or(""));
            }
            // An absent or empty token marks the last page. The limit of 10 pages keeps a token
            // that never runs out from looping forever; 25 lots need only 3 pages, of 10, 10 and
            // 5.
            token = page->nextToken;
        } while (token && !token->empty() && pages < 10);
        return ids;
    }

    // The order of these members matters. scopedHttp_ is built from http_, and poll_ is added to
    // engine_, so on destruction the engine goes first, then poll_, then the scoped client and
    // last http_ itself.
    engine::HttpClient http_{std::make_shared<engine::CurlTransport>()};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
    // Both point at components that live in the engine's scene; the fixture does not own them.
    AuctionHouse* house_ = nullptr;
    Caller* caller_ = nullptr;
};

// One long test, because each part builds on the state left by the one before: the inventory
// supplies the lots, the lots are browsed, bid on, bought and cancelled, and the log at the end
// must account for it all.
TEST_F(MarketplaceEndToEndTest, AllOperationsAgainstTheRealService) {
    const e2e::DevPlayer seller = Player("e2eseller", 100);
    const e2e::DevPlayer buyer = Player("e2ebuyer", 0);
    // Player only records a failure, so the test has to stop here itself when there is no token.
    ASSERT_FALSE(seller.token.empty());
    Configure(seller);

    // Profile, with and without the blocker.
    const auto profile = Run<Profile>([&](auto done) { return house_->GetMyProfile(done); });
    ASSERT_TRUE(profile && profile->data && profile->data->getMyProfile);
    const GetMyProfile me = *profile->data->getMyProfile;
    EXPECT_EQ(me.id, seller.userId);
    ASSERT_TRUE(me.screenName);
    // The blocker must already be down again once the answer has been handed over.
    EXPECT_FALSE(APIManager::Instance()->IsInputBlocked());
    const auto silent =
        Run<Profile>([&](auto done) { return house_->GetMyProfileWithoutRaycastBlocker(done); });
    ASSERT_TRUE(silent && silent->data && silent->data->getMyProfile);
    EXPECT_EQ(silent->data->getMyProfile->id, me.id);

    // The game's items, then inventory pushed and set.
    const auto items =
        Run<GetGameItembyGame>([&](auto done) { return house_->GetGameItemsByGame(10, "", done); });
    ASSERT_TRUE(items && items->data && items->data->getGameItemsbyGame);
    const auto& firstItems = items->data->getGameItemsbyGame->gameItems.value();
    ASSERT_EQ(firstItems.size(), 10u);
    ASSERT_TRUE(items->data->getGameItemsbyGame->nextToken);
    // Continues from the first page's token with a larger limit. The count of 22 below means that
    // this page brings the remaining 12 items.
    const auto moreItems = Run<GetGameItembyGame>([&](auto done) {
        return house_->GetGameItemsByGame(20, items->data->getGameItemsbyGame->nextToken, done);
    });
    ASSERT_TRUE(moreItems && moreItems->data && moreItems->data->getGameItemsbyGame);
    std::vector<InventoryDelta> deltas;
    for (const auto* page : {&firstItems, &moreItems->data->getGameItemsbyGame->gameItems.value()}) {
        for (const GameItem& item : *page) {
            // Each item gets its own quantity, 100 plus its position: the first gets 100, the
            // fifth 104 and the last 121.
            deltas.push_back({item.itemId, 100 + static_cast<int>(deltas.size())});
        }
    }
    ASSERT_EQ(deltas.size(), 22u);
    const auto pushed = Run<::PushInventory>([&](auto done) { return house_->PushInventory(deltas, done); });
    ASSERT_TRUE(pushed && pushed->data);
    EXPECT_TRUE(pushed->data->pushInventory);
    // The fifth item, pushed with 104 units. The search for "wOOd" further down relies on lots of
    // this item matching that text.
    const std::string wood = deltas[4].itemId.value();
    const auto updated =
        Run<::UpdateInventory>([&](auto done) { return house_->UpdateInventory(wood, 500, done); });
    ASSERT_TRUE(updated && updated->data);
    EXPECT_TRUE(updated->data->updateInventory);
    const auto mine =
        Run<GetMyInventoryByGame>([&](auto done) { return house_->GetMyInventoryByGame(20, "", done); });
    ASSERT_TRUE(mine && mine->data && mine->data->getMyInventorybyGame);
    bool woodSeen = false;
    for (const Inventory& holding : mine->data->getMyInventorybyGame->inventory.value()) {
        if (holding.gameItem && holding.gameItem->itemId == wood) {
            woodSeen = true;
            // Exactly 500, not 604: the update replaces the pushed quantity of 104 instead of
            // adding to it.
            EXPECT_EQ(holding.ItemCount, 500);
        }
    }
    // Without this flag, a page that lacks the item would pass, as the check inside the loop would
    // never run.
    EXPECT_TRUE(woodSeen);
    const auto all =
        Run<GetInventory>([&](auto done) { return house_->GetInventory(10, std::nullopt, done); });
    ASSERT_TRUE(all && all->data && all->data->getInventory);
    EXPECT_FALSE(all->data->getInventory->inventory.value().empty());

    // Scores.
    const auto stored =
        Run<::UpdateHighScore>([&](auto done) { return house_->UpdateHighScore(1234, done); });
    ASSERT_TRUE(stored && stored->data);
    EXPECT_TRUE(stored->data->setHighScore);
    const auto score = Run<GetGameHighScorebyGame>([&](auto done) { return house_->GetMyGameScore(done); });
    ASSERT_TRUE(score && score->data);
    EXPECT_EQ(score->data->getMyGameScore, 1234);
    const auto board =
        Run<GetHighScoresForAllPlayer>([&](auto done) { return house_->GetAllUserScore(done); });
    ASSERT_TRUE(board && board->data && board->data->getHighScores);
    ASSERT_FALSE(board->data->getHighScores->empty());
    // The first entry must be the score just stored, so this relies on no higher score being on
    // the board.
    EXPECT_EQ(board->data->getHighScores->front().score, 1234);

    // Twenty-five lots of one unit each.
    std::set<std::string> created;
    // Twenty-five lots make two full pages of ten and a last one of five. Buyout prices run from 5
    // to 29, each above the starting bid of 1.
    for (int i = 0; i < 25; ++i) {
        AuctionInput lot;
        lot.gameId = seller.gameId;
        lot.itemId = wood;
        lot.auctionDuration = 1;
        lot.bid = 1.0f;
        lot.buyout = 5.0f + static_cast<float>(i);
        lot.quantity = 1;
        const auto answer = Run<::CreateAuction>([&](auto done) { return house_->CreateAuction(lot, done); });
        ASSERT_TRUE(answer && answer->data && answer->data->createAuction) << "lot " << i;
        created.insert(answer->data->createAuction->id.value());
    }
    // A set drops repeated ids, so a size of 25 shows that every lot got an id of its own.
    ASSERT_EQ(created.size(), 25u);

    int pages = 0;
    const auto own = AllLots<GetUserAuction>(
        [](const GetUserAuctionsData& data) {
            return data.getUserAuctions ? &*data.getUserAuctions : nullptr;
        },
        [&](const PageToken& token, auto done) {
            return house_->GetUserAuctions(me.id.value(), 10, token, done);
        },
        pages);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(own.size(), 25u);
    // The set comparison alone would hide a lot listed twice; together with the count of 25 it
    // rules out both repeats and gaps.
    EXPECT_EQ(std::set<std::string>(own.begin(), own.end()), created) << "each lot exactly once";
    // It has to be down before the bid, whose checks read the same blocker to tell when the
    // profile refresh starts and ends.
    APIManager::Instance()->RaycastBlock(false);  // the own-auctions caller lowers it

    // The buyer browses, searches, looks at the seller, bids and buys.
    SignIn(buyer);
    const auto browsed = AllLots<GetAuction>(
        [](const GetAuctionsData& data) { return data.getAuctions ? &*data.getAuctions : nullptr; },
        [&](const PageToken& token, auto done) { return house_->GetAuctions("", 10, token, done); }, pages);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(browsed.size(), 25u);
    // An empty search text lists every lot, so this equality also needs the service to hold no
    // lots but these.
    EXPECT_EQ(std::set<std::string>(browsed.begin(), browsed.end()), created);
    const auto byGame = AllLots<GetAuctionbyGame>(
        [](const GetAuctionsbyGameData& data) {
            return data.getAuctionsbyGame ? &*data.getAuctionsbyGame : nullptr;
        },
        [&](const PageToken& token, auto done) { return house_->GetAuctionsByGame(10, token, done); }, pages);
    EXPECT_EQ(std::set<std::string>(byGame.begin(), byGame.end()), created);
    const auto search = Run<GetAuction>([&](auto done) { return house_->GetAuctions("wOOd", 10, "", done); });
    ASSERT_TRUE(search && search->data && search->data->getAuctions);
    // All 25 lots match whatever the letter case, and the limit of 10 cuts the answer to one page.
    EXPECT_EQ(search->data->getAuctions->auctions.value().size(), 10u);
    const auto nothing = Run<GetAuction>([&](auto done) {
        // Holds a two-byte and a four-byte UTF-8 character, then a quote, a parenthesis and braces
        // that would break the query's syntax if pasted into it unescaped. The answer must be a
        // proper, empty list and not an error.
        return house_->GetAuctions("Zo\xc3\xab \xf0\x9f\x9a\x80 \") { x }", 10, "", done);
    });
    ASSERT_TRUE(nothing && nothing->data && nothing->data->getAuctions)
        << "hostile search text is plain text";
    EXPECT_TRUE(nothing->data->getAuctions->auctions.value_or(std::vector<Auction>{}).empty());

    const auto other =
        Run<Profile>([&](auto done) { return house_->GetProfile(me.screenName.value(), done); });
    // Another player's profile also arrives in the field getMyProfile, so the screen name is what
    // shows whose it is.
    ASSERT_TRUE(other && other->data && other->data->getMyProfile);
    EXPECT_EQ(other->data->getMyProfile->screenName, me.screenName);
    EXPECT_EQ(other->data->getMyProfile->postedAuctionsCount, 25);

    // Ordered by id, not by creation. The bid, the buyout and the cancellation each take a
    // different lot, so none of them affects another's result.
    const std::vector<std::string> lots(created.begin(), created.end());
    const EvtListener<Profile> onProfile(&ProfileEvents::OnProfile);
    Events::OnProfileReceived.AddListener(onProfile);
    // Listening starts and the old value is cleared before the bid, so a balance found afterwards
    // can only come from an event raised since then.
    ProfileEvents::balance.reset();
    const auto bid = Run<::Bid>([&](auto done) { return house_->Bid(lots[0], 2.0f, done); });
    ASSERT_TRUE(bid && bid->data);
    EXPECT_TRUE(bid->data->bid);
    // The bid's callback comes before the profile refresh it sets off has finished, so the balance
    // can be read only after the wait below.
    EXPECT_TRUE(APIManager::Instance()->IsInputBlocked()) << "the profile refresh is under way";
    EXPECT_TRUE(RunUntil([] { return !APIManager::Instance()->IsInputBlocked(); }))
        << "the refresh after the bid ended";
    EXPECT_FALSE(APIManager::Instance()->IsDialogShown());
    // The event is shared beyond this test, so the listener is taken off again once the refresh is
    // over.
    Events::OnProfileReceived.RemoveListener(onProfile);
    // A bid of 2 leaves 98 of a balance of 100. If no profile event came, the optional is empty
    // and the comparison fails as well.
    EXPECT_EQ(ProfileEvents::balance, 98.0) << "the refreshed profile shows the bid held from the balance";
    const auto bought = Run<::Buyout>([&](auto done) { return house_->Buyout(lots[1], done); });
    ASSERT_TRUE(bought && bought->data);
    EXPECT_TRUE(bought->data->buyout);
    const auto ownLot = Run<::CancelAuction>([&](auto done) { return house_->CancelAuction(lots[2], done); });
    ASSERT_TRUE(ownLot && ownLot->data);
    // The refusal is a regular answer with data whose value is false, unlike a failed operation,
    // which brings no data.
    EXPECT_FALSE(ownLot->data->cancelAuction) << "only the seller cancels";

    // The seller cancels one and reads the log, page by page.
    SignIn(seller);
    // The same lot the buyer was refused, which shows that the refusal left it open for its
    // seller.
    const auto cancelled =
        Run<::CancelAuction>([&](auto done) { return house_->CancelAuction(lots[2], done); });
    ASSERT_TRUE(cancelled && cancelled->data);
    EXPECT_TRUE(cancelled->data->cancelAuction);
    // A multiset, since the checks below count how often each action occurs.
    std::multiset<std::string> actions;
    PageToken token;
    int logPages = 0;
    do {
        const auto logs = Run<::GetMyLogs>([&](auto done) { return house_->GetMyLogs(10, token, done); });
        ASSERT_TRUE(logs && logs->data && logs->data->getMyLogs);
        for (const Logs& entry : logs->data->getMyLogs->logs.value_or(std::vector<Logs>{})) {
            actions.insert(entry.action.value_or(""));
        }
        token = logs->data->getMyLogs->nextToken;
        ++logPages;
    } while (token && !token->empty() && logPages < 10);
    // The 25 postings, one sale and one cancellation make at least 27 entries, which fill three
    // pages of ten. More pages are accepted because other actions may be logged too.
    EXPECT_GE(logPages, 3);
    EXPECT_EQ(actions.count("Create-Auction"), 25u);
    // Only the buyout counts as a sale; the lot with the bid is still running.
    EXPECT_EQ(actions.count("Sold"), 1u);
    EXPECT_EQ(actions.count("Cancel Auction"), 1u);
}

// Covers two cases: an empty token and a real token with one character added. Run still insists on
// a callback, so a rejected call must report its failure instead of staying silent.
TEST_F(MarketplaceEndToEndTest, WithoutATokenEveryAnswerIsAFailure) {
    const e2e::DevPlayer seller = Player("e2eanonymous", 0);
    Configure(seller);
    // Replaces the valid token that Configure has just set, leaving the endpoint and game id in
    // place.
    SignIn(e2e::DevPlayer{});
    const auto profile = Run<Profile>([&](auto done) { return house_->GetMyProfile(done); });
    // Accepts a failure at any level: no envelope, no data or no profile in it.
    EXPECT_FALSE(profile && profile->data && profile->data->getMyProfile);
    SignIn(e2e::DevPlayer{seller.token + "x", "", ""});
    const auto forged = Run<GetGameHighScorebyGame>([&](auto done) { return house_->GetMyGameScore(done); });
    EXPECT_FALSE(forged && forged->data);
}

}  // namespace
