// Activity log records (global namespace): GetMyLogs -> data -> getMyLogs, a page of the player's log
// entries, each naming the lot as the log shows it.
#pragma once

#include "marketplace/client/AnswerEnvelope.h"

// A player named in a log entry: the buyer, the seller or the highest bidder.
struct NamedPlayer {
    Halvorn::Text name;
};
using buyer = NamedPlayer;
using sellerProfile = NamedPlayer;
using HigherBidderProfile = NamedPlayer;

constexpr auto Members(const NamedPlayer*) {
    return std::tuple{Halvorn::Member("name", &NamedPlayer::name)};
}

struct gameItem {
    Halvorn::Text itemName;
    Halvorn::Text gameName;
    Halvorn::Text imageUrl;
};

constexpr auto Members(const gameItem*) {
    return std::tuple{Halvorn::Member("itemName", &gameItem::itemName),
                      Halvorn::Member("gameName", &gameItem::gameName),
                      Halvorn::Member("imageUrl", &gameItem::imageUrl)};
}

struct auctionItem {
    std::optional<float> bid;
    Halvorn::Text buyout;  // decimal text; a JSON number is kept as its decimal text
    Halvorn::Text createdAt;
    Halvorn::Text expiration;
    Halvorn::Text quantity;  // as text, like buyout
    Halvorn::Maybe<::sellerProfile> sellerProfile;
    Halvorn::Maybe<::gameItem> gameItem;
    Halvorn::Maybe<::HigherBidderProfile> highBidderProfile;
};

constexpr auto Members(const auctionItem*) {
    using A = auctionItem;
    return std::tuple{Halvorn::Member("bid", &A::bid),
                      Halvorn::Member("buyout", &A::buyout),
                      Halvorn::Member("createdAt", &A::createdAt),
                      Halvorn::Member("expiration", &A::expiration),
                      Halvorn::Member("quantity", &A::quantity),
                      Halvorn::Member("sellerProfile", &A::sellerProfile),
                      Halvorn::Member("gameItem", &A::gameItem),
                      Halvorn::Member("highBidderProfile", &A::highBidderProfile)};
}

struct Logs {
    Halvorn::Text id;      // selected only by the log-update document (trade notifications)
    Halvorn::Text action;  // "Buyout", "Sold", "Bid", "Won-Bid", "Out-Bid", "Create-Auction", ...
    Halvorn::Maybe<::auctionItem> auctionItem;
    Halvorn::Maybe<::buyer> buyer;
    Halvorn::Text timestamp;
};

constexpr auto Members(const Logs*) {
    return std::tuple{Halvorn::Member("id", &Logs::id), Halvorn::Member("action", &Logs::action),
                      Halvorn::Member("auctionItem", &Logs::auctionItem),
                      Halvorn::Member("buyer", &Logs::buyer), Halvorn::Member("timestamp", &Logs::timestamp)};
}

struct GetUserLogs {
    Halvorn::Text nextToken;
    Halvorn::List<Logs> logs;
};

constexpr auto Members(const GetUserLogs*) {
    return std::tuple{Halvorn::Member("nextToken", &GetUserLogs::nextToken),
                      Halvorn::Member("logs", &GetUserLogs::logs)};
}

struct GetMyLogsByGameData {
    Halvorn::Maybe<GetUserLogs> getMyLogs;
};

constexpr auto Members(const GetMyLogsByGameData*) {
    return std::tuple{Halvorn::Member("getMyLogs", &GetMyLogsByGameData::getMyLogs)};
}

using GetMyLogs = Halvorn::AnswerEnvelope<GetMyLogsByGameData>;
