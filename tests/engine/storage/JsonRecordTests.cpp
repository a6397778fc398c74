// JSON of plain records: declaration order, compact text, exact floats and decoding errors with paths.
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace engine {
namespace {

// Nested inside Craft, so the tests can check arrays of records and error paths such as
// Steps[0].Iron.
struct Price {
    int32_t Wood = 0;
    int32_t Iron = 0;
};
// The argument carries just the type, so no Price object is needed to ask for its members. It also
// lets templates in the header, included earlier, find this overload by argument-dependent lookup
// in the record's namespace.
constexpr auto RecordMembers(std::type_identity<Price>) {
    return std::tuple{Member("Wood", &Price::Wood), Member("Iron", &Price::Iron)};
}

struct Craft {
    std::string Name;
    bool Bought = false;
    float Speed = 0;
    std::vector<Price> Steps;
    std::vector<int32_t> Tags;
};
constexpr auto RecordMembers(std::type_identity<Craft>) {
    // Declaration order differs from alphabetical order on purpose.
    return std::tuple{Member("Name", &Craft::Name), Member("Bought", &Craft::Bought),
                      Member("Speed", &Craft::Speed), Member("Steps", &Craft::Steps),
                      Member("Tags", &Craft::Tags)};
}

TEST(JsonRecord, WritesCompactTextInDeclarationOrderWithShortFloats) {
    // Widened to double, 0.1f is 0.10000000149..., so the expected 0.1 shows that the text is made
    // for a float. The quotes in the name check escaping.
    const Craft craft{"Hawk \"1\"", true, 0.1f, {{1, 2}, {3, -4}}, {7}};
    EXPECT_EQ(
        ToJsonText(craft),
        R"({"Name":"Hawk \"1\"","Bought":true,"Speed":0.1,"Steps":[{"Wood":1,"Iron":2},{"Wood":3,"Iron":-4}],"Tags":[7]})");
    // A whole float keeps its ".0", and empty arrays are written out rather than dropped.
    EXPECT_EQ(ToJsonText(Craft{"", false, 2.0f, {}, {}}),
              R"({"Name":"","Bought":false,"Speed":2.0,"Steps":[],"Tags":[]})");
}

TEST(JsonRecord, ReadsMembersByNameInAnyOrderAndIgnoresUnknownOnes) {
    // Unknown members appear at both levels, Extra in a step and More in the root. Speed is
    // written as the integer 3, which a float member accepts.
    IoResult<Craft> craft = FromJsonText<Craft>(
        R"({"Tags":[],"Steps":[{"Iron":5,"Wood":6,"Extra":1}],"Speed":3,"Bought":false,"Name":"x","More":[]})");
    ASSERT_TRUE(craft.Ok()) << craft.Error();
    EXPECT_EQ(craft.Value().Name, "x");
    EXPECT_EQ(craft.Value().Speed, 3.0f);
    ASSERT_EQ(craft.Value().Steps.size(), 1u);
    EXPECT_EQ(craft.Value().Steps[0].Wood, 6);
    EXPECT_EQ(craft.Value().Steps[0].Iron, 5);
}

TEST(JsonRecord, DecodingErrorsNameTheMemberPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is a fragment of the full message. The numeric limits are crossed narrowly:
    // 2147483648 and -2147483649 are one past the int32_t range, while 1e39 is above the largest
    // float, about 3.4e38. Array indexes in paths count from zero, so the second step is Steps[1].
    const Case cases[] = {
        {R"([1])", "root: expected an object"},
        {R"({"Name":"x","Bought":false,"Speed":1,"Steps":[]})", "Tags: expected a member"},
        {R"({"Name":1,"Bought":false,"Speed":1,"Steps":[],"Tags":[]})", "Name: expected a string"},
        {R"({"Name":"x","Bought":0,"Speed":1,"Steps":[],"Tags":[]})", "Bought: expected true or false"},
        {R"({"Name":"x","Bought":false,"Speed":"1","Steps":[],"Tags":[]})", "Speed: expected a number"},
        {R"({"Name":"x","Bought":false,"Speed":1e39,"Steps":[],"Tags":[]})",
         "Speed: expected a number within"},
        {R"({"Name":"x","Bought":false,"Speed":1,"Steps":{},"Tags":[]})", "Steps: expected an array"},
        {R"({"Name":"x","Bought":false,"Speed":1,"Steps":[{"Wood":1,"Iron":1.5}],"Tags":[]})",
         "Steps[0].Iron: expected an integer"},
        {R"({"Name":"x","Bought":false,"Speed":1,"Steps":[{"Wood":1,"Iron":1},{"Wood":2147483648,"Iron":0}],"Tags":[]})",
         "Steps[1].Wood: expected a 32-bit integer"},
        {R"({"Name":"x","Bought":false,"Speed":1,"Steps":[],"Tags":[-2147483649]})",
         "Tags[0]: expected a 32-bit integer"},
        {R"({"Name":"x","Bought":false,"Speed":1,"Steps":[],"Tags":[null]})", "Tags[0]: expected an integer"},
        {R"({"Name":"x")", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        IoResult<Craft> craft = FromJsonText<Craft>(c.text);
        ASSERT_FALSE(craft.Ok()) << c.text;
        EXPECT_NE(craft.Error().find(c.error), std::string::npos) << c.text << " gave " << craft.Error();
    }
}

TEST(JsonRecord, Int32LimitsRoundTrip) {
    // The minimum is written as a subtraction because 2147483648 does not fit in an int before the
    // minus sign is applied.
    const Price price{-2147483647 - 1, 2147483647};
    IoResult<Price> back = FromJsonText<Price>(ToJsonText(price));
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value().Wood, price.Wood);
    EXPECT_EQ(back.Value().Iron, price.Iron);
}

TEST(JsonRecord, EveryFloatReadsBackToTheSame32BitValue) {
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Edge values: both zeros, the smallest subnormal, the largest finite values, the smallest
    // normal and 16777217, which is 2^24 + 1 and rounds to 16777216 as a float.
    std::vector<float> values = {0.0f,           -0.0f,           1e-45f, 3.4028235e38f,
                                 -3.4028235e38f, 1.17549435e-38f, 0.1f,   16777217.0f};
    for (int i = 0; i < 5000; ++i) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Random bits can form infinities or NaN, for which JSON has no number.
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (const float value : values) {
        Craft craft;
        craft.Speed = value;
        IoResult<Craft> back = FromJsonText<Craft>(ToJsonText(craft));
        ASSERT_TRUE(back.Ok()) << back.Error();
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(back.Value().Speed), std::bit_cast<uint32_t>(value)) << value;
    }
}

}  // namespace
}  // namespace engine
