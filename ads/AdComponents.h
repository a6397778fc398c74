// Registration of the advertising components (AdManager, AdNetworkManagement, AdStage, AdView), of
// the managers' command handlers for button bindings ("AdManager.ButtonClick(ShowInterstitialAd)"), and
// of the marketplace watch-ad popup's rewarded ad.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ads {

void RegisterAdComponents(engine::ComponentRegistry& registry);

// "ShowRewardedAd" to AdManager when GamePlayManager::Adtype is Admob, else to AdNetworkManagement
// (also without a GamePlayManager: AdNetwork is the default). Set as UIManager::ShowRewardedAd.
void ShowRewardedAdOfChosenNetwork();

}  // namespace ads
