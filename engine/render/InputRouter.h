// InputRouter: where the display system hands each input event after gameplay's pointer state has
// seen it (the UI event system implements it).
#pragma once

namespace engine {

class Scene;
struct InputEvent;

class InputRouter {
  public:
    virtual ~InputRouter() = default;
    virtual void Route(Scene& scene, const InputEvent& event) = 0;
};

}  // namespace engine
