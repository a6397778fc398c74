// TimeLeft: a small strict ISO 8601 reader and the days-left text.
#include "marketplace/screens/TimeLeft.h"

#include <cctype>
#include <charconv>

namespace Halvorn {
namespace {

// Reads exactly `digits` decimal digits at `at`, advancing it.
std::optional<int> Digits(std::string_view text, size_t& at, size_t digits) {
    // The length is checked before a character is read, and `at` moves only after all digits were
    // read, so a failed read leaves the position unchanged.
    if (at + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        // isdigit is undefined for negative values, which a plain char can hold for non-ASCII
        // text, hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    at += digits;
    return value;
}

// Advances only on a match, so callers can also use it to test for optional parts such as the
// fraction or the Z.
bool Expect(std::string_view text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

std::optional<UtcTime> ParseIsoDateTime(std::string_view text) {
    using namespace std::chrono;
    size_t at = 0;
    const auto year = Digits(text, at, 4);
    if (!year || !Expect(text, at, '-'))
        return std::nullopt;
    const auto month = Digits(text, at, 2);
    if (!month || !Expect(text, at, '-'))
        return std::nullopt;
    const auto day = Digits(text, at, 2);
    if (!day || !Expect(text, at, 'T'))
        return std::nullopt;
    const auto hour = Digits(text, at, 2);
    if (!hour || !Expect(text, at, ':'))
        return std::nullopt;
    const auto minute = Digits(text, at, 2);
    if (!minute || !Expect(text, at, ':'))
        return std::nullopt;
    const auto second = Digits(text, at, 2);
    // Second 60 is let through as a leap second; the final sum carries it over, so 23:59:60
    // becomes 00:00:00 of the next day.
    if (!second || *hour > 23 || *minute > 59 || *second > 60)
        return std::nullopt;
    milliseconds fraction{0};
    if (Expect(text, at, '.')) {
        // ".5" gives 500 ms and ".1239" gives 100 + 20 + 3 ms: scale reaches 0 after three digits,
        // so further ones are read but add nothing.
        int scale = 100;
        const size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            fraction += milliseconds{(text[at] - '0') * scale};
            scale /= 10;
            ++at;
        }
        if (at == start)
            return std::nullopt;
    }
    minutes offset{0};
    const bool utc = Expect(text, at, 'Z');
    if (!utc && at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at++] == '-' ? -1 : 1;
        const auto offsetHours = Digits(text, at, 2);
        if (!offsetHours)
            return std::nullopt;
        // The result is ignored, which makes the colon optional: "+05:30" and "+0530" both give
        // 330 minutes.
        Expect(text, at, ':');
        const auto offsetMinutes = Digits(text, at, 2);
        if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59)
            return std::nullopt;
        offset = minutes{sign * (*offsetHours * 60 + *offsetMinutes)};
    }
    if (at != text.size())
        return std::nullopt;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    // Month and day were read only as two digits each; this rejects month 13 or February 30 before
    // the conversion to days.
    if (!date.ok())
        return std::nullopt;
    // The offset is subtracted because local time runs ahead of UTC by it: 13:45 at +02:00 is
    // 11:45 UTC.
    return sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second} + fraction - offset;
}

// 47 hours ahead gives 1. A lot that ended 5 hours ago gives 0, as does one ending in 5 hours, so
// 0 does not tell whether it is over.
std::optional<long long> DaysLeft(std::string_view expiration, UtcTime now) {
    const std::optional<UtcTime> end = ParseIsoDateTime(expiration);
    if (!end) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::days>(*end - now).count();
}

std::string TimeLeftText(const std::optional<std::string>& expiration, UtcTime now) {
    const std::optional<UtcTime> end = expiration ? ParseIsoDateTime(*expiration) : std::nullopt;
    if (!end) {
        return {};
    }
    using namespace std::chrono;
    const milliseconds left = *end - now;
    if (left <= milliseconds::zero()) {
        return "Ended";
    }
    // The next whole unit above the time left: what is left is always less than it.
    const auto lessThan = [](long long count, const char* one, const char* many) {
        return "Less than " + std::to_string(count) + " " + (count == 1 ? one : many);
    };
    if (left >= days{1}) {
        // Exactly 24 hours gives 1 + 1, "Less than 2 Days", while 23 hours 30 minutes falls
        // through to "Less than 24 Hours".
        return lessThan(duration_cast<days>(left).count() + 1, "Day", "Days");
    }
    if (left >= hours{1}) {
        return lessThan(duration_cast<hours>(left).count() + 1, "Hour", "Hours");
    }
    // Under a minute the count is 0 + 1, the one case that reaches the singular word.
    return lessThan(duration_cast<minutes>(left).count() + 1, "Minute", "Minutes");
}

UtcTime UtcNow() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

}  // namespace Halvorn
