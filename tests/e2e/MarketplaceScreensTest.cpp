// The marketplace screens as shipped, worked as a player works them, against the real marketplace: posting
// an auction, the profile popups, buying with no profile held yet, the header balance, popups closing
// after success, the number fields, time left and the lot pictures.
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

#include "engine/render/Image.h"
#include "engine/ui/ChoiceList.h"
#include "engine/ui/TextInput.h"
#include "marketplace/screens/BuyItem.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/SellItemPanel.h"
#include "tests/e2e/ShippedMarketplace.h"

namespace e2e {
namespace {

const std::string kTabbed = "Halvorn/Screens/Tabbed/";
const std::string kSellRows = kTabbed + "SellTab/Selected/SellList/Content";
const std::string kBuyRows = kTabbed + "BuyTab/Selected/BuyList/Content";
const std::string kAuctionRows = kTabbed + "AuctionsTab/Selected/AuctionsList/Content";
const std::string kSellForm = kTabbed + "SellItemPanel/";
const std::string kScreens = "Halvorn/Screens/";

class MarketplaceScreensTest : public ShippedMarketplace {
  protected:
    // The first row of the list at `content` whose label at `label` reads `text`.
    engine::GameObject* RowWith(const std::string& content, const std::string& label,
                                const std::string& text) {
        for (engine::GameObject* row : Rows(content)) {
            if (TextBelow(*row, label) == text) {
                return row;
            }
        }
        return nullptr;
    }
    // Waits for the row; fails the test when it does not come.
    engine::GameObject& AwaitRow(const std::string& content, const std::string& label,
                                 const std::string& text) {
        engine::GameObject* found = nullptr;
        RunUntil([&] { return (found = RowWith(content, label, text)) != nullptr; });
        if (found == nullptr) {
            std::string seen;
            for (engine::GameObject* row : Rows(content)) {
                seen += "'" + TextBelow(*row, label) + "' ";
            }
            ADD_FAILURE() << "no row with " << label << " = " << text << " in " << content
                          << "; rows: " << seen << "; title '" << Text(kTabbed + "Title") << "'; dialog '"
                          << (Api().IsDialogShown() ? Api().ErrorMessage() : "") << "'";
            throw std::runtime_error("the row did not come");  // ends the test here
        }
        return *found;
    }

    // Sell tab, the holding's Sell button: the form open for `item`.
    void OpenSellForm(const std::string& item) {
        OpenMarketTab("SellTab");
        engine::GameObject& holding = AwaitRow(kSellRows, "ItemName/Caption", item);
        ClickBelow(holding, "SellButton");
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Shown(kSellForm));
    }
    // The form filled in, Post and the confirmation's Sell; `duration` is the duration option.
    void PostLot(const std::string& item, const std::string& quantity, const std::string& buyout,
                 const std::string& bid, int duration = 0) {
        OpenSellForm(item);
        Type(kSellForm + "Quantity", quantity);
        Type(kSellForm + "BuyoutItem", buyout);
        Type(kSellForm + "BidItem", bid);
        Must(kSellForm + "Duration").GetComponent<engine::ChoiceList>()->SetValue(duration);
        Click(kSellForm + "Post");
        ASSERT_TRUE(Shown(kSellForm + "ConfirmPanel"));
        Click(kSellForm + "ConfirmPanel/Confirm");
        ASSERT_TRUE(Settled());
    }
    // A new game start: the scene built again, nothing of the last player held.
    void Restart() {
        game::GameManager::ResetToInitialValues();
        engine_.RequestSceneReload();
        Frames(2);
    }
    // `seller` posts 5 Plane Engines; then the game starts again for `buyer`, signed in by token with the
    // first profile asked for or not, on the Buy tab. Returns the lot's row.
    engine::GameObject& LotOnSale(const DevPlayer& seller, const DevPlayer& buyer, bool buyerProfile,
                                  int duration = 0) {
        SignInByToken(seller, true);
        PostLot("Plane Engine", "5", "2", "1", duration);
        Restart();
        SignInByToken(buyer, buyerProfile);
        OpenMarketTab("BuyTab");
        return LotOf(seller);
    }
    // The Buy list's row of `seller`'s lot (the service is shared by the tests: other sellers' lots of
    // the same item are listed too).
    engine::GameObject& LotOf(const DevPlayer& seller) {
        engine::GameObject* found = nullptr;
        RunUntil([&] {
            for (engine::GameObject* row : Rows(kBuyRows)) {
                const Halvorn::Auction& lot = row->GetComponent<Halvorn::BuyItem>()->Lot();
                if (lot.sellerProfile && lot.sellerProfile->id == seller.userId) {
                    found = row;
                }
            }
            return found != nullptr;
        });
        if (found == nullptr) {
            ADD_FAILURE() << "no lot of " << seller.userId << " in the Buy list";
            throw std::runtime_error("the lot did not come");
        }
        return *found;
    }
    bool Listed(const std::string& lotId) {
        for (engine::GameObject* row : Rows(kBuyRows)) {
            if (row->GetComponent<Halvorn::BuyItem>()->Lot().id == lotId) {
                return true;
            }
        }
        return false;
    }
    static double Number(const std::string& text) {
        return Halvorn::NumberCulture::Current().ParseDouble(text).value_or(-1);
    }
};

TEST_F(MarketplaceScreensTest, PostingAnAuctionOpensMyAuctionsWithTheLotAndLeavesTheScreensUsable) {
    SignInByToken(MakePlayer("poster"), true);
    PostLot("Plane Engine", "5", "10", "5");
    ASSERT_TRUE(Settled()) << "the input blocker stays up after posting";
    EXPECT_EQ(Text(kTabbed + "Title"), "My Auctions");
    engine::GameObject& lot = AwaitRow(kAuctionRows, "ItemName", "Plane Engine");
    EXPECT_EQ(TextBelow(lot, "Qty"), "5");
    EXPECT_FALSE(Shown(kSellForm)) << "the sell form stays open";
    EXPECT_FALSE(Shown(kSellForm + "ConfirmPanel"));
    Click(kTabbed + "BuyTab");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Text(kTabbed + "Title"), "Buy");
}

TEST_F(MarketplaceScreensTest, SellerNameAndProfileButtonOpenFilledProfilesThatCloseAsPopups) {
    const DevPlayer seller = MakePlayer("profileSeller");
    const DevPlayer buyer = MakePlayer("profileBuyer");
    engine::GameObject& lot = LotOnSale(seller, buyer, true);
    const std::string shownSeller = TextBelow(lot, "Seller/Caption");
    ASSERT_FALSE(shownSeller.empty());

    const std::string popup = kScreens + "ProfilePopup/";
    ClickBelow(lot, "Seller");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Shown(kScreens + "ProfilePopup")) << "the seller's name opens nothing";
    EXPECT_EQ(Text(popup + "Name"), shownSeller);
    EXPECT_EQ(Text(popup + "Stat0/Value"), "0");  // lots bought
    EXPECT_EQ(Text(popup + "Stat2/Value"), "0");  // lots sold (the lot is still running)
    Click(popup + "Close");
    EXPECT_FALSE(Shown(kScreens + "ProfilePopup"));
    EXPECT_TRUE(Shown(kTabbed + "Header")) << "closing the profile hid the marketplace";
    EXPECT_FALSE(Api().IsInputBlocked());

    Click(kTabbed + "Header/ProfileButton");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Shown(kScreens + "ProfilePopup"));
    EXPECT_EQ(Text(popup + "Name"), Text(kTabbed + "Header/UserName"));
    EXPECT_FALSE(Text(popup + "Name").empty());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Text(popup + "Stat" + std::to_string(k) + "/Value"), "0") << k;
    }
    Click(popup + "Close");
    EXPECT_FALSE(Shown(kScreens + "ProfilePopup"));
    EXPECT_TRUE(Shown(kTabbed + "Header"));
    Click(kTabbed + "SellTab");  // the screens still take input
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Text(kTabbed + "Title"), "Sell");
}

// Signed in by token, no profile is held yet: the Buy list leaves out the player's own lots, a buyout the
// balance covers goes through, the popup closes, and the header shows the new balance in the player's
// culture. The sell form shows the player's name and balance.
TEST_F(MarketplaceScreensTest, WithNoProfileHeldYetABuyoutTheBalanceCoversGoesThroughAndTheHeaderFollows) {
    Halvorn::NumberCulture::SetCurrent({','});
    const DevPlayer seller = MakePlayer("tokenSeller");
    const DevPlayer buyer = MakePlayer("tokenBuyer");
    SignInByToken(buyer, true);
    PostLot("Shield", "2", "3", "1");  // the buyer's own lot, which its Buy list must leave out
    Restart();
    engine::GameObject& lot = LotOnSale(seller, buyer, false);
    for (engine::GameObject* row : Rows(kBuyRows)) {
        const Halvorn::Auction& listed = row->GetComponent<Halvorn::BuyItem>()->Lot();
        EXPECT_NE(listed.sellerProfile->id.value_or(""), buyer.userId) << "the player's own lot is listed";
    }
    const std::string lotId = lot.GetComponent<Halvorn::BuyItem>()->Lot().id.value_or("");
    const double before = Number(Text(kTabbed + "Header/Balance"));
    const double price = Number(TextBelow(lot, "BuyoutButton/Price"));
    ASSERT_GT(before, price);
    EXPECT_EQ(Text(kTabbed + "Header/Balance"), Halvorn::NumberCulture::Current().FormatFixed(before, 3));

    ClickBelow(lot, "BuyoutButton");
    ASSERT_TRUE(Shown(kScreens + "BuyoutPopup"));
    Click(kScreens + "BuyoutPopup/Confirm");
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Api().IsDialogShown()) << Api().ErrorMessage();
    EXPECT_FALSE(Listed(lotId)) << "the bought lot is still listed";
    EXPECT_FALSE(Shown(kScreens + "BuyoutPopup")) << "the popup still shows the lot just bought";
    EXPECT_TRUE(RunUntil([&] {
        return Text(kTabbed + "Header/Balance") ==
               Halvorn::NumberCulture::Current().FormatFixed(before - price, 3);
    })) << Text(kTabbed + "Header/Balance");

    Restart();
    SignInByToken(buyer, false);
    OpenSellForm("Plane Engine");
    EXPECT_FALSE(Text(kSellForm + "UserName").empty());
    EXPECT_EQ(Number(Text(kSellForm + "Balance")), before - price);
    Halvorn::NumberCulture::SetCurrent(Halvorn::NumberCulture::Invariant());
}

// A bid and a cancel close their popups; the sell confirmation closes on Sell and its message line shows.
TEST_F(MarketplaceScreensTest, BidCancelAndSellConfirmationCloseOnceAnswered) {
    const DevPlayer seller = MakePlayer("closeSeller");
    const DevPlayer buyer = MakePlayer("closeBuyer");
    engine::GameObject& lot = LotOnSale(seller, buyer, true);
    ClickBelow(lot, "BidButton");
    ASSERT_TRUE(Shown(kScreens + "BidPopup"));
    const double minimum = Number(TextBelow(lot, "BidButton/Price"));
    Type(kScreens + "BidPopup/TotalBid", Halvorn::NumberCulture::Current().Format(minimum + 1));
    Click(kScreens + "BidPopup/Confirm");
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Api().IsDialogShown()) << Api().ErrorMessage();
    EXPECT_FALSE(Shown(kScreens + "BidPopup")) << "the bid popup still shows the lot just bid on";

    Restart();
    SignInByToken(seller, true);
    OpenMarketTab("AuctionsTab");
    engine::GameObject& own = AwaitRow(kAuctionRows, "ItemName", "Plane Engine");
    ClickBelow(own, "CancelButton");
    ASSERT_TRUE(Shown(kScreens + "CancelPopup"));
    Click(kScreens + "CancelPopup/Confirm");
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Shown(kScreens + "CancelPopup")) << "the cancel popup still shows the lot just cancelled";

    OpenSellForm("Plane Engine");
    Type(kSellForm + "Quantity", "0");
    Type(kSellForm + "BuyoutItem", "2");
    Type(kSellForm + "BidItem", "1");
    Click(kSellForm + "Post");
    Click(kSellForm + "ConfirmPanel/Confirm");
    EXPECT_FALSE(Shown(kSellForm + "ConfirmPanel")) << "the confirmation stays over the form";
    EXPECT_TRUE(Shown(kSellForm + "Message"));
    EXPECT_FALSE(Text(kSellForm + "Message").empty());
}

// Number fields take only numbers of the culture, and work out the linked value when the player leaves
// the field, rounded for reading.
TEST_F(MarketplaceScreensTest, NumberFieldsTakeNumbersAndSettleWhenLeft) {
    const DevPlayer seller = MakePlayer("fieldSeller");
    const DevPlayer buyer = MakePlayer("fieldBuyer");
    engine::GameObject& lot = LotOnSale(seller, buyer, true);
    const double minimum = Number(TextBelow(lot, "BidButton/Price"));
    ASSERT_GT(minimum, 0);
    ClickBelow(lot, "BidButton");
    const std::string total = kScreens + "BidPopup/TotalBid";
    Type(total, "1x2", false);
    EXPECT_EQ(FieldText(total), "12") << "the total takes letters or is rewritten while typing";
    Type(total, "12", true);
    EXPECT_EQ(FieldText(total), "12");
    const std::string times = FieldText(kScreens + "BidPopup/TimesBid");
    EXPECT_EQ(times, Halvorn::NumberCulture::Current().FormatRounded(12 / minimum, 2));
    EXPECT_LE(times.size(), std::string("1234.56").size()) << times;
    Type(total, "0.5", true);
    EXPECT_EQ(Number(FieldText(total)), minimum) << "a total below the minimum is raised to it";
    Click(kScreens + "BidPopup/Close");

    OpenSellForm("Plane Engine");
    Type(kSellForm + "Quantity", "2.5x", false);
    EXPECT_EQ(FieldText(kSellForm + "Quantity"), "25") << "the quantity takes a decimal mark or letters";
    Type(kSellForm + "Quantity", "25");
    EXPECT_EQ(FieldText(kSellForm + "Quantity"), "20") << "more than held becomes what is held, once left";
    Type(kSellForm + "Quantity", "3");
    Type(kSellForm + "BuyoutTotal", "10");
    EXPECT_EQ(FieldText(kSellForm + "BuyoutItem"), "3.33");
    Type(kSellForm + "BidItem", "1.5.7");
    EXPECT_EQ(FieldText(kSellForm + "BidItem"), "1.57");
}

// Lot rows tell the time left truthfully: a 3-day lot is under 3 days, hours below a day.
TEST_F(MarketplaceScreensTest, LotRowsShowTheTimeLeftAndTheItemsPicture) {
    const DevPlayer seller = MakePlayer("timeSeller");
    const DevPlayer buyer = MakePlayer("timeBuyer");
    engine::GameObject& lot = LotOnSale(seller, buyer, true, 1);
    EXPECT_EQ(TextBelow(lot, "Expiration"), "Less than 3 Days");
    const engine::Image* icon = Below(lot, "Icon")->GetComponent<engine::Image>();
    EXPECT_EQ(icon->Sprite.name, "resource_00_plane_engine")
        << "the row shows a placeholder, not the item's picture";

    const std::optional<Halvorn::UtcTime> end =
        Halvorn::ParseIsoDateTime(lot.GetComponent<Halvorn::BuyItem>()->Lot().expiration.value_or(""));
    ASSERT_TRUE(end);
    Halvorn::TradeScreens::instance->now = [end] { return *end - std::chrono::minutes(5 * 60 + 10); };
    Click(kTabbed + "HomeTab");
    Click(kTabbed + "BuyTab");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(TextBelow(LotOf(seller), "Expiration"), "Less than 6 Hours");
}

// The item-description popup, opened from a row's picture or name, heads the description with the
// item's name and the picture its row shows.
TEST_F(MarketplaceScreensTest, TheItemDescriptionShowsTheItemsNameAndPicture) {
    struct Case {
        const char* name;
        std::string tab;
        std::string rows;
        std::string button;  // below the row
    };
    const std::vector<Case> cases = {
        {"buy row picture", "BuyTab", kBuyRows, "Icon"},
        {"buy row name", "BuyTab", kBuyRows, "ItemName"},
        {"sell row picture", "SellTab", kSellRows, "Icon"},
        {"sell row name", "SellTab", kSellRows, "ItemName"},
    };
    const DevPlayer seller = MakePlayer("describedSeller");
    const DevPlayer buyer = MakePlayer("describedBuyer");
    LotOnSale(seller, buyer, true);
    const std::string popup = kScreens + "ItemDescPopup/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMarketTab(c.tab);
        engine::GameObject& row =
            c.tab == "BuyTab" ? LotOf(seller) : AwaitRow(c.rows, "ItemName/Caption", "Plane Engine");
        ClickBelow(row, c.button);
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Shown(popup));
        EXPECT_EQ(Text(popup + "Name"), "Plane Engine");
        EXPECT_EQ(Must(popup + "Picture").GetComponent<engine::Image>()->Sprite.name,
                  "resource_00_plane_engine");
        EXPECT_FALSE(Text(popup + "Description").empty());
        Click(popup + "Close");
        EXPECT_FALSE(Shown(popup));
    }
}

// The header's coin opens the watch-ad popup, which its "No thanks" closes.
TEST_F(MarketplaceScreensTest, TheHeadersCoinOpensTheWatchAdPopup) {
    SignInByToken(MakePlayer("adWatcher"), true);
    OpenMarketTab("HomeTab");
    Click(kTabbed + "Header/CoinIcon");
    EXPECT_TRUE(Shown(kScreens + "WatchAds")) << "nothing in the marketplace opens the watch-ad popup";
    Click(kScreens + "WatchAds/NoThanks");
    EXPECT_FALSE(Shown(kScreens + "WatchAds"));
    EXPECT_TRUE(Shown(kTabbed + "Header"));
}

}  // namespace
}  // namespace e2e
