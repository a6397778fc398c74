// AdManager: commands, SDK start-up, the three kinds of ads and the relays of their events.
#include "ads/AdManager.h"

#include "ads/RewardVerification.h"
#include "engine/config/Settings.h"
#include "engine/core/Log.h"
#include "engine/ui/UiActions.h"
#include "game/state/GameManager.h"

namespace ads {

// Runs one network's ads for the game from the main thread. Awake picks the units and starts the
// SDK; when that is done the first rewarded ad is requested, and later commands through
// ButtonClick create, load and show ads. Each request builds a new ad object, attaches its
// listeners and only then loads it, so no event can come before its listener. Events return
// through posters of relay_ and end in Raise or, for an earned reward, in GiveAdReward.
void AdManager::Awake() {
    instance = this;
    const engine::Settings& settings = engine::Settings::Current();
    bannerUnit_ = settings.GetString("ads.admob.bannerUnit", testBannerAdId);
    rewardedUnit_ = settings.GetString("ads.admob.rewardedUnit", testRewardedAdId);
    interstitialUnit_ = settings.GetString("ads.admob.interstitialUnit", testInterstitialAdId);

    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::SetRequestConfiguration({.sameAppKeyEnabled = true});
    MobileAds::Initialize([this, poster = relay_.Poster()](const InitializationStatus&) {
        poster.Post([this] { InitializationCompleted(); });
    });
}

// Listening stops and the relay ends first, because the reload callback and the posted tasks hold
// a plain `this`. The static pointer is cleared only if it still names this manager, so destroying
// an older one leaves a newer one reachable.
void AdManager::OnDestroy() {
    rewardedPlayer_.StopListening();
    relay_.End();
    if (instance == this) {
        instance = nullptr;
    }
}

void AdManager::InitializationCompleted() {
    DestroyBannerAd();
    RequestRewardedAd();
    rewardedPlayer_.Listen();
}

void AdManager::ButtonClick(std::string_view whichCase) {
    if (whichCase == REQUEST_REWARDED_AD) {
        RequestRewardedAd();
    } else if (whichCase == SHOW_REWARDED_AD) {
        // Show has to come first: the request replaces rewardedAd, so the other order would show
        // the ad that has only just begun to load.
        ShowRewardedAd();
        RequestRewardedAd();
    } else if (whichCase == REQUEST_INTERSTITIAL_AD) {
        RequestInterstitialAd();
    } else if (whichCase == SHOW_INTERSTITIAL_AD) {
        // The order matters here too, since after the request IsLoaded would be asked of the new
        // ad.
        ShowInterstitialAd();
        RequestInterstitialAd();
    } else if (whichCase == REQUEST_TOP_BANNER_AD) {
        RequestBannerAd(AdPosition::Top);
    } else if (whichCase == REQUEST_BOTTOM_BANNER_AD) {
        RequestBannerAd(AdPosition::Bottom);
    } else if (whichCase == DESTROY_BANNER_AD) {
        DestroyBannerAd();
    }
    // The app-open commands and anything else: no effect.
}

// Reads the player and token afresh for each request, so an ad requested after another player
// signs in carries that player's values.
AdRequest AdManager::CreateAdRequest() const {
    return AdRequest::Builder()
        .AddExtra("playerID", game::GameManager::UserID)
        .SetAccessToken(game::GameManager::AccessToken)
        .Build();
}

void AdManager::AttachRelays(FullScreenAd& ad, std::string_view kindName) {
    // The poster is captured by value because the listener runs on the SDK's thread; `this` is
    // used only inside the posted task.
    const auto relay = [this, poster = relay_.Poster()](AdEventKind kind) {
        poster.Post([this, kind] { Raise(kind); });
    };
    const auto failure = [this, poster = relay_.Poster()](AdEventKind kind, std::string line) {
        poster.Post([this, kind, line = std::move(line)] {
            engine::LogWarning(line);
            Raise(kind);
        });
    };
    // Copied into a string because the listeners outlive this call, while kindName is only a view.
    const std::string name(kindName);
    ad.OnAdLoaded.Add([relay] { relay(AdEventKind::Loaded); });
    ad.OnAdFailedToLoad.Add([failure, name](const AdError& error) {
        // With kind "Rewarded", failure NoFill and message "no fill", the line reads "Rewarded ad
        // failed to load: NoFill - no fill".
        failure(AdEventKind::FailedToLoad,
                name + " ad failed to load: " + std::string(AdFailureName(error.failure)) + " - " +
                    error.message);
    });
    ad.OnAdOpening.Add([relay] { relay(AdEventKind::Opening); });
    ad.OnAdFailedToShow.Add([failure, name](const AdError& error) {
        failure(AdEventKind::FailedToShow, name + " ad failed to show: " + error.message);
    });
    ad.OnAdClosed.Add([relay] { relay(AdEventKind::Closed); });
}

void AdManager::RequestRewardedAd() {
    Status("Requesting Rewarded Ad.");
    rewardedPlayer_.LoadingForCurrentPlayer();
    rewardedAd = std::make_unique<RewardedAd>(rewardedUnit_);
    AttachRelays(*rewardedAd, "Rewarded");
    // The reward is copied into the task, since the task runs after the callback that lent the
    // reference may have returned.
    rewardedAd->OnUserEarnedReward.Add([this, poster = relay_.Poster()](const Reward& reward) {
        poster.Post([this, reward] { OnUserEarnedRewardEvents(reward); });
    });
    engine::LogInfo("GameManager.UserID" + game::GameManager::UserID);
    rewardedAd->LoadAd(CreateAdRequest());
}

void AdManager::ShowRewardedAd() {
    if (!rewardedAd) {
        Status("Rewarded ad is not ready yet.");
        return;
    }
    Status("Rewarded ad is not null.");
    rewardedAd->Show();
}

void AdManager::RequestInterstitialAd() {
    Status("Requesting Interstitial Ad.");
    interstitialAd = std::make_unique<InterstitialAd>(interstitialUnit_);
    AttachRelays(*interstitialAd, "Interstitial");
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdManager::ShowInterstitialAd() {
    // There may be no ad at all, or one that has not finished loading; in both cases only the
    // status line changes.
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    Status("Interstitial ad is not ready yet");
}

void AdManager::RequestBannerAd(AdPosition position) {
    Status("Requesting Banner Ad.");
    // The old banner goes before the new one is built, so the manager holds at most one.
    DestroyBannerAd();
    bannerView = std::make_unique<BannerView>(bannerUnit_, AdSize::Banner(), position);
    const auto relay = [this, poster = relay_.Poster()](AdEventKind kind) {
        poster.Post([this, kind] { Raise(kind); });
    };
    bannerView->OnAdLoaded.Add([relay] { relay(AdEventKind::Loaded); });
    // Banners get their own listeners because AttachRelays takes a FullScreenAd. The error is
    // copied, and the log line is built on the main thread.
    bannerView->OnAdFailedToLoad.Add([this, poster = relay_.Poster()](const AdError& error) {
        poster.Post([this, error] {
            engine::LogWarning("Banner ad failed to load: " + std::string(AdFailureName(error.failure)) +
                               " - " + error.message);
            Raise(AdEventKind::FailedToLoad);
        });
    });
    bannerView->OnAdOpening.Add([relay] { relay(AdEventKind::Opening); });
    bannerView->OnAdClosed.Add([relay] { relay(AdEventKind::Closed); });
    bannerView->LoadAd(CreateAdRequest());
}

void AdManager::DestroyBannerAd() {
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

void AdManager::OnUserEarnedRewardEvents(const Reward& reward) {
    GiveAdReward(*this, reward.viewTicket);
}

// Runs the content bindings of this kind in list order, then tells the code listeners. The switch
// must cover every AdEventKind: `bindings` starts as null and is dereferenced after it, so a new
// kind needs a case here.
void AdManager::Raise(AdEventKind kind) {
    const std::vector<std::string>* bindings = nullptr;
    switch (kind) {
        case AdEventKind::Loaded:
            bindings = &OnAdLoadedEvent;
            break;
        case AdEventKind::Closed:
            bindings = &OnAdClosedEvent;
            break;
        case AdEventKind::Opening:
            bindings = &OnAdOpeningEvent;
            break;
        case AdEventKind::FailedToLoad:
            bindings = &OnAdFailedToLoadEvent;
            break;
        case AdEventKind::FailedToShow:
            bindings = &OnAdFailedToShowEvent;
            break;
    }
    for (const std::string& binding : *bindings) {
        engine::UiActions::Invoke(binding);
    }
    OnAdEvent.Invoke(kind);
}

void AdManager::Status(std::string message) {
    // The label is optional in content; without it the message is dropped.
    if (statusText) {
        statusText->SetText(std::move(message));
    }
}

}  // namespace ads
