// SellFields: the sell form's linked inputs (quantity, prices per item and totals), its reset and Max,
// and the check that lets only a whole quantity from 1 to the amount held and positive prices through.
#include "marketplace/screens/SellFields.h"

#include <gtest/gtest.h>

#include "tests/marketplace/screens/FakeTextField.h"

namespace Halvorn {
namespace {

using test::FakeTextField;

class SellFieldsTest : public ::testing::Test {
  protected:
    // Every test starts in the point culture; those that need commas call Link again, which
    // replaces both the SellFields and the callbacks.
    void SetUp() override { Link({'.'}); }
    void Link(NumberCulture culture) {
        // The inputs are matched by position and all have the same type, so a changed order would
        // still compile but link the wrong fields. The order is quantity, buyout per item, total
        // buyout, starting bid per item, total starting bid.
        fields_.emplace(SellFieldSet{q_, bi_, bt_, si_, st_}, culture);
        q_.onChanged = [this](const std::string& v) { fields_->QuantityChanged(v); };
        bi_.onChanged = [this](const std::string& v) { fields_->BuyoutItemChanged(v); };
        bt_.onChanged = [this](const std::string& v) { fields_->TotalBuyoutChanged(v); };
        si_.onChanged = [this](const std::string& v) { fields_->StartingBidItemChanged(v); };
        st_.onChanged = [this](const std::string& v) { fields_->TotalStartingBidChanged(v); };
        // Five items are held, which is the cap and the Max value the tests expect.
        fields_->Open("5");
    }

    FakeTextField q_, bi_, bt_, si_, st_;
    std::optional<SellFields> fields_;
};

TEST_F(SellFieldsTest, QuantityIsCappedAtTheAmountHeldAndDrivesTheTotals) {
    bi_.Type("2");
    si_.Type("1");
    struct Case {
        const char* typed;
        const char* quantity;
        bool atMaximum;
        const char* totalBuyout;
        const char* totalBid;
    };
    // The rows build on each other. 7 is cut to 5, giving totals of 5 * 2 = 10 and 5 * 1 = 5. The
    // fraction 2.5 is let through at this stage and still drives the totals, as only Check refuses
    // it. "x" can't be read, so the totals stay at the 5 and 2.5 of the row before.
    const Case cases[] = {{"7", "5", true, "10", "5"},
                          {"3", "3", false, "6", "3"},
                          {"5", "5", true, "10", "5"},
                          {"2.5", "2.5", false, "5", "2.5"},
                          {"x", "x", false, "5", "2.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        q_.Type(c.typed);
        EXPECT_EQ(q_.Text(), c.quantity);
        EXPECT_EQ(fields_->atMaximum, c.atMaximum);
        EXPECT_EQ(bt_.Text(), c.totalBuyout);
        EXPECT_EQ(st_.Text(), c.totalBid);
    }
}

TEST_F(SellFieldsTest, PricesAndTotalsFollowEachOther) {
    q_.Type("3");
    bi_.Type("2");
    EXPECT_EQ(bt_.Text(), "6");
    // A typed total is divided by the quantity: 9 / 3 gives a buyout of 3 per item, which then
    // caps the starting bid typed next.
    bt_.Type("9");
    EXPECT_EQ(bi_.Text(), "3");
    si_.Type("4");
    EXPECT_EQ(si_.Text(), "3") << "the starting bid can't exceed the buyout";
    EXPECT_EQ(st_.Text(), "9");
    st_.Type("3");
    EXPECT_EQ(si_.Text(), "1");
    // An emptied price counts as 0 for its total.
    bi_.Type("");
    EXPECT_EQ(bt_.Text(), "0");
    si_.Type("");
    EXPECT_EQ(st_.Text(), "0");
}

TEST_F(SellFieldsTest, ATotalWithAZeroQuantityLeavesThePriceAlone) {
    bi_.Type("2");
    q_.Type("0");
    bt_.Type("8");
    EXPECT_EQ(bi_.Text(), "2") << "no division by a zero quantity";
}

TEST_F(SellFieldsTest, CommaCultureReadsAndWritesCommas) {
    // The second Link opened the form again, so the quantity is typed after it.
    Link({','});
    q_.Type("3");
    bi_.Type("2,5");
    EXPECT_EQ(bt_.Text(), "7,5");
    bt_.Type("4,5");
    EXPECT_EQ(bi_.Text(), "1,5");
}

TEST_F(SellFieldsTest, SuggestedPriceFillsTheBuyoutWithTheMedianAndTheBidAFractionBelow) {
    struct Case {
        const char* label;
        std::optional<double> median;
        double fraction;
        bool filled;
        const char* buyout;
        const char* bid;
    };
    // The bid is worked out from the unrounded median: 1/3 less a fifth is 0.267, shown as 0.27,
    // whereas starting from the rounded 0.33 would give 0.26. A median of 0.001 would round to 0,
    // so both prices are raised to 0.01. A missing or zero median leaves the typed 7 and 3 in
    // place.
    const Case cases[] = {
        {"median 2.5, a fifth below", 2.5, 0.2, true, "2.5", "2"},
        {"rounded to the hundredth", 1.0 / 3.0, 0.2, true, "0.33", "0.27"},
        {"a tiny median keeps a price of at least 0.01", 0.001, 0.5, true, "0.01", "0.01"},
        {"no sales: nothing filled", std::nullopt, 0.2, false, "7", "3"},
        {"a zero median: nothing filled", 0.0, 0.2, false, "7", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Typed anew for each case, so a refused suggestion is seen to keep these prices and not
        // those of the case before.
        q_.Type("3");
        bi_.Type("7");
        si_.Type("3");
        EXPECT_EQ(fields_->Suggest(c.median, c.fraction), c.filled);
        EXPECT_EQ(bi_.Text(), c.buyout);
        EXPECT_EQ(si_.Text(), c.bid);
    }
    // The totals follow, and the player can still change the suggestion.
    fields_->Suggest(2.5, 0.2);
    // The quantity is still 3 from the loop, so the suggested 2.5 and 2 make totals of 7.5 and 6.
    EXPECT_EQ(bt_.Text(), "7.5");
    EXPECT_EQ(st_.Text(), "6");
    bi_.Type("3");
    EXPECT_EQ(bt_.Text(), "9");
}

TEST_F(SellFieldsTest, SuggestedPriceIsWrittenInTheCulturesFormat) {
    Link({','});
    q_.Type("2");
    EXPECT_TRUE(fields_->Suggest(1.25, 0.2));
    EXPECT_EQ(bi_.Text(), "1,25");
    // 1.25 less a fifth is exactly 1, written without decimals.
    EXPECT_EQ(si_.Text(), "1");
    EXPECT_EQ(bt_.Text(), "2,5");
}

TEST_F(SellFieldsTest, MaxAndReset) {
    fields_->Max();
    EXPECT_EQ(q_.Text(), "5");
    EXPECT_TRUE(fields_->atMaximum);
    bi_.Type("2");
    si_.Type("1");
    fields_->Reset();
    // The quantity goes back to 1, not 0, while the prices and totals go to 0.
    EXPECT_EQ(q_.Text(), "1");
    EXPECT_EQ(bi_.Text(), "0");
    EXPECT_EQ(si_.Text(), "0");
    EXPECT_EQ(bt_.Text(), "0");
    EXPECT_EQ(st_.Text(), "0");
}

TEST_F(SellFieldsTest, PostingNeedsAWholeQuantityFromOneToTheAmountHeldAndPositivePrices) {
    struct Case {
        const char* quantity;
        const char* buyout;
        const char* bid;
        std::optional<int32_t> sent;
        const char* message;
    };
    // A bad quantity is refused with a message, a missing, zero or unreadable price with an empty
    // one, so the caller has to look at the offer and not only at the message. A bid equal to the
    // buyout passes.
    const Case cases[] = {
        {"3", "2", "1", 3, ""},
        {"5", "2", "1", 5, ""},
        {"1", "2.5", "2.5", 1, ""},
        {"2.5", "2", "1", std::nullopt, kSellWholeNumberMessage},
        {"0", "2", "1", std::nullopt, kSellWholeNumberMessage},
        {"-1", "2", "1", std::nullopt, kSellWholeNumberMessage},
        {"", "2", "1", std::nullopt, kSellWholeNumberMessage},
        {"three", "2", "1", std::nullopt, kSellWholeNumberMessage},
        {"3", "0", "1", std::nullopt, ""},
        {"3", "2", "0", std::nullopt, ""},
        {"3", "", "1", std::nullopt, ""},
        {"3", "2", "abc", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " at " + c.buyout + "/" + c.bid);
        // The buyout goes in before the bid because it caps it: in the third row, a bid of 2.5
        // typed first would be cut to the 2 left by the row before.
        bi_.Type(c.buyout);
        si_.Type(c.bid);
        q_.Type(c.quantity);
        const SellCheck check = fields_->Check();
        EXPECT_EQ(check.message, c.message);
        // Stops the test on a mismatch, so c.sent surely has a value where it is dereferenced
        // below.
        ASSERT_EQ(check.offer.has_value(), c.sent.has_value());
        if (check.offer) {
            EXPECT_EQ(check.offer->quantity, *c.sent);
            // std::stof throws on an empty text, hence the test for a first character.
            EXPECT_EQ(check.offer->buyout, *bi_.Text().c_str() ? std::stof(bi_.Text()) : 0);
            EXPECT_EQ(check.offer->bid, std::stof(si_.Text()));
        }
    }
    // More than held: the quantity field already caps typing, but a form opened for a smaller holding
    // keeps an older quantity.
    q_.Type("5");
    bi_.Type("2");
    si_.Type("1");
    // Changing the amount held doesn't touch the quantity field, which still reads 5, so Check has
    // to compare the two itself: 5 is more than 4 and no offer is made.
    fields_->available = "4";
    EXPECT_EQ(fields_->Check().message, kSellMoreThanHeldMessage);
    EXPECT_FALSE(fields_->Check().offer);
}

}  // namespace
}  // namespace Halvorn
