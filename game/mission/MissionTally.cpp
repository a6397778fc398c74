// Sharing out the mission tally.
#include "game/mission/MissionTally.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace game {

int32_t KeptShare(int32_t collected, float percentage) {
    // Written step by step so each intermediate is a 32-bit float, as the accounting is defined.
    const float fraction = (percentage - 40.0f) / 100.0f;
    const float share = fraction * static_cast<float>(collected);
    // nearbyint rounds in the default mode, to nearest with ties to even: 2.5 -> 2, 3.5 -> 4.
    const float rounded = std::nearbyint(share);
    const int32_t upper = std::max<int32_t>(collected, 0);
    if (!(rounded > 0.0f)) {
        return 0;  // also catches NaN from a level of zero length
    }
    return rounded >= static_cast<float>(upper) ? upper : static_cast<int32_t>(rounded);
}

float KeptSharePercent(float percentage) {
    const float kept = percentage - 40.0f;
    return kept > 0.0f ? std::min(kept, 100.0f) : 0.0f;  // NaN compares false: 0
}

int ShareOutTally(std::span<int32_t> tally, std::span<int32_t> repair, float percentage) {
    assert(tally.size() == repair.size() && "the repair share has one entry per tally entry");
    int positive = 0;
    for (size_t j = 0; j < tally.size(); ++j) {
        const int32_t collected = tally[j];
        const int32_t kept = KeptShare(collected, percentage);
        tally[j] = kept;
        repair[j] = collected - kept;
        positive += kept > 0 ? 1 : 0;
    }
    return positive;
}

std::string FormatD3(int32_t count) {
    char text[16];
    const long long value = count;
    std::snprintf(text, sizeof text, value < 0 ? "-%03lld" : "%03lld", value < 0 ? -value : value);
    return text;
}

}  // namespace game
