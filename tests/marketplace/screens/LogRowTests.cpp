// LogRow: the groups and texts each kind of log entry shows, fees and profits, timestamps, and entries
// with missing or malformed parts.
#include "marketplace/screens/LogRow.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

const NumberCulture kPoint{'.'};
const NumberCulture kComma{','};

// Makes a complete entry in which only the action, the buyout and the bid vary. The buyout is a
// text, as the log carries it, so a test can pass one that is no number; the bid is absent unless
// given.
Logs Entry(std::string action, std::string buyout, std::optional<float> bid = std::nullopt) {
    Logs log;
    log.action = std::move(action);
    log.timestamp = "2024-05-04T13:45:10.123Z";
    log.buyer = NamedPlayer{"Bea"};
    log.auctionItem.emplace();
    log.auctionItem->buyout = std::move(buyout);
    log.auctionItem->bid = bid;
    log.auctionItem->quantity = "5";
    log.auctionItem->sellerProfile = NamedPlayer{"Sam"};
    // The leading :: picks the type from the global namespace, outside Halvorn.
    log.auctionItem->gameItem = ::gameItem{"Wood", "Skyward Salvage", "http://pictures/wood.png"};
    return log;
}

TEST(LogRow, EachActionShowsItsGroups) {
    struct Case {
        const char* action;
        bool bid, buyout, seller, buyer, fee, profit;
        const char* buyoutName;
        const char* profitName;
    };
    // The fee is a twentieth of the price, so 100 leaves a profit of 95. Creating or cancelling an
    // auction shows only the potential profit, without the fee. "Expired" and the lower-case
    // "sold" get the same groups, which are those of an unknown action: the match is
    // case-sensitive.
    const Case cases[] = {
        {"Bid", true, false, true, false, false, false, "", ""},
        {"Won-Bid", true, false, true, false, false, false, "", ""},
        {"Out-Bid", true, false, true, false, false, false, "", ""},
        {"Buyout", false, true, true, false, false, false, "Sell Price:", ""},
        {"Sold", false, true, false, true, true, true, "Sell Price:", "Profit: 95"},
        {"Sold-Bid", true, true, false, true, true, true, "Sell Price:", "Profit: 95"},
        {"Create-Auction", true, true, false, false, false, true, "Buyout:", "Potential Profit: 95"},
        {"Cancel Auction", true, true, false, false, false, true, "Buyout:", "Potential Profit: 95"},
        {"Expired", true, true, true, false, false, false, "Sell Price:", ""},
        {"sold", true, true, true, false, false, false, "Sell Price:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const LogRowContent row = BuildLogRow(Entry(c.action, "100", 100.0f), kPoint);
        EXPECT_EQ(row.actionName, c.action);
        EXPECT_EQ(row.bidShown, c.bid);
        EXPECT_EQ(row.buyoutShown, c.buyout);
        EXPECT_EQ(row.sellerShown, c.seller);
        EXPECT_EQ(row.buyerShown, c.buyer);
        EXPECT_EQ(row.feeShown, c.fee);
        EXPECT_EQ(row.profitShown, c.profit);
        EXPECT_EQ(row.buyoutName, c.buyoutName);
        // The profit text is compared only where its group is shown; what a hidden group holds is
        // left open.
        if (c.profit) {
            EXPECT_EQ(row.profitName, c.profitName);
        }
    }
}

TEST(LogRow, AmountsFeesAndProfits) {
    struct Case {
        const char* label;
        Logs log;
        NumberCulture culture;
        const char* buyout;
        const char* fee;
        const char* profit;
        const char* bid;
    };
    // The fee and profit come from the buyout, 3 giving 0.15 and 2.85, even when a created auction
    // also has a bid. "Sold-Bid" is the exception: with a bid of 20 the fee is 1 and the profit
    // 19, though the buyout still reads 50. Without a bid it falls back to the buyout, giving 2.5
    // and 47.5. The buyout text is read with a point in either culture and written with the
    // culture's mark, so "12.5" becomes "12,5".
    const Case cases[] = {
        {"sold for 100", Entry("Sold", "100"), kPoint, "100", "5", "Profit: 95", ""},
        {"sold for 10", Entry("Sold", "10"), kPoint, "10", "0.5", "Profit: 9.5", ""},
        {"created at 3", Entry("Create-Auction", "3", 1.5f), kPoint, "3", "0.15", "Potential Profit: 2.85",
         "1.5"},
        {"cancelled at 3", Entry("Cancel Auction", "3"), kComma, "3", "0,15", "Potential Profit: 2,85", ""},
        {"service text with a point, comma culture", Entry("Sold", "12.5"), kComma, "12,5", "0,625",
         "Profit: 11,875", ""},
        {"sold to the highest bidder: the bid is the price", Entry("Sold-Bid", "50", 20.0f), kPoint, "50",
         "1", "Profit: 19", "20"},
        {"sold to the highest bidder without a bid", Entry("Sold-Bid", "50"), kPoint, "50", "2.5",
         "Profit: 47.5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LogRowContent row = BuildLogRow(c.log, c.culture);
        EXPECT_EQ(row.buyout, c.buyout);
        EXPECT_EQ(row.auctionHouseFee, c.fee);
        EXPECT_EQ(row.profitName, c.profit);
        EXPECT_EQ(row.bid, c.bid);
    }
}

TEST(LogRow, NamesItemAndTimestamp) {
    const LogRowContent row = BuildLogRow(Entry("Sold", "100"), kPoint);
    EXPECT_EQ(row.itemName, "Wood");
    EXPECT_EQ(row.gameName, "Skyward Salvage");
    EXPECT_EQ(row.quantity, "5");
    EXPECT_EQ(row.sellerName, "Sam");
    EXPECT_EQ(row.buyerName, "Bea");
    EXPECT_EQ(row.imageUrl, "http://pictures/wood.png");
    EXPECT_EQ(row.timestamp, "May 4,2024 13:45:10");
    // The time is cut at the fraction's point, which also removes the Z after it. A stamp without
    // a fraction therefore keeps its Z. The day loses its leading zero, but the hour doesn't.
    EXPECT_EQ(LogTimestampText("2024-12-01T09:05:00Z"), "December 1,2024 09:05:00Z");
}

TEST(LogRow, MalformedEntriesStillMakeARow) {
    const LogRowContent words = BuildLogRow(Entry("Sold", "lots"), kPoint);
    EXPECT_EQ(words.buyout, "lots") << "a buyout that is not a number is shown as sent";
    EXPECT_EQ(words.auctionHouseFee, "");
    // With no readable price the fee is empty and the profit label stands without an amount.
    EXPECT_EQ(words.profitName, "Profit:");

    // None of these has the expected shape: no date at all, a space in place of the T, an empty
    // text, a date without dashes, and a month 13. Each comes back unchanged.
    for (const char* stamp :
         {"yesterday", "2024-05-04 13:45:10", "", "20240504T134510", "2024-13-04T10:00:00"}) {
        EXPECT_EQ(LogTimestampText(stamp), stamp);
    }

    // This entry has no buyer and no auction item, so building the row must cope with both being
    // absent and leave their texts empty.
    Logs bare;
    const LogRowContent empty = BuildLogRow(bare, kPoint);
    EXPECT_EQ(empty.actionName, "");
    EXPECT_EQ(empty.buyout, "");
    EXPECT_TRUE(empty.bidShown) << "an unknown action shows the default groups";
}

}  // namespace
}  // namespace Halvorn
