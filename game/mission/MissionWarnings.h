// What the level's screen-edge zones and the bosses use of the screen flow: the short warning banners
// and the HUD's two boss health bars (the bar of the boss in play is shown, filled to its health). The screen
// flow component implements it and registers itself in `instance` while it lives; gameplay reaches it there
// without depending on the screens module.
#pragma once

#include "engine/core/References.h"

namespace game {

class MissionWarnings {
  public:
    static inline MissionWarnings* instance = nullptr;

    // Shows warning banner `No` alone for a short while (0 mini boss, 1 main boss, 3 low health).
    virtual void TemperObjOnOff(int No) = 0;

    engine::ObjectRef MiniBossHealthObj;  // the mini boss's health bar on the HUD
    engine::ObjectRef MainBossHealthObj;  // the main boss's, shown in its place when the main boss enters

    // Shows the bar of the boss in play (the main boss's or the mini boss's), hides the other, and fills
    // it to `fraction` of the boss's health.
    void ShowBossHealth(bool mainBoss, float fraction);
    // Fills that boss's bar (its first filled image) to `fraction`, shown or not.
    void SetBossHealth(bool mainBoss, float fraction);

  protected:
    ~MissionWarnings() = default;
};

}  // namespace game
