// UiEventSystem: routes input to the UI. A pointer press goes to the top-most UI raycast target under
// it (later in drawing order first; outside its clip area it is not hit); the press, click, drag and
// keyboard-focus handlers are then looked up on that object and its ancestors. A raycast target with
// no handler (a full-screen input blocker image) swallows the press. Widgets that cannot be used
// (not interactable) still swallow it. Handles are kept, never pointers, so a widget destroyed in the
// middle of a press is simply forgotten.
#pragma once

#include "engine/core/ObjectHandle.h"
#include "engine/render/DrawList.h"
#include "engine/render/InputRouter.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class GameObject;

class UiEventSystem final : public InputRouter {
  public:
    static constexpr float kDragThreshold = 8.0f;  // canvas pixels

    void Route(Scene& scene, const InputEvent& event) override;

    // The object of the top-most raycast target at a canvas point, or unset.
    ObjectHandle HitTest(const Scene& scene, Vec2 point);

    // Presses and releases at `point` (scripted clicks).
    void Click(Scene& scene, Vec2 point);
    // Presses and releases at the centre of the object's Image, as a finger would: whatever is on top
    // there gets the click. False (nothing pressed) when the object is gone, inactive or has no Image.
    bool ClickObject(Scene& scene, ObjectHandle object);

    ObjectHandle Focused() const { return focused_; }
    // Gives keyboard focus to `object` (its KeyboardTarget) or, with an unset handle, takes it away.
    void SetFocus(Scene& scene, ObjectHandle object);

  private:
    void PointerDown(Scene& scene, Vec2 point);
    void PointerMove(Scene& scene, Vec2 point);
    void PointerUp(Scene& scene, Vec2 point);
    void Scroll(Scene& scene, Vec2 point, float notches);
    void Keyboard(Scene& scene, const InputEvent& event);

    DrawList list_;
    ObjectHandle pressed_;  // object with the press handler
    ObjectHandle dragged_;  // object with the drag handler that would take a drag
    ObjectHandle focused_;
    bool pointerHeld_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

}  // namespace engine
