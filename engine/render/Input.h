// Input: the primary pointer as gameplay reads it (a touch, or the left mouse button): held now,
// pressed or released during this frame, and where, in logical canvas points. Convert to world
// coordinates with Camera::ScreenToWorld. Fed by the render system's event pump each frame; tests
// feed it with InputEvents.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/InputEvent.h"

namespace engine {

class Scene;

struct PointerState {
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 position;
};

class Input {
  public:
    static bool GetPointer() { return state_.held; }
    static bool GetPointerDown() { return state_.pressedThisFrame; }
    static bool GetPointerUp() { return state_.releasedThisFrame; }
    static Vec2 PointerPosition() { return state_.position; }
    // The pointer in world units, through the scene's main camera (or the default view).
    static Vec2 PointerWorldPosition(const Scene& scene);

    // Start of a frame: the pressed and released edges of the last frame end.
    static void BeginFrame();
    static void Feed(const InputEvent& event);
    static void Reset() { state_ = {}; }

  private:
    static inline PointerState state_;
};

}  // namespace engine
