// TimeLeft: ISO 8601 expirations against an injected UTC time, and texts that are not date-times.
#include "marketplace/screens/TimeLeft.h"

#include <gtest/gtest.h>

namespace Halvorn {
namespace {

using namespace std::chrono;

const UtcTime kNow = *ParseIsoDateTime("2024-05-04T12:00:00Z");

TEST(TimeLeft, WholeDaysTruncatedTowardZero) {
    struct Case {
        const char* expiration;
        long long days;
    };
    const Case cases[] = {
        {"2024-05-06T17:00:00Z", 2},       // 2 days 5 hours
        {"2024-05-07T11:00:00.000Z", 2},   // 2 days 23 hours
        {"2024-05-04T17:00:00Z", 0},       // 5 hours
        {"2024-05-03T00:00:00Z", -1},      // ended 36 hours ago
        {"2024-05-05T12:00:00Z", 1},       // exactly one day
        {"2024-05-06T19:00:00+02:00", 2},  // 17:00 UTC
        {"2024-05-06T12:00:00-05:30", 2},  // 17:30 UTC
        {"2024-05-06T17:00:00", 2},        // no zone: UTC
        {"2024-05-04T23:59:59.999Z", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysLeft(c.expiration, kNow), c.days) << c.expiration;
    }
    EXPECT_EQ(TimeLeftText(std::string("2024-05-06T17:00:00Z"), kNow), "Less than 2 Days");
    EXPECT_EQ(TimeLeftText(std::string("2024-05-03T00:00:00Z"), kNow), "Less than -1 Days");
}

TEST(TimeLeft, TextsThatAreNotDateTimesGiveNoDays) {
    for (const char* text : {"", "tomorrow", "2024-05-06", "2024-05-06 17:00:00Z", "2024-02-30T10:00:00Z",
                             "2024-05-06T25:00:00Z", "2024-05-06T17:00:00ZZ", "2024-05-06T17:00:00.Z",
                             "2024-05-06T17:00:00+2"}) {
        EXPECT_FALSE(DaysLeft(text, kNow)) << text;
        EXPECT_EQ(TimeLeftText(std::string(text), kNow), "") << text;
    }
    EXPECT_EQ(TimeLeftText(std::nullopt, kNow), "");
}

}  // namespace
}  // namespace Halvorn
