// Trading journeys through the shipped marketplace screens: players who signed in through the forms
// post lots from the sell form, cancel them from My Auctions, and trade between two games running at
// once (they meet through files, app/README.md). The resources they sell are given to them at the
// marketplace before they first sign in, as a game that earned them elsewhere would have pushed them.
#include <array>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kCancel = "Halvorn/Screens/CancelPopup/";
const std::string kBuyRow = kTabbed + "SearchList/Content/HalvornTabBuyRow/";
const std::string kLogRow = kTabbed + "LogsTab/Selected/LogsList/Content/HalvornTabLogRow/";
const std::string kProfile = "Halvorn/Screens/ProfilePopup/";
const std::string kBoard = "GameOverlays/Leaderboard/Box/";
const std::string kSmallProfile = "GameOverlays/Profile/Box/";
const std::string kBlocker = "\nwait:6000:hidden:Halvorn/InputBlocker";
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
    // One game of a journey of two games: its data directory, its steps and its harness.
    struct Game {
        std::string data;
        std::vector<Step> steps;
        std::function<bool(const std::string&)> harness;
    };
    // Plays both games at once (each its own process); both must end well. When one fails, the files
    // `meetings` (in `meet`) are made, so the other does not wait for it to its bounds.
    void PlayTogether(const std::string& journey, const fs::path& meet,
                      const std::vector<std::string>& meetings, const Game& a, const Game& b) {
        const auto started = std::chrono::steady_clock::now();
        const auto play = [&](const Game& game) {
            GameRun run =
                Play(*services_, journey + "-" + game.data, root_ / game.data, game.steps, game.harness);
            if (run.status != 0) {
                for (const std::string& file : meetings) {
                    std::ofstream(meet / file) << "given up\n";
                }
            }
            return run;
        };
        GameRun runA;
        std::thread other([&] { runA = play(a); });
        const GameRun runB = play(b);
        other.join();
        std::cout << journey << ": "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                  << " s\n";
        for (const GameRun* run : {static_cast<const GameRun*>(&runA), &runB}) {
            for (const auto& [path, text] : run->printed) {
                std::cout << (run == &runA ? a.data : b.data) << ": " << path << " = " << text << "\n";
            }
        }
        EXPECT_EQ(runA.status, 0) << "game " << a.data << ": " << runA.problem << "\n" << runA.output;
        EXPECT_EQ(runB.status, 0) << "game " << b.data << ": " << runB.problem << "\n" << runB.output;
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
             "Post\nwait:6000:hidden:Halvorn/InputBlocker\n" + FillSellForm(quantity, buyout, bid),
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

// From the splash: sign up through the form, the account confirmed outside the game ("harness:confirm"),
// then signed in through the form to the home screen.
std::vector<Step> SignUpAndIn(const std::string& email) {
    return {
        {"", "", "wait:shown:Halvorn/Screens/Splash/ContinueButton"},
        {"", "tap:Halvorn/Screens/Splash/ContinueButton", "wait:shown:Halvorn/Screens/SignIn"},
        {"signed-up",
         "tap:" + kSignIn + "SignUpLink\nwait:shown:Halvorn/Screens/SignUp\ntap:" + kSignUp + "Email\ntype:" +
             email + "\nkey:Tab\ntype:" + kPassword + "\nkey:Tab\ntype:" + kPassword + "\nkey:Enter",
         "wait:6000:shown:Halvorn/Screens/SignUpSuccess"},
        {"", "harness:confirm", ""},
        {"home",
         "tap:Halvorn/Screens/SignUpSuccess/OkayButton\nwait:shown:Halvorn/Screens/SignIn\n" +
             Fill(kSignIn + "Email", email) + "\n" + Fill(kSignIn + "Password", kPassword) +
             "\ntap:" + kSignIn + "SignInButton",
         "wait:6000:shown:UI/Home\ncheck:hidden:Halvorn/Screens/SignIn"},
    };
}

// The marketplace from the home screen, the tab `tab` (Header/CloseButton goes back home).
std::string OpenMarket(const std::string& tab) {
    return "tap:UI/BottomBar/Button3\nwait:3000:shown:" + kTabbed + "Header" + kBlocker + "\ntap:" + kTabbed +
           tab + kBlocker;
}

// The Resources screen from the marketplace, Wood's count there.
Step WoodOnResources(const std::string& count) {
    return {"resources",
            "tap:" + kTabbed + "Header/CloseButton\nwait:shown:UI/Home\ntap:UI/BottomBar/Button2",
            "wait:6000:hidden:UI/Loading\nwait:shown:UI/Resources\ncheck:text:" + kWoodCount + "=" + count};
}

// Checks of a profile box's four counts: lots bought, coins spent, lots sold, coins earned.
std::string Counts(const std::string& box, const std::array<const char*, 4>& counts) {
    std::string checks;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        checks += "\ncheck:text:" + box + "Stat" + std::to_string(k) + "/Value=" + counts[k];
    }
    return checks;
}

// The leaderboard from the marketplace's header, and the small profile of the player in `slot` with
// its counts.
std::vector<Step> LeaderboardProfile(int slot, const std::string& name,
                                     const std::array<const char*, 4>& counts) {
    const std::string row = kBoard + "List/Slots/Slot" + std::to_string(slot) + "/";
    return {
        {"leaderboard", "tap:" + kTabbed + "Header/LeaderboardButton",
         "wait:6000:shown:" + kBoard + "Close" + kBlocker + "\ncheck:text:" + row +
             "NameButton/Name=" + name},
        {"leaderboard-profile", "tap:" + row + "NameButton",
         "wait:60:shown:" + kSmallProfile + "Close\ncheck:text:" + kSmallProfile + "Name=" + name +
             Counts(kSmallProfile, counts)},
    };
}

// 1. Two games at once, each with its own player signed up and in through the forms. A sells 5 Wood
// from the sell form; B finds the lot by search, opens A's profile from the lot, bids; a third player
// (a client of the marketplace) outbids B; B buys the lot out. Then both headers, both Sell tabs and
// Resources screens, both activity logs, the profiles and the leaderboard show the trade and the names.
TEST_F(TradeJourney, TwoGamesTradeWoodBidOutbidAndBuyout) {
    const std::string emailA = Email("seller");
    const std::string emailB = Email("buyer");
    const std::string nameA = emailA.substr(0, emailA.find('@'));
    const std::string nameB = emailB.substr(0, emailB.find('@'));
    const std::string rival = Email("rival");
    ASSERT_TRUE(services_->Pool({"account", services_->PoolUrl(), rival, kPassword}).has_value());
    const fs::path meet = root_ / "meet";
    fs::create_directories(meet);
    const auto touch = [&](const std::string& what) { return "touch:" + (meet / what).string(); };
    const auto await = [&](const std::string& what) { return "wait:40000:file:" + (meet / what).string(); };

    std::vector<Step> a = Then(SignUpAndIn(emailA), {SellTab("Wood", "5")});
    a = Then(a, PostFirstHolding("5", "4", "1"));
    a = Then(
        a, {
               {"", touch("posted") + "\n" + await("bought"), ""},
               {"sold", "tap:" + kTabbed + "Header/CloseButton\nwait:shown:UI/Home\n" + OpenMarket("LogsTab"),
                "wait:6000:shown:" + kLogRow + "ActionName" + kBlocker + "\ncheck:text:" + kLogRow +
                    "ActionName=Sold\ncheck:text:" + kLogRow + "ItemName=Wood\ncheck:text:" + kLogRow +
                    "BuyerNameObj/Value=" + nameB + "\ncheck:text:" + kLogRow +
                    "BuyOutObj/Value=20\ncheck:text:" + kLogRow +
                    "ProfitObj/Value=Profit: 19\nwait:6000:text:" + kTabbed + "Header/Balance=119.000"},
               {"seller-auctions", "tap:" + kTabbed + "AuctionsTab",
                "wait:6000:text:" + kTabbed + "Title=My Auctions" + kBlocker +
                    "\nframes:30\ncheck:hidden:" + kAuctionRow + "CancelButton"},
               {"seller-holdings", "tap:" + kTabbed + "SellTab",
                "wait:6000:text:" + kTabbed + "Title=Sell" + kBlocker +
                    "\nframes:30\ncheck:hidden:" + kSellRow + "SellButton"},
               {"own-profile", "tap:" + kTabbed + "Header/ProfileButton",
                "wait:6000:shown:" + kProfile + "Close" + kBlocker + "\ncheck:text:" + kProfile +
                    "Name=" + nameA + Counts(kProfile, {"0", "0", "1", "19"})},
           });
    a = Then(a, {{"", "tap:" + kProfile + "Close", "wait:60:hidden:" + kProfile + "Close"}});
    a = Then(a, LeaderboardProfile(1, nameB, {"1", "20", "0", "0"}));
    a = Then(a, {{"", "tap:" + kSmallProfile + "Close\ntap:" + kBoard + "Close",
                  "wait:60:hidden:" + kBoard + "Close"},
                 WoodOnResources("000")});

    std::vector<Step> b = SignUpAndIn(emailB);
    b = Then(
        b,
        {
            {"", await("posted"), ""},
            {"found",
             OpenMarket("BuyTab") + "\ntap:" + kTabbed + "Search/SearchField\ntype:Wood\ntap:" + kTabbed +
                 "Search/SearchButton",
             "wait:6000:shown:" + kBuyRow + "BidButton" + kBlocker + "\ncheck:text:" + kBuyRow +
                 "Seller/Caption=" + nameA + "\ncheck:text:" + kBuyRow + "Qty=5\ncheck:text:" + kBuyRow +
                 "BuyoutButton/Price=20\ncheck:text:" + kBuyRow + "BidButton/Price=5"},
            {"seller-profile", "tap:" + kBuyRow + "Seller",
             "wait:6000:shown:" + kProfile + "Close" + kBlocker + "\ncheck:text:" + kProfile +
                 "Name=" + nameA + Counts(kProfile, {"0", "0", "0", "0"})},
            {"bid-popup",
             "tap:" + kProfile + "Close\nwait:60:hidden:" + kProfile + "Close\ntap:" + kBuyRow + "BidButton",
             "wait:60:shown:Halvorn/Screens/BidPopup/Confirm"},
            {"bid", Fill("Halvorn/Screens/BidPopup/TotalBid", "6") + "\ntap:Halvorn/Screens/BidPopup/Confirm",
             "wait:6000:hidden:Halvorn/Screens/BidPopup/Confirm" + kBlocker + "\nwait:6000:text:" + kTabbed +
                 "Header/Balance=94.000"},
            {"", "harness:outbid", ""},
            {"outbid", "tap:" + kTabbed + "LogsTab",
             "wait:6000:shown:" + kLogRow + "ActionName" + kBlocker + "\ncheck:text:" + kLogRow +
                 "ActionName=Out-Bid\ncheck:text:" + kLogRow + "SellerNameObj/Value=" + nameA +
                 "\ncheck:hidden:" + kTabbed + "SearchList"},
            {"buyout-popup",
             "tap:" + kTabbed + "BuyTab" + kBlocker + "\n" + Fill(kTabbed + "Search/SearchField", "Wood") +
                 "\ntap:" + kTabbed + "Search/SearchButton\nwait:6000:shown:" + kBuyRow + "BuyoutButton" +
                 kBlocker + "\ncheck:text:" + kBuyRow + "Seller/Caption=" + nameA +
                 "\ncheck:text:" + kBuyRow + "BidButton/Price=8\ntap:" + kBuyRow + "BuyoutButton",
             "wait:60:shown:Halvorn/Screens/BuyoutPopup/Confirm\ncheck:text:Halvorn/Screens/BuyoutPopup/"
             "Seller=" +
                 nameA},
            {"bought", "tap:Halvorn/Screens/BuyoutPopup/Confirm",
             "wait:6000:hidden:Halvorn/Screens/BuyoutPopup/Confirm" + kBlocker +
                 "\nwait:6000:text:" + kTabbed + "Header/Balance=80.000"},
            {"", touch("bought"), ""},
            {"buyer-log", "tap:" + kTabbed + "LogsTab",
             "wait:6000:shown:" + kLogRow + "ActionName" + kBlocker + "\ncheck:text:" + kLogRow +
                 "ActionName=Buyout\ncheck:text:" + kLogRow + "ItemName=Wood\ncheck:text:" + kLogRow +
                 "SellerNameObj/Value=" + nameA + "\ncheck:text:" + kLogRow +
                 "BuyOutObj/Value=20\ncheck:hidden:" + kTabbed + "SearchList"},
            {"buyer-holdings", "tap:" + kTabbed + "SellTab",
             "wait:6000:shown:" + kSellRow + "SellButton\ncheck:text:" + kSellRow +
                 "ItemName/Caption=Wood\ncheck:text:" + kSellRow + "Available~5"},
        });
    b = Then(b, LeaderboardProfile(0, nameA, {"0", "0", "1", "19"}));
    b = Then(b, {{"", "tap:" + kSmallProfile + "Close\ntap:" + kBoard + "Close",
                  "wait:60:hidden:" + kBoard + "Close"},
                 WoodOnResources("005")});

    PlayTogether(
        "trade-1-two-games", meet, {"posted", "bought"},
        {"a", a,
         [&](const std::string& what) {
             return what == "confirm" && services_->Pool({"confirm", services_->PoolUrl(), emailA}) &&
                    Grant(emailA, R"({"items":{"Wood":5},"score":90000})");
         }},
        {"b", b, [&](const std::string& what) {
             if (what == "confirm") {
                 return services_->Pool({"confirm", services_->PoolUrl(), emailB}) &&
                        Grant(emailB, R"({"score":80000})");
             }
             return what == "outbid" && services_->Pool({"bid", services_->PoolUrl(), services_->MarketUrl(),
                                                         rival, kPassword, "Wood", nameA, "8"});
         }});
    // At the marketplace too, the 5 Wood moved from A to B.
    const std::pair<const std::string*, int> holdings[] = {{&emailA, 0}, {&emailB, 5}};
    for (const auto& [email, wood] : holdings) {
        const auto inventory =
            services_->Pool({"inventory", services_->PoolUrl(), services_->MarketUrl(), *email, kPassword});
        ASSERT_TRUE(inventory.has_value()) << *email;
        const std::string expected = "\"Wood\":" + std::to_string(wood);
        EXPECT_TRUE(inventory->find(expected) != std::string::npos ||
                    (wood == 0 && inventory->find("Wood") == std::string::npos))
            << *email << ": " << *inventory;
    }
}

// 2. Post 5 Wood from the sell form, then cancel the lot from My Auctions: the popup closes, the lot
// leaves the list, and the 5 units are back on the Sell tab and the Resources screen.
TEST_F(TradeJourney, PostThenCancelFromMyAuctionsGivesTheUnitsBack) {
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
