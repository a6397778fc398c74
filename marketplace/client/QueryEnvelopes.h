// Query answers: each envelope -> its `data` record -> the one result member -> the result (a profile,
// a page of lots, items or inventories, or a number). Pages carry `nextToken`, absent or empty on the
// last page.
#pragma once

#include <cstdint>

#include "marketplace/client/AnswerEnvelope.h"
#include "marketplace/client/AuctionRecords.h"

namespace Halvorn {

// One page of lots; the three auction queries answer with the same shape.
struct AuctionPage {
    Text nextToken;
    // Separate from an empty page: an absent list has no vector to loop over, an empty one has
    // zero lots.
    List<Auction> auctions;
};
using GetAuctions = AuctionPage;
using GetAuctionsbyGame = AuctionPage;
using GetUserAuctions = AuctionPage;

// The three query names are aliases of AuctionPage, so this single overload covers them; adding
// one per name would not compile.
constexpr auto Members(const AuctionPage*) {
    return std::tuple{Member("nextToken", &AuctionPage::nextToken),
                      Member("auctions", &AuctionPage::auctions)};
}

struct GetGameItems {
    Text nextToken;
    List<GameItem> gameItems;
};

constexpr auto Members(const GetGameItems*) {
    return std::tuple{Member("nextToken", &GetGameItems::nextToken),
                      Member("gameItems", &GetGameItems::gameItems)};
}

struct GetInventories {
    Text nextToken;
    // The singular name is also the JSON key given in Members, although the member holds a list.
    List<Inventory> inventory;
};

constexpr auto Members(const GetInventories*) {
    return std::tuple{Member("nextToken", &GetInventories::nextToken),
                      Member("inventory", &GetInventories::inventory)};
}

struct GetMyProfileData {
    // The data record can exist while the result inside it is absent, so readers test both levels
    // before using the profile.
    Maybe<GetMyProfile> getMyProfile;
};
constexpr auto Members(const GetMyProfileData*) {
    return std::tuple{Member("getMyProfile", &GetMyProfileData::getMyProfile)};
}

// The auction queries share a page type but differ in the name of their result member, so each
// needs its own data record.
struct GetAuctionsData {
    Maybe<GetAuctions> getAuctions;
};
constexpr auto Members(const GetAuctionsData*) {
    return std::tuple{Member("getAuctions", &GetAuctionsData::getAuctions)};
}

// The lower-case "by" in the member name is part of the JSON key; changing its spelling in Members
// changes which key is matched.
struct GetAuctionsbyGameData {
    Maybe<GetAuctionsbyGame> getAuctionsbyGame;
};
constexpr auto Members(const GetAuctionsbyGameData*) {
    return std::tuple{Member("getAuctionsbyGame", &GetAuctionsbyGameData::getAuctionsbyGame)};
}

struct GetUserAuctionsData {
    Maybe<GetUserAuctions> getUserAuctions;
};
constexpr auto Members(const GetUserAuctionsData*) {
    return std::tuple{Member("getUserAuctions", &GetUserAuctionsData::getUserAuctions)};
}

struct GetGameItemsData {
    // The key is the member's name, not the type's: the page type is GetGameItems, while the
    // answer is looked up as getGameItemsbyGame.
    Maybe<GetGameItems> getGameItemsbyGame;
};
constexpr auto Members(const GetGameItemsData*) {
    return std::tuple{Member("getGameItemsbyGame", &GetGameItemsData::getGameItemsbyGame)};
}

struct GetInventoriesData {
    Maybe<GetInventories> getInventory;
};
constexpr auto Members(const GetInventoriesData*) {
    return std::tuple{Member("getInventory", &GetInventoriesData::getInventory)};
}

// Carries the same page type as GetInventoriesData under another result name, so the two cannot be
// swapped even though their pages look alike.
struct GetMyInventoryByGameData {
    Maybe<GetInventories> getMyInventorybyGame;
};
constexpr auto Members(const GetMyInventoryByGameData*) {
    return std::tuple{Member("getMyInventorybyGame", &GetMyInventoryByGameData::getMyInventorybyGame)};
}

struct GetMyGameScoreData {
    // A plain number, unlike the other results here: left unfilled it stays 0, which cannot be
    // told from a real score of 0.
    std::int32_t getMyGameScore = 0;
};
constexpr auto Members(const GetMyGameScoreData*) {
    return std::tuple{Member("getMyGameScore", &GetMyGameScoreData::getMyGameScore)};
}

// Also the answer of getProfile (another player by screen name), read from data -> getMyProfile.
using Profile = AnswerEnvelope<GetMyProfileData>;
using GetAuction = AnswerEnvelope<GetAuctionsData>;
using GetAuctionbyGame = AnswerEnvelope<GetAuctionsbyGameData>;
using GetUserAuction = AnswerEnvelope<GetUserAuctionsData>;
using GetGameItembyGame = AnswerEnvelope<GetGameItemsData>;
using GetInventory = AnswerEnvelope<GetInventoriesData>;
using GetMyInventoryByGame = AnswerEnvelope<GetMyInventoryByGameData>;
using GetGameHighScorebyGame = AnswerEnvelope<GetMyGameScoreData>;

}  // namespace Halvorn
