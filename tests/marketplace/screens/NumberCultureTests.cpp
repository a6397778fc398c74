// NumberCulture: general-form texts, strict parsing, and formatting and parsing agreeing in a culture
// whose decimal mark is a comma.
#include "marketplace/screens/NumberCulture.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

const NumberCulture kPoint{'.'};
const NumberCulture kComma{','};

TEST(NumberCulture, GeneralFormHasTheDecimalsTheValueNeeds) {
    struct Case {
        double value;
        const char* point;
        const char* comma;
    };
    // The decimal mark is the only difference between the cultures; large numbers get no grouping
    // marks in either.
    const Case cases[] = {{12.5, "12.5", "12,5"},
                          {3, "3", "3"},
                          {0.1, "0.1", "0,1"},
                          {-2.25, "-2.25", "-2,25"},
                          {1234567, "1234567", "1234567"}};
    for (const Case& c : cases) {
        EXPECT_EQ(kPoint.Format(c.value), c.point);
        EXPECT_EQ(kComma.Format(c.value), c.comma);
    }
    // A float is written with the digits a float needs. Widened to double first, the same value
    // would come out as a longer text such as 3.3333332538604736.
    EXPECT_EQ(kPoint.Format(10.0f / 3.0f), "3.3333333");
    EXPECT_EQ(kComma.FormatWholeOrDecimal(95.0f), "95");
    EXPECT_EQ(kComma.FormatWholeOrDecimal(2.85f), "2,85");
}

TEST(NumberCulture, ParsesOnlyNumbersOfItsOwnCulture) {
    struct Case {
        const char* text;
        std::optional<double> point;
        std::optional<double> comma;
    };
    // Spaces around the number, a plus sign and an exponent are accepted in both cultures.
    // Grouping marks are not, so "1,000.5" fails in both, as do trailing characters, nan, inf and
    // 1e999, which overflows a double.
    const Case cases[] = {
        {"12.5", 12.5, std::nullopt},
        {"12,5", std::nullopt, 12.5},
        {" 7 ", 7.0, 7.0},
        {"+4", 4.0, 4.0},
        {"-1.5", -1.5, std::nullopt},
        {"1e3", 1000.0, 1000.0},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1,000.5", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"12.5x", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals checks refusal and value together: an empty result equals only an
        // empty expectation.
        EXPECT_EQ(kPoint.ParseDouble(c.text), c.point);
        EXPECT_EQ(kComma.ParseDouble(c.text), c.comma);
    }
}

TEST(NumberCulture, WholeNumbersRefuseFractionsAndOverflow) {
    EXPECT_EQ(kComma.ParseWhole("5"), 5);
    EXPECT_EQ(kComma.ParseWhole("-3"), -3);
    // "2,5" is a number here but not a whole one, and "2.5" is no number in this culture. "1e3" is
    // refused although ParseDouble takes it, and 99999999999 doesn't fit in 32 bits.
    for (const char* text : {"2,5", "2.5", "1e3", "99999999999", "", "five"}) {
        EXPECT_FALSE(kComma.ParseWhole(text)) << text;
    }
}

TEST(NumberCulture, WhatItWritesItReadsBack) {
    // The comparison below is exact, so the written text must carry enough digits even for 1/3,
    // for very small and very large values, and for a float close to the largest one.
    const double doubles[] = {0.1, 12.5, 1.0 / 3.0, 1e-7, 123456789.125, -0.5, 1e21};
    const float floats[] = {0.1f, 9.999999f, 1.0f / 3.0f, 3.4e38f, 2.85f};
    for (const NumberCulture culture : {kPoint, kComma}) {
        for (const double value : doubles) {
            EXPECT_EQ(culture.ParseDouble(culture.Format(value)), value) << culture.Format(value);
        }
        for (const float value : floats) {
            EXPECT_EQ(culture.ParseFloat(culture.Format(value)), value) << culture.Format(value);
        }
    }
}

TEST(NumberCulture, TheCurrentCultureCanBeReplaced) {
    const NumberCulture before = NumberCulture::Current();
    NumberCulture::SetCurrent(kComma);
    EXPECT_EQ(NumberCulture::Current().decimalMark, ',');
    // The culture is shared by the whole program, so the earlier one is put back for the tests
    // that follow.
    NumberCulture::SetCurrent(before);
    EXPECT_EQ(NumberCulture::Invariant().decimalMark, '.');
}

}  // namespace
}  // namespace Halvorn
