// Item records: a game item as the marketplace knows it, a player's holding of one item, and one entry
// of an inventory push.
#pragma once

#include <cstdint>

#include "marketplace/client/RecordMembers.h"

namespace Halvorn {

struct GameItem {
    Text description;
    Text gameName;
    Text imageUrl;
    Text itemId;  // 26-character ULID
    Text itemName;
};

constexpr auto Members(const GameItem*) {
    return std::tuple{Member("description", &GameItem::description), Member("gameName", &GameItem::gameName),
                      Member("imageUrl", &GameItem::imageUrl), Member("itemId", &GameItem::itemId),
                      Member("itemName", &GameItem::itemName)};
}

struct Inventory {
    std::int32_t ItemCount = 0;
    Text username;
    Maybe<GameItem> gameItem;
};

constexpr auto Members(const Inventory*) {
    return std::tuple{Member("ItemCount", &Inventory::ItemCount), Member("username", &Inventory::username),
                      Member("gameItem", &Inventory::gameItem)};
}

// Sent, not received: one entry of the `inventoryDelta` variable of pushInventory.
struct InventoryDelta {
    Text itemId;
    std::int32_t itemCount = 0;
};

constexpr auto Members(const InventoryDelta*) {
    return std::tuple{Member("itemId", &InventoryDelta::itemId),
                      Member("itemCount", &InventoryDelta::itemCount)};
}

}  // namespace Halvorn
