// RegisterMarketplaceClientComponents.
#include "marketplace/client/MarketplaceClientComponents.h"

#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/client/LoadingSpinner.h"
#include "marketplace/client/MainThreadQueue.h"

namespace Halvorn {

// Fills the registry with component types under string names and ties the listed fields to string
// keys through member pointers. MainThreadQueue has no fields of its own to set, so it is
// registered by name alone. The keys are plain strings, so renaming a C++ member leaves its key
// unchanged.
void RegisterMarketplaceClientComponents(engine::ComponentRegistry& registry) {
    registry.Register<MainThreadQueue>("MainThreadQueue");
    registry.Register<LoadingSpinner>("LoadingSpinner", [](engine::Fields<LoadingSpinner>& f) {
        f.Field("speed", &LoadingSpinner::speed);
    });
    registry.Register<APIManager>("APIManager", [](engine::Fields<APIManager>& f) {
        f.Field("okayButton", &APIManager::okayButton)
            .Field("errorText", &APIManager::errorText)
            .Field("errorDialog", &APIManager::errorDialog)
            .Field("raycastBlocker", &APIManager::raycastBlocker)
            .Enum("type", &APIManager::type, {"InternetError", "ServerError", "CustomMessage"});
    });
    // Adds the auction house's registrations to the same registry, so callers need just this one
    // function.
    RegisterAuctionHouse(registry);
}

}  // namespace Halvorn
