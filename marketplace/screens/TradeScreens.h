// TradeScreens: puts the trading rows into the marketplace shell's lists. It gives UIManager the row
// contents of the Buy list, the similar-items list, the search results, the inventory, My Auctions and
// the activity log, and the leaderboard's filling. Rows an entry does not get (the player's own lots in
// the Buy and similar-items lists, holdings of none, other players' lots in My Auctions) are removed
// again; they still took their frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/References.h"

#include "engine/core/Component.h"
#include "marketplace/screens/TimeLeft.h"

namespace engine {
class ComponentRegistry;
}

namespace Halvorn {

class TradeScreens : public engine::Component {
  public:
    static inline TradeScreens* instance = nullptr;

    // The game's pictures of its 22 resource kinds, in resource order, for the rows of those items.
    std::vector<engine::SpriteRef> itemSprites;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) {
            instance = nullptr;
        }
    }
    void Start() override;

    // The time the rows count days left from; tests put a fixed one in place.
    std::function<UtcTime()> now = &UtcNow;
};

// Registers the trading rows, popups, forms, slots and TradeScreens with their scene fields.
void RegisterTradeScreenComponents(engine::ComponentRegistry& registry);

}  // namespace Halvorn
