// TradeNotices: which log entries become toasts and in what order, the first poll of a player, the poll
// backoff while the service does not answer, and the last-seen file per player (also when corrupt).
#include "marketplace/screens/TradeNotices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/TextFile.h"
#include "tests/engine/storage/TemporaryDirectory.h"

namespace Halvorn {
namespace {

Logs Entry(const char* id, const char* action, const char* quantity = "5", const char* item = "Wood") {
    Logs entry;
    entry.id = id;
    entry.action = action;
    entry.auctionItem.emplace();
    entry.auctionItem->quantity = quantity;
    entry.auctionItem->gameItem.emplace();
    entry.auctionItem->gameItem->itemName = item;
    return entry;
}

TEST(TradeNotices, OutbidSoldWonAndExpiredAreNewsAndNothingElse) {
    const struct {
        const char* action;
        std::optional<std::string> toast;
    } cases[] = {
        {"Out-Bid", "Outbid on 5 Wood"},
        {"Sold", "Sold 5 Wood"},
        {"Sold-Bid", "Sold 5 Wood"},
        {"Won-Bid", "Won 5 Wood"},
        {"Expired", "Expired unsold: 5 Wood"},
        {"Bid", std::nullopt},
        {"Buyout", std::nullopt},
        {"Create-Auction", std::nullopt},
        {"Cancel Auction", std::nullopt},
        {"sold", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TradeNoticeText(Entry("1", c.action)), c.toast) << c.action;
    }
    Logs bare;
    bare.action = "Sold";
    EXPECT_EQ(TradeNoticeText(bare), "Sold a lot") << "an entry without its lot still reads";
}

TEST(TradeNotices, OnlyEntriesNewerThanTheLastSeenOneBecomeToastsOldestFirst) {
    // The log answers newest first.
    const std::vector<Logs> page = {Entry("01C", "Sold", "2", "Iron"), Entry("01B", "Bid"),
                                    Entry("01A2", "Out-Bid", "1", "Steel"), Entry("01A", "Won-Bid")};
    const TradeNews news = FindTradeNews(page, std::string("01A"));
    EXPECT_EQ(news.toasts, (std::vector<std::string>{"Outbid on 1 Steel", "Sold 2 Iron"}));
    EXPECT_EQ(news.newest, "01C");

    const TradeNews first = FindTradeNews(page, std::nullopt);
    EXPECT_TRUE(first.toasts.empty()) << "a player never seen before gets no old toasts";
    EXPECT_EQ(first.newest, "01C");

    const TradeNews nothingNew = FindTradeNews(page, std::string("01C"));
    EXPECT_TRUE(nothingNew.toasts.empty());
    EXPECT_EQ(nothingNew.newest, "01C");

    // A log that was empty when first seen ("" stands before every entry): everything is news.
    EXPECT_EQ(FindTradeNews(page, std::string("")).toasts.size(), 3u);
    // A page older than what was seen (another device's restore, a lagging replica) never moves back.
    EXPECT_EQ(FindTradeNews(page, std::string("01Z")).newest, "01Z");
    EXPECT_FALSE(FindTradeNews({}, std::nullopt).newest);
    // Entries without an id cannot be placed and are left out.
    Logs anonymous = Entry("", "Sold");
    anonymous.id.reset();
    EXPECT_TRUE(FindTradeNews({anonymous}, std::string("01A")).toasts.empty());
}

TEST(TradeNotices, PollsBackOffWhileTheServiceIsUnreachable) {
    PollBackoff backoff(30.0, 300.0);
    EXPECT_EQ(backoff.Wait(), 30.0);
    const double expected[] = {60.0, 120.0, 240.0, 300.0, 300.0};
    for (double wait : expected) {
        EXPECT_EQ(backoff.Failed(), wait);
    }
    EXPECT_EQ(backoff.Answered(), 30.0);
    EXPECT_EQ(backoff.Failed(), 60.0) << "a new failure starts from the interval again";
}

TEST(TradeNotices, LastSeenEntryIsKeptPerPlayerAcrossRestarts) {
    engine::testing::TemporaryDirectory folder;
    const std::string file = (folder.Path() / kTradeNoticesFileName).string();
    {
        LastSeenStore store(file);
        EXPECT_FALSE(store.Get("ann"));
        EXPECT_TRUE(store.Set("ann", "01B"));
        EXPECT_TRUE(store.Set("bob", "01X"));
        EXPECT_TRUE(store.Set("ann", "01C"));
    }
    LastSeenStore again(file);
    EXPECT_EQ(again.Get("ann"), "01C");
    EXPECT_EQ(again.Get("bob"), "01X");
    EXPECT_FALSE(again.Get("cy"));
}

TEST(TradeNotices, ACorruptLastSeenFileReadsAsEmptyAndIsReplaced) {
    engine::testing::TemporaryDirectory folder;
    const std::string file = (folder.Path() / kTradeNoticesFileName).string();
    for (const char* text : {"{not json", "[]", R"({"players": 3})", R"({"players": {"ann": 7}})", ""}) {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::trunc) << text;
        LastSeenStore store(file);
        EXPECT_FALSE(store.Get("ann"));
        EXPECT_TRUE(store.Set("ann", "01D"));
        EXPECT_EQ(LastSeenStore(file).Get("ann"), "01D");
    }
}

}  // namespace
}  // namespace Halvorn
