// Market insight through two built games on the real marketplace: A puts a lot up through the sell form
// of its Sell tab, B buys it out from its Buy tab; A's game then shows the "sold" toast and a count on
// the Logs tab, and the price chart in B's item-description popup shows the sale. The two games meet
// through files; each screen the journey passes is written as a PNG to <build>/journeys/trade-notice.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/MarketplaceService.h"
#include "tests/e2e/ServicesRequired.h"
#include "tests/support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteToken(const fs::path& file, const std::string& token) {
    std::ofstream(file) << token << "\n";
    ::chmod(file.c_str(), 0600);
}

// Waits (at most two minutes) for `file`, while `game` runs.
bool AwaitFile(const fs::path& file, e2e::ChildProcess& game) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline || !game.Running()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Posts a GraphQL document to the service as `token`; the answer's "data" (null when there is none).
nlohmann::json Post(const e2e::MarketplaceService& service, const std::string& token,
                    const std::string& query, const fs::path& scratch) {
    std::ofstream(scratch) << nlohmann::json{{"query", query}}.dump();
    int status = -1;
    const std::string answer = testsupport::RunShellCommand(
        "curl -s -m 20 -X POST -H 'Content-Type: application/json' -H 'Authorization: " + token +
            "' --data @" + scratch.string() + " " + service.BaseUrl() + "/graphql",
        status);
    const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    return parsed.is_object() && parsed.contains("data") ? parsed["data"] : nlohmann::json();
}

// Each journey has its own marketplace with a seller (10 units of every item) and a buyer (none), and
// its own folder; the screens it passes are kept in <build>/journeys/trade-notice.
class TradeNoticeJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string problem;
        service_ = e2e::MarketplaceService::Start(SKYWARD_SOURCE_DIR, problem);
        if (!service_) {
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "the marketplace service is not available: " << problem;
        }
        seller_ = service_->Player("notice-seller", 10, problem);
        ASSERT_TRUE(seller_) << problem;
        buyer_ = service_->Player("notice-buyer", 0, problem);
        ASSERT_TRUE(buyer_) << problem;
        work_ = fs::path(::testing::TempDir()) /
                ("skyward-notices-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
        fs::create_directories(shots_);
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(work_);
        }
    }

    std::unique_ptr<e2e::MarketplaceService> service_;
    std::optional<e2e::DevPlayer> seller_;
    std::optional<e2e::DevPlayer> buyer_;
    fs::path work_;
    const fs::path shots_ = fs::path(SKYWARD_BINARY_DIR) / "journeys" / "trade-notice";
};

TEST_F(TradeNoticeJourney, ASaleShowsAToastAndALogsCountForTheSellerAndAPointOnTheBuyersChart) {
    fs::create_directories(work_ / "a");
    fs::create_directories(work_ / "b");
    WriteToken(work_ / "a.token", seller_->token);
    WriteToken(work_ / "b.token", buyer_->token);
    const std::string tabs = "Halvorn/Screens/Tabbed/";

    const std::string form = tabs + "SellItemPanel/";
    const std::string holding = tabs + "SellTab/Selected/SellList/Content/HalvornTabSellRow/";
    // A: once its notifier has read the log, opens its first holding's sell form, waits for the form's
    // price history (none yet) and fills it in as a player does (each field tapped, its text selected
    // and typed over): one unit, 2.5 buyout, 1 start bid; posts it, which lands on My Auctions; after
    // B's purchase A waits for the toast and the count, the sold lot gone from My Auctions and the
    // price less the fee (2.5 - 0.13) in the header's balance.
    // A start with a token file shows home; the marketplace opens from the bottom bar.
    std::ofstream(work_ / "a.txt") << "wait:600:shown:UI/Home\n"
                                      "tap:UI/BottomBar/Button3\n"
                                      "wait:3000:log:TradeNotices: watching the log of "
                                   << seller_->userId << "\n"
                                   << "tap:" << tabs << "SellTab\n"
                                   << "wait:3000:shown:" << holding << "SellButton\n"
                                   << "frames:30\n"  // the list's rows are built one a frame
                                   << "screenshot:" << (shots_ / "a-sell-tab.png").string() << "\n"
                                   << "tap:" << holding << "SellButton\n"
                                   << "wait:300:shown:" << form << "Post\n"
                                   << "wait:3000:text:" << form
                                   << "Chart/Empty=No sales in the last 30 days\n"
                                   << "wait:3000:hidden:Halvorn/InputBlocker\n"
                                   << "tap:" << form << "Quantity\nkey:Ctrl+A\ntype:1\n"
                                   << "tap:" << form << "BuyoutItem\nkey:Ctrl+A\ntype:2.5\n"
                                   << "tap:" << form << "BidItem\nkey:Ctrl+A\ntype:1\n"
                                   << "key:Tab\n"
                                   << "check:text:" << form << "BuyoutTotal=2.5\n"
                                   << "frames:2\n"
                                   << "screenshot:" << (shots_ / "a-sell-form.png").string() << "\n"
                                   << "tap:" << form << "Post\n"
                                   << "wait:300:shown:" << form << "ConfirmPanel\n"
                                   << "tap:" << form << "ConfirmPanel/Confirm\n"
                                   << "wait:3000:text:" << tabs << "Title=My Auctions\n"
                                   << "wait:600:shown:" << tabs
                                   << "AuctionsTab/Selected/AuctionsList/Content/HalvornTabAuctionRow\n"
                                   << "frames:2\n"
                                   << "screenshot:" << (shots_ / "a-my-auctions.png").string() << "\n"
                                   << "touch:" << (work_ / "posted").string() << "\n"
                                   << "wait:12000:file:" << (work_ / "bought").string() << "\n"
                                   << "wait:2400:shown:TradeNotices/Toast\n"
                                   << "check:text:TradeNotices/Toast/Text~Sold 1 \n"
                                   << "print:TradeNotices/Toast/Text\n"
                                   << "check:shown:" << tabs << "LogsTab/Badge\n"
                                   << "check:text:" << tabs << "LogsTab/Badge/Count=1\n"
                                   << "wait:600:hidden:" << tabs
                                   << "AuctionsTab/Selected/AuctionsList/Content/HalvornTabAuctionRow\n"
                                   << "wait:600:text:" << tabs << "Header/Balance~102.37\n"
                                   << "wait:600:hidden:Halvorn/InputBlocker\n"
                                   << "frames:2\n"
                                   << "screenshot:" << (shots_ / "a-sold-toast.png").string() << "\n"
                                   << "click:" << tabs << "LogsTab\n"
                                   << "wait:300:hidden:" << tabs << "LogsTab/Badge\n"
                                   << "quit\n";
    // B: buys the one lot out, opens the bought item's description from its holdings, then the item's
    // sell form, whose Suggest button fills in the recent median (2.5) and a start bid a fifth below.
    std::ofstream(work_ / "b.txt")
        << "wait:600:shown:UI/Home\n"
        << "tap:UI/BottomBar/Button3\n"
        << "wait:12000:file:" << (work_ / "posted").string() << "\n"
        << "click:" << tabs << "BuyTab\n"
        << "wait:3000:shown:" << tabs << "BuyTab/Selected/BuyList/Content/HalvornTabBuyRow\n"
        << "check:text:" << tabs
        << "BuyTab/Selected/BuyList/Content/HalvornTabBuyRow/BuyoutButton/Price=2.5\n"
        << "click:" << tabs << "BuyTab/Selected/BuyList/Content/HalvornTabBuyRow/BuyoutButton\n"
        << "wait:300:shown:Halvorn/Screens/BuyoutPopup\n"
        << "click:Halvorn/Screens/BuyoutPopup/Confirm\n"
        << "wait:3000:hidden:" << tabs << "BuyTab/Selected/BuyList/Content/HalvornTabBuyRow\n"
        << "touch:" << (work_ / "bought").string() << "\n"
        << "click:Halvorn/Screens/BuyoutPopup/Close\n"
        << "click:" << tabs << "SellTab\n"
        << "wait:3000:shown:" << tabs << "SellTab/Selected/SellList/Content/HalvornTabSellRow\n"
        << "click:" << tabs << "SellTab/Selected/SellList/Content/HalvornTabSellRow/ItemName\n"
        << "wait:3000:text:Halvorn/Screens/ItemDescPopup/Chart/Median=Median 2.5\n"
        << "check:text:Halvorn/Screens/ItemDescPopup/Chart/Empty=\n"
        << "print:Halvorn/Screens/ItemDescPopup/Chart/Median\n"
        << "wait:3000:hidden:Halvorn/InputBlocker\n"
        << "frames:2\n"
        << "screenshot:" << (shots_ / "b-item-chart.png").string() << "\n"
        << "click:Halvorn/Screens/ItemDescPopup/Close\n"
        << "tap:" << holding << "SellButton\n"
        << "wait:300:shown:" << form << "Post\n"
        << "wait:3000:text:" << form << "Chart/Median=Median 2.5\n"
        << "wait:3000:hidden:Halvorn/InputBlocker\n"
        << "tap:" << form << "Suggest\n"
        << "check:text:" << form << "BuyoutItem=2.5\n"
        << "check:text:" << form << "BidItem=2\n"
        << "frames:2\n"
        << "screenshot:" << (shots_ / "b-suggested-price.png").string() << "\n"
        << "quit\n";

    const std::string endpoint =
        "SKYWARD_MARKETPLACE_ENDPOINT=" + service_->BaseUrl() + "/graphql " +
        "SKYWARD_CONNECTIVITY_PROBE_URL=" + service_->BaseUrl() + "/health " +
        "SKYWARD_MARKETPLACE_GAME_ID=" + seller_->gameId +
        " SKYWARD_REWARDS_ENDPOINT=http://127.0.0.1:9/reward SKYWARD_ADS_ENDPOINT=http://127.0.0.1:9 ";
    const auto game = [&](const char* who) {
        const fs::path dir = work_ / who;
        return endpoint + SKYWARD_EXECUTABLE + " --headless --frames 60000 --data-dir " +
               (work_ / who / "data").string() + " --access-token-file " +
               (work_ / (std::string(who) + ".token")).string() + " --script @" +
               (work_ / (std::string(who) + ".txt")).string() + " > " + (dir / "out.txt").string() + " 2>&1";
    };
    int status = -1;
    // Both games start together; B waits for A's lot before it looks at its Buy tab.
    const std::string statuses = testsupport::RunShellCommand(
        "(" + game("a") + ") & a=$!; " + game("b") + "; b=$?; wait $a; echo \"$? $b\"", status);
    const std::string a = ReadFile(work_ / "a" / "out.txt");
    const std::string b = ReadFile(work_ / "b" / "out.txt");
    ASSERT_EQ(statuses, "0 0\n") << "A:\n" << a << "\nB:\n" << b;
    EXPECT_NE(a.find("script: TradeNotices/Toast/Text = Sold 1 "), std::string::npos) << a;
    EXPECT_NE(b.find("script: Halvorn/Screens/ItemDescPopup/Chart/Median = Median 2.5"), std::string::npos)
        << b;
    // A restart of A's game repeats no toast: its last seen entry is kept in its data directory.
    EXPECT_NE(ReadFile(work_ / "a" / "data" / "TradeNotices.json").find(seller_->userId), std::string::npos);
}

// The marketplace goes away while A's game watches A's log: the game runs on, its polls back off (a
// minute, then two, between looks, no error dialog), and when the service is back on its address the
// next look finds the sale made meanwhile and shows its toast.
TEST_F(TradeNoticeJourney, PollsBackOffWhileTheServiceIsGoneAndToastsResumeWhenItReturns) {
    fs::create_directories(work_ / "data");
    WriteToken(work_ / "a.token", seller_->token);
    const std::string gone = "wait:20000:log:TradeNotices: the log could not be read, next look in ";
    std::ofstream(work_ / "a.txt") << "wait:600:shown:UI/Home\n"
                                   << "tap:UI/BottomBar/Button3\n"
                                   << "wait:3000:log:TradeNotices: watching the log of " << seller_->userId
                                   << "\n"
                                   << "touch:" << (work_ / "watching").string() << "\n"
                                   << "wait:12000:file:" << (work_ / "stopped").string() << "\n"
                                   << gone << "60 s\n"
                                   << gone << "120 s\n"
                                   << "check:hidden:Halvorn/ErrorDialog\n"
                                   << "check:hidden:TradeNotices/Toast\n"
                                   << "screenshot:" << (shots_ / "outage-backed-off.png").string() << "\n"
                                   << "touch:" << (work_ / "backed-off").string() << "\n"
                                   << "wait:12000:file:" << (work_ / "sold").string() << "\n"
                                   << "wait:16000:log:TradeNotices: the log answers again\n"
                                   << "wait:600:shown:TradeNotices/Toast\n"
                                   << "check:text:TradeNotices/Toast/Text~Sold 1 \n"
                                   << "print:TradeNotices/Toast/Text\n"
                                   << "frames:2\n"
                                   << "screenshot:" << (shots_ / "outage-toast-after.png").string() << "\n"
                                   << "quit\n";
    auto game = e2e::ChildProcess::Start(
        SKYWARD_EXECUTABLE,
        {"--headless", "--frames", "90000", "--data-dir", (work_ / "data").string(), "--access-token-file",
         (work_ / "a.token").string(), "--script", "@" + (work_ / "a.txt").string()},
        {{"SKYWARD_MARKETPLACE_ENDPOINT", service_->BaseUrl() + "/graphql"},
         {"SKYWARD_CONNECTIVITY_PROBE_URL", service_->BaseUrl() + "/health"},
         {"SKYWARD_MARKETPLACE_GAME_ID", seller_->gameId},
         {"SKYWARD_REWARDS_ENDPOINT", "http://127.0.0.1:9/reward"},
         {"SKYWARD_ADS_ENDPOINT", "http://127.0.0.1:9"}},
        work_, work_ / "out.txt");
    ASSERT_TRUE(game) << "cannot start " << SKYWARD_EXECUTABLE;
    const auto output = [&] { return ReadFile(work_ / "out.txt"); };

    ASSERT_TRUE(AwaitFile(work_ / "watching", *game)) << output();
    service_->Stop();
    std::ofstream(work_ / "stopped").flush();
    ASSERT_TRUE(AwaitFile(work_ / "backed-off", *game)) << output();
    std::string problem;
    ASSERT_TRUE(service_->Restart(problem, true)) << problem;
    // Meanwhile A's lot of one unit goes up and B buys it out.
    const nlohmann::json posted = Post(*service_, seller_->token,
                                       "mutation { createAuction(newAuction: {gameId: \"" + seller_->gameId +
                                           "\", itemId: \"01GR2BHBBSG7N0DTVY24N63CWY\", auctionDuration: 1, "
                                           "bid: 1, buyout: 2.5, quantity: 1}) { id } }",
                                       work_ / "post.json");
    ASSERT_TRUE(posted.is_object() && posted["createAuction"].is_object()) << posted.dump();
    const std::string lot = posted["createAuction"].value("id", "");
    const nlohmann::json bought =
        Post(*service_, buyer_->token, "mutation { buyout(auctionId: \"" + lot + "\") }", work_ / "buy.json");
    ASSERT_EQ(bought.dump(), R"({"buyout":true})");
    std::ofstream(work_ / "sold").flush();

    const auto [ignored, status] = game->ReadAllOutputAndWait();
    const std::string a = output();
    ASSERT_EQ(status, 0) << a;
    EXPECT_NE(a.find("script: TradeNotices/Toast/Text = Sold 1 "), std::string::npos) << a;
}

}  // namespace
