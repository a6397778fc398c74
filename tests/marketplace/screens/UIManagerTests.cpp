// UIManager: list loading behind the blocker with one row per frame, answers that must not reach the
// rows, paging per list, tab changes, the profile header and the readers of an absent profile, the
// search field, the exclusive panels and the remember-me switch.
#include "marketplace/screens/UIManager.h"

#include "engine/ui/UiActions.h"
#include "game/mission/GamePlayManager.h"
#include "marketplace/client/AnswerDecoder.h"
#include "marketplace/client/Events.h"
#include "marketplace/screens/ScrollController.h"
#include "tests/marketplace/screens/ShellFixture.h"

namespace Halvorn::testing {
namespace {

using UIManagerTest = ShellFixture;

// The exact number of rows after the first frames is left open. The test samples the count, steps
// one more frame and compares, so it holds whichever frame the first row appears in.
TEST_F(UIManagerTest, APageOfTenBuildsOneRowPerFrameBehindTheBlocker) {
    Answer("getAuctions", AuctionsPage(10, "t2"));
    Tab("BuyTab").SetIsOn(true);
    EXPECT_TRUE(Api().IsInputBlocked());
    EXPECT_EQ(Text("Halvorn/Screens/Title"), "Buy");
    Frames(3);  // answer polled, population started
    const int early = Rows("BuyView");
    EXPECT_LT(early, 10);
    Frames(1);
    // At most one more row is allowed, and none is accepted too; this fails only when a single
    // frame adds two or more rows.
    EXPECT_LE(Rows("BuyView"), early + 1);
    Settle();
    EXPECT_EQ(Rows("BuyView"), 10);
    EXPECT_FALSE(Api().IsInputBlocked());
    EXPECT_EQ(Shell().Page(SCROLL_PANEL::BUY).nextToken, "t2");
    // The row cursor is back at 0 once the page is built, while the token stays for the next
    // request.
    EXPECT_EQ(Shell().Page(SCROLL_PANEL::BUY).nextRow, 0);
    // Child indices start at 0, so child 9 is the tenth and last row.
    const engine::ObjectHandle last = Find("Halvorn/Screens/BuyView/Content").GetTransform().GetChild(9);
    EXPECT_EQ(engine_.GetScene().Get(last)->GetComponent<engine::TextLabel>()->Text, "lot9");
}

TEST_F(UIManagerTest, AnAnswerWithoutItsListNeverReachesTheRows) {
    // The cases break the answer one level deeper each time, from text that does not parse to a
    // result without its list. The last one still carries a nextToken, so a token alone must not
    // pass for a page.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "<html>"},
        {"no data", R"({"errors":[{"message":"denied"}]})"},
        {"data null", R"({"data":null})"},
        {"no result member", R"({"data":{}})"},
        {"no list", R"({"data":{"getMyLogs":{"nextToken":"x"}}})"},
    };
    for (const auto& [what, body] : cases) {
        SCOPED_TRACE(what);
        AnswerText("getMyLogs", body);
        // Answers the dialog left by the previous case; otherwise the check for a shown dialog
        // could pass on that old one.
        Api().OkayButton();
        Shell().GetLogsData(kPageSize, std::nullopt);
        Settle();
        EXPECT_TRUE(Api().IsDialogShown());
        EXPECT_EQ(Api().ErrorMessage(), "Something went wrong!");
        EXPECT_EQ(Api().ButtonCaption(), "Okay");
        EXPECT_FALSE(Api().IsInputBlocked());
        EXPECT_EQ(Rows("LogsView"), 0);
    }
}

TEST_F(UIManagerTest, TheLeaderboardWithoutItsListShowsTheDialog) {
    AnswerText("getHighScores", R"({"data":{}})");
    bool populated = false;
    // The populator is replaced by one that only sets a flag, which shows whether the broken
    // answer was handed on.
    Shell().leaderboardPopulator = [&](const GetHighScores&) { populated = true; };
    Shell().LeaderBoardClick();
    Settle();
    EXPECT_FALSE(populated);
    EXPECT_TRUE(Api().IsDialogShown());
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UIManagerTest, AnEmptyPageAddsNothingAndKeepsTheToken) {
    Answer("getMyLogs", LogsPage(3, "logs-2"));
    Shell().GetLogsData(kPageSize, std::nullopt);
    Settle();
    // This second page has neither rows nor a token. The stored token must stay "logs-2", whereas
    // a page that has rows but no token ends its list, as the scrolling test below shows.
    Answer("getMyLogs", LogsPage(0, nullptr));
    Shell().GetLogsData(kPageSize, std::string("logs-2"));
    Settle();
    EXPECT_EQ(Rows("LogsView"), 3);
    EXPECT_EQ(Shell().Page(SCROLL_PANEL::MY_LOGS).nextToken, "logs-2");
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UIManagerTest, ScrollingAwayFromTheTopAsksOnceForTheNextPageOfThatList) {
    Answer("getAuctions", AuctionsPage(10, "buy-2"));
    Tab("BuyTab").SetIsOn(true);
    Settle();
    ScrollController& scroller = *Find("Halvorn/Screens/BuyView").GetComponent<ScrollController>();
    // Scripted before scrolling so that the second request gets this shorter page: 10 rows plus 2
    // make the 12 expected below.
    Answer("getAuctions", AuctionsPage(2, nullptr));
    // Two scroll positions arrive before any frame runs, yet they may cause only one request. The
    // total of 2 is the tab's first load plus this one.
    scroller.OnScrollValueChanged(0.98f);
    scroller.OnScrollValueChanged(0.5f);
    Settle();
    EXPECT_EQ(RequestCount("getAuctions"), 2);
    // The newest request must carry the token from the first page, or it would load the same rows
    // again.
    EXPECT_NE(requests_.back().second.find("buy-2"), std::string::npos);
    EXPECT_EQ(Rows("BuyView"), 12);
    // The last page had no token: however the list is scrolled, nothing more is asked.
    scroller.OnScrollValueChanged(1.0f);
    // The list went back to 1.0 first, so this is a new move away from the top, the kind that
    // asked for a page earlier.
    scroller.OnScrollValueChanged(0.2f);
    Settle();
    EXPECT_EQ(RequestCount("getAuctions"), 2);
}

TEST_F(UIManagerTest, EachListPagesWithItsOwnToken) {
    Answer("getAuctions", AuctionsPage(10, "buy-2"));
    Tab("BuyTab").SetIsOn(true);
    Settle();
    Answer("getMyLogs", LogsPage(4, nullptr));
    Tab("LogsTab").SetIsOn(true);
    Settle();
    // The log ended; its scrolling must not continue the Buy list's pages.
    Events::OnScrolledToBottom.Invoke(SCROLL_PANEL::MY_LOGS);
    Settle();
    // The single request is the one made on entering the tab. The Buy token below must also
    // survive, since the log's scrolling may not use it up.
    EXPECT_EQ(RequestCount("getMyLogs"), 1);
    EXPECT_EQ(Shell().Page(SCROLL_PANEL::BUY).nextToken, "buy-2");
}

TEST_F(UIManagerTest, ReturningToATabRebuildsItFromTheFirstPage) {
    Answer("getAuctions", AuctionsPage(10, "buy-2"));
    Answer("getMyLogs", LogsPage(2, nullptr));
    Tab("BuyTab").SetIsOn(true);
    Settle();
    Tab("LogsTab").SetIsOn(true);
    Settle();
    // Entering another tab empties the list that was left, so the ten rows counted later come from
    // a new load and not from leftovers.
    EXPECT_EQ(Rows("BuyView"), 0);
    Tab("BuyTab").SetIsOn(false);  // no toggle group in this scene: the switch is turned off by hand
    Tab("BuyTab").SetIsOn(true);
    Settle();
    EXPECT_EQ(Rows("BuyView"), 10);
    // The token was stored by the first visit; its absence from the newest request proves that the
    // reload starts at the first page.
    EXPECT_EQ(requests_.back().second.find("buy-2"), std::string::npos);
    EXPECT_TRUE(Shell()._isBuyToggleOn);
    EXPECT_FALSE(Shell()._isMyLogsToggleOn);
}

TEST_F(UIManagerTest, ASwitchTurningOffOrTheCurrentTabAgainDoesNothing) {
    Shell().HomeToggleValueChanged(true);
    EXPECT_EQ(Text("Halvorn/Screens/Title"), "Home");
    // The handlers are called directly. If a switch turning off were taken for entering its tab, a
    // Buy request would show up in the list checked below.
    Shell().BuyToggleValueChanged(false);
    Shell().HomeToggleValueChanged(true);
    EXPECT_TRUE(requests_.empty());
    EXPECT_TRUE(Shell()._isHomeToggleOn);
}

TEST_F(UIManagerTest, TheProfileFillsTheHeaderWithThreeDecimals) {
    // 12.5 is padded to three decimals, 0 keeps its decimals, and 3.14159 is rounded up to 3.142
    // where cutting it off would give 3.141.
    const std::pair<double, const char*> balances[] = {{12.5, "12.500"}, {0.0, "0.000"}, {3.14159, "3.142"}};
    for (const auto& [balance, shown] : balances) {
        auto profile = DecodeAnswer<Profile>(ProfileAnswer(balance).dump());
        // Stops the test here when decoding fails, because the profile is dereferenced on the next
        // line.
        ASSERT_TRUE(profile);
        Events::OnProfileReceived.Invoke(*profile);
        EXPECT_EQ(Text("Halvorn/Screens/Balance"), shown);
    }
    EXPECT_EQ(Text("Halvorn/Screens/UserName"), "Ada");
    // The same event also fills the game's static user name and id, not just the labels.
    EXPECT_EQ(game::GameManager::UserName, "Ada");
    EXPECT_EQ(game::GameManager::UserID, "user-7");
}

TEST_F(UIManagerTest, MyAuctionsWithoutAProfileAsksForItFirst) {
    Answer("getMyProfile", ProfileAnswer(1));
    Answer("getUserAuctions",
           Json{{"data", {{"getUserAuctions", {{"auctions", Json::array({Json{{"id", "a"}}})}}}}}});
    Tab("AuctionsTab").SetIsOn(true);
    Settle();
    ASSERT_EQ(RequestCount("getMyProfile"), 1);
    ASSERT_EQ(RequestCount("getUserAuctions"), 1);
    // The auctions request is the newest one and holds the id from the profile answer, so it was
    // built after the profile had arrived.
    EXPECT_NE(requests_.back().second.find("user-7"), std::string::npos);
    EXPECT_EQ(Rows("AuctionsView"), 1);
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UIManagerTest, MyAuctionsWhenTheProfileCannotBeHadShowsTheDialog) {
    answers_.erase("getMyProfile");
    Tab("AuctionsTab").SetIsOn(true);  // no answer scripted: the connection fails
    Settle();
    // Without a profile there is no user id to ask with, so the second request must not be sent at
    // all.
    EXPECT_EQ(RequestCount("getUserAuctions"), 0);
    EXPECT_TRUE(Api().IsDialogShown());
    EXPECT_FALSE(Api().IsInputBlocked());
}

TEST_F(UIManagerTest, SearchNeedsTextAndEmptyingTheFieldClearsTheResults) {
    Shell().SearchButton();
    EXPECT_TRUE(requests_.empty());
    Answer("getAuctions", AuctionsPage(2, nullptr));
    engine::TextInput& field = *Find("Halvorn/Screens/SearchField").GetComponent<engine::TextInput>();
    field.SetText("Gear");
    Shell().SearchButton();
    Settle();
    EXPECT_EQ(Rows("SearchView"), 2);
    EXPECT_TRUE(Find("Halvorn/Screens/SearchView").ActiveSelf());
    field.SetText("");
    // Emptying the field is enough: one frame later the rows are gone and the view is hidden,
    // without another press of the button.
    Frames(1);
    EXPECT_EQ(Rows("SearchView"), 0);
    EXPECT_FALSE(Find("Halvorn/Screens/SearchView").ActiveSelf());
}

TEST_F(UIManagerTest, EnteringAnyTabLeavesTheSearch) {
    Answer("getAuctions", AuctionsPage(2, nullptr));
    Answer("getMyLogs", LogsPage(0, nullptr));
    Answer("getMyProfile", ProfileAnswer(1));
    Answer("getUserAuctions", Json{{"data", {{"getUserAuctions", {{"auctions", Json::array()}}}}}});
    engine::TextInput& field = *Find("Halvorn/Screens/SearchField").GetComponent<engine::TextInput>();
    const char* previous = nullptr;
    for (const char* tab : {"BuyTab", "SellTab", "AuctionsTab", "LogsTab"}) {
        field.SetText("Gear");
        Shell().SearchButton();
        Settle();
        // Makes sure there are results to lose; with an empty list the zero expected after the tab
        // change would prove nothing.
        ASSERT_EQ(Rows("SearchView"), 2) << tab;
        // The first round has no earlier tab to turn off.
        if (previous != nullptr) {
            Tab(previous).SetIsOn(false);  // no toggle group in this scene: the switch is turned off by hand
        }
        Tab(tab).SetIsOn(true);
        Settle();
        EXPECT_EQ(Rows("SearchView"), 0) << tab;
        EXPECT_FALSE(Find("Halvorn/Screens/SearchView").ActiveSelf()) << tab;
        EXPECT_EQ(field.Text, "") << tab;
        previous = tab;
    }
}

TEST_F(UIManagerTest, PanelsAreExclusiveAndRememberMeFlips) {
    // Opens the last of the nine panels first, so the loop below also shows that opening the
    // signup panel, number 1, closes it.
    Shell().PopupOnOff(8);
    Shell().OpenSignupPanel();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Find("Halvorn/Screens/Panel" + std::to_string(i)).ActiveSelf(), i == 1) << i;
    }
    Shell().CloseSuccessfullPanel();
    EXPECT_FALSE(Find("Halvorn/Screens/Panel1").ActiveSelf());
    // Remember-me starts out on, so a single click has to turn it off.
    EXPECT_TRUE(Shell()._isRememberMe);
    Shell().RememberMeButtonClick();
    EXPECT_FALSE(Shell()._isRememberMe);
}

TEST_F(UIManagerTest, WatchAdPlaysARewardedAdOfTheChosenNetworkAndClosesThePopup) {
    // Each handler adds its own prefix, so the list records which network received the command as
    // well as the order.
    std::vector<std::string> played;
    engine::UiActions::Register("AdManager.ButtonClick", [&](std::string_view command) {
        played.push_back("Admob " + std::string(command));
    });
    engine::UiActions::Register("AdNetworkManagement.ButtonClick", [&](std::string_view command) {
        played.push_back("AdNetwork " + std::string(command));
    });
    game::GamePlayManager play;  // only its ad network choice is read
    // The static instance points at a local object and is therefore set back to null before the
    // test ends.
    game::GamePlayManager::instance = &play;
    for (const auto type :
         {game::GamePlayManager::AdTypes::Admob, game::GamePlayManager::AdTypes::AdNetwork}) {
        // The network is switched between rounds on the same object, so the choice has to be read
        // at each click and not remembered from the first.
        play.Adtype = type;
        Shell().WatchAdPopupOn(true);
        EXPECT_TRUE(Find("Halvorn/Screens/WatchAds").ActiveSelf());
        Shell().WatchAdClick();
        EXPECT_FALSE(Find("Halvorn/Screens/WatchAds").ActiveSelf());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Admob ShowRewardedAd", "AdNetwork ShowRewardedAd"}));
    // The registered handlers capture the local list by reference and must not stay registered
    // once it is gone.
    engine::UiActions::Unregister("AdManager.ButtonClick");
    engine::UiActions::Unregister("AdNetworkManagement.ButtonClick");
    game::GamePlayManager::instance = nullptr;
}

}  // namespace
}  // namespace Halvorn::testing
