// The game and the marketplace agree on the 22 resource kinds: the game's item list in the service's
// catalogue (the table the art and scene generators are made from) holds the game's identifiers in the
// resource-vector order, under the kinds' names.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/GameManager.h"
#include "game/state/ResourceVector.h"

namespace game {
namespace {

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    return nlohmann::json::parse(file, nullptr, false);
}

// The catalogue's item list of this game.
nlohmann::json CatalogueItems() {
    const std::string content = SKYWARD_CONTENT_DIR;
    const auto gameId = ReadJson(content + "/settings/marketplace.json")["marketplace.gameId"];
    const nlohmann::json catalogue = ReadJson(content + "/../services/marketplace/catalogue.json");
    for (const auto& game : catalogue["games"]) {
        if (game["id"] == gameId) {
            return game["items"];
        }
    }
    ADD_FAILURE() << "the catalogue lists no game " << gameId;
    return nlohmann::json::array();
}

std::string WithoutSpaces(std::string name) {
    std::erase(name, ' ');
    return name;
}

TEST(ResourceKinds, TheServiceCatalogueListsTheGamesIdentifiersInVectorOrder) {
    const nlohmann::json items = CatalogueItems();
    ASSERT_EQ(items.size(), static_cast<size_t>(kResourceKindCount));
    std::set<std::string> distinct;
    for (int i = 0; i < kResourceKindCount; ++i) {
        SCOPED_TRACE(kResourceKindNames[i]);
        EXPECT_EQ(items[i]["itemId"], std::string(GameManager::ResourceItemIDs[i]));
        EXPECT_EQ(WithoutSpaces(items[i]["itemName"]), kResourceKindNames[i]);
        EXPECT_EQ(GameManager::ResourceItemIDs[i].size(), 26u) << "a ULID";
        distinct.insert(std::string(GameManager::ResourceItemIDs[i]));
    }
    EXPECT_EQ(distinct.size(), 22u);
    EXPECT_EQ(GameManager::WoodID,
              GameManager::ResourceItemIDs[static_cast<size_t>(PlayerResourcesTypes::Wood)]);
    EXPECT_EQ(GameManager::AluminiumID, GameManager::ResourceItemIDs[kResourceKindCount - 1]);
}

}  // namespace
}  // namespace game
