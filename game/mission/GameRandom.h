// The game's one shared random generator: drop counts and kinds, pickup and coin pushes, patrol
// targets. Tests seed it to make a run repeatable.
#pragma once

#include <cstdint>

namespace game {

// A uniformly drawn integer from `low` to `high` - 1 (`high` excluded); `low` when the range is empty.
int32_t RandomRange(int32_t low, int32_t high);

// Restarts the sequence from `seed`.
void SeedGameRandom(uint32_t seed);

}  // namespace game
