// UiEventSystem: routes input to the UI. A pointer press goes to the top-most UI raycast target under
// it (later in drawing order first; outside its clip area it is not hit); the press, click, drag and
// keyboard-focus handlers are then looked up on that object and its ancestors. A raycast target with
// no handler (a full-screen input blocker image) swallows the press. Widgets that cannot be used
// (not interactable) still swallow it. Handles are kept, never pointers, so a widget destroyed in the
// middle of a press is simply forgotten.
// Keys the focused field does not use: Tab and Shift+Tab move the focus to the next or previous field on
// screen (in drawing order, wrapping), Enter presses the top-most button marked PressedByEnter and Escape
// the one marked PressedByEscape, among those a finger could reach (nothing drawn over their centre).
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
    void FocusNext(Scene& scene, ObjectHandle from, bool forward);
    void PressKeyButton(Scene& scene, EditKey key);
    // Whether a press at the centre of `object`'s bounds would reach the handler T on `object`.
    template <class T>
    bool Reachable(Scene& scene, ObjectHandle object, Vec2 centre);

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
