// RegisterAdComponents: content names, fields and button handlers of the advertising components.
#include "ads/AdComponents.h"

#include "ads/AdManager.h"
#include "ads/AdNetworkManagement.h"
#include "ads/AdStage.h"
#include "ads/AdView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObjectInl.h"
#include "engine/ui/UiActions.h"

namespace ads {

// Makes the four advertising components known by their content names, with the members that
// content may fill in, and registers one command handler for each of the two managers. The
// handlers look up the manager's static instance at the moment of the click, so registration needs
// no manager to exist yet and no handler keeps a pointer to one.
void RegisterAdComponents(engine::ComponentRegistry& registry) {
    registry.Register<AdManager>("AdManager", [](engine::Fields<AdManager>& f) {
        f.Field("OnAdLoadedEvent", &AdManager::OnAdLoadedEvent)
            .Field("OnAdClosedEvent", &AdManager::OnAdClosedEvent)
            .Field("OnAdOpeningEvent", &AdManager::OnAdOpeningEvent)
            .Field("OnAdFailedToLoadEvent", &AdManager::OnAdFailedToLoadEvent)
            .Field("OnAdFailedToShowEvent", &AdManager::OnAdFailedToShowEvent)
            .Field("statusText", &AdManager::statusText)
            .Optional();  // a debug line the shipped scene does not show
    });
    // No members are bound here: the project and placement names come from the settings in Awake.
    registry.Register<AdNetworkManagement>("AdNetworkManagement");
    registry.Register<AdStage>("AdStage", [](engine::Fields<AdStage>& f) {
        f.Field("BannerTemplate", &AdStage::BannerTemplate)
            .Field("InterstitialTemplate", &AdStage::InterstitialTemplate)
            .Field("RewardedTemplate", &AdStage::RewardedTemplate)
            .Field("BannerHeight", &AdStage::BannerHeight);
    });
    registry.Register<AdView>("AdView", [](engine::Fields<AdView>& f) {
        f.Field("Picture", &AdView::Picture)
            .Field("Headline", &AdView::Headline)
            .Field("Countdown", &AdView::Countdown)
            .Optional()  // a banner has no countdown and no close button
            .Field("CloseButton", &AdView::CloseButton)
            .Optional()
            .Field("CompletesByItself", &AdView::CompletesByItself);
    });
    engine::UiActions::Register("AdManager.ButtonClick", [](std::string_view command) {
        // The instance is null until a manager's Awake has run and again after that manager's
        // OnDestroy; a click then does nothing.
        if (AdManager::instance != nullptr) {
            AdManager::instance->ButtonClick(command);
        }
    });
    engine::UiActions::Register("AdNetworkManagement.ButtonClick", [](std::string_view command) {
        // The same rule as above. The two handlers are independent, so a binding reaches only the
        // network it names.
        if (AdNetworkManagement::instance != nullptr) {
            AdNetworkManagement::instance->ButtonClick(command);
        }
    });
}

}  // namespace ads
