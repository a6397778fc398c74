// Resource vectors: element-wise arithmetic, affordability, the price record's order and pickup kinds.
#include "game/state/ResourceVector.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/state/PlaneResourcesName.h"

namespace game {
namespace {

// Builds sparse vectors from index and count pairs, with zero for the rest, and feeds them to the
// resource arithmetic, the affordability check and the price record's conversions. Most checks are
// tables of cases that compare whole vectors, so a stray change in an unlisted kind fails too.
// Indexes 0 and 21 recur because they are the two ends of the vector.
ResourceVector With(std::initializer_list<std::pair<int, int32_t>> entries) {
    ResourceVector v{};
    for (const auto& [index, count] : entries) {
        v[index] = count;
    }
    return v;
}

TEST(ResourceVector, AddAndSubtractWorkElementWise) {
    struct Case {
        ResourceVector totals;
        ResourceVector amounts;
        ResourceVector sum;
        ResourceVector difference;
    };
    // Used for the wrapping row: the largest count plus 1 must come out as the smallest.
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {With({}), With({}), With({}), With({})},
        {With({{0, 5}, {21, 7}}), With({{0, 2}, {21, 10}}), With({{0, 7}, {21, 17}}),
         With({{0, 3}, {21, -3}})},
        {With({{4, 10}}), With({{4, -4}, {9, 1}}), With({{4, 6}, {9, 1}}), With({{4, 14}, {9, -1}})},
        // 32-bit counts wrap like the platform's plain integer arithmetic instead of being undefined.
        {With({{1, max}}), With({{1, 1}}), With({{1, min}}), With({{1, max - 1}})},
    };
    for (const Case& c : cases) {
        // Both functions change their first argument in place, so each works on its own copy of
        // the totals. Results are not clamped: 7 minus 10 gives -3.
        ResourceVector sum = c.totals;
        AddResourceVector(sum, c.amounts);
        EXPECT_EQ(sum, c.sum);
        ResourceVector difference = c.totals;
        SubtractResourceVector(difference, c.amounts);
        EXPECT_EQ(difference, c.difference);
    }
}

TEST(ResourceVector, AffordableOnlyWhenEveryKindIsHeld) {
    struct Case {
        ResourceVector holdings;
        ResourceVector price;
        bool affordable;
    };
    // Kinds are compared one by one and a surplus of one never pays for another. A negative
    // holding fails even a zero price, since -3 is less than 0, while holding exactly the price is
    // enough.
    const Case cases[] = {
        {With({}), With({}), true},
        {With({{4, -3}}), With({}), false},
        {With({{4, 10}, {9, 5}}), With({{4, 10}, {9, 5}}), true},
        {With({{4, 10}, {9, 4}}), With({{4, 10}, {9, 5}}), false},
        {With({{0, 1}}), With({{21, 1}}), false},
        {With({{21, 100}}), With({{21, 1}}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAffordable(c.holdings, c.price), c.affordable);
    }
}

TEST(ResourceVector, PriceRecordConvertsInDeclarationOrder) {
    // Each field is set to its one-based position, so its value is one more than its expected
    // index: Wood is 5 at index 4. A field out of order would therefore show up as a wrong number,
    // and fields left unset must convert to zero.
    PlaneResourcesName price;
    price.PlaneEngine = 1;
    price.Wood = 5;
    price.Electronics = 13;
    price.Steel = 18;
    price.ArmorPiercingRounds = 20;
    price.Aluminium = 22;
    const ResourceVector expected = With({{0, 1}, {4, 5}, {12, 13}, {17, 18}, {19, 20}, {21, 22}});
    EXPECT_EQ(price.ToArray(), expected);
    EXPECT_EQ(PlaneResourcesName::FromArray(expected), price);
    EXPECT_EQ(PlaneResourcesName{}.ToArray(), ResourceVector{});
}

TEST(ResourceVector, PickupKindsAreVectorIndexesNamedOrNot) {
    EXPECT_EQ(ResourceIndex(PlayerResourcesTypes::PlaneEngine), 0);
    EXPECT_EQ(ResourceIndex(PlayerResourcesTypes::Wood), 4);
    EXPECT_EQ(ResourceIndex(PlayerResourcesTypes::Electonics), 12);
    EXPECT_EQ(ResourceIndex(PlayerResourcesTypes::Steel), 17);
    // The cast shows that the index comes from the numeric value alone, whether or not an
    // enumerator is used. Valid indexes run from 0 to 21, so 22 and -1 are the nearest values
    // refused.
    EXPECT_EQ(ResourceIndex(static_cast<PlayerResourcesTypes>(19)), 19);
    EXPECT_EQ(kResourceKindNames[19], "ArmorPiercingRounds");
    EXPECT_EQ(kResourceKindNames[12], "Electronics");
    EXPECT_TRUE(IsResourceIndex(21));
    EXPECT_FALSE(IsResourceIndex(22));
    EXPECT_FALSE(IsResourceIndex(-1));
}

}  // namespace
}  // namespace game
