// The shared generator behind RandomRange.
#include "game/mission/GameRandom.h"

#include <random>

namespace game {
namespace {

// Keeps one engine for every draw, seeded from the system on first use, so reseeding it changes
// every later draw.
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int32_t RandomRange(int32_t low, int32_t high) {
    if (high <= low) {
        return low;
    }
    // Both ends of the distribution are inclusive, hence the minus one.
    return std::uniform_int_distribution<int32_t>(low, high - 1)(Generator());
}

void SeedGameRandom(uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace game
