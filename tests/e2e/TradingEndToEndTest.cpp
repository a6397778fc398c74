// Trading end to end against the real marketplace service: three players on one headless client,
// switching access tokens. A's game pushes earned Wood, A puts 5 up for auction, B finds it by search and
// bids, C outbids B, B buys the lot out; then balances, inventories (A's game fetches its own back),
// A's activity log rows and the leaderboard are as expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/storage/AppStorage.h"
#include "engine/storage/ContentFolder.h"
#include "game/mission/GamePlayManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/LogRow.h"
#include "tests/e2e/ClientScene.h"
#include "tests/e2e/EngineFrames.h"
#include "tests/e2e/MarketplaceServiceTest.h"

namespace {

using namespace Halvorn;
using game::GameManager;

// Index of Wood in both `GameManager::ResourceItemIDs` and `ResourceVector`, so the item that is
// earned, posted and counted is the same one.
constexpr int kWood = 4;

using e2e::Caller;

// All three players share one engine and one AuctionHouse. The access token set last by `As`
// decides whose data `Balance`, `WoodHeld` and `Bid` work on, so each block of the test must
// switch player before it reads or trades.
class TradingEndToEndTest : public e2e::EngineFrames<e2e::MarketplaceServiceTest> {
  protected:
    engine::Engine& SteppedEngine() override { return engine_; }
    void SetUp() override {
        ServicesPerSuite::SetUp();
        // The checks in the base SetUp end only that function, so this one has to return by itself
        // before it uses `services_`.
        if (Missing()) {
            return;
        }
        engine::CloseAppStorage();
        // These values are static and would otherwise carry over from a test that ran earlier in
        // the same process.
        GameManager::ResetToInitialValues();
        const e2e::ClientScene client = e2e::MakeClientScene(engine_, poll_);
        house_ = client.house;
        caller_ = client.caller;
        engine::Scene& scene = engine_.GetScene();
        game_ = &scene.Get(scene.CreateObject("Game"))->AddComponent<game::GamePlayManager>();
        a_ = Player("tradeA");
        b_ = Player("tradeB");
        c_ = Player("tradeC");
        engine::Settings settings;
        settings.Set("marketplace.endpoint", services_->BaseUrl() + "/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_SOURCE_DIR "/content/graphql");
        // The game id comes from A's player record, so the players must be made before the house
        // is configured.
        settings.Set("marketplace.gameId", a_.gameId);
        house_->Configure(settings);
    }
    void TearDown() override { engine::CloseAppStorage(); }

    // Each player starts with 2 units of every item, which the later Wood counts build on. If the
    // service refuses, the expectation fails but an empty player is returned and the test runs on.
    e2e::DevPlayer Player(const std::string& name) {
        std::string problem;
        auto player = services_->Player(name, 2, problem);
        EXPECT_TRUE(player) << problem;
        return player.value_or(e2e::DevPlayer{});
    }
    // Affects requests from here on. The calls on `game_` in the test are made while A's token is
    // set.
    void As(const e2e::DevPlayer& player) { house_->graphApi.SetAccessToken(player.token); }

    // Starts one request and steps the engine until its callback has run. `Envelope` has to be
    // named by the caller, as it cannot be deduced from `start`.
    template <class Envelope, class Start>
    std::optional<Envelope> Run(Start start) {
        // The outer optional tells whether the callback ran, the inner one whether it brought an
        // envelope. An empty answer therefore still ends the wait; the caller gets nullopt in both
        // cases, but only a missing callback fails here.
        std::optional<std::optional<Envelope>> answer;
        caller_->StartTask(start([&answer](const std::optional<Envelope>& envelope) { answer = envelope; }));
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); })) << "no callback";
        return answer.value_or(std::nullopt);
    }
    // Lets the game's own requests (started in its next Update) run to their answers.
    void Settle() {
        // 30 steps make half a second of game time, and the sleeps add at least 150 ms of real
        // time in which the service can answer. Nothing is checked here; the caller's next
        // expectation shows whether the requests got through.
        for (int i = 0; i < 30; ++i) {
            engine_.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Asks the service afresh on each call. -1 stands for a failed query, which has already failed
    // the test.
    double Balance() {
        const auto profile =
            Run<Profile>([&](auto done) { return house_->GetMyProfileWithoutRaycastBlocker(done); });
        EXPECT_TRUE(profile && profile->data && profile->data->getMyProfile);
        return profile && profile->data && profile->data->getMyProfile ? profile->data->getMyProfile->balance
                                                                       : -1;
    }
    // Units of Wood the service holds for the current player: 0 when no holding matches, -1 when
    // the inventory could not be read.
    int32_t WoodHeld() {
        const auto mine =
            Run<GetMyInventoryByGame>([&](auto done) { return house_->GetMyInventoryByGame(20, "", done); });
        if (!mine || !mine->data || !mine->data->getMyInventorybyGame) {
            ADD_FAILURE() << "no inventory";
            return -1;
        }
        for (const Inventory& holding :
             mine->data->getMyInventorybyGame->inventory.value_or(std::vector<Inventory>{})) {
            // A holding may come without its game item, so that is tested before the id is
            // compared.
            if (holding.gameItem &&
                holding.gameItem->itemId == std::string(GameManager::ResourceItemIDs[kWood])) {
                return holding.ItemCount;
            }
        }
        return 0;
    }
    // False covers a missing answer as well as a refused bid. Inside the class this method hides
    // the envelope type of the same name, hence `::Bid`.
    bool Bid(double amount, const std::string& lot) {
        const auto answer =
            Run<::Bid>([&](auto done) { return house_->Bid(lot, static_cast<float>(amount), done); });
        return answer && answer->data && answer->data->bid;
    }

    // Declaration order matters: `scopedHttp_` is built from `http_`, and as members are destroyed
    // in reverse, the engine goes before the poll system and the HTTP client.
    engine::HttpClient http_{std::make_shared<engine::CurlTransport>()};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
    AuctionHouse* house_ = nullptr;
    Caller* caller_ = nullptr;
    game::GamePlayManager* game_ = nullptr;
    e2e::DevPlayer a_, b_, c_;
};

TEST_F(TradingEndToEndTest, EarnSellSearchBidOutbidBuyOut) {
    // A's game fetches its totals, earns 8 Wood and pushes them.
    As(a_);
    game_->PlayerResources();
    // Waits for the starting 2 units, so that the 8 earned next come on top of a fetched total.
    ASSERT_TRUE(RunUntil([] { return GameManager::Wood == 2; }))
        << "the first fetch applies the service's totals";
    game::ResourceVector earned{};
    earned[kWood] = 8;
    game_->AddResources(earned);
    Settle();
    // 2 at the start + 8 earned.
    EXPECT_EQ(WoodHeld(), 10);

    // A posts 5 Wood at 1 per item to start and 4 per item to buy out.
    const double startA = Balance();
    // Bid and buyout are given per item: 5 units at 1 and 4 make a lot that starts at 5 and sells
    // at 20.
    AuctionInput input;
    input.gameId = a_.gameId;
    input.itemId = std::string(GameManager::ResourceItemIDs[kWood]);
    input.auctionDuration = 1;
    input.bid = 1;
    input.buyout = 4;
    input.quantity = 5;
    const auto created = Run<::CreateAuction>([&](auto done) { return house_->CreateAuction(input, done); });
    ASSERT_TRUE(created && created->data && created->data->createAuction);
    const Auction posted = *created->data->createAuction;
    EXPECT_DOUBLE_EQ(posted.buyout, 20) << "prices are per lot";
    // Posting takes the units out of the inventory at once: 10 - 5.
    EXPECT_EQ(WoodHeld(), 5);

    // B finds it by search and bids; C outbids B; B buys it out.
    As(b_);
    const double startB = Balance();
    const auto found =
        Run<GetAuction>([&](auto done) { return house_->GetAuctions("Wood", 10, std::nullopt, done); });
    ASSERT_TRUE(found && found->data && found->data->getAuctions);
    const auto lots = found->data->getAuctions->auctions.value_or(std::vector<Auction>{});
    // Matched by id, since a search by name may return other lots too.
    const auto lot =
        std::find_if(lots.begin(), lots.end(), [&](const Auction& a) { return a.id == posted.id; });
    ASSERT_NE(lot, lots.end());
    ASSERT_TRUE(lot->sellerProfile);
    EXPECT_EQ(lot->sellerProfile->id, a_.userId);
    const std::string lotId = lot->id.value_or("");
    // 6 is above the lot's starting 5, and C's 8 below is above 6.
    EXPECT_TRUE(Bid(6, lotId));
    EXPECT_DOUBLE_EQ(Balance(), startB - 6) << "the bid is held";
    As(c_);
    const double startC = Balance();
    EXPECT_TRUE(Bid(8, lotId));
    As(b_);
    EXPECT_DOUBLE_EQ(Balance(), startB) << "the outbid bid is released";
    const auto bought = Run<::Buyout>([&](auto done) { return house_->Buyout(lotId, done); });
    ASSERT_TRUE(bought && bought->data);
    EXPECT_TRUE(bought->data->buyout);

    // Only the buyout is paid, as the 6 held for B's own bid came back when C outbid it.
    EXPECT_DOUBLE_EQ(Balance(), startB - 20);
    // B's own 2 plus the 5 bought.
    EXPECT_EQ(WoodHeld(), 7);
    As(c_);
    EXPECT_DOUBLE_EQ(Balance(), startC) << "C's bid is released by the buyout";
    As(a_);
    // The fee is 0.05 * 20 = 1, leaving 19. `startA` was read before the lot was posted, so this
    // also shows that posting cost A nothing in the end.
    EXPECT_DOUBLE_EQ(Balance(), startA + 19) << "the price less the fee of 0.05";

    // A's game fetches its inventory back; A's log shows the sale with its fee and profit.
    game_->PlayerResources();
    // The same 5 that were left after posting; the sale takes no further units.
    EXPECT_TRUE(RunUntil([] { return GameManager::Wood == 5; }));
    const auto logs = Run<::GetMyLogs>([&](auto done) { return house_->GetMyLogs(10, std::nullopt, done); });
    ASSERT_TRUE(logs && logs->data && logs->data->getMyLogs);
    const auto entries = logs->data->getMyLogs->logs.value_or(std::vector<::Logs>{});
    const auto sold =
        std::find_if(entries.begin(), entries.end(), [](const ::Logs& l) { return l.action == "Sold"; });
    ASSERT_NE(sold, entries.end());
    // The culture is passed in explicitly, so the expected strings do not hang on the machine's
    // locale.
    const LogRowContent row = BuildLogRow(*sold, NumberCulture{'.'});
    EXPECT_EQ(row.buyout, "20");
    EXPECT_EQ(row.auctionHouseFee, "1");
    EXPECT_EQ(row.profitName, "Profit: 19");
    EXPECT_TRUE(row.buyerShown);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const ::Logs& l) { return l.action == "Create-Auction"; }));

    // A's best scores reach the leaderboard.
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(0, 1), 700);
    // Two different levels are given a best score, so that the 777 expected below can only be
    // their sum, 700 + 77.
    engine::AppPreferences().SetInt(GameManager::LevelBestScoreKey(2, 4), 77);
    game_->HighScoreSet();
    Settle();
    const auto board =
        Run<GetHighScoresForAllPlayer>([&](auto done) { return house_->GetAllUserScore(done); });
    ASSERT_TRUE(board && board->data && board->data->getHighScores);
    const auto scores = board->data->getHighScores.value();
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.front().score, 777) << "A holds the only score, highest first";
    // Checked last, so it covers the whole journey: no error dialog may be left open by any step.
    EXPECT_FALSE(APIManager::Instance()->errorDialog->ActiveSelf());
}

}  // namespace
