// AdNetworkManagement: the second ad network's ads in the game, by named placements. It accepts the
// same commands as AdManager and gives the same reward for a rewarded video watched to its end. It is
// the SDK's initialisation, load and show listener through a listener object that hands every
// callback to the main thread (MainThreadRelay) first. Failures are only logged.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/AdCommands.h"
#include "ads/MainThreadRelay.h"
#include "ads/RewardedAdPlayer.h"
#include "ads/VideoAds.h"
#include "engine/core/Component.h"

namespace ads {

class AdNetworkManagement : public engine::Component, public AdCommands {
  public:
    static inline AdNetworkManagement* instance = nullptr;

    // Settings "ads.network.projectId", "ads.network.bannerPlacement", "ads.network.interstitialPlacement"
    // and "ads.network.rewardedPlacement" replace these in Awake.
    std::string ProjectID = "5120397";
    std::string BannerAdID = "Banner_Android";
    std::string InterstitalAdID = "Interstitial_Android";
    std::string RewardAdID = "Rewarded_Android";

    void Awake() override;
    void OnDestroy() override;

    void ButtonClick(std::string_view whichCase);

    // Listener callbacks, on the main thread.
    void OnInitializationComplete();
    void OnInitializationFailed(InitializationError error, const std::string& message);
    void OnAdLoaded(const std::string& placementId);
    void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message);
    void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message);
    void OnShowComplete(const std::string& placementId, ShowCompletionState state,
                        const std::string& viewTicket);

  private:
    class Listener;

    void RewardLoadAd();
    // Loads the rewarded placement for the signed-in player (no log line).
    void LoadRewardedPlacement();
    void RewardShowAd();
    void InterstitalLoadAd();
    void InterstitalShowAd();
    void LoadBanner();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    // The player the network credits; set before every load and show.
    void TellPlayer() const;

    MainThreadRelay relay_;
    std::shared_ptr<Listener> listener_;
    // The rewarded placement is loaded again for each player who signs in.
    RewardedAdPlayer rewardedPlayer_{[this] { RewardLoadAd(); }};
};

}  // namespace ads
