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
}

// The text always names a whole unit above the time left; below a day it counts hours, in the last hour
// minutes.
TEST(TimeLeft, TextNamesTheNextWholeUnitAboveTheTimeLeft) {
    const struct {
        const char* expiration;
        const char* text;
    } cases[] = {
        {"2024-05-07T11:59:00Z", "Less than 3 Days"},    // a 3-day lot a minute after posting
        {"2024-05-06T17:00:00Z", "Less than 3 Days"},    // 2 days 5 hours
        {"2024-05-05T12:00:00Z", "Less than 2 Days"},    // exactly one day
        {"2024-05-05T11:59:59Z", "Less than 24 Hours"},  // a second under a day
        {"2024-05-04T17:10:00Z", "Less than 6 Hours"},   // 5 hours 10 minutes
        {"2024-05-04T13:00:00Z", "Less than 2 Hours"},   // exactly one hour
        {"2024-05-04T12:59:00Z", "Less than 60 Minutes"},
        {"2024-05-04T12:14:30Z", "Less than 15 Minutes"},
        {"2024-05-04T12:00:20Z", "Less than 1 Minute"},
        {"2024-05-04T12:00:00Z", "Ended"},
        {"2024-05-03T00:00:00Z", "Ended"},  // ended 36 hours ago
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeLeftText(std::string(c.expiration), kNow), c.text) << c.expiration;
    }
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
