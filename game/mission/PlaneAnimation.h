// `PlaneAnimation`: a looping sprite animation for animated planes and effects. Frames change every
// 0.1 s of real time, either looping forward or, with IsReturnBack, back and forth with a 2 s hold at
// each end. It restarts from frame 0 each time the object is shown.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class PlaneAnimation : public engine::Component {
  public:
    engine::SpriteRenderer* SP = nullptr;  // the object's own renderer, taken when shown
    std::vector<engine::SpriteRef> PlaneSprites;
    bool IsReturnBack = false;

    void OnEnable() override;

  private:
    engine::Task SpriteAnimation();
    void Show(size_t frame);
};

}  // namespace game
