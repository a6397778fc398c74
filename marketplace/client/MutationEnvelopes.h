// Mutation answers (global namespace): each envelope -> `data` -> one result member, the lot created or
// a yes/no saying whether the service did what was asked.
#pragma once

#include "marketplace/client/AnswerEnvelope.h"
#include "marketplace/client/AuctionRecords.h"

// Describes the `data` part of each mutation answer as a small struct with one result member, and
// wraps each struct in AnswerEnvelope through the aliases at the end. Every struct has a Members
// overload that pairs the member's text name with its pointer. A new mutation needs all three
// pieces: struct, overload and alias.
struct CreateAuctionData {
    Halvorn::Maybe<Halvorn::Auction> createAuction;
};
// The parameter is unnamed and never read; its type alone selects the overload, so a null pointer
// of the right type is enough to call it.
constexpr auto Members(const CreateAuctionData*) {
    return std::tuple{Halvorn::Member("createAuction", &CreateAuctionData::createAuction)};
}

// The flag starts as false, so an object that nothing has filled in reads as a no.
struct CancelAuctionData {
    bool cancelAuction = false;
};
constexpr auto Members(const CancelAuctionData*) {
    return std::tuple{Halvorn::Member("cancelAuction", &CancelAuctionData::cancelAuction)};
}

struct BuyoutData {
    bool buyout = false;
};
constexpr auto Members(const BuyoutData*) {
    return std::tuple{Halvorn::Member("buyout", &BuyoutData::buyout)};
}

struct BidData {
    bool bid = false;
};
constexpr auto Members(const BidData*) {
    return std::tuple{Halvorn::Member("bid", &BidData::bid)};
}

struct UpdateInventoryData {
    bool updateInventory = false;
};
constexpr auto Members(const UpdateInventoryData*) {
    return std::tuple{Halvorn::Member("updateInventory", &UpdateInventoryData::updateInventory)};
}

struct PushInventoryData {
    bool pushInventory = false;
};
constexpr auto Members(const PushInventoryData*) {
    return std::tuple{Halvorn::Member("pushInventory", &PushInventoryData::pushInventory)};
}

// The member is called setHighScore, unlike the struct and its alias; the text name below follows
// the member.
struct UpdateHighScoreData {
    bool setHighScore = false;
};
constexpr auto Members(const UpdateHighScoreData*) {
    return std::tuple{Halvorn::Member("setHighScore", &UpdateHighScoreData::setHighScore)};
}

using CreateAuction = Halvorn::AnswerEnvelope<CreateAuctionData>;
using CancelAuction = Halvorn::AnswerEnvelope<CancelAuctionData>;
using Buyout = Halvorn::AnswerEnvelope<BuyoutData>;
using Bid = Halvorn::AnswerEnvelope<BidData>;
using UpdateInventory = Halvorn::AnswerEnvelope<UpdateInventoryData>;
using PushInventory = Halvorn::AnswerEnvelope<PushInventoryData>;
using UpdateHighScore = Halvorn::AnswerEnvelope<UpdateHighScoreData>;
