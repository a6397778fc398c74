// Auction records: one lot on the marketplace, and a new lot as sent by createAuction.
#pragma once

#include <cstdint>

#include "marketplace/client/ItemRecords.h"
#include "marketplace/client/ProfileRecords.h"

namespace Halvorn {

// One lot as an answer carries it. The numbers start at zero, so a field that was never filled in
// looks the same as a real zero.
struct Auction {
    double bid = 0;
    double buyout = 0;
    Text createdAt;
    Text expiration;
    Maybe<HighBidderProfile> highBidderProfile;
    Maybe<SellerProfile> sellerProfile;
    Maybe<GameItem> gameItem;
    Text id;
    std::int32_t quantity = 0;
};

// The parameter is never read: its type alone picks this overload, so a null Auction pointer is
// enough. A field added to the struct must be listed here too, or code that walks the tuple misses
// it.
constexpr auto Members(const Auction*) {
    using A = Auction;
    return std::tuple{Member("bid", &A::bid),
                      Member("buyout", &A::buyout),
                      Member("createdAt", &A::createdAt),
                      Member("expiration", &A::expiration),
                      Member("highBidderProfile", &A::highBidderProfile),
                      Member("sellerProfile", &A::sellerProfile),
                      Member("gameItem", &A::gameItem),
                      Member("id", &A::id),
                      Member("quantity", &A::quantity)};
}

// Sent, not received: the `newAuction` variable of createAuction.
struct AuctionInput {
    Text gameId;
    Text itemId;
    std::int32_t auctionDuration = 0;
    // Prices are float here but double in Auction. Above 16777216 a float cannot hold every whole
    // number: 16777217 becomes 16777216.
    float bid = 0;
    float buyout = 0;
    std::int32_t quantity = 0;
};

constexpr auto Members(const AuctionInput*) {
    using A = AuctionInput;
    return std::tuple{Member("gameId", &A::gameId),
                      Member("itemId", &A::itemId),
                      Member("auctionDuration", &A::auctionDuration),
                      Member("bid", &A::bid),
                      Member("buyout", &A::buyout),
                      Member("quantity", &A::quantity)};
}

}  // namespace Halvorn
