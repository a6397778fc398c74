// The end-of-mission accounting: the mission tally (one count per resource kind collected) is shared out
// by how far the level was flown. The player keeps (Percentage - 40) / 100 of each count, so 60 % at the
// end of the level and nothing at 40 % or less; the rest is lost to repairs.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace game {

// The share kept of `collected` at `percentage` of the level: computed in 32-bit floats, rounded to the
// nearest integer with halves to the even neighbour, and clamped to 0..collected so a short flight
// never takes resources away and an overshoot past 100 % never gives more than was collected.
int32_t KeptShare(int32_t collected, float percentage);

// The kept share in percent of what was collected, for the result panels: 60 at the end of the level,
// 0 at 40 % or less (and for a level of no length).
float KeptSharePercent(float percentage);

// Replaces each tally entry by its kept share and writes collected minus kept into the same entry of
// `repair`. Returns how many entries keep more than 0. Both spans have the same length.
int ShareOutTally(std::span<int32_t> tally, std::span<int32_t> repair, float percentage);

// A count for the result panels with at least three digits and leading zeros: 7 -> "007", 1234 ->
// "1234", -5 -> "-005".
std::string FormatD3(int32_t count);

}  // namespace game
