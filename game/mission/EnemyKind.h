// The three kinds of enemy: normal planes, the mini boss that ends missions 1 to 9 and the main boss
// that enters in mission 10. `EnemyPlane::PlaneTypes` names this enumeration.
#pragma once

#include <cstdint>

namespace game {

enum class PlaneTypes : int32_t { NormalPlane = 0, MiniBoss = 1, MainBoss = 2 };

}  // namespace game
