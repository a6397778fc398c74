// What the level's screen-edge zones use of the screen flow when a boss arrives: the short warning
// banners and the mini boss's health bar. The screen flow component implements it and registers itself
// in `instance` while it lives; gameplay reaches it there without depending on the screens module.
#pragma once

#include "engine/core/References.h"

namespace game {

class MissionWarnings {
  public:
    static inline MissionWarnings* instance = nullptr;

    // Shows warning banner `No` alone for a short while (0 mini boss, 1 main boss, 3 low health).
    virtual void TemperObjOnOff(int No) = 0;

    engine::ObjectRef MiniBossHealthObj;  // the mini boss's health bar on the HUD

  protected:
    ~MissionWarnings() = default;
};

}  // namespace game
