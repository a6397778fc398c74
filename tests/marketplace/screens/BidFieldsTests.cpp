// BidFields: leaving one of the bid popup's inputs rewrites the other, rounded for reading, a total at or
// below the lot's bid becomes that bid, bad or empty texts change nothing; and the balance check.
#include "marketplace/screens/BidFields.h"

#include <gtest/gtest.h>

#include "tests/marketplace/screens/FakeTextField.h"

namespace Halvorn {
namespace {

using test::FakeTextField;

class BidFieldsTest : public ::testing::Test {
  protected:
    // Builds a new BidFields for the culture and wires both inputs to it. The callbacks capture
    // the fixture and look up fields_ at each call, so linking again leaves none of them tied to
    // the replaced object. Link has to come before typing, as an input without a callback changes
    // nothing else.
    void Link(NumberCulture culture) {
        fields_.emplace(total_, multiple_, culture);
        total_.onChanged = [this](const std::string& v) { fields_->TotalChanged(v); };
        multiple_.onChanged = [this](const std::string& v) { fields_->MultipleChanged(v); };
    }

    // Declared before fields_, so the inputs outlive the BidFields that was given them.
    FakeTextField total_;
    FakeTextField multiple_;
    std::optional<BidFields> fields_;
};

TEST_F(BidFieldsTest, TypingOneFieldRewritesTheOther) {
    struct Case {
        const char* label;
        NumberCulture culture;
        double bid;
        bool typeTotal;
        const char* typed;
        const char* total;
        const char* multiple;
    };
    // With a bid of 4, a total of 3 is raised to 4 and gives the multiple 1, while 10 gives 10 / 4
    // = 2.5. Only the rewritten field is rounded: 12 / 9.5 = 1.263 is shown as 1.26, and 1.333 *
    // 9.5 = 12.6635 as 12.66, but the typed 1.333 keeps its third decimal.
    const Case cases[] = {
        {"below the minimum", {'.'}, 4, true, "3", "4", "1"},
        {"at the minimum", {'.'}, 4, true, "4", "4", "1"},
        {"above it", {'.'}, 4, true, "10", "10", "2.5"},
        {"multiple", {'.'}, 4, false, "2", "8", "2"},
        {"the multiple rounded for reading", {'.'}, 9.5, true, "12", "12", "1.26"},
        {"the total rounded to cents", {'.'}, 9.5, false, "1.333", "12.66", "1.333"},
        {"comma culture", {','}, 2.5, true, "6,25", "6,25", "2,5"},
        {"comma culture multiple", {','}, 2.5, false, "1,5", "3,75", "1,5"},
        {"a point is no decimal mark in a comma culture", {','}, 4, true, "10.5", "10.5", ""},
        {"not a number", {'.'}, 4, true, "ten", "ten", ""},
        {"empty", {'.'}, 4, true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh field clears the text, the count and the callback of the case before, so Link
        // must follow it.
        total_ = FakeTextField();
        multiple_ = FakeTextField();
        Link(c.culture);
        // Set after Link, which has just replaced the whole BidFields and any bid it held.
        fields_->bid = c.bid;
        (c.typeTotal ? total_ : multiple_).Type(c.typed);
        EXPECT_EQ(total_.Text(), c.total);
        EXPECT_EQ(multiple_.Text(), c.multiple);
        EXPECT_LT(total_.notifications + multiple_.notifications, 5) << "the fields settle";
    }
}

TEST_F(BidFieldsTest, TheTotalToSendIsTheTypedTotal) {
    Link({','});
    fields_->bid = 4;
    EXPECT_FALSE(fields_->TypedTotal()) << "empty";
    total_.Type("12,5");
    EXPECT_EQ(fields_->TypedTotal(), 12.5);
    EXPECT_EQ(fields_->totalBid, 12.5);
    total_.Type("12,5x");
    // TypedTotal judges the text now in the field, while totalBid holds the last value that could
    // be read, so the two differ after a bad text.
    EXPECT_FALSE(fields_->TypedTotal());
    EXPECT_EQ(fields_->totalBid, 12.5) << "the last readable total is kept";
}

TEST_F(BidFieldsTest, WithoutAMinimumTheMultipleIsLeftAlone) {
    Link({'.'});
    fields_->bid = 0;
    total_.Type("5");
    EXPECT_EQ(total_.Text(), "5");
    EXPECT_EQ(multiple_.Text(), "") << "no division by a zero bid";
}

TEST(CanAfford, DoublePrecisionAndAnEqualBalancePasses) {
    struct Case {
        double balance;
        double price;
        bool affordable;
    };
    // In double, 0.1 + 0.2 is slightly more than 0.3, so that row shows that the comparison has no
    // tolerance. 16777217 is a whole number that a float can't hold.
    const Case cases[] = {{10, 10, true},         {10, 10.5, false},       {10.1, 10.1, true},
                          {100.01, 100.01, true}, {0.3, 0.1 + 0.2, false}, {16777217, 16777217, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(CanAfford(c.balance, c.price), c.affordable) << c.balance << " for " << c.price;
    }
}

}  // namespace
}  // namespace Halvorn
