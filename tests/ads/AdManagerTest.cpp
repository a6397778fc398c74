// AdManager: commands, status lines, the relays of the SDK's events to the main thread, banners, and
// the reward path of a rewarded ad watched to its end.
#include <gtest/gtest.h>

#include "marketplace/client/Events.h"

#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/AdManager.h"
#include "ads/AdStage.h"
#include "ads/AdWorker.h"
#include "engine/core/GameObjectInl.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "tests/ads/AdsFixture.h"

namespace ads::testing {
namespace {

// Drives AdManager through its ButtonClick commands and checks what comes out: the status label,
// the fills and completions recorded by the fake server, the ad on the stage, the log and the
// requests sent. The fixture adds the manager together with a listener that collects its events
// and notes the thread they arrive on. Loads finish on the SDK's thread, so tests call Frames or
// Seconds to let results reach the scene before checking them, and many start with Frames(3) to
// get the start-up rewarded load out of the way.
class AdManagerTest : public AdsFixture {
  protected:
    AdManagerTest() {
        auto& status = Add<engine::TextLabel>("Status");
        manager_ = &Add<AdManager>("AdManager");
        manager_->statusText.Bind(engine::ObjectRef(engine_.GetScene(), status.Object().Handle()));
        // Attached before any test runs a frame, so events relayed during Frames or Seconds are
        // recorded.
        manager_->OnAdEvent.AddListener([this](AdEventKind kind) {
            events_.push_back(kind);
            // Sticky: one event on another thread turns this false for the rest of the test,
            // whatever follows.
            onMainThread_ = onMainThread_ && std::this_thread::get_id() == mainThread_;
        });
    }

    std::string Status() const { return manager_->statusText->Text; }
    AdStage& Stage() { return *AdStage::instance; }
    // Filters by format so that the rewarded load made at start-up does not disturb counts for
    // other formats.
    std::vector<RecordedFill> FillsOf(AdFormat format) const {
        std::vector<RecordedFill> fills;
        for (const RecordedFill& fill : server_->Fills()) {
            if (fill.request.format == format) {
                fills.push_back(fill);
            }
        }
        return fills;
    }
    int Count(AdEventKind kind) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), kind));
    }

    AdManager* manager_ = nullptr;
    std::vector<AdEventKind> events_;
    // Initialised while the fixture is constructed, so it holds the id of the thread that runs the
    // test.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    bool onMainThread_ = true;
};

TEST_F(AdManagerTest, StartsTheSdkAndKeepsARewardedAdLoaded) {
    EXPECT_TRUE(MobileAds::AppPausesOnBackground());
    EXPECT_TRUE(MobileAds::GetRequestConfiguration().sameAppKeyEnabled);
    Frames(3);
    const auto rewarded = FillsOf(AdFormat::Rewarded);
    // Exactly one: start-up loads a rewarded ad without any command, and nothing here asks for a
    // second.
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0].request.unit, AdManager::testRewardedAdId);
    EXPECT_EQ(rewarded[0].request.playerId, "u-1");
    EXPECT_EQ(rewarded[0].request.accessToken, "access-1");
    EXPECT_NE(rewarded[0].thread, mainThread_) << "fills are fetched on the SDK's thread";
    EXPECT_TRUE(manager_->rewardedAd->IsLoaded());
    EXPECT_EQ(Count(AdEventKind::Loaded), 1);
    EXPECT_TRUE(onMainThread_) << "events reach the scene lists on the main thread";
    EXPECT_TRUE(Logged("GameManager.UserIDu-1"));
}

TEST_F(AdManagerTest, ShowBeforeAnyRewardedAdWritesNotReadyAndStartsLoading) {
    // No frame has run yet, so there is no loaded ad to show. The status is read straight after
    // the call, before a fill could change it.
    manager_->ButtonClick("ShowRewardedAd");
    EXPECT_EQ(Status(), "Requesting Rewarded Ad.");  // the load after the show writes last
    Frames(3);
    // A lower bound, because start-up requests a rewarded ad as well as the show command.
    EXPECT_GE(FillsOf(AdFormat::Rewarded).size(), 1u);
    EXPECT_EQ(Stage().FullScreenAd(), nullptr);
}

TEST_F(AdManagerTest, RewardedAdWatchedToItsEndRunsTheRewardPath) {
    Frames(3);
    manager_->ButtonClick("ShowRewardedAd");
    // The status already speaks of the next ad: showing one also requests its successor.
    EXPECT_EQ(Status(), "Requesting Rewarded Ad.");
    Frames(3);
    AdView* view = Stage().FullScreenAd();
    ASSERT_NE(view, nullptr) << "the rewarded stand-in is on screen";
    EXPECT_EQ(Count(AdEventKind::Opening), 1);
    EXPECT_FALSE(RewardShown());
    const double rewardStart = engine_.GetTime().RealTime();
    // Leaves 0.2 seconds beyond the fill's length for the view to complete and close by itself,
    // with no click on the close button.
    Seconds(1.2);  // the fake fill lasts one second
    EXPECT_EQ(Stage().FullScreenAd(), nullptr);
    EXPECT_EQ(server_->Completed().size(), 1u);
    EXPECT_TRUE(RewardShown());
    EXPECT_EQ(Count(AdEventKind::Closed), 1);

    const auto rewards = Sent(&SentRequest::IsReward);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].request.body, R"({"user_id":"u-1"})");
    EXPECT_EQ(engine::FindHeader(rewards[0].request.headers, "Content-Type"), "application/json");
    EXPECT_EQ(engine::FindHeader(rewards[0].request.headers, "Authorization"), "access-1");
    EXPECT_EQ(engine::FindHeader(rewards[0].request.headers, "X-Ad-View-Ticket"), "ticket-1");
    // The last profile reload comes 3 seconds after the reward (0, then 1, then 2 more), so 3.5
    // seconds covers it.
    Seconds(3.5);
    EXPECT_TRUE(Logged(R"(Sending data to server: {"user_id":"u-1"})"));
    EXPECT_TRUE(Logged(R"(Request succeeded. Response: {"credited":true,"amount":10})"));
    // The profile load with the blocker, then three reloads after 0, 1 and 2 more seconds.
    const auto profiles = Sent(&SentRequest::IsProfile);
    ASSERT_EQ(profiles.size(), 4u);
    const double rewardAt = rewards[0].realTime;
    EXPECT_GT(rewardAt, rewardStart);
    // Offsets from the reward request, added up: the blocker's load and the first reload both at
    // 0, the next at 0 + 1 = 1, the last at 1 + 2 = 3. The tolerance of 2.5 / 60 is about 0.042
    // seconds, enough for frame rounding but far below the gaps between reloads.
    const double expected[] = {0.0, 0.0, 1.0, 3.0};
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        EXPECT_NEAR(profiles[i].realTime - rewardAt, expected[i], 2.5 / 60.0) << "profile load " << i;
    }
}

TEST_F(AdManagerTest, RewardedAdClosedEarlyGivesNothing) {
    Frames(3);
    manager_->ButtonClick("ShowRewardedAd");
    Frames(3);
    ASSERT_NE(Stage().FullScreenAd(), nullptr);
    // Closed a few frames in, well before the one-second fill has run out. The 1.5 seconds that
    // follow outlast the fill, so a completion or reward arriving late would still be caught. The
    // Closed event is expected even so.
    Stage().FullScreenAd()->CloseButton->Click();
    Seconds(1.5);
    EXPECT_TRUE(server_->Completed().empty());
    EXPECT_FALSE(RewardShown());
    EXPECT_TRUE(Sent(&SentRequest::IsReward).empty());
    EXPECT_EQ(Count(AdEventKind::Closed), 1);
}

TEST_F(AdManagerTest, InterstitialShownWhileLoadingIsNotReadyAndReloaded) {
    Frames(3);
    // The SDK thread is held busy, so the interstitial is still loading when it is shown.
    std::promise<void> release;
    // The job blocks the worker until release is set, so loads queued behind it cannot finish. A
    // shared future keeps the lambda copyable, which a plain future would not.
    MobileAds::Worker().Post([held = release.get_future().share()] { held.wait(); });
    manager_->ButtonClick("RequestInterstitialAd");
    manager_->ButtonClick("ShowInterstitialAd");
    EXPECT_EQ(Status(), "Requesting Interstitial Ad.");
    // Has to come before Frames: until the worker is let go, neither interstitial load can
    // complete.
    release.set_value();
    Frames(3);
    // One fill from the request command and one from the show that found nothing ready. The first
    // show must not open an ad later on its own; the ad appears only after the second show
    // command.
    EXPECT_EQ(FillsOf(AdFormat::Interstitial).size(), 2u) << "the show replaced the load with a new one";
    EXPECT_EQ(Stage().FullScreenAd(), nullptr);
    manager_->ButtonClick("ShowInterstitialAd");
    Frames(3);
    ASSERT_NE(Stage().FullScreenAd(), nullptr);
    EXPECT_EQ(Stage().FullScreenAd()->Object().Name(), "AdInterstitial");
}

TEST_F(AdManagerTest, TwoTopBannerRequestsLeaveOneBanner) {
    Frames(3);  // the end of initialisation destroys any banner
    // Both requests go out with no frame between them, so the second arrives before the first
    // banner can be on the stage.
    manager_->ButtonClick("RequestTopBannerAd");
    manager_->ButtonClick("RequestTopBannerAd");
    Frames(4);
    ASSERT_NE(Stage().Banner(), nullptr);
    EXPECT_EQ(Stage().BannerPosition(), BannerPlace::Top);
    // Counts the stage's children by name because Banner() returns a single view and would not
    // reveal a second one left behind.
    int banners = 0;
    for (const engine::ObjectHandle child : Stage().Object().GetTransform().Children()) {
        const engine::GameObject* object = engine_.GetScene().Get(child);
        banners += object != nullptr && object->Name() == "AdBanner";
    }
    EXPECT_EQ(banners, 1);
    manager_->ButtonClick("DestroyBannerAd");
    Frames(2);
    EXPECT_EQ(Stage().Banner(), nullptr);
}

TEST_F(AdManagerTest, RequestsBeforeSignInCarryAnEmptyPlayer) {
    // Cleared before the first frame, so the start-up rewarded load is checked for an empty player
    // along with the banner.
    game::GameManager::UserID.clear();
    game::GameManager::AccessToken.clear();
    manager_->ButtonClick("RequestBottomBannerAd");
    Frames(3);
    for (const RecordedFill& fill : server_->Fills()) {
        EXPECT_EQ(fill.request.playerId, "");
        EXPECT_EQ(fill.request.accessToken, "");
    }
}

// The rewarded ad is loaded at start-up, before anyone has signed in; once the player's profile is
// known it is loaded again for that player, whose reward it can then earn. The same player again loads
// nothing new.
TEST_F(AdManagerTest, ARewardedAdLoadedBeforeSignInIsLoadedAgainForThePlayer) {
    game::GameManager::UserID.clear();
    Frames(3);
    // Matches unit and player together, so a load for the empty player and one for pilot-1 are
    // counted apart.
    const auto rewardedFor = [this](const std::string& player) {
        int count = 0;
        for (const RecordedFill& fill : server_->Fills()) {
            count += fill.request.unit == manager_->RewardedUnit() && fill.request.playerId == player ? 1 : 0;
        }
        return count;
    };
    ASSERT_GE(rewardedFor(""), 1);
    Halvorn::Profile profile;
    // Both levels are optionals and must be filled before the id can be written.
    profile.data.emplace();
    profile.data->getMyProfile.emplace();
    profile.data->getMyProfile->id = "pilot-1";
    Halvorn::Events::OnProfileReceived.Invoke(profile);
    Frames(3);
    EXPECT_EQ(rewardedFor("pilot-1"), 1);
    // Announcing pilot-1 again must leave the count at 1; a reload on every announcement would
    // make it 2.
    Halvorn::Events::OnProfileReceived.Invoke(profile);
    Frames(3);
    EXPECT_EQ(rewardedFor("pilot-1"), 1);
}

TEST_F(AdManagerTest, FailedLoadReachesTheListsAndTheLogOnly) {
    // Set before the first frame so that the start-up load is the one that fails.
    server_->Fail(std::string(AdManager::testRewardedAdId), {AdFailure::NoFill, "no fill"});
    Frames(3);
    EXPECT_EQ(Count(AdEventKind::FailedToLoad), 1);
    EXPECT_TRUE(Logged("Rewarded ad failed to load: NoFill - no fill"));
    manager_->ButtonClick("ShowRewardedAd");
    Frames(3);
    EXPECT_EQ(Stage().FullScreenAd(), nullptr);
    // Neither the failed load nor the show without an ad may put a dialog in front of the player.
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsDialogShown());
}

TEST_F(AdManagerTest, AppOpenAndUnknownCommandsDoNothing) {
    Frames(3);
    // Taken after start-up has settled, so any growth would come from the commands below. The
    // third differs from the working ShowRewardedAd only in case, which shows that commands are
    // matched exactly.
    const std::size_t fills = server_->Fills().size();
    for (const char* command : {"RequestAppOpenAd", "ShowAppOpenAd", "showrewardedad", ""}) {
        manager_->ButtonClick(command);
    }
    Frames(3);
    EXPECT_EQ(server_->Fills().size(), fills);
}

TEST_F(AdManagerTest, EventsAfterTheManagerIsGoneTouchNothing) {
    Frames(3);
    manager_->ButtonClick("ShowRewardedAd");
    Frames(3);
    // Destroyed while its ad is on screen. The view lives on the stage and plays to its end, so
    // the server still records a completion, but the reward request goes through the manager and
    // is not sent. manager_ dangles from here on and must not be used again.
    engine_.GetScene().Destroy(manager_->Object().Handle());
    Seconds(1.5);  // the view completes and earns a reward after its manager went
    EXPECT_EQ(server_->Completed().size(), 1u);
    EXPECT_FALSE(RewardShown());
    EXPECT_TRUE(Sent(&SentRequest::IsReward).empty());
}

}  // namespace
}  // namespace ads::testing
