// Price history records: ItemPriceHistory -> data -> getPriceHistory, an item's settled sales per UTC
// day over the last days (oldest day first, days without sales included) and over the whole window.
// Prices are per unit; a day without sales has none.
#pragma once

#include <cstdint>
#include <optional>

#include "marketplace/client/AnswerEnvelope.h"

namespace Halvorn {

struct PriceDay {
    Text day;  // "YYYY-MM-DD" (UTC)
    std::int32_t sales = 0;
    std::int32_t units = 0;
    std::optional<double> lowest;
    std::optional<double> median;
    std::optional<double> highest;
};

constexpr auto Members(const PriceDay*) {
    return std::tuple{Member("day", &PriceDay::day),       Member("sales", &PriceDay::sales),
                      Member("units", &PriceDay::units),   Member("lowest", &PriceDay::lowest),
                      Member("median", &PriceDay::median), Member("highest", &PriceDay::highest)};
}

struct PriceHistory {
    Text itemId;
    std::int32_t days = 0;
    Text from;
    std::int32_t sales = 0;
    std::int32_t units = 0;
    std::optional<double> lowest;
    std::optional<double> median;
    std::optional<double> highest;
    List<PriceDay> buckets;
};

constexpr auto Members(const PriceHistory*) {
    using H = PriceHistory;
    return std::tuple{
        Member("itemId", &H::itemId), Member("days", &H::days),       Member("from", &H::from),
        Member("sales", &H::sales),   Member("units", &H::units),     Member("lowest", &H::lowest),
        Member("median", &H::median), Member("highest", &H::highest), Member("buckets", &H::buckets)};
}

struct GetPriceHistoryData {
    Maybe<PriceHistory> getPriceHistory;
};

constexpr auto Members(const GetPriceHistoryData*) {
    return std::tuple{Member("getPriceHistory", &GetPriceHistoryData::getPriceHistory)};
}

using ItemPriceHistory = AnswerEnvelope<GetPriceHistoryData>;

}  // namespace Halvorn
