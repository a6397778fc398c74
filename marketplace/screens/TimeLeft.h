// TimeLeft: the time-left text of a lot, from its ISO 8601 expiration and the current time. Both sides
// are compared as UTC instants: an expiration ending in Z is UTC, one with an offset is moved to UTC by
// it, one with neither is taken as UTC (the service writes UTC). The text names the next whole unit
// above the time left, so it is always true: "Less than 3 Days" for 2 days 23 hours, "Less than 6 Hours"
// for 5 hours 10 minutes, "Less than 15 Minutes" in the last hour, "Ended" once the lot has ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Halvorn {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// "2024-05-04T13:45:10", with optional fraction and "Z" or "+hh:mm" / "-hh:mm"; none when the text is
// not such a date-time (or names an impossible date).
std::optional<UtcTime> ParseIsoDateTime(std::string_view text);

// Whole days from `now` to `expiration`, truncated toward zero.
std::optional<long long> DaysLeft(std::string_view expiration, UtcTime now);

// "Less than 3 Days", "Less than 6 Hours", "Less than 1 Minute", "Ended"; an empty text when the
// expiration is missing or not a date-time.
std::string TimeLeftText(const std::optional<std::string>& expiration, UtcTime now);

// The current time for the screens (the system clock, read in UTC).
UtcTime UtcNow();

}  // namespace Halvorn
