// The trading rows and popups in a scene against a fake marketplace: which lots get rows in which list,
// the buyout and bid popups with their balance checks and answers, and the sell form's posting.
#include "marketplace/screens/TradeScreens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/config/Settings.h"
#include "engine/core/GameObjectInl.h"
#include "engine/storage/ContentFolder.h"
#include "engine/ui/ChoiceList.h"
#include "engine/ui/Toggle.h"
#include "marketplace/client/APIManager.h"
#include "marketplace/client/AuctionHouse.h"
#include "marketplace/screens/AuctionItem.h"
#include "marketplace/screens/BidPopup.h"
#include "marketplace/screens/BuyItem.h"
#include "marketplace/screens/BuyoutPopup.h"
#include "marketplace/screens/CancelPopup.h"
#include "marketplace/screens/LogItem.h"
#include "marketplace/screens/SellItem.h"
#include "marketplace/screens/SellItemPanel.h"
#include "marketplace/screens/UIManager.h"
#include "tests/marketplace/client/SceneFixture.h"

namespace Halvorn {
namespace {

// The clock handed to TradeScreens. The lots made by Lot expire 2 days and 5 hours after it, which
// is why their rows read "Less than 3 Days".
const UtcTime kNow = *ParseIsoDateTime("2024-05-04T12:00:00Z");

// The seller's name and screenName differ on purpose: a test can see which of the two a list
// shows.
Auction Lot(const std::string& id, const std::string& sellerId, double bid, double buyout) {
    Auction lot;
    lot.id = id;
    lot.bid = bid;
    lot.buyout = buyout;
    lot.quantity = 5;
    lot.expiration = "2024-05-06T17:00:00Z";
    lot.gameItem = GameItem{};
    lot.gameItem->itemName = "Wood";
    lot.gameItem->itemId = "01WOOD";
    lot.sellerProfile = PlayerProfile{};
    lot.sellerProfile->id = sellerId;
    lot.sellerProfile->name = "Sam Seller";
    lot.sellerProfile->screenName = "sam";
    return lot;
}

// Builds the scene in code, object by object, with the player "me" already signed in and a balance
// of 10. Tests add rows with Row, click their buttons, set answer_ for the fake service, and then
// check the rows, the dialog, the blocker and the queries in sent_.
class TradeScreensTest : public test::SceneFixture {
  protected:
    TradeScreensTest() {
        engine::SetContentFolder(SKYWARD_CONTENT_DIR);
        // With '.' as the separator, texts such as "12.5" and "10.5" mean the same whatever the
        // machine's own locale is.
        NumberCulture::SetCurrent({'.'});
        const engine::ObjectHandle blocker = MakeObject("Blocker");
        dialog_ = MakeObject("Dialog");
        auto& api = Object(MakeObject("API")).AddComponent<APIManager>();
        api.raycastBlocker = engine::ObjectRef(Scene(), blocker);
        api.errorDialog = engine::ObjectRef(Scene(), dialog_);
        errorText_ = &Object(MakeObject("ErrorText", dialog_)).AddComponent<engine::TextLabel>();
        api.errorText.Bind(engine::ObjectRef(Scene(), errorText_->Handle()));
        // Blocker down and dialog hidden is the starting state, so finding either of them up later
        // is the effect of what the test did.
        api.RaycastBlock(false);
        Object(dialog_).SetActive(false);
        auto& house = Object(MakeObject("House")).AddComponent<AuctionHouse>();
        engine::Settings settings;
        settings.Set("marketplace.endpoint", "http://127.0.0.1:4100/graphql");
        settings.Set("marketplace.queryDocuments", SKYWARD_CONTENT_DIR "/graphql");
        settings.Set("marketplace.gameId", "G1");
        house.Configure(settings);

        shell_ = &Object(MakeObject("Shell")).AddComponent<UIManager>();
        shell_->buyItemParent = Ref(MakeObject("BuyList"));
        shell_->similarItemParent = Ref(MakeObject("SimilarList"));
        shell_->searchBuyItemParent = Ref(MakeObject("SearchList"));
        // The profile is put in place directly instead of being fetched. Its id is what decides
        // whether a lot is the player's own. Balance writes through these optionals, so it has to
        // come after they are filled.
        shell_->_profile.emplace();
        shell_->_profile->data.emplace();
        shell_->_profile->data->getMyProfile.emplace();
        shell_->_profile->data->getMyProfile->id = "me";
        shell_->_profile->data->getMyProfile->name = "Me";
        Balance(10);

        const engine::ObjectHandle buyoutObject = MakeObject("BuyoutPopup");
        shell_->buyoutPopup = Ref(buyoutObject);
        buyout_ = &Object(buyoutObject).AddComponent<BuyoutPopup>();
        buyout_->titleText.Bind(Ref(Label("BuyoutTitle", buyoutObject)));
        buyout_->confirmButton.Bind(Ref(ButtonObject("BuyoutConfirm", buyoutObject)));

        // The bid popup has two linked inputs: the total, and the multiple of the lot's bid. With
        // a bid of 4, a multiple of 2 stands for a total of 8.
        const engine::ObjectHandle bidObject = MakeObject("BidPopup");
        shell_->bidPopup = Ref(bidObject);
        bid_ = &Object(bidObject).AddComponent<BidPopup>();
        bid_->titleText.Bind(Ref(Label("BidTitle", bidObject)));
        bid_->confirmButton.Bind(Ref(ButtonObject("BidConfirm", bidObject)));
        bid_->totalBidInputField.Bind(Ref(Input("Total", bidObject)));
        bid_->totalQuantityInputField.Bind(Ref(Input("Multiple", bidObject)));

        // Comes after the shell and its popups because its start, in the frame below, installs the
        // row fillers. Until that frame has run, Row has no filler to call.
        trade_ = &Object(MakeObject("Trade")).AddComponent<TradeScreens>();
        trade_->now = [] { return kNow; };
        // Each request gets whatever answer_ holds when the handler runs, whatever the operation,
        // so a test sets answer_ before the click that sends. A body that is not JSON or lacks a
        // "query" text throws here.
        fake_->SetHandler([this](const engine::HttpRequest& request) {
            sent_.push_back(nlohmann::json::parse(request.body).at("query").get<std::string>());
            return engine::FakeHttpReply::Answer(200, answer_);
        });
        Frames(1);  // Start: the fillers are in place, the popups listen to their inputs
    }

    engine::ObjectRef Ref(engine::ObjectHandle handle) { return engine::ObjectRef(Scene(), handle); }
    engine::ObjectHandle Label(const std::string& name, engine::ObjectHandle parent) {
        const engine::ObjectHandle object = MakeObject(name, parent);
        Object(object).AddComponent<engine::TextLabel>();
        return object;
    }
    engine::ObjectHandle ButtonObject(const std::string& name, engine::ObjectHandle parent) {
        const engine::ObjectHandle object = MakeObject(name, parent);
        Object(object).AddComponent<engine::Button>();
        return object;
    }
    engine::ObjectHandle Input(const std::string& name, engine::ObjectHandle parent) {
        const engine::ObjectHandle object = MakeObject(name, parent);
        Object(object).AddComponent<engine::TextInput>();
        return object;
    }
    // Changes the stored profile without a request, so nothing is added to sent_.
    void Balance(double balance) { shell_->_profile->data->getMyProfile->balance = balance; }

    // A row built the way the shell builds one: instantiated under the list, then filled.
    engine::ObjectHandle Row(const engine::ObjectRef& list, const Auction& lot) {
        // The row is created under its list first, because the list it sits in decides whether own
        // lots are kept, which seller name is shown and whether the balance is checked.
        const engine::ObjectHandle row = MakeObject("Row" + lot.id.value_or(""), list.Handle());
        BuyItem& item = Object(row).AddComponent<BuyItem>();
        item.qtyText.Bind(Ref(Label("Qty", row)));
        item.itemNameText.Bind(Ref(Label("Name", row)));
        item.usernameText.Bind(Ref(Label("User", row)));
        item.expirationText.Bind(Ref(Label("Expiration", row)));
        item.buyoutText.Bind(Ref(Label("Buyout", row)));
        item.bidText.Bind(Ref(Label("Bid", row)));
        item.buyoutButton.Bind(Ref(ButtonObject("BuyoutButton", row)));
        item.bidButton.Bind(Ref(ButtonObject("BidButton", row)));
        // Runs after the labels and buttons are bound, since it fills them. It may also reject the
        // lot, in which case the returned handle no longer leads to an object after the next
        // frame; look the row up through Item.
        shell_->buyRowFiller(Object(row), lot);
        return row;
    }
    // A null result is how the tests recognise a removed row, so the pointer should be fetched
    // anew after frames have run.
    BuyItem* Item(engine::ObjectHandle row) {
        engine::GameObject* object = Scene().Get(row);
        return object != nullptr ? object->GetComponent<BuyItem>() : nullptr;
    }
    static std::string Text(const engine::ComponentRef<engine::TextLabel>& label) {
        return label.Get()->Text;
    }
    void Click(const engine::ComponentRef<engine::Button>& button) { button.Get()->Click(); }
    // The player types `text` into `input` and leaves it.
    static void Enter(engine::TextInput& input, const std::string& text) {
        // Setting the text and leaving the field are separate steps. A test that wants a value
        // typed but not yet committed calls SetText alone.
        input.SetText(text);
        input.OnEndEdit.Invoke(input.Text);
    }
    bool DialogShows(const std::string& message) {
        // Both parts are needed: the message stays in the label after the dialog is hidden, so the
        // text alone could come from an earlier error.
        return Object(dialog_).ActiveSelf() && errorText_->Text == message;
    }
    bool BlockerUp() { return APIManager::Instance()->IsInputBlocked(); }
    // Searching backwards from position 0 can match only at the start, so this counts queries that
    // begin with "mutation buyout" and skips those that merely contain it.
    long BuyoutRequests() const {
        return std::count_if(sent_.begin(), sent_.end(), [](const std::string& query) {
            return query.rfind("mutation buyout", 0) != std::string::npos;
        });
    }

    engine::ObjectHandle dialog_;
    engine::TextLabel* errorText_ = nullptr;
    UIManager* shell_ = nullptr;
    BuyoutPopup* buyout_ = nullptr;
    BidPopup* bid_ = nullptr;
    TradeScreens* trade_ = nullptr;
    // Valid JSON with no data in it, used until a test sets its own answer.
    std::string answer_ = "{}";
    // The query text of each request, oldest first; tests rely on sent_[0] being the first one
    // their clicks caused.
    std::vector<std::string> sent_;
};

// The same lot goes through different lists. Buy and similar items drop it when the seller is
// "me", while search keeps it. The names differ as well: Buy shows the screen name "sam", the
// other two show "Sam Seller".
TEST_F(TradeScreensTest, TheBuyListLeavesOutOwnLotsTheSearchShowsThem) {
    struct Case {
        // A pointer to member lets the table name a list before any shell object is at hand; the
        // loop applies it to shell_.
        engine::ObjectRef UIManager::*list;
        const char* seller;
        bool shown;
        const char* name;
    };
    const Case cases[] = {{&UIManager::buyItemParent, "me", false, ""},
                          {&UIManager::similarItemParent, "me", false, ""},
                          {&UIManager::searchBuyItemParent, "me", true, "Sam Seller"},
                          {&UIManager::buyItemParent, "other", true, "sam"},
                          {&UIManager::similarItemParent, "other", true, "Sam Seller"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seller) + " " + std::to_string(c.shown));
        const engine::ObjectHandle row = Row(shell_->*c.list, Lot("L1", c.seller, 4, 12.5));
        // A rejected row leaves the scene during the frame, so the check has to wait for it.
        Frames(1);
        ASSERT_EQ(Item(row) != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(Text(Item(row)->usernameText), c.name);
            EXPECT_EQ(Text(Item(row)->buyoutText), "12.5");
            EXPECT_EQ(Text(Item(row)->expirationText), "Less than 3 Days");
        }
    }
}

// Two rows share one popup. Opening A and then B must leave B as the lot to buy, and a purchase
// must remove B's row while A stays.
TEST_F(TradeScreensTest, BuyoutConfirmsTheLastOpenedRowAfterTheBalanceCheck) {
    const engine::ObjectHandle a = Row(shell_->buyItemParent, Lot("A", "other", 4, 12.5));
    const engine::ObjectHandle b = Row(shell_->buyItemParent, Lot("B", "other", 4, 10));
    Click(Item(a)->buyoutButton);
    EXPECT_EQ(Text(buyout_->titleText), "Are you sure you want to purchase 5 Wood for 12.5?");
    Click(Item(b)->buyoutButton);
    answer_ = R"({"data":{"buyout":true}})";
    Click(buyout_->confirmButton);  // balance 10 covers the price 10
    Frames(3);
    // At least one, not exactly one, since other requests may follow a purchase. BuyoutRequests
    // then checks that the purchase itself went out once.
    ASSERT_GE(sent_.size(), 1u);
    EXPECT_NE(sent_[0].find("\"B\""), std::string::npos) << sent_[0];
    EXPECT_EQ(BuyoutRequests(), 1);
    EXPECT_EQ(Item(b), nullptr) << "a bought lot's row is removed";
    EXPECT_NE(Item(a), nullptr);
    EXPECT_FALSE(BlockerUp());

    // Row A is still usable after B was bought. The count of purchases staying at 1 shows that the
    // balance check stops the request before it is sent.
    Click(Item(a)->buyoutButton);
    Click(buyout_->confirmButton);  // 12.5 is more than 10
    Frames(3);
    EXPECT_EQ(BuyoutRequests(), 1);
    EXPECT_TRUE(DialogShows("Not sufficient balance."));
}

// A plain false leaves the row and shows no dialog; an error answer or unreadable text leaves the
// row and shows the dialog; true removes the row. The blocker must be down after each of them, or
// the player could not go on.
TEST_F(TradeScreensTest, PurchaseAnswersLowerTheBlocker) {
    struct Case {
        const char* answer;
        bool rowStays;
        bool dialog;
    };
    const Case cases[] = {{R"({"data":{"buyout":false}})", true, false},
                          {R"({"errors":[{"message":"x"}]})", true, true},
                          {"not json", true, true},
                          {R"({"data":{"buyout":true}})", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // An earlier case may have left the dialog open, which would make the next one appear to
        // fail.
        Object(dialog_).SetActive(false);
        // A price of 50 against a balance of 10 would be refused in the Buy list; from the search
        // list the request goes out, so each answer is really reached.
        const engine::ObjectHandle row = Row(shell_->searchBuyItemParent, Lot("S", "other", 4, 50));
        answer_ = c.answer;
        Click(Item(row)->buyoutButton);
        Click(buyout_->confirmButton);  // no balance check outside the Buy list
        Frames(3);
        EXPECT_EQ(Item(row) != nullptr, c.rowStays);
        EXPECT_EQ(DialogShows("Something went wrong!"), c.dialog);
        EXPECT_FALSE(BlockerUp());
    }
}

// The bids differ, 2 in the Buy row and 4 in the search row, so a minimum taken from the wrong lot
// would show up in the title.
TEST_F(TradeScreensTest, TheBidPopupTakesItsMinimumFromTheRowsOwnLotInEveryList) {
    const engine::ObjectHandle buyRow = Row(shell_->buyItemParent, Lot("A", "other", 2, 50));
    const engine::ObjectHandle searchRow = Row(shell_->searchBuyItemParent, Lot("S", "other", 4, 50));
    Click(Item(buyRow)->bidButton);
    Click(Item(searchRow)->bidButton);
    EXPECT_EQ(Text(bid_->titleText), "Place bid for Wood. Your bid must be greater than 4.");
    engine::TextInput& total = *bid_->totalBidInputField.Get();
    engine::TextInput& multiple = *bid_->totalQuantityInputField.Get();
    // 3 is below the minimum, so the total is raised to 4, which is one times the lot's bid. A
    // multiple of 2 then gives 2 x 4 = 8, and that total is what the request must carry.
    Enter(total, "3");
    EXPECT_EQ(total.Text, "4");
    EXPECT_EQ(multiple.Text, "1");
    Enter(multiple, "2");
    EXPECT_EQ(total.Text, "8");

    answer_ = R"({"data":{"bid":true}})";
    Click(bid_->confirmButton);
    Frames(3);
    ASSERT_FALSE(sent_.empty());
    EXPECT_NE(sent_[0].find("bid: 8"), std::string::npos) << sent_[0];
    EXPECT_EQ(Item(searchRow), nullptr);
}

TEST_F(TradeScreensTest, BidsInTheBuyListAreCheckedAgainstTheTypedTotal) {
    const engine::ObjectHandle row = Row(shell_->buyItemParent, Lot("A", "other", 4, 50));
    Click(Item(row)->bidButton);
    // Typed but not left, so confirming has to read the field as it stands. 10.5 exceeds the
    // balance of 10 by a little, while the lot's own bid of 4 would have passed.
    bid_->totalBidInputField.Get()->SetText("10.5");
    Click(bid_->confirmButton);
    EXPECT_TRUE(DialogShows("Not sufficient balance."));
    bid_->totalBidInputField.Get()->SetText("ten");
    // Hidden again so that the check at the end speaks for the second click: a total that is not a
    // number is dropped without an error message.
    Object(dialog_).SetActive(false);
    Click(bid_->confirmButton);
    Frames(3);
    EXPECT_TRUE(sent_.empty()) << "nothing is sent for a total that is not a number";
    EXPECT_FALSE(Object(dialog_).ActiveSelf());
    EXPECT_FALSE(BlockerUp());
}

// The filter here is the reverse of the Buy list: a lot is kept when its seller is "me" and
// dropped otherwise.
TEST_F(TradeScreensTest, MyAuctionsListOwnLotsAndCancelRemovesTheRow) {
    const engine::ObjectHandle cancelObject = MakeObject("CancelPopup");
    shell_->cancelPopup = Ref(cancelObject);
    CancelPopup& cancel = Object(cancelObject).AddComponent<CancelPopup>();
    cancel.titleText.Bind(Ref(Label("Title", cancelObject)));
    cancel.cancelAuctionButton.Bind(Ref(ButtonObject("Confirm", cancelObject)));
    // Each call creates its own parent object, and the row is filled only after its labels and
    // button are bound.
    const auto row = [&](const Auction& lot) {
        const engine::ObjectHandle object = MakeObject("Own" + lot.id.value_or(""), MakeObject("Auctions"));
        AuctionItem& item = Object(object).AddComponent<AuctionItem>();
        item.itemNameText.Bind(Ref(Label("Name", object)));
        item.expirationText.Bind(Ref(Label("Expiration", object)));
        item.cancelButton.Bind(Ref(ButtonObject("Cancel", object)));
        shell_->auctionRowFiller(Object(object), lot);
        return object;
    };
    const engine::ObjectHandle other = row(Lot("O", "other", 1, 2));
    const engine::ObjectHandle mine = row(Lot("M", "me", 1, 2));
    Frames(1);
    EXPECT_EQ(Scene().Get(other), nullptr) << "another player's lot gets no row";
    // This pointer is good only while the row exists; once the cancellation is accepted, the test
    // goes back to the handle.
    AuctionItem* item = Object(mine).GetComponent<AuctionItem>();
    EXPECT_EQ(Text(item->expirationText), "Less than 3 Days");
    Click(item->cancelButton);
    EXPECT_EQ(Text(cancel.titleText), "Are you sure you want to cancel Wood");
    // The refusal comes first and the acceptance second, both confirmed from the same popup
    // without opening it again from the row. The blocker must come down after either answer.
    for (const char* answer : {R"({"data":{"cancelAuction":false}})", R"({"data":{"cancelAuction":true}})"}) {
        answer_ = answer;
        Click(cancel.cancelAuctionButton);
        Frames(3);
        EXPECT_FALSE(BlockerUp());
    }
    EXPECT_EQ(Scene().Get(mine), nullptr);
}

// A "Sold" entry shows the fee group and hides the bid group. With a buyout of 100 the profit
// reads 95, so 5 has been taken off. The filler does this at once, and no frame is needed before
// the checks.
TEST_F(TradeScreensTest, LogRowsShowTheirGroups) {
    const engine::ObjectHandle object = MakeObject("LogRow", MakeObject("Logs"));
    LogItem& item = Object(object).AddComponent<LogItem>();
    item.BidObj = Ref(MakeObject("BidObj", object));
    item.AuctionFeeObj = Ref(MakeObject("FeeObj", object));
    item.ProfitName.Bind(Ref(Label("Profit", object)));
    ::Logs log;
    log.action = "Sold";
    log.auctionItem.emplace();
    log.auctionItem->buyout = "100";
    shell_->logRowFiller(Object(object), log);
    EXPECT_FALSE(item.BidObj.Get()->ActiveSelf());
    EXPECT_TRUE(item.AuctionFeeObj.Get()->ActiveSelf());
    EXPECT_EQ(Text(item.ProfitName), "Profit: 95");
}

// Adds the sell form and one holding of 5 Wood to the trading scene. The base constructor has
// already run its frame by then, so sellRowFiller is in place when this constructor calls it.
class SellFormTest : public TradeScreensTest {
  protected:
    SellFormTest() {
        const engine::ObjectHandle formObject = MakeObject("SellForm");
        shell_->sellItemPanel = Ref(formObject);
        form_ = &Object(formObject).AddComponent<SellItemPanel>();
        form_->itemsSoldValueInputField.Bind(Ref(Input("Q", formObject)));
        form_->buyoutItemValueInputField.Bind(Ref(Input("Bi", formObject)));
        form_->totalBuyoutValueInputField.Bind(Ref(Input("Bt", formObject)));
        form_->startingBidItemValueInputField.Bind(Ref(Input("Si", formObject)));
        form_->totalBidValueInputField.Bind(Ref(Input("St", formObject)));
        form_->messageText.Bind(Ref(Label("Message", formObject)));
        form_->confirmButton.Bind(Ref(ButtonObject("Confirm", formObject)));
        const engine::ObjectHandle duration = MakeObject("Duration", formObject);
        auto& choices = Object(duration).AddComponent<engine::ChoiceList>();
        // The form picks by index, counted from 0, so choosing 1 means "3 days" and posts a
        // duration of 3.
        choices.Options = {"1 day", "3 days", "7 days"};
        form_->sellDurationDropdown.Bind(Ref(duration));
        const engine::ObjectHandle tab = MakeObject("MyAuctionsTab");
        Object(tab).AddComponent<engine::Toggle>();
        // A posted auction switches the shell to this tab, so the toggle has to be bound before a
        // test confirms the form.
        shell_->myAuctionsToggle.Bind(Ref(tab));

        const engine::ObjectHandle row = MakeObject("Holding", MakeObject("SellList"));
        SellItem& item = Object(row).AddComponent<SellItem>();
        item.itemNameText.Bind(Ref(Label("Name", row)));
        item.availableText.Bind(Ref(Label("Available", row)));
        item.sellButton.Bind(Ref(ButtonObject("Sell", row)));
        Inventory wood;
        wood.ItemCount = 5;
        wood.gameItem = GameItem{};
        wood.gameItem->itemName = "Wood";
        wood.gameItem->itemId = "01WOOD";
        shell_->sellRowFiller(Object(row), wood);
        // The button is kept because clicking it is how each test opens the form for the holding.
        sell_ = item.sellButton;
        Frames(1);
    }
    engine::TextInput& Field(const engine::ComponentRef<engine::TextInput>& input) { return *input.Get(); }
    // Looks for the name anywhere in the query, unlike BuyoutRequests, which looks at its start.
    int CreateRequests() const {
        return static_cast<int>(std::count_if(sent_.begin(), sent_.end(), [](const std::string& q) {
            return q.find("createAuction") != std::string::npos;
        }));
    }

    SellItemPanel* form_ = nullptr;
    engine::ComponentRef<engine::Button> sell_;
};

// Covers the form from opening to posting: rejected quantities, a posting the service refuses, and
// the same posting accepted on a second try.
TEST_F(SellFormTest, PostsOnlyAWholeQuantityFromOneToTheAmountHeld) {
    Click(sell_);
    Frames(2);  // the form's first frame: it listens to its inputs
    EXPECT_TRUE(Object(shell_->sellItemPanel.Handle()).ActiveSelf());
    EXPECT_EQ(Field(form_->itemsSoldValueInputField).Text, "1");
    // Valid prices are filled in first, so the quantity is the one thing the form can object to in
    // the loop.
    Field(form_->buyoutItemValueInputField).SetText("2");
    Field(form_->startingBidItemValueInputField).SetText("1");
    // A fraction, zero and a negative number each bring up the message, and the count after the
    // loop shows that none of them was sent.
    for (const char* quantity : {"2.5", "0", "-3"}) {
        Field(form_->itemsSoldValueInputField).SetText(quantity);
        Click(form_->confirmButton);
        Frames(2);
        EXPECT_EQ(Text(form_->messageText), kSellWholeNumberMessage) << quantity;
    }
    EXPECT_EQ(CreateRequests(), 0);

    Field(form_->itemsSoldValueInputField).SetText("3");
    // SetText does not stand for leaving the field, so the event is raised by hand. It updates the
    // total: 3 items at 2 each make 6.
    Field(form_->itemsSoldValueInputField).OnEndEdit.Invoke("3");  // the player leaves the field
    EXPECT_EQ(Field(form_->totalBuyoutValueInputField).Text, "6");
    form_->sellDurationDropdown.Get()->SetValue(1);
    // The service answers with status 200 but no auction. That has to count as a failure: the
    // dialog appears and the form stays open with its values for another try.
    answer_ = R"({"data":{"createAuction":null}})";
    Click(form_->confirmButton);
    Frames(3);
    ASSERT_EQ(CreateRequests(), 1);
    // A reference into sent_, which may dangle once another request is appended, so it is used
    // only before the next click.
    const std::string& create = sent_.back();
    for (const char* part :
         {"quantity: 3", "auctionDuration: 3", "buyout: 2", "bid: 1", "\"01WOOD\"", "\"G1\""}) {
        EXPECT_NE(create.find(part), std::string::npos) << part << " in " << create;
    }
    EXPECT_TRUE(DialogShows("Something went wrong!")) << "a refused auction is not shown as posted";
    EXPECT_TRUE(Object(shell_->sellItemPanel.Handle()).ActiveSelf());
    EXPECT_FALSE(BlockerUp());

    // The form still holds the earlier input, so one more click posts it again. This time the form
    // closes and the shell moves to the player's auctions.
    answer_ = R"({"data":{"createAuction":{"id":"L9","quantity":3}}})";
    Click(form_->confirmButton);
    Frames(3);
    EXPECT_FALSE(Object(shell_->sellItemPanel.Handle()).ActiveSelf());
    EXPECT_TRUE(shell_->myAuctionsToggle.Get()->IsOn);
}

TEST_F(SellFormTest, ASecondClickOnTheSameHoldingDoesNothing) {
    Click(sell_);
    Frames(2);
    // The form is hidden directly here. The second click on the same holding must not bring it
    // back, and this is checked without a frame because clicks take effect at once.
    Object(shell_->sellItemPanel.Handle()).SetActive(false);
    Click(sell_);
    EXPECT_FALSE(Object(shell_->sellItemPanel.Handle()).ActiveSelf());
}

}  // namespace
}  // namespace Halvorn
