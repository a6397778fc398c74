// Loads the SRP known-answer table for the tests.
#include "tests/marketplace/accounts/SrpKnownAnswers.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Halvorn::testing {

// Loads the table of SRP cases from a JSON file in the test data directory and shares it with
// every caller. The table sits in a function-local static, so the first call reads the file and
// later calls return the same vector; if loading throws, the static stays unset and the next call
// tries again. ParseTimestamp turns the timestamp text of a case into a time point, so that a test
// can sign in at the recorded moment.
const std::vector<SrpKnownAnswer>& SrpKnownAnswers() {
    static const std::vector<SrpKnownAnswer> table = [] {
        std::ifstream file(SKYWARD_ACCOUNTS_TEST_DATA "/SrpKnownAnswers.json");
        if (!file)
            throw std::runtime_error("cannot open SrpKnownAnswers.json");
        const auto json = nlohmann::json::parse(file);
        std::vector<SrpKnownAnswer> cases;
        for (const auto& entry : json.at("cases")) {
            const auto& expected = entry.at("expected");
            // The values must follow the member order of SrpKnownAnswer: the members are all
            // strings, so two swapped ones would still compile. Only b may be absent; at() throws
            // on any other missing key.
            cases.push_back(SrpKnownAnswer{
                entry.at("name"), entry.at("poolName"), entry.at("userIdForSrp"), entry.at("password"),
                entry.at("poolId"), entry.at("a"), entry.value("b", ""), entry.at("salt"),
                entry.at("secretBlock"), entry.at("timestamp"), expected.at("k"), expected.at("A"),
                expected.at("x"), expected.at("v"), expected.at("B"), expected.at("u"), expected.at("S"),
                expected.at("K"), expected.at("signature")});
        }
        return cases;
    }();
    return table;
}

std::chrono::system_clock::time_point ParseTimestamp(const std::string& text) {
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<char, 4> weekday{};
    std::array<char, 4> month{};
    unsigned day = 0;
    int hour = 0, minute = 0, second = 0, year = 0;
    // Each name buffer holds three letters and the terminator that %3s adds. The year is the
    // seventh conversion and comes after the literal UTC, so a text with another zone stops at six
    // and is refused.
    if (std::sscanf(text.c_str(), "%3s %3s %u %d:%d:%d UTC %d", weekday.data(), month.data(), &day, &hour,
                    &minute, &second, &year) != 7) {
        throw std::runtime_error("bad timestamp " + text);
    }
    unsigned monthNumber = 0;
    while (monthNumber < 12 && std::strcmp(months[monthNumber], month.data()) != 0)
        ++monthNumber;
    using namespace std::chrono;
    // monthNumber counts from zero and std::chrono::month from one: "Jul" is found at index 6 and
    // becomes month 7.
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{monthNumber + 1}, std::chrono::day{day}};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace Halvorn::testing
