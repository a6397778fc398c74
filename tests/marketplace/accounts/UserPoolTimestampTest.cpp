// The claim timestamp: a zero-padded day or a wrong weekday would make the pool refuse the proof.
#include <gtest/gtest.h>
#include "tests/support/CaseName.h"

#include "marketplace/accounts/UserPoolTimestamp.h"

namespace Halvorn {
namespace {

using namespace std::chrono;

// Date and time of day are kept apart for readable rows; their sum is the UTC time point handed to
// the formatter.
struct TimestampCase {
    sys_days date;
    milliseconds timeOfDay;
    const char* expected;
};

class UserPoolTimestampTest : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(UserPoolTimestampTest, FormatsInUtcWithEnglishNames) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatUserPoolTimestamp(c.date + c.timeOfDay), c.expected);
}

// January 3 shows an unpadded day beside a padded hour, "Jan 3 04:05:06". In the leap-day row,
// 23:59 plus 59999 ms is 23:59:59.999, which must be cut to second 59 and not rounded into March
// 1. The rows have no name member, so the expected text supplies the test name.
INSTANTIATE_TEST_SUITE_P(
    Dates, UserPoolTimestampTest,
    ::testing::Values(
        TimestampCase{2018y / July / 10, hours{10} + minutes{1}, "Tue Jul 10 10:01:00 UTC 2018"},
        TimestampCase{2026y / January / 3, hours{4} + minutes{5} + seconds{6}, "Sat Jan 3 04:05:06 UTC 2026"},
        TimestampCase{2000y / February / 29, hours{23} + minutes{59} + milliseconds{59999},
                      "Tue Feb 29 23:59:59 UTC 2000"},
        TimestampCase{1970y / January / 1, milliseconds{0}, "Thu Jan 1 00:00:00 UTC 1970"},
        TimestampCase{2026y / December / 27, hours{12}, "Sun Dec 27 12:00:00 UTC 2026"}),
    [](const auto& info) { return testing_support::CaseName(info.param.expected); });

}  // namespace
}  // namespace Halvorn
