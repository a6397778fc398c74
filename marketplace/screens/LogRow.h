// LogRow: what one activity-log entry shows: which groups of the row are visible and the texts in them.
// Amounts arrive from the service as text in the service's form (a point) and are shown in the current
// culture. The house keeps a fee of 0.05 of the sale price; the profit is the price less that fee. The
// price of a sale is the buyout, except for a lot sold to its highest bidder ("Sold-Bid"), whose price
// is the winning bid.
#pragma once

#include <optional>
#include <string>

#include "marketplace/client/LogRecords.h"
#include "marketplace/screens/NumberCulture.h"

namespace Halvorn {

inline constexpr float kAuctionHouseFeeRate = 0.05f;

struct LogRowContent {
    // Visible groups.
    bool bidShown = false;
    bool buyoutShown = false;
    bool sellerShown = false;
    bool buyerShown = false;
    bool feeShown = false;
    bool profitShown = false;

    std::string actionName;
    std::string gameName;
    std::string itemName;
    std::string quantity;
    std::string timestamp;
    std::string bid;
    std::string buyoutName;  // "Sell Price:" or "Buyout:"
    std::string buyout;
    std::string sellerName;
    std::string buyerName;
    std::string auctionHouseFee;
    std::string profitName;  // label and amount: "Profit: 95"
    std::string imageUrl;
};

// The row of `log`, with numbers written in `culture`.
LogRowContent BuildLogRow(const Logs& log, NumberCulture culture);

// "May 4,2024 13:45:10" from "2024-05-04T13:45:10.123Z": the date's month name, day and year, and the
// time as written up to its fraction; no zone conversion. A text without a date before its first "T"
// is shown as sent.
std::string LogTimestampText(const std::string& timestamp);

}  // namespace Halvorn
