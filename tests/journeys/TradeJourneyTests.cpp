// Trading journeys through the shipped marketplace screens: players who signed in through the forms
// post lots from the sell form, cancel them from My Auctions, and trade between two games running at
// once (they meet through files, app/README.md). The resources they sell are given to them at the
// marketplace before they first sign in, as a game that earned them elsewhere would have pushed them.
#include <chrono>
#include <iostream>
#include <thread>

#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kTabbed = "Halvorn/Screens/Tabbed/";
const std::string kSellForm = kTabbed + "SellItemPanel/";
const std::string kSellRow = kTabbed + "SellTab/Selected/SellList/Content/HalvornTabSellRow/";
const std::string kAuctionRow = kTabbed + "AuctionsTab/Selected/AuctionsList/Content/HalvornTabAuctionRow/";
const std::string kCancel = "Halvorn/Screens/CancelPopup/";
// Wood is the fifth resource kind: row 4 of the Resources screen.
const std::string kWoodCount = "UI/Resources/Row4/Count";

class TradeJourney : public Journey {
  protected:
    // Gives the player `email` holdings and a game score at the marketplace.
    bool Grant(const std::string& email, const std::string& what) {
        return services_
            ->Pool({"grant", services_->PoolUrl(), services_->MarketUrl(), email, kPassword, what})
            .has_value();
    }
    // PlayGame, with what the game printed when it fails, and the run's time on standard output.
    GameRun PlayTimed(const std::string& journey, const std::string& data, const std::vector<Step>& steps,
                      const std::function<bool(const std::string&)>& harness = {}) {
        const auto started = std::chrono::steady_clock::now();
        GameRun run = PlayGame(journey, data, steps, harness);
        std::cout << journey << " (" << data << "): "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                  << " s\n";
        if (run.status != 0) {
            std::cout << run.output;
        }
        return run;
    }
};

// The market's Sell tab with its first holding `item`, `held` units of it.
Step SellTab(const std::string& item, const std::string& held) {
    return {"sell-tab",
            "tap:UI/BottomBar/Button3\nwait:3000:shown:" + kTabbed + "Header\ntap:" + kTabbed + "SellTab",
            "wait:6000:shown:" + kSellRow + "SellButton\ncheck:text:" + kSellRow +
                "ItemName/Caption=" + item + "\ncheck:text:" + kSellRow + "Available~" + held};
}

// The sell form of the first holding filled in (per-unit prices) and posted: the lot on My Auctions.
std::vector<Step> PostFirstHolding(const std::string& quantity, const std::string& buyout,
                                   const std::string& bid) {
    return {
        {"sell-form",
         "tap:" + kSellRow + "SellButton\nwait:shown:" + kSellForm +
             "Post\nwait:6000:hidden:Halvorn/InputBlocker\ntap:" + kSellForm + "Quantity\nkey:Ctrl+A\ntype:" +
             quantity + "\ntap:" + kSellForm + "BuyoutItem\nkey:Ctrl+A\ntype:" + buyout +
             "\ntap:" + kSellForm + "BidItem\nkey:Ctrl+A\ntype:" + bid + "\ntap:" + kSellForm + "Quantity",
         "check:text:" + kSellForm + "Quantity=" + quantity + "\ncheck:text:" + kSellForm +
             "BuyoutItem=" + buyout + "\ncheck:text:" + kSellForm + "BidItem=" + bid},
        {"sell-question", "tap:" + kSellForm + "Post", "wait:60:shown:" + kSellForm + "ConfirmPanel"},
        {"posted", "tap:" + kSellForm + "ConfirmPanel/Confirm",
         "wait:6000:shown:" + kAuctionRow + "CancelButton\ncheck:text:" + kTabbed +
             "Title=My Auctions\ncheck:text:" + kAuctionRow + "Qty=" + quantity +
             "\ncheck:hidden:" + kSellForm + "ConfirmPanel\ncheck:hidden:" + kSellForm +
             "Post\nwait:6000:hidden:Halvorn/InputBlocker"},
    };
}

// 2. Post 5 Wood from the sell form, then cancel the lot from My Auctions: the popup closes, the lot
// leaves the list, and the 5 units are back on the Sell tab and the Resources screen.
TEST_F(TradeJourney, PostThenCancelFromMyAuctionsGivesTheUnitsBack) {
    if (Missing()) {
        return;
    }
    const std::string email = Email("canceller");
    MakeAccount(email);
    ASSERT_TRUE(Grant(email, R"({"items":{"Wood":5}})"));
    std::vector<Step> steps = Then(SignIn(email, kPassword), {SellTab("Wood", "5")});
    steps = Then(steps, PostFirstHolding("5", "4", "1"));
    const std::string blocker = "\nwait:6000:hidden:Halvorn/InputBlocker";
    steps =
        Then(steps,
             {
                 {"units-on-sale", "tap:" + kTabbed + "SellTab",
                  "wait:6000:text:" + kTabbed + "Title=Sell" + blocker +
                      "\nframes:30\ncheck:hidden:" + kSellRow + "SellButton"},
                 {"cancel-popup",
                  "tap:" + kTabbed + "AuctionsTab\nwait:6000:shown:" + kAuctionRow + "CancelButton" +
                      blocker + "\ntap:" + kAuctionRow + "CancelButton",
                  "wait:60:shown:" + kCancel + "Confirm\ncheck:text:" + kCancel + "ItemName~Wood"},
                 {"cancelled", "tap:" + kCancel + "Confirm",
                  "wait:6000:hidden:" + kCancel + "Confirm" + blocker + "\nwait:6000:hidden:" + kAuctionRow +
                      "CancelButton\ncheck:text:" + kTabbed + "Title=My Auctions"},
                 {"units-back", "tap:" + kTabbed + "SellTab",
                  "wait:6000:shown:" + kSellRow + "SellButton\ncheck:text:" + kSellRow +
                      "ItemName/Caption=Wood\ncheck:text:" + kSellRow + "Available~5"},
                 {"resources",
                  "tap:" + kTabbed + "Header/CloseButton\nwait:shown:UI/Home\ntap:UI/BottomBar/Button2",
                  "wait:6000:hidden:UI/Loading\nwait:shown:UI/Resources\ncheck:text:" + kWoodCount + "=005"},
             });
    PlayTimed("trade-2-post-then-cancel", "game", steps);
    const auto inventory =
        services_->Pool({"inventory", services_->PoolUrl(), services_->MarketUrl(), email, kPassword});
    ASSERT_TRUE(inventory.has_value());
    EXPECT_NE(inventory->find("\"Wood\":5"), std::string::npos) << *inventory;
}

}  // namespace
}  // namespace journeys
