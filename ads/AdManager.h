// AdManager: the primary ad network's ads in the game. It starts the SDK, keeps one rewarded ad
// loaded, loads and shows interstitials and banners on command, and turns a rewarded ad watched to its
// end into a marketplace reward (RewardVerification.h). Commands come as strings through ButtonClick
// ("ShowRewardedAd" from the marketplace's watch-ad popup; the others from buttons bound in content as
// "AdManager.ButtonClick(RequestTopBannerAd)").
//
// The SDK's events arrive on its own thread; each is handed to the main thread (MainThreadRelay)
// before it touches a widget, starts a task or raises an event. Load and show failures reach only the
// scene-wired event lists; status messages go only to statusText.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdCommands.h"
#include "ads/MainThreadRelay.h"
#include "ads/MobileAds.h"
#include "ads/RewardedAdPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiEvent.h"

namespace ads {

// The five event lists of the ad managers' scene wiring.
enum class AdEventKind { Loaded, Closed, Opening, FailedToLoad, FailedToShow };

class AdManager : public engine::Component, public AdCommands {
  public:
    static inline AdManager* instance = nullptr;

    // Default units; the settings "ads.admob.bannerUnit", "ads.admob.rewardedUnit" and
    // "ads.admob.interstitialUnit" replace them (the app-open unit is not used).
    static constexpr std::string_view testBannerAdId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view testAppOpenAdId = "ca-app-pub-3940256099942544/3419835294";
    static constexpr std::string_view testRewardedAdId = "ca-app-pub-7315904362218845/4720591836";
    static constexpr std::string_view testInterstitialAdId = "ca-app-pub-3940256099942544/1033173712";

    // The current ad of each kind, or none.
    std::unique_ptr<RewardedAd> rewardedAd;
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitialAd;

    // Scene fields: handler bindings ("Class.Handler(arg)") run for each SDK event, and the status line.
    std::vector<std::string> OnAdLoadedEvent;
    std::vector<std::string> OnAdClosedEvent;
    std::vector<std::string> OnAdOpeningEvent;
    std::vector<std::string> OnAdFailedToLoadEvent;
    std::vector<std::string> OnAdFailedToShowEvent;
    engine::ComponentRef<engine::TextLabel> statusText;

    // Code listeners of the same five lists (main thread).
    engine::UiEvent<AdEventKind> OnAdEvent;

    void Awake() override;
    void OnDestroy() override;

    void ButtonClick(std::string_view whichCase);
    // The rewarded ad's reward, on the main thread: the reward path with the view's ticket.
    void OnUserEarnedRewardEvents(const Reward& reward);

    const std::string& RewardedUnit() const { return rewardedUnit_; }
    const std::string& InterstitialUnit() const { return interstitialUnit_; }
    const std::string& BannerUnit() const { return bannerUnit_; }

  private:
    void InitializationCompleted();
    void RequestRewardedAd();
    void ShowRewardedAd();
    void RequestInterstitialAd();
    void ShowInterstitialAd();
    void RequestBannerAd(AdPosition position);
    void DestroyBannerAd();

    AdRequest CreateAdRequest() const;
    // Attaches relays of the five events; failures are also logged, naming `kindName`.
    void AttachRelays(FullScreenAd& ad, std::string_view kindName);
    void Raise(AdEventKind kind);
    void Status(std::string message);

    std::string bannerUnit_{testBannerAdId};
    std::string rewardedUnit_{testRewardedAdId};
    std::string interstitialUnit_{testInterstitialAdId};
    MainThreadRelay relay_;
    // The rewarded ad is loaded again for each player who signs in.
    RewardedAdPlayer rewardedPlayer_{[this] { RequestRewardedAd(); }};
};

}  // namespace ads
