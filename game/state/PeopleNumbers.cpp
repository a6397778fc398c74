// Numbers as a player reads them.
#include "game/state/PeopleNumbers.h"

#include <cmath>
#include <cstdio>

namespace game {

// Rounds to hundredths, prints two decimals, then strips zeros and a bare point. The point stops
// the stripping, so 100 goes from "100.00" to "100", not "1". NaN, infinity and tiny negatives
// such as -0.001 give "0".
std::string FormatForPeople(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    const double hundredths = std::round(value * 100.0);
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
    std::string shown = text;
    while (shown.back() == '0') {
        shown.pop_back();
    }
    if (shown.back() == '.') {
        shown.pop_back();
    }
    return shown == "-0" ? "0" : shown;
}

std::string FormatHaveNeed(int64_t have, int64_t need) {
    return std::to_string(have) + " / " + std::to_string(need);
}

}  // namespace game
