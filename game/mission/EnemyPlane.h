// `EnemyPlane`: an enemy of a level. This is its part in the level's flow: whether it is in play (set by
// the screen-edge zones), which kind of plane it is, and its restart each time it is shown. Firing,
// patrol, health and destruction belong to the enemy's behaviour and build on these fields.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class EnemyPlane : public engine::Component {
  public:
    enum class PlaneTypes : int32_t { NormalPlane = 0, MiniBoss = 1, MainBoss = 2 };

    PlaneTypes PlaneType = PlaneTypes::NormalPlane;
    // In play: fires, moves and can be targeted. Written by the zones at the screen edges.
    bool isOnGamePlay = false;

    // Showing the enemy restarts it: it waits outside play until it reaches the top of the screen.
    void OnEnable() override;
};

}  // namespace game
