// Advertising end to end: a signed-in headless player watches a rewarded ad from each network against
// the real ad network, reward verification and marketplace on loopback. The shown balance rises by the
// reward once per view, the three profile reloads leave at 0, 1 and 3 s of the engine's real clock, a
// replayed or forged reward request credits nothing, and no fill, a load error and an early close leave
// the game running with only log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ads/AdComponents.h"
#include "ads/AdManager.h"
#include "ads/AdNetworkManagement.h"
#include "ads/AdServer.h"
#include "ads/AdStage.h"
#include "ads/VideoAds.h"
#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObjectInl.h"
#include "engine/core/Log.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpPollSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/client/Events.h"
#include "marketplace/client/MainThreadQueue.h"
#include "tests/e2e/AdServices.h"
#include "tests/e2e/ServicesPerSuite.h"

namespace {

// Plays the ad flow frame by frame and judges it by the requests that leave and the answers that
// come back. The fixture builds a small scene by hand and puts a recording transport under the
// HTTP client, so the client's requests are kept with their times. Balances arrive as profile
// events and log lines through a sink, and the tests wait on these while they step the engine.
// SetUp fills the settings and the static player state before it builds the scene; TearDown clears
// the player state, the listener and the sink.
constexpr auto kWaitLimit = std::chrono::seconds(20);

// One request the game sent, with the engine's real time when it left.
struct Sent {
    engine::HttpRequest request;
    double realTime;
};

// libcurl with a record of what leaves.
class RecordingTransport final : public engine::HttpTransport {
  public:
    explicit RecordingTransport(const engine::Engine& engine) : engine_(engine) {}
    // The record is made before the request is passed on, so the time is that of leaving, and a
    // request that fails later is still counted.
    void Start(engine::HttpTransferId id, const engine::HttpRequest& request) override {
        sent.push_back({request, engine_.GetTime().RealTime()});
        inner_.Start(id, request);
    }
    void Advance(engine::HttpFinished& finished) override { inner_.Advance(finished); }
    void Cancel(engine::HttpTransferId id) override { inner_.Cancel(id); }

    std::vector<Sent> sent;

  private:
    const engine::Engine& engine_;
    engine::CurlTransport inner_;
};

// Static, because the event listener is a plain function without an object; the value therefore
// outlives a test, and LoadBalance resets it before it waits.
struct Balance {
    static inline std::optional<double> shown;
    static void OnProfile(const Halvorn::Profile& profile) {
        if (profile.data && profile.data->getMyProfile) {
            shown = profile.data->getMyProfile->balance;
        }
    }
};

Halvorn::Evt<Halvorn::Profile>::Listener ProfileListener() {
    return Halvorn::Evt<Halvorn::Profile>::Listener(&Balance::OnProfile);
}

class AdsEndToEndTest : public e2e::ServicesPerSuite<e2e::AdServices> {
  protected:
    void SetUp() override {
        ServicesPerSuite::SetUp();
        if (Missing()) {
            return;
        }
        std::string problem;
        const auto player = services_->Player("adwatcher", problem);
        ASSERT_TRUE(player) << problem;
        player_ = *player;
        // The sink keeps a pointer to this fixture, so TearDown must replace it before the fixture
        // goes. The lock keeps an append here apart from a search in Logged.
        engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
        engine::Settings& settings = engine::Settings::Current();
        // The ad server below is built from these settings, so the endpoints go in first.
        settings.Set("rewards.endpoint", services_->MarketUrl() + "/reward");
        settings.Set("ads.endpoint", services_->AdsUrl());
        adServer_.emplace(ads::HttpAdServer::FromSettings(settings));
        game::GameManager::UserID = player_.userId;
        game::GameManager::AccessToken = player_.token;
        Halvorn::Events::OnProfileReceived.AddListener(ProfileListener());
        BuildScene();
    }

    void TearDown() override {
        if (services_ == nullptr) {
            return;
        }
        Halvorn::Events::OnProfileReceived.RemoveListener(ProfileListener());
        Frames(3);
        ads::VideoAds::ResetForTests();
        engine_.ResetScene();
        Halvorn::MainThreadQueue::Jobs().Drain();
        game::GameManager::UserID.clear();
        game::GameManager::AccessToken.clear();
        engine::SetLogSink({});
    }

    void BuildScene() {
        engine::SetContentFolder(SKYWARD_SOURCE_DIR "/content");
        engine_.AddSystem(poll_);
        engine::RegisterRenderComponents(engine_.Registry());
        engine::RegisterUiComponents(engine_.Registry());
        ads::RegisterAdComponents(engine_.Registry());
        ASSERT_TRUE(engine_.Templates().LoadDirectory(SKYWARD_SOURCE_DIR "/content/templates").Ok());
        engine::Scene& scene = engine_.ResetScene();
        const auto make = [&](const char* name) -> engine::GameObject& {
            return *scene.Get(scene.CreateObject(name));
        };
        make("MainThreadQueue").AddComponent<Halvorn::MainThreadQueue>();
        auto& api = make("APIManager").AddComponent<Halvorn::APIManager>();
        api.raycastBlocker = engine::ObjectRef(scene, make("Blocker").Handle());
        api.errorDialog = engine::ObjectRef(scene, make("Dialog").Handle());
        api.errorDialog->SetActive(false);
        auto& house = make("AuctionHouse").AddComponent<Halvorn::AuctionHouse>();
        engine::Settings market;
        market.Set("marketplace.endpoint", services_->MarketUrl() + "/graphql");
        market.Set("marketplace.queryDocuments", SKYWARD_SOURCE_DIR "/content/graphql");
        market.Set("marketplace.gameId", player_.gameId);
        house.Configure(market);
        house.graphApi.SetAccessToken(player_.token);
        auto& stage = make("AdStage").AddComponent<ads::AdStage>();
        stage.BannerTemplate = {"AdBanner"};
        stage.InterstitialTemplate = {"AdInterstitial"};
        stage.RewardedTemplate = {"AdRewarded"};
        engine::GameObject& flow = make("ScreenFlow");
        flow.SetActive(false);
        auto& screens = flow.AddComponent<game::GameSceneUIManager>();
        // Seventeen panels, because the list must reach index 16, the panel the tests look at.
        for (int i = 0; i <= 16; ++i) {
            engine::GameObject& panel = make("Panel");
            panel.SetActive(false);
            screens.PopupBG.emplace_back(scene, panel.Handle());
        }
        screens.AdCoinsEffectObj = engine::ObjectRef(scene, make("Coins").Handle());
        screens.AdCoinsEffectObj->SetActive(false);
        panel16_ = screens.PopupBG[16].Handle();
        admob_ = &make("AdManager").AddComponent<ads::AdManager>();
        network_ = &make("AdNetworkManagement").AddComponent<ads::AdNetworkManagement>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // lets the services answer
        }
    }
    // Steps frames until `done` holds; false when the services never got there.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        // The condition is tested before the first step, so one that already holds costs no frame,
        // and before the time limit, so a late success still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frames(1);
        }
        return true;
    }
    bool Logged(const std::string& line) {
        std::lock_guard lock(logMutex_);
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }
    std::vector<Sent> SentTo(const std::string& what) const {
        std::vector<Sent> matching;
        for (const Sent& sent : transport_->sent) {
            // A URL ending in /reward counts only as a reward; another request counts only as a
            // profile load, when its body names getMyProfile. Requests posted by PostReward go
            // through the same client and are counted too.
            if (sent.request.url.ends_with("/reward")
                    ? what == "reward"
                    : sent.request.body.find("getMyProfile") != std::string::npos && what == "profile") {
                matching.push_back(sent);
            }
        }
        return matching;
    }
    double LoadBalance() {
        // The old value is dropped first, so the wait needs an answer that arrives after this
        // point. The callback below can stay empty because the balance comes through the listener.
        // On a time-out the expectation fails and -1 is returned.
        Balance::shown.reset();
        Halvorn::AuctionHouse* house = Halvorn::AuctionHouse::Instance();
        house->StartTask(house->GetMyProfile([](const std::optional<Halvorn::Profile>&) {}));
        EXPECT_TRUE(FramesUntil([] { return Balance::shown.has_value(); }));
        return Balance::shown.value_or(-1);
    }
    ads::AdStage& Stage() { return *ads::AdStage::instance; }
    bool Panel16Shown() { return engine_.GetScene().Get(panel16_)->ActiveSelf(); }

    // Watches the rewarded ad the `show` command puts on screen to its end, then the three reloads.
    void WatchRewarded(const std::function<void()>& show) {
        // Hidden first, so a panel seen at the end was opened during this view and not by an
        // earlier one.
        engine_.GetScene().Get(panel16_)->SetActive(false);
        const std::size_t rewardsBefore = SentTo("reward").size();
        show();
        ASSERT_TRUE(FramesUntil([&] { return Stage().FullScreenAd() != nullptr; }))
            << "no rewarded ad on screen";
        ASSERT_TRUE(FramesUntil([&] { return SentTo("reward").size() > rewardsBefore; }))
            << "no reward report";
        const double rewardAt = SentTo("reward").back().realTime;
        // Waits for four loads at or after the reward; equal times count, because the first loads
        // can leave in the same frame as the reward.
        ASSERT_TRUE(FramesUntil([&] {
            std::size_t after = 0;
            for (const Sent& sent : SentTo("profile"))
                after += sent.realTime >= rewardAt;
            return after >= 4 && Balance::shown.has_value();
        }));
        // The extra frames give a fifth load time to appear, which the exact count of four below
        // would then catch.
        Frames(30);
        EXPECT_TRUE(Panel16Shown());
        std::vector<double> offsets;
        for (const Sent& sent : SentTo("profile")) {
            if (sent.realTime >= rewardAt) {
                offsets.push_back(sent.realTime - rewardAt);
            }
        }
        ASSERT_EQ(offsets.size(), 4u) << "the load at once and three reloads";
        // Two loads leave with the reward, the direct one and the first reload, then one after 1 s
        // and one after 3 s. The tolerance is two and a half frames, about 0.042 s: for a reward
        // at 12.00, a third load at 13.03 has the offset 1.03 and passes, one at 13.05 fails.
        const double expected[] = {0.0, 0.0, 1.0, 3.0};
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(offsets[i], expected[i], 2.5 / 60.0) << "profile load " << i;
        }
    }

    // Posts a reward request from outside the game; its status.
    long PostReward(const std::string& body, const std::string& token, const std::string& ticket) {
        engine::HttpHeaders headers{{"Content-Type", "application/json"}, {"Authorization", token}};
        // An empty ticket leaves the header out, whereas an empty token is still passed on as the
        // Authorization value.
        if (!ticket.empty()) {
            headers.emplace_back("X-Ad-View-Ticket", ticket);
        }
        const engine::HttpCall call = http_.Post(services_->MarketUrl() + "/reward", body, headers);
        EXPECT_TRUE(FramesUntil([&] { return call.Done(); }));
        return call.Done() ? call.Response().status : 0;
    }
    void SetMode(const std::string& unit, const std::string& mode) {
        std::string escaped;
        // A slash in the unit name would split the URL path, so "a/b" becomes "a%2Fb"; other
        // characters go in unchanged.
        for (const char c : unit)
            escaped += c == '/' ? std::string("%2F") : std::string(1, c);
        const engine::HttpCall call =
            http_.Post(services_->AdsUrl() + "/admin/units/" + escaped, R"({"mode":")" + mode + R"("})");
        ASSERT_TRUE(FramesUntil([&] { return call.Done(); }));
        ASSERT_EQ(call.Response().status, 200) << call.Response().body;
    }

    e2e::DevPlayer player_;
    std::optional<ads::ScopedAdServer> adServer_;
    engine::Engine engine_;
    // Members are destroyed in reverse order, so the client goes before the transport, and the
    // transport before the engine it refers to. Keep this order.
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>(engine_);
    engine::HttpClient http_{transport_};
    engine::ScopedHttpClient scopedHttp_{http_};
    engine::HttpPollSystem poll_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    engine::ObjectHandle panel16_;
    // The scene owns both managers; BuildScene sets the pointers, and they must not be used after
    // ResetScene in TearDown.
    ads::AdManager* admob_ = nullptr;
    ads::AdNetworkManagement* network_ = nullptr;
};

TEST_F(AdsEndToEndTest, RewardedAdsOfBothNetworksCreditOnceAndReplaysCreditNothing) {
    ASSERT_TRUE(FramesUntil([&] { return admob_->rewardedAd && admob_->rewardedAd->IsLoaded(); }));
    ASSERT_TRUE(FramesUntil([&] { return Logged("Ad Loaded: Rewarded_Android"); }));
    const double start = LoadBalance();

    WatchRewarded([&] { admob_->ButtonClick("ShowRewardedAd"); });
    char credited[96];
    // %g prints a whole number without a decimal part, so a start of 0 expects "balance":10 in the
    // line.
    std::snprintf(credited, sizeof credited,
                  R"(Request succeeded. Response: {"credited":true,"amount":10,"balance":%g})",
                  start + e2e::AdServices::kReward);
    EXPECT_TRUE(Logged(credited));
    EXPECT_EQ(Balance::shown, start + e2e::AdServices::kReward);

    WatchRewarded([&] { network_->ButtonClick("ShowRewardedAd"); });
    EXPECT_EQ(Balance::shown, start + 2 * e2e::AdServices::kReward);

    // The game's own request again, with its ticket: refused; a forged ticket, another player's id and a
    // missing token likewise.
    const Sent last = SentTo("reward").back();
    const std::string ticket = engine::FindHeader(last.request.headers, "X-Ad-View-Ticket").value_or("");
    ASSERT_FALSE(ticket.empty());
    // The body and the token are the game's own, and the ticket was spent by the view above, so
    // the refusal comes from the ticket alone.
    EXPECT_EQ(PostReward(last.request.body, player_.token, ticket), 409);
    EXPECT_EQ(PostReward(last.request.body, player_.token, std::string(43, 'A')), 409);
    EXPECT_EQ(PostReward(R"({"user_id":"dev-someoneelse"})", player_.token, ticket), 403);
    EXPECT_EQ(PostReward(last.request.body, "", ticket), 401);
    // Loaded anew, so this is the balance the service itself holds after the four refusals.
    EXPECT_EQ(LoadBalance(), start + 2 * e2e::AdServices::kReward);
}

TEST_F(AdsEndToEndTest, NoFillLoadErrorAndEarlyCloseOnlyLog) {
    ASSERT_TRUE(FramesUntil([&] { return Logged("Ad Loaded: Rewarded_Android"); }));
    ASSERT_TRUE(FramesUntil([&] { return admob_->rewardedAd && admob_->rewardedAd->IsLoaded(); }));
    const double start = LoadBalance();

    // The ads awaited above are already loaded, so a new request must follow before the changed
    // mode can show.
    SetMode("Rewarded_Android", "nofill");
    network_->ButtonClick("RequestRewardedAd");
    EXPECT_TRUE(
        FramesUntil([&] { return Logged("Error loading Ad Unit Rewarded_Android: NO_FILL - no fill"); }));

    SetMode(admob_->RewardedUnit(), "error");
    admob_->ButtonClick("RequestRewardedAd");
    EXPECT_TRUE(FramesUntil([&] { return Logged("Rewarded ad failed to load: Server - ad server error"); }));

    SetMode(admob_->RewardedUnit(), "fill");
    admob_->ButtonClick("RequestRewardedAd");
    ASSERT_TRUE(FramesUntil([&] { return admob_->rewardedAd->IsLoaded(); }));
    admob_->ButtonClick("ShowRewardedAd");
    ASSERT_TRUE(FramesUntil([&] { return Stage().FullScreenAd() != nullptr; }));
    // Closed as soon as it is on screen, before its one second has run, so no reward is earned.
    Stage().FullScreenAd()->CloseClick();
    // These steps make two game seconds, twice the length of the ad, which leaves room for a late
    // reward to show up.
    Frames(120);

    // The recorder belongs to this test's own fixture, so an empty list covers the whole test.
    EXPECT_TRUE(SentTo("reward").empty());
    EXPECT_FALSE(Panel16Shown());
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsDialogShown());
    EXPECT_EQ(LoadBalance(), start);
    SetMode("Rewarded_Android", "fill");
}

}  // namespace
