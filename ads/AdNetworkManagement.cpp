// AdNetworkManagement: commands, placements, banner and the listener callbacks with their log lines.
#include "ads/AdNetworkManagement.h"

#include "ads/RewardVerification.h"
#include "engine/config/Settings.h"
#include "engine/core/Log.h"
#include "game/state/GameManager.h"

namespace ads {

// The SDK's listener: every callback goes to the main thread before it reaches the manager.
class AdNetworkManagement::Listener final : public InitializationListener,
                                            public LoadListener,
                                            public ShowListener {
  public:
    // The owner is kept as a plain pointer: the callbacks only copy it into tasks, and it is
    // dereferenced when a task runs on the main thread.
    Listener(AdNetworkManagement& owner, MainThreadPoster poster)
        : owner_(&owner), poster_(std::move(poster)) {}

    void OnInitializationComplete() override {
        poster_.Post([owner = owner_] { owner->OnInitializationComplete(); });
    }
    void OnInitializationFailed(InitializationError error, const std::string& message) override {
        // Error and message are captured by value, because the task runs later than the SDK call
        // that lent the reference.
        poster_.Post([owner = owner_, error, message] { owner->OnInitializationFailed(error, message); });
    }
    void OnAdLoaded(const std::string& placementId) override {
        poster_.Post([owner = owner_, placementId] { owner->OnAdLoaded(placementId); });
    }
    void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                          const std::string& message) override {
        poster_.Post([owner = owner_, placementId, error, message] {
            owner->OnAdFailedToLoad(placementId, error, message);
        });
    }
    void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) override {
        poster_.Post([owner = owner_, placementId, error, message] {
            owner->OnShowFailure(placementId, error, message);
        });
    }
    // The manager has no use for the start of a view or a click, so nothing is posted for them.
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placementId, ShowCompletionState state,
                        const std::string& viewTicket) override {
        // The ticket travels with the placement and state, so the manager can decide on the reward
        // from this one task.
        poster_.Post([owner = owner_, placementId, state, viewTicket] {
            owner->OnShowComplete(placementId, state, viewTicket);
        });
    }

  private:
    AdNetworkManagement* owner_;  // used only on the main thread, while the poster's relay lives
    MainThreadPoster poster_;
};

// Each setting falls back to the field's present value, so the defaults in the header stay in
// force when a setting is absent. The listener is made before Initialize, which takes it, and the
// same object later serves every Load and Show.
void AdNetworkManagement::Awake() {
    instance = this;
    const engine::Settings& settings = engine::Settings::Current();
    ProjectID = settings.GetString("ads.network.projectId", ProjectID);
    BannerAdID = settings.GetString("ads.network.bannerPlacement", BannerAdID);
    InterstitalAdID = settings.GetString("ads.network.interstitialPlacement", InterstitalAdID);
    RewardAdID = settings.GetString("ads.network.rewardedPlacement", RewardAdID);
    listener_ = std::make_shared<Listener>(*this, relay_.Poster());
    if (!VideoAds::IsInitialized()) {
        VideoAds::Initialize(ProjectID, false, listener_);
    }
}

// The reload callback is stopped and the relay ended before the manager lets go of its listener.
// The listener is shared, so an SDK call may still hold it for a while; its poster then belongs to
// a relay that has ended. As the last step the static pointer is cleared, but only if it still
// names this manager.
void AdNetworkManagement::OnDestroy() {
    rewardedPlayer_.StopListening();
    relay_.End();
    listener_.reset();
    if (instance == this) {
        instance = nullptr;
    }
}

void AdNetworkManagement::ButtonClick(std::string_view whichCase) {
    if (whichCase == REQUEST_REWARDED_AD) {
        RewardLoadAd();
    } else if (whichCase == SHOW_REWARDED_AD) {
        // The reload follows the show, so the next ad is asked for without a separate command.
        // OnShowComplete loads the placement once more after a completed view.
        RewardShowAd();
        RewardLoadAd();
    } else if (whichCase == REQUEST_INTERSTITIAL_AD) {
        InterstitalLoadAd();
    } else if (whichCase == SHOW_INTERSTITIAL_AD) {
        InterstitalShowAd();
        InterstitalLoadAd();
        // Showing an interstitial also brings up a banner, and it moves to the bottom even if the
        // last banner command chose the top.
        VideoAds::SetBannerPosition(BannerPosition::BottomCenter);
        LoadBanner();
    } else if (whichCase == REQUEST_TOP_BANNER_AD) {
        // The position is a setting of the SDK and not an argument of LoadBanner, so it is set
        // first.
        VideoAds::SetBannerPosition(BannerPosition::TopCenter);
        LoadBanner();
    } else if (whichCase == REQUEST_BOTTOM_BANNER_AD) {
        VideoAds::SetBannerPosition(BannerPosition::BottomCenter);
        LoadBanner();
    } else if (whichCase == DESTROY_BANNER_AD) {
        VideoAds::HideBanner(true);
    }
    // The app-open commands and anything else: no effect.
}

// The SDK takes the player through static calls, not as arguments of Load or Show, so the rewarded
// load and show and the interstitial load run this just before. The values are read afresh, which
// picks up a changed sign-in.
void AdNetworkManagement::TellPlayer() const {
    VideoAds::SetPlayerId(game::GameManager::UserID);
    VideoAds::SetAccessToken(game::GameManager::AccessToken);
}

void AdNetworkManagement::OnInitializationComplete() {
    engine::LogInfo("initialized ad complete");
    // Uses the command path, so the first load is the same as one asked for by a button; listening
    // for players starts after it.
    ButtonClick(REQUEST_REWARDED_AD);
    rewardedPlayer_.Listen();
}

// Only the error's name is logged. No ad is requested and rewardedPlayer_ does not start listening
// from here.
void AdNetworkManagement::OnInitializationFailed(InitializationError error, const std::string&) {
    engine::LogError("initilized failed " + std::string(InitializationErrorName(error)));
}

// Serves the command and the callback of rewardedPlayer_, so both leave a log line; the reload
// after a completed view calls LoadRewardedPlacement directly and leaves none.
void AdNetworkManagement::RewardLoadAd() {
    engine::LogInfo("Loading Ad: " + RewardAdID);
    LoadRewardedPlacement();
}

void AdNetworkManagement::LoadRewardedPlacement() {
    rewardedPlayer_.LoadingForCurrentPlayer();
    TellPlayer();
    VideoAds::Load(RewardAdID, listener_);
}

void AdNetworkManagement::RewardShowAd() {
    TellPlayer();
    VideoAds::Show(RewardAdID, listener_);
}

void AdNetworkManagement::InterstitalLoadAd() {
    engine::LogInfo("Loading Ad: " + InterstitalAdID);
    TellPlayer();
    VideoAds::Load(InterstitalAdID, listener_);
}

void AdNetworkManagement::InterstitalShowAd() {
    engine::LogInfo("Showing Ad: " + InterstitalAdID);
    VideoAds::Show(InterstitalAdID, listener_);
}

void AdNetworkManagement::LoadBanner() {
    // Each callback gets its own copy of the poster, so it can post without reading relay_; `this`
    // is used only in the posted task.
    const MainThreadPoster poster = relay_.Poster();
    VideoAds::LoadBanner(BannerAdID, {
                                         [this, poster] { poster.Post([this] { OnBannerLoaded(); }); },
                                         [this, poster](const std::string& message) {
                                             poster.Post([this, message] { OnBannerError(message); });
                                         },
                                     });
}

void AdNetworkManagement::OnBannerLoaded() {
    engine::LogInfo("Banner loaded");
    // Loading does not display a banner by itself, so success leads straight to showing it. The
    // three callbacks are empty because nothing here reacts to them.
    VideoAds::ShowBanner(BannerAdID, {[] {}, [] {}, [] {}});
}

void AdNetworkManagement::OnBannerError(const std::string& message) {
    engine::LogInfo("Banner Error: " + message);
}

void AdNetworkManagement::OnAdLoaded(const std::string& placementId) {
    engine::LogInfo("Ad Loaded: " + placementId);
}

void AdNetworkManagement::OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                           const std::string& message) {
    engine::LogInfo("Error loading Ad Unit " + placementId + ": " + std::string(LoadErrorName(error)) +
                    " - " + message);
}

void AdNetworkManagement::OnShowFailure(const std::string& placementId, ShowError error,
                                        const std::string& message) {
    engine::LogInfo("Error showing Ad Unit " + placementId + ": " + std::string(ShowErrorName(error)) +
                    " - " + message);
}

void AdNetworkManagement::OnShowComplete(const std::string& placementId, ShowCompletionState state,
                                         const std::string& viewTicket) {
    // Both tests are needed: interstitials report through the same listener, so without the
    // placement check they would earn a reward too. A rewarded view that ends in any other state
    // gives nothing and starts no reload here.
    if (placementId != RewardAdID || state != ShowCompletionState::Completed) {
        return;
    }
    GiveAdReward(*this, viewTicket);
    LoadRewardedPlacement();
}

}  // namespace ads
