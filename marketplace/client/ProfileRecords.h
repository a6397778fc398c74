// Profile records: the signed-in player's own profile, and another player seen as seller or highest
// bidder.
#pragma once

#include <cstdint>

#include "marketplace/client/RecordMembers.h"

namespace Halvorn {

// Holds profile data as plain values and pairs each member with its JSON name through a Members
// overload, which is what makes these types satisfy MarketplaceRecord. The pointer parameter only
// selects the overload; callers pass null and it is never read. Texts and lists can be absent, but
// numbers start at zero, so a zero count or amount looks the same as one that was never filled in.
struct GetMyProfile {
    double activeBidAmount = 0;
    std::int32_t activeBids = 0;
    Text backgroundImageUrl;
    // PaymentCleared compares this with the buyout or bid amount for rows of the Buy list;
    // equality passes, so a balance of 10 covers a price of 10.
    double balance = 0;
    double buyAmount = 0;
    std::int32_t buyCount = 0;
    Text createdAt;
    Text id;  // the player's user id
    Text imageUrl;
    Text name;
    std::int32_t postedAuctionsCount = 0;
    Text screenName;
    double soldAmount = 0;
    std::int32_t soldCount = 0;
    Text title;
    // Test for presence before iterating: an absent list holds no vector at all.
    List<std::string> titles;
    Text role;
};

// A member added to the struct has to be added here too, because code that walks the tuple sees
// nothing else.
constexpr auto Members(const GetMyProfile*) {
    using P = GetMyProfile;
    return std::tuple{Member("activeBidAmount", &P::activeBidAmount),
                      Member("activeBids", &P::activeBids),
                      Member("backgroundImageUrl", &P::backgroundImageUrl),
                      Member("balance", &P::balance),
                      Member("buyAmount", &P::buyAmount),
                      Member("buyCount", &P::buyCount),
                      Member("createdAt", &P::createdAt),
                      Member("id", &P::id),
                      Member("imageUrl", &P::imageUrl),
                      Member("name", &P::name),
                      Member("postedAuctionsCount", &P::postedAuctionsCount),
                      Member("screenName", &P::screenName),
                      Member("soldAmount", &P::soldAmount),
                      Member("soldCount", &P::soldCount),
                      Member("title", &P::title),
                      Member("titles", &P::titles),
                      Member("role", &P::role)};
}

// Another player, as a lot's seller or highest bidder; both roles carry the same members.
struct PlayerProfile {
    std::int32_t buyCount = 0;
    Text createdAt;
    std::int32_t postedAuctionsCount = 0;
    Text title;
    std::int32_t soldCount = 0;
    double soldAmount = 0;
    // SellerNameIn reads this for the Buy list and `name` for the others, without falling back
    // from one to the other.
    Text screenName;
    Text name;
    Text backgroundImageUrl;
    double buyAmount = 0;
    // AuctionItem::Show compares this with the player's own id; a profile without an id never
    // counts as the player's.
    Text id;
    Text imageUrl;
};

using SellerProfile = PlayerProfile;
using HighBidderProfile = PlayerProfile;

// Both role names are aliases of one struct, so this overload serves them both, and a second one
// for either would be a redefinition.
constexpr auto Members(const PlayerProfile*) {
    using P = PlayerProfile;
    return std::tuple{Member("buyCount", &P::buyCount),
                      Member("createdAt", &P::createdAt),
                      Member("postedAuctionsCount", &P::postedAuctionsCount),
                      Member("title", &P::title),
                      Member("soldCount", &P::soldCount),
                      Member("soldAmount", &P::soldAmount),
                      Member("screenName", &P::screenName),
                      Member("name", &P::name),
                      Member("backgroundImageUrl", &P::backgroundImageUrl),
                      Member("buyAmount", &P::buyAmount),
                      Member("id", &P::id),
                      Member("imageUrl", &P::imageUrl)};
}

}  // namespace Halvorn
