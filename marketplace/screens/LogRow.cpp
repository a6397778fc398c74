// LogRow: the groups and texts of one activity-log entry by its action.
#include "marketplace/screens/LogRow.h"

#include <array>
#include <string_view>

namespace Halvorn {
namespace {

// Which groups an action shows, and its labels ("" for a hidden group).
struct ActionLayout {
    bool bid;
    // An empty label also hides its group: BuildLogRow derives buyoutShown and profitShown from
    // the first character.
    const char* buyoutName;
    bool seller;
    bool buyer;
    bool fee;
    const char* profitName;
};

// Matches the service's action names exactly, including case and punctuation: "Create-Auction" has
// a hyphen, "Cancel Auction" a space. The returned values follow the field order of ActionLayout,
// so a new field must be added to every return.
ActionLayout LayoutOf(std::string_view action) {
    if (action == "Bid" || action == "Won-Bid" || action == "Out-Bid") {
        return {true, "", true, false, false, ""};
    }
    if (action == "Buyout") {
        return {false, "Sell Price:", true, false, false, ""};
    }
    if (action == "Sold") {
        return {false, "Sell Price:", false, true, true, "Profit:"};
    }
    if (action == "Sold-Bid") {
        return {true, "Sell Price:", false, true, true, "Profit:"};
    }
    if (action == "Create-Auction" || action == "Cancel Auction") {
        return {true, "Buyout:", false, false, false, "Potential Profit:"};
    }
    // An unknown or empty action still gets a row, with bid, sell price and seller but no fee or
    // profit.
    return {true, "Sell Price:", true, false, false, ""};
}

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

}  // namespace

std::string LogTimestampText(const std::string& timestamp) {
    const auto t = timestamp.find('T');
    // A "T" at index 10 guarantees that the text is long enough for the indexes 4 and 7 and for
    // the substr calls below.
    if (t == std::string::npos || t != 10 || timestamp[4] != '-' || timestamp[7] != '-') {
        return timestamp;
    }
    const NumberCulture invariant = NumberCulture::Invariant();
    const auto year = invariant.ParseWhole(std::string_view(timestamp).substr(0, 4));
    const auto month = invariant.ParseWhole(std::string_view(timestamp).substr(5, 2));
    const auto day = invariant.ParseWhole(std::string_view(timestamp).substr(8, 2));
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return timestamp;
    }
    // Without a fraction, find gives npos and the whole rest is kept, so "13:45:10Z" keeps its "Z"
    // while "13:45:10.123Z" becomes "13:45:10".
    std::string time = timestamp.substr(t + 1);
    time = time.substr(0, time.find('.'));
    return std::string(kMonthNames[static_cast<size_t>(*month - 1)]) + " " + std::to_string(*day) + "," +
           std::to_string(*year) + " " + time;
}

LogRowContent BuildLogRow(const Logs& log, NumberCulture culture) {
    LogRowContent row;
    // value_or returns a temporary; binding it to a const reference keeps it alive to the end of
    // the function.
    const std::string& action = log.action.value_or("");
    const ActionLayout layout = LayoutOf(action);
    row.actionName = action;
    row.timestamp = LogTimestampText(log.timestamp.value_or(""));
    row.bidShown = layout.bid;
    row.buyoutShown = *layout.buyoutName != '\0';
    row.sellerShown = layout.seller;
    row.buyerShown = layout.buyer;
    row.feeShown = layout.fee;
    row.profitShown = *layout.profitName != '\0';
    row.buyoutName = layout.buyoutName;
    if (log.buyer) {
        row.buyerName = log.buyer->name.value_or("");
    }
    // The visible groups and the buyer are set before this return, so an entry without a lot still
    // shows its action, time and layout, with the lot's texts empty.
    if (!log.auctionItem) {
        return row;
    }
    const auctionItem& item = *log.auctionItem;
    if (item.gameItem) {
        row.gameName = item.gameItem->gameName.value_or("");
        row.itemName = item.gameItem->itemName.value_or("");
        row.imageUrl = item.gameItem->imageUrl.value_or("");
    }
    if (item.sellerProfile) {
        row.sellerName = item.sellerProfile->name.value_or("");
    }
    row.quantity = item.quantity.value_or("");
    row.bid = item.bid ? culture.Format(*item.bid) : std::string();

    // The service writes its amounts with a point, whatever the device's culture.
    const std::optional<float> buyout = NumberCulture::Invariant().ParseFloat(item.buyout.value_or(""));
    // A buyout that does not parse is shown as the service sent it, but then gives no price for
    // the fee unless a winning bid does.
    row.buyout = buyout ? culture.FormatWholeOrDecimal(*buyout) : item.buyout.value_or("");
    // A lot settled to its highest bidder was sold for the winning bid.
    const std::optional<float> price = action == "Sold-Bid" && item.bid ? item.bid : buyout;
    // A price of 100 gives a fee of 5 and "Profit: 95". The texts are filled for every action with
    // a price, even where the layout hides the groups. Without a price the fee stays empty and the
    // label stands alone.
    if (price) {
        const float fee = *price * kAuctionHouseFeeRate;
        row.auctionHouseFee = culture.Format(fee);
        row.profitName = std::string(layout.profitName) + " " + culture.FormatWholeOrDecimal(*price - fee);
    } else {
        row.profitName = layout.profitName;
    }
    return row;
}

}  // namespace Halvorn
