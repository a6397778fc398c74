// The marketplace client (AuctionHouse and APIManager, headless) against the real marketplace service
// behind a FaultProxy: the service dying after it has done a request's work but before the answer got
// out, then coming back; and answers slower than the client's timeout. Each time the client reports
// the failure, the connectivity check recovers once the service is back, and the work was done once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/storage/ContentFolder.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "tests/e2e/ClientScene.h"
#include "tests/e2e/EngineFrames.h"
#include "tests/e2e/MarketplaceServiceTest.h"
#include "tests/faults/FaultProxy.h"

namespace {

using namespace Halvorn;

constexpr const char* kClientTimeoutSeconds = "1";

using e2e::Caller;

int PortOf(const std::string& baseUrl) {
    return std::stoi(baseUrl.substr(baseUrl.rfind(':') + 1));
}

class MarketplaceFaultTest : public e2e::EngineFrames<e2e::MarketplaceServiceTest> {
  protected:
    engine::Engine& SteppedEngine() override { return engine_; }
    void SetUp() override {
        ServicesPerSuite::SetUp();
        if (Missing()) {
            return;
        }
        proxy_.emplace(PortOf(services_->BaseUrl()));
        const std::string address = "http://127.0.0.1:" + std::to_string(proxy_->Port());
        previousProbe_ = engine::Settings::Current().GetString("connectivity.probeUrl");
        engine::Settings::Current().Set("connectivity.probeUrl", address + "/health");

        const e2e::ClientScene client = e2e::MakeClientScene(engine_, poll_);
        api_ = client.api;
        api_->raycastBlocker->SetActive(false);
        house_ = client.house;
        caller_ = client.caller;

        std::string problem;
        const auto player = services_->Player("pilot" + std::to_string(++players_), 20, problem);
        ASSERT_TRUE(player) << problem;
        player_ = *player;
        engine::Settings settings;
        settings.Set("marketplace.endpoint", address + "/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_SOURCE_DIR "/content/graphql");
        settings.Set("marketplace.gameId", player_.gameId);
        settings.Set("marketplace.timeoutSeconds", kClientTimeoutSeconds);
        house_->Configure(settings);
        house_->graphApi.SetAccessToken(player_.token);
    }
    void TearDown() override {
        if (proxy_) {
            engine::Settings::Current().Set("connectivity.probeUrl", previousProbe_);
        }
    }

    // Starts one operation on the caller; `answer` is set (to the envelope or to nothing) by its callback.
    template <class Envelope, class Start>
    void Begin(std::optional<std::optional<Envelope>>& answer, Start start) {
        caller_->StartTask(start([&answer](const std::optional<Envelope>& envelope) { answer = envelope; }));
    }
    template <class Envelope, class Start>
    std::optional<Envelope> Run(Start start) {
        std::optional<std::optional<Envelope>> answer;
        Begin<Envelope>(answer, start);
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); })) << "no callback";
        return answer.value_or(std::nullopt);
    }

    // A lot of one unit of the game's first item.
    AuctionInput OneUnitLot() {
        const auto items = Run<GetGameItembyGame>(
            [&](auto done) { return house_->GetGameItemsByGame(1, std::nullopt, done); });
        EXPECT_TRUE(items && items->data && items->data->getGameItemsbyGame &&
                    !items->data->getGameItemsbyGame->gameItems.value_or(std::vector<GameItem>{}).empty());
        AuctionInput lot;
        lot.gameId = player_.gameId;
        if (items && items->data && items->data->getGameItemsbyGame &&
            !items->data->getGameItemsbyGame->gameItems.value_or(std::vector<GameItem>{}).empty()) {
            lot.itemId = items->data->getGameItemsbyGame->gameItems->front().itemId;
        }
        lot.auctionDuration = 1;
        lot.bid = 1.0f;
        lot.buyout = 5.0f;
        lot.quantity = 1;
        return lot;
    }

    // The ids of the player's own lots as the service has them now.
    std::vector<std::string> OwnLots() {
        const auto page = Run<GetUserAuction>(
            [&](auto done) { return house_->GetUserAuctions(player_.userId, 10, std::nullopt, done); });
        std::vector<std::string> ids;
        if (page && page->data && page->data->getUserAuctions) {
            for (const auto& lot : page->data->getUserAuctions->auctions.value_or(std::vector<Auction>{})) {
                ids.push_back(lot.id.value_or(""));
            }
        }
        api_->RaycastBlock(false);  // the own-lots list leaves the blocker to its caller
        return ids;
    }

    // What the game's screens do when an operation ends without an answer: the connectivity check,
    // which shows the "Try Again" dialog while the service cannot be reached.
    void ReportFailure() {
        api_->CheckConnection();
        ASSERT_TRUE(RunUntil([&] { return !api_->IsInputBlocked(); }));
    }

    // Presses the dialog's button and waits for the check it starts.
    void PressTryAgain() {
        api_->OkayButton();
        ASSERT_TRUE(RunUntil([&] { return !api_->IsInputBlocked(); }));
    }

    bool Connected() {
        std::optional<bool> connected;
        caller_->StartTask(api_->CheckInternet([&connected](bool ok) { connected = ok; }));
        EXPECT_TRUE(RunUntil([&] { return connected.has_value(); }));
        return connected.value_or(false);
    }

    static inline int players_ = 0;  // each test flies its own player

    std::optional<faults::FaultProxy> proxy_;
    std::string previousProbe_;
    e2e::DevPlayer player_;
    engine::HttpClient http_{std::make_shared<engine::CurlTransport>()};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    engine::Engine engine_;
    APIManager* api_ = nullptr;
    AuctionHouse* house_ = nullptr;
    Caller* caller_ = nullptr;
};

TEST_F(MarketplaceFaultTest, ServiceDiesBeforeItsAnswerAndComesBack) {
    const AuctionInput lot = OneUnitLot();
    ASSERT_TRUE(OwnLots().empty());

    proxy_->HoldAnswers(true);
    std::optional<std::optional<::CreateAuction>> answer;
    Begin<::CreateAuction>(answer, [&](auto done) { return house_->CreateAuction(lot, done); });
    ASSERT_TRUE(RunUntil([&] { return proxy_->HeldBytes() > 0; })) << "the service never answered";
    services_->Stop();  // the lot is made; its answer dies with the service
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer) << "no answer arrived, so the client must not report one";

    ReportFailure();
    EXPECT_TRUE(api_->IsDialogShown());
    EXPECT_EQ(api_->ErrorMessage(), "Internet connection is required.");
    EXPECT_EQ(api_->ButtonCaption(), "Try Again");
    PressTryAgain();  // still down: the dialog stays
    EXPECT_TRUE(api_->IsDialogShown());
    EXPECT_FALSE(Connected());

    proxy_->HoldAnswers(false);
    std::string problem;
    ASSERT_TRUE(services_->Restart(problem)) << problem;
    proxy_->SetUpstreamPort(PortOf(services_->BaseUrl()));
    PressTryAgain();
    EXPECT_FALSE(api_->IsInputBlocked());
    EXPECT_TRUE(Connected());

    EXPECT_EQ(OwnLots().size(), 1u) << "the lot made before the crash is kept, and made once";
    const auto second = Run<::CreateAuction>([&](auto done) { return house_->CreateAuction(lot, done); });
    ASSERT_TRUE(second && second->data && second->data->createAuction);
    EXPECT_EQ(OwnLots().size(), 2u);
}

TEST_F(MarketplaceFaultTest, AnswerSlowerThanTheTimeoutIsAFailureAndTheWorkIsDoneOnce) {
    const AuctionInput lot = OneUnitLot();
    ASSERT_TRUE(OwnLots().empty());

    proxy_->HoldAnswers(true);  // the service answers; the answer is later than the client waits
    const auto late = Run<::CreateAuction>([&](auto done) { return house_->CreateAuction(lot, done); });
    EXPECT_FALSE(late);
    ASSERT_TRUE(RunUntil([&] { return proxy_->HeldBytes() > 0; })) << "the service answers, late";
    EXPECT_FALSE(api_->IsDialogShown());

    proxy_->HoldAnswers(false);
    ReportFailure();
    EXPECT_FALSE(api_->IsDialogShown()) << "the service is reachable: no dialog";
    EXPECT_EQ(OwnLots().size(), 1u) << "the request was not sent again";
}

TEST_F(MarketplaceFaultTest, ConnectionsCutMidAnswerLeaveTheClientWorking) {
    proxy_->HoldAnswers(true);
    std::optional<std::optional<Profile>> answer;
    Begin<Profile>(answer, [&](auto done) { return house_->GetMyProfile(done); });
    ASSERT_TRUE(RunUntil([&] { return proxy_->HeldBytes() > 0; }));
    proxy_->SeverAll();
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);

    proxy_->HoldAnswers(false);
    const auto again = Run<Profile>([&](auto done) { return house_->GetMyProfile(done); });
    ASSERT_TRUE(again && again->data && again->data->getMyProfile);
    EXPECT_GT(again->data->getMyProfile->balance, 0.0);
}

}  // namespace
