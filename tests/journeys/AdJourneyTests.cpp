// Journeys through the marketplace's rewarded ads, a start signed in by token file, and Escape on its
// popups, against the real marketplace, reward verification and ad network. Token-file players are made
// with services/bin/dev-token.js; their lots are put up at the service as the sell form posts them.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/journeys/JourneyTest.h"

namespace journeys {
namespace {

const std::string kHeader = kTabbed + "Header/";
const std::string kBuyRow = kTabbed + "BuyTab/Selected/BuyList/Content/HalvornTabBuyRow/";
const std::string kDialog = "Halvorn/ErrorDialog/";
const std::string kSettled = "wait:6000:hidden:Halvorn/InputBlocker";
// A start with a token file is signed in: it shows home, not the account screens.
const std::string kTokenHome =
    "wait:600:shown:UI/Home\ncheck:hidden:Halvorn/Screens/Splash\ncheck:hidden:Halvorn/Screens/SignIn";
// Aluminium, the last resource kind (services/marketplace/catalogue.json).
const std::string kAluminium = "01H1ATT0BV1TP4R3M7S9HT6019";

class AdJourney : public Journey {
  protected:
    // A token-file player of the marketplace with 5 units of every item, and the owner-only token file.
    DevPlayer TokenPlayer(const std::string& who, fs::path& tokenFile) {
        const std::string user = who + std::to_string(getpid());
        std::optional<DevPlayer> player = services_->DevToken(user, 5);
        EXPECT_TRUE(player.has_value()) << "dev-token.js failed for " << user;
        tokenFile = root_ / (who + ".token");
        std::ofstream(tokenFile) << (player ? player->token : "") << "\n";
        ::chmod(tokenFile.c_str(), 0600);
        return player.value_or(DevPlayer{});
    }
    // Puts up a lot of `quantity` units of `itemId` for `seller` at the service, prices per unit.
    bool PostLot(const DevPlayer& seller, const std::string& itemId, int quantity, double bid,
                 double buyout) {
        const std::string query = "mutation { createAuction(newAuction: {gameId: \"" + seller.gameId +
                                  "\", itemId: \"" + itemId + "\", auctionDuration: 1, bid: " + Number(bid) +
                                  ", buyout: " + Number(buyout) + ", quantity: " + std::to_string(quantity) +
                                  "}) { id } }";
        const fs::path body = root_ / "lot.json";
        std::ofstream(body) << nlohmann::json{{"query", query}}.dump();
        auto curl =
            e2e::ChildProcess::Start("curl",
                                     {"-s", "-m", "20", "-X", "POST", "-H", "Content-Type: application/json",
                                      "-H", "Authorization: " + seller.token, "--data", "@" + body.string(),
                                      services_->MarketUrl() + "/graphql"},
                                     {}, SKYWARD_SOURCE_DIR);
        if (!curl) {
            return false;
        }
        auto [output, status] = curl->ReadAllOutputAndWait();
        EXPECT_NE(output.find("\"id\""), std::string::npos) << output;
        return status == 0 && output.find("\"id\"") != std::string::npos;
    }
    static std::string Number(double value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    // PlayGame with more options, its time on standard output, and what the game printed when it fails.
    GameRun PlayTimed(const std::string& journey, const std::vector<Step>& steps,
                      const std::vector<std::string>& options = {}) {
        const auto started = std::chrono::steady_clock::now();
        GameRun run = Play(*services_, journey, root_ / "game", steps, {}, options);
        EXPECT_EQ(run.status, 0) << run.problem << "\n" << run.output;
        std::cout << journey << ": "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                  << " s\n";
        return run;
    }
};

// After a rewarded ad watched to its end: the coin burst drawn, the message with the coins and the new
// balance, the header's balance.
Step Credited(const std::string& name, const std::string& balanceAfter) {
    // The coins fly for half a second of real time, then fall for three: the burst is looked at first.
    return {name + "-credited", "",
            "wait:600:drawn:AdCoins\nwait:6000:log:Request succeeded. Response: "
            "{\"credited\":true\nwait:60:shown:" +
                kDialog + "Message\ncheck:text:" + kDialog +
                "Message~You earned 10 coins. Your balance is now " + balanceAfter +
                ".\nwait:6000:text:" + kHeader + "Balance=" + balanceAfter +
                "\ncheck:hidden:Ads/AdStage/AdRewarded\ncheck:drawn:AdCoins"};
}

// Watches a rewarded ad from the watch-ad popup: the ad, then the credit.
std::vector<Step> WatchAnAd(const std::string& name, const std::string& balanceAfter) {
    return {
        {name + "-popup", "tap:" + kHeader + "CoinIcon", "wait:60:shown:" + kScreens + "WatchAds"},
        {name, "tap:" + kScreens + "WatchAds/WatchButton",
         "wait:600:shown:Ads/AdStage/AdRewarded\ncheck:hidden:" + kScreens + "WatchAds"},
        Credited(name, balanceAfter),
    };
}

// 3. Signed in through the form, the player opens the marketplace, taps the coin beside the balance and
// watches a rewarded ad: the first ad after the start pays (it was loaded again for the player at
// sign-in), the coin burst is drawn over the marketplace, the message names the coins and the new
// balance, and the header shows it; a second ad right after pays once more, and so does the second ad
// network's first.
TEST_F(AdJourney, RewardedAdsFromTheMarketplacePayEachTime) {
    const std::string email = Email("watcher");
    MakeAccount(email);
    std::vector<Step> steps = Then(SignIn(email, kPassword),
                                   {{"market", "tap:UI/BottomBar/Button3",
                                     "wait:3000:shown:" + kHeader + "CoinIcon\nwait:6000:text:" + kHeader +
                                         "Balance=100.000\n" + kSettled}});
    steps = Then(steps, WatchAnAd("first-ad", "110.000"));
    steps.push_back({"", "tap:" + kDialog + "OkayButton", "wait:60:hidden:" + kDialog + "Message"});
    steps = Then(steps, WatchAnAd("second-ad", "120.000"));
    steps.push_back({"", "tap:" + kDialog + "OkayButton\nframes:240",
                     "check:text:" + kHeader + "Balance=120.000\ncheck:shown:" + kHeader + "CoinIcon"});
    // The shipped scene shows the primary network's ads; the second network's rewarded ad, loaded at
    // start-up before the sign-in as well, is shown through its binding, as a scene set to it shows it.
    steps.push_back({"second-network-ad", "call:AdNetworkManagement.ButtonClick(ShowRewardedAd)",
                     "wait:600:shown:Ads/AdStage/AdRewarded"});
    steps.push_back(Credited("second-network-ad", "130.000"));
    PlayTimed("ads-3-rewarded-ads", steps);
}

// 4. Started with a token file, the player is at home and opens the marketplace from the bottom bar: a
// buyout the balance covers goes through, the lot leaves the list, the popup closes and the header
// follows.
TEST_F(AdJourney, SignedInByTokenFileABuyoutTheBalanceCoversGoesThrough) {
    fs::path sellerToken;
    fs::path buyerToken;
    const DevPlayer seller = TokenPlayer("tokenseller", sellerToken);
    (void)seller.userId;
    const DevPlayer buyer = TokenPlayer("tokenbuyer", buyerToken);
    ASSERT_TRUE(PostLot(seller, kAluminium, 2, 1, 2.5));
    const std::vector<Step> buy = {
        {"home", "", kTokenHome},
        {"market", "tap:UI/BottomBar/Button3", "wait:3000:shown:" + kHeader + "CoinIcon"},
        {"buy-list", "tap:" + kTabbed + "BuyTab",
         "wait:6000:shown:" + kBuyRow + "BuyoutButton\n" + kSettled + "\ncheck:text:" + kBuyRow +
             "ItemName/Caption=Aluminium\ncheck:text:" + kBuyRow + "BuyoutButton/Price=5\ncheck:text:" +
             kBuyRow + "Seller/Caption~tokenseller\nwait:6000:text:" + kHeader + "Balance=100.000"},
        {"buyout-popup", "tap:" + kBuyRow + "BuyoutButton", "wait:60:shown:" + kScreens + "BuyoutPopup"},
        {"bought", "tap:" + kScreens + "BuyoutPopup/Confirm",
         kSettled + "\ncheck:hidden:" + kScreens + "BuyoutPopup\ncheck:hidden:" + kDialog +
             "Message\nwait:6000:text:" + kHeader + "Balance=95.000"},
    };
    PlayTimed("ads-4-token-file-buyout", buy, {"--access-token-file", buyerToken.string()});
}

// Escape closes each marketplace popup and leaves the marketplace open behind it.
struct EscapeCase {
    std::string name;
    std::string open;   // the player's actions that open the popup
    std::string popup;  // the popup's path
};

TEST_F(AdJourney, EscapeClosesEachMarketplacePopup) {
    fs::path sellerToken;
    fs::path playerToken;
    const DevPlayer seller = TokenPlayer("escseller", sellerToken);
    const DevPlayer player = TokenPlayer("escape-popups-player", playerToken);
    ASSERT_TRUE(PostLot(seller, kAluminium, 1, 1, 3));
    ASSERT_TRUE(PostLot(player, kAluminium, 1, 1, 4));
    const std::string buyTab =
        "tap:" + kTabbed + "BuyTab\nwait:6000:shown:" + kBuyRow + "BidButton\n" + kSettled;
    const std::vector<EscapeCase> cases = {
        {"watch-ad", "tap:" + kHeader + "CoinIcon", kScreens + "WatchAds"},
        {"own-profile", "tap:" + kHeader + "ProfileButton\n" + kSettled, kScreens + "ProfilePopup"},
        {"seller-profile", buyTab + "\ntap:" + kBuyRow + "Seller\n" + kSettled, kScreens + "ProfilePopup"},
        {"bid", "tap:" + kBuyRow + "BidButton", kScreens + "BidPopup"},
        {"buyout", "tap:" + kBuyRow + "BuyoutButton", kScreens + "BuyoutPopup"},
        {"item-description", "tap:" + kBuyRow + "Icon\n" + kSettled, kScreens + "ItemDescPopup"},
        {"cancel",
         "tap:" + kTabbed + "AuctionsTab\nwait:6000:shown:" + kAuctionRow + "CancelButton\n" + kSettled +
             "\ntap:" + kAuctionRow + "CancelButton",
         kScreens + "CancelPopup"},
        {"sell-question",
         "tap:" + kTabbed + "SellTab\nwait:6000:shown:" + kSellRow + "SellButton\n" + kSettled +
             "\ntap:" + kSellRow + "SellButton\nwait:shown:" + kSellForm + "Post\n" + kSettled + "\n" +
             FillSellForm("1", "2", "1") + "\ntap:" + kSellForm + "Post",
         kSellForm + "ConfirmPanel"},
    };
    std::vector<Step> steps = {
        {"", "", kTokenHome},
        {"market", "tap:UI/BottomBar/Button3", "wait:3000:shown:" + kHeader + "CoinIcon\n" + kSettled}};
    for (const EscapeCase& c : cases) {
        steps.push_back({c.name, c.open, "wait:60:shown:" + c.popup});
        steps.push_back({c.name + "-escaped", "key:Escape",
                         "wait:10:hidden:" + c.popup + "\ncheck:shown:" + kHeader + "CoinIcon"});
    }
    PlayTimed("ads-escape-on-popups", steps, {"--access-token-file", playerToken.string()});
}

}  // namespace
}  // namespace journeys
