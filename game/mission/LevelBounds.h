// The vertical limits of a level's scroll: the level object starts at DownLimit and moves down toward
// UpperLimit. The level-scrolling component derives from this class; the mission controller reads the
// limits of the current campaign's level to measure progress.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelBounds : public engine::Component {
  public:
    float DownLimit = 0;
    float UpperLimit = 0;
};

}  // namespace game
