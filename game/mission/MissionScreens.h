// What the mission controller uses of the screen flow: showing a panel alone, the repair animation and
// the scene objects it changes at the end of a mission. The screen flow component
// derives from this class, declares these fields with its own and implements the operations; the
// mission controller reaches it through its `ScreenFlow` reference.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"

namespace game {

class MissionScreens : public engine::Component {
  public:
    // Shows panel `No` of the full-screen panels alone.
    virtual void PopupOnOff(int No) = 0;
    // The repair animation of the lose-with-repair panel, run as a task of the mission controller.
    virtual engine::Task RepairingPlan() = 0;
    // The resources screen opened from the marketplace sync: the bottom bar's button `No` highlighted,
    // and the screen filled from the totals and shown. A screen flow without them does nothing.
    virtual void DownBtnSpriteSetup(int /*No*/) {}
    virtual void PlayerResourcesButtonClick() {}

    engine::ObjectRef LevelCompleteFillImage;          // progress bar: an image with a fill amount
    engine::ObjectRef PlayerObj;                       // the player's plane, with an animator
    std::vector<engine::ObjectRef> ShieldParticleObj;  // per plane: shield effect
    std::vector<engine::ObjectRef> AirSupportObj;      // per plane: air-support wingman
};

}  // namespace game
