// RegisterMarketplaceScreenComponents: the shell and the list scroll watcher.
#include "marketplace/screens/MarketplaceScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "marketplace/screens/ScrollController.h"
#include "marketplace/screens/UIManager.h"

namespace Halvorn {

// Registers the shell's components through RegisterUIManager, then the scroll watcher. The
// watcher's scrollPanel is authored by one of six names, as many as kListCount, so a new list
// needs a name here too.
void RegisterMarketplaceScreenComponents(engine::ComponentRegistry& registry) {
    RegisterUIManager(registry);
    registry.Register<ScrollController>("ScrollController", [](engine::Fields<ScrollController>& f) {
        f.Enum("scrollPanel", &ScrollController::scrollPanel,
               {"BUY", "SELL", "MY_AUCTIONS", "MY_LOGS", "SIMILAR_ITEMS", "SEARCH_ITEMS"});
    });
}

}  // namespace Halvorn
