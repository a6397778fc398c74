// Element-wise arithmetic on resource vectors.
#include "game/state/ResourceVector.h"

namespace game {

// Wrapping 32-bit arithmetic: totals are plain int32 counts, and a wrap is defined behaviour here rather
// than signed overflow.
static int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
static int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

void AddResourceVector(std::span<int32_t, kResourceKindCount> totals,
                       std::span<const int32_t, kResourceKindCount> amounts) {
    for (int i = 0; i < kResourceKindCount; ++i) {
        totals[i] = WrappingAdd(totals[i], amounts[i]);
    }
}

void SubtractResourceVector(std::span<int32_t, kResourceKindCount> totals,
                            std::span<const int32_t, kResourceKindCount> amounts) {
    for (int i = 0; i < kResourceKindCount; ++i) {
        totals[i] = WrappingSubtract(totals[i], amounts[i]);
    }
}

bool IsAffordable(std::span<const int32_t, kResourceKindCount> holdings,
                  std::span<const int32_t, kResourceKindCount> price) {
    for (int i = 0; i < kResourceKindCount; ++i) {
        if (holdings[i] < price[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace game
