// Registration of the advertising components (AdManager, AdNetworkManagement, AdStage, AdView) and of
// the managers' command handlers for button bindings ("AdManager.ButtonClick(ShowInterstitialAd)"; the
// marketplace's watch-ad popup plays its rewarded ad through them).
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ads {

void RegisterAdComponents(engine::ComponentRegistry& registry);

}  // namespace ads
