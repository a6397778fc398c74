// Locale-free formatting of the password-claim timestamp.
#include "marketplace/accounts/UserPoolTimestamp.h"

#include <array>
#include <cstdio>

namespace Halvorn {

std::string FormatUserPoolTimestamp(std::chrono::system_clock::time_point when) {
    static constexpr std::array<const char*, 7> weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    using namespace std::chrono;
    // floor rounds towards the past, where a plain cast rounds towards zero. Times before 1970
    // therefore land on the right day, and the time of day below is never negative.
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(when - day)};
    const weekday weekDay{day};

    std::array<char, 48> text{};
    // c_encoding counts from Sunday as 0, which matches the table, while months count from 1 and
    // need the subtraction: July is 7 and reads index 6. The header's example takes 28 characters
    // of the 48.
    std::snprintf(text.data(), text.size(), "%s %s %u %02d:%02d:%02d UTC %d", weekdays[weekDay.c_encoding()],
                  months[static_cast<unsigned>(date.month()) - 1], static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(date.year()));
    return text.data();
}

}  // namespace Halvorn
