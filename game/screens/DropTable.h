// The table of resource drops: how many pickups a destroyed enemy leaves and of which resource kinds,
// by campaign (0 to 4), mission (1 to 10) and enemy kind. Campaigns 0 to 2 drop from their own lists
// (normal enemies) or from every kind a boss can drop; campaigns 3 and 4 drop only the last four kinds.
#pragma once

#include <cstdint>
#include <span>

#include "game/mission/EnemyKind.h"

namespace game {

// Draws integers from `low` to `high` - 1; the game's shared generator in play, a script in tests.
using DrawInteger = int32_t (*)(int32_t low, int32_t high);

// The upper bound R of a normal enemy's drop in campaigns 0 to 2: ((m - 1) / 10 + 1) x (2c + 3) in
// 32-bit floats, rounded to the nearest integer with halves to the even neighbour.
int32_t NormalDropLimit(int32_t campaign, int32_t mission);

// The kinds lists a drop draws from.
struct DropLists {
    std::span<const int32_t> campaignKinds;  // the current campaign's list for normal enemies (0 to 2)
    int32_t bossKindCount = 0;               // kinds 0 .. bossKindCount - 1 for bosses (0 to 2)
};

// How many pickups fall: 0 for an unknown kind of enemy.
int32_t DropCount(int32_t campaign, int32_t mission, PlaneTypes type, DrawInteger draw);

// The kind of one pickup, drawn anew for each; -1 when the list to draw from is empty.
int32_t DropKind(int32_t campaign, PlaneTypes type, const DropLists& lists, DrawInteger draw);

}  // namespace game
