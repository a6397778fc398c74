// AdNetworkManagement: initialisation once, the placements' loads and shows with their log lines, the
// banner positions, and the reward only for the rewarded placement watched to its end.
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdNetworkManagement.h"
#include "ads/AdStage.h"
#include "engine/config/Settings.h"
#include "engine/core/GameObjectInl.h"
#include "engine/ui/UiActions.h"
#include "game/state/GameManager.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/Events.h"
#include "tests/ads/AdsFixture.h"

namespace ads::testing {
namespace {

class AdNetworkManagementTest : public AdsFixture {
  protected:
    AdNetworkManagement& Start() {
        manager_ = &Add<AdNetworkManagement>("AdNetworkManagement");
        Frames(3);
        return *manager_;
    }
    AdStage& Stage() { return *AdStage::instance; }
    // Shows the rewarded placement and lets it run `seconds` (the fake fill lasts one second).
    void WatchRewarded(double seconds) {
        manager_->ButtonClick("ShowRewardedAd");
        Frames(3);
        ASSERT_NE(Stage().FullScreenAd(), nullptr);
        Seconds(seconds);
    }

    // The unit of a fill id handed out by the FakeAdServer (its ids count the requests from 1).
    std::string UnitOfFill(const std::string& fillId) const {
        return server_->Fills().at(std::stoul(fillId, nullptr, 16) - 1).request.unit;
    }

    AdNetworkManagement* manager_ = nullptr;
};

TEST_F(AdNetworkManagementTest, InitialisesAndLoadsTheRewardedPlacement) {
    Start();
    EXPECT_TRUE(Logged("initialized ad complete"));
    EXPECT_TRUE(Logged("Loading Ad: Rewarded_Android"));
    EXPECT_TRUE(Logged("Ad Loaded: Rewarded_Android"));
    ASSERT_EQ(server_->Fills().size(), 1u);
    EXPECT_EQ(server_->Fills()[0].request.unit, "Rewarded_Android");
    EXPECT_EQ(server_->Fills()[0].request.format, AdFormat::Rewarded);
    EXPECT_EQ(server_->Fills()[0].request.playerId, "u-1");
    EXPECT_EQ(server_->Fills()[0].request.accessToken, "access-1");
}

TEST_F(AdNetworkManagementTest, ASecondCopyDoesNotInitialiseAgain) {
    Start();
    Add<AdNetworkManagement>("SecondCopy");
    Frames(3);
    EXPECT_EQ(server_->Probes(), 1);
}

TEST_F(AdNetworkManagementTest, FailedInitialisationIsLoggedAsAnErrorAndNothingLoads) {
    server_->Unreachable(true);
    Start();
    EXPECT_TRUE(Logged("initilized failed INTERNAL_ERROR"));
    EXPECT_TRUE(server_->Fills().empty());
    manager_->ButtonClick("ShowRewardedAd");
    Frames(3);
    EXPECT_TRUE(Logged("Error showing Ad Unit Rewarded_Android: NOT_INITIALIZED - not initialized"));
    EXPECT_TRUE(Logged("Error loading Ad Unit Rewarded_Android: INITIALIZE_FAILED - not initialized"));
}

TEST_F(AdNetworkManagementTest, CompletedRewardedVideoRunsTheRewardPathAndLoadsAgain) {
    Start();
    WatchRewarded(1.2);
    EXPECT_TRUE(RewardShown());
    const auto rewards = Sent(&SentRequest::IsReward);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(engine::FindHeader(rewards[0].request.headers, "X-Ad-View-Ticket"), "ticket-1");
    // The load at start-up, the one after the show command and the one after the reward.
    EXPECT_EQ(server_->Fills().size(), 3u);
}

// The rewarded placement is loaded at start-up, before anyone has signed in; once the player's profile
// is known it is loaded again for that player, whose reward it can then earn. The same player again
// loads nothing new; the next player signed in on the device gets an ad of their own.
TEST_F(AdNetworkManagementTest, ARewardedPlacementLoadedBeforeSignInIsLoadedAgainForThePlayer) {
    game::GameManager::UserID.clear();
    Start();
    const auto rewardedFor = [this](const std::string& player) {
        int count = 0;
        for (const RecordedFill& fill : server_->Fills()) {
            count += fill.request.unit == "Rewarded_Android" && fill.request.playerId == player ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(rewardedFor(""), 1);
    const auto announce = [](const std::string& player) {
        Halvorn::Profile profile;
        profile.data.emplace();
        profile.data->getMyProfile.emplace();
        profile.data->getMyProfile->id = player;
        Halvorn::Events::OnProfileReceived.Invoke(profile);
    };
    const struct {
        std::string announced;
        int pilotOne;
        int pilotTwo;
    } cases[] = {{"pilot-1", 1, 0}, {"pilot-1", 1, 0}, {"pilot-2", 1, 1}};
    for (const auto& step : cases) {
        announce(step.announced);
        Frames(3);
        EXPECT_EQ(rewardedFor("pilot-1"), step.pilotOne) << step.announced;
        EXPECT_EQ(rewardedFor("pilot-2"), step.pilotTwo) << step.announced;
    }
    EXPECT_EQ(game::GameManager::UserID, "pilot-2");
}

TEST_F(AdNetworkManagementTest, SkippedVideoGivesNothing) {
    Start();
    manager_->ButtonClick("ShowRewardedAd");
    Frames(3);
    ASSERT_NE(Stage().FullScreenAd(), nullptr);
    Stage().FullScreenAd()->CloseClick();
    Seconds(1.5);
    EXPECT_FALSE(RewardShown());
    EXPECT_TRUE(Sent(&SentRequest::IsReward).empty());
    EXPECT_TRUE(Sent(&SentRequest::IsProfile).empty());
}

TEST_F(AdNetworkManagementTest, CompletedInterstitialGivesNothingAndEndsWithABottomBanner) {
    Start();
    manager_->ButtonClick("RequestTopBannerAd");
    manager_->ButtonClick("RequestInterstitialAd");
    Frames(4);
    ASSERT_NE(Stage().Banner(), nullptr);
    EXPECT_EQ(Stage().BannerPosition(), BannerPlace::Top);
    manager_->ButtonClick("ShowInterstitialAd");
    Frames(4);
    EXPECT_TRUE(Logged("Showing Ad: Interstitial_Android"));
    EXPECT_TRUE(Logged("Banner loaded"));
    EXPECT_EQ(Stage().BannerPosition(), BannerPlace::Bottom);
    ASSERT_NE(Stage().FullScreenAd(), nullptr);
    Seconds(1.2);
    Stage().FullScreenAd()->CloseClick();  // closed after its countdown: completed
    Frames(3);
    EXPECT_EQ(server_->Completed().size(), 1u);
    EXPECT_FALSE(RewardShown());
    EXPECT_TRUE(Sent(&SentRequest::IsReward).empty());
    manager_->ButtonClick("DestroyBannerAd");
    Frames(3);
    EXPECT_EQ(Stage().Banner(), nullptr);
}

TEST_F(AdNetworkManagementTest, LoadFailuresAreOnlyLogged) {
    server_->Fail("Interstitial_Android", {AdFailure::NoFill, "no fill"});
    server_->Fail("Banner_Android", {AdFailure::Server, "ad server error"});
    Start();
    manager_->ButtonClick("RequestInterstitialAd");
    manager_->ButtonClick("RequestBottomBannerAd");
    Frames(4);
    EXPECT_TRUE(Logged("Error loading Ad Unit Interstitial_Android: NO_FILL - no fill"));
    EXPECT_TRUE(Logged("Banner Error: ad server error"));
    manager_->ButtonClick("ShowInterstitialAd");
    Frames(4);
    EXPECT_TRUE(
        Logged("Error showing Ad Unit Interstitial_Android: NOT_READY - placement Interstitial_Android is "
               "not ready"));
    EXPECT_EQ(Stage().FullScreenAd(), nullptr);
    EXPECT_FALSE(Halvorn::APIManager::Instance()->IsDialogShown());
}

TEST_F(AdNetworkManagementTest, ButtonBindingsReachEachManager) {
    Start();
    auto& admob = Add<AdManager>("AdManager");
    Frames(3);
    ASSERT_TRUE(engine::UiActions::Invoke("AdNetworkManagement.ButtonClick(ShowRewardedAd)"));
    Frames(3);
    ASSERT_NE(Stage().FullScreenAd(), nullptr);
    Stage().FullScreenAd()->CloseClick();
    Frames(3);
    ASSERT_TRUE(engine::UiActions::Invoke("AdManager.ButtonClick(ShowRewardedAd)"));
    Frames(3);
    ASSERT_NE(Stage().FullScreenAd(), nullptr);
    ASSERT_EQ(server_->Shown().size(), 2u);
    EXPECT_EQ(UnitOfFill(server_->Shown()[0]), "Rewarded_Android");
    EXPECT_EQ(UnitOfFill(server_->Shown()[1]), admob.RewardedUnit());
}

}  // namespace
}  // namespace ads::testing
