// LoadingSpinner: eases its object half a turn (counter-clockwise, towards 180 degrees), covering
// `speed` of the remaining angle each frame, then snaps back to 0 and starts again. Frame-rate bound on
// purpose: the step is per frame, not per second.
#pragma once

#include "engine/core/Component.h"

namespace Halvorn {

class LoadingSpinner : public engine::Component {
  public:
    float speed = 0.05f;

    void Update() override;

    // One frame's step from `degrees`; the new angle.
    static float Step(float degrees, float speed);
};

}  // namespace Halvorn
