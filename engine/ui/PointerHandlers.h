// The interfaces through which the UI event system talks to widgets. A widget component implements
// the ones it needs; the event system finds them on the object the pointer hit or its ancestors.
#pragma once

#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/render/InputEvent.h"

namespace engine {

struct PointerEventData {
    Vec2 position;       // canvas point now
    Vec2 pressPosition;  // canvas point where the press began
    Vec2 delta;          // movement since the last pointer event
};

// Presses and clicks (buttons, toggles, fields). A press whose release is still on the same handler,
// and that did not turn into a drag, is a click.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
};

// Dragging and wheel scrolling (scroll views). A press that moves beyond the drag threshold becomes
// a drag of the nearest drag handler, and the press handler's click is cancelled.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*data*/) {}
    virtual void OnDrag(const PointerEventData& /*data*/) {}
    virtual void OnEndDrag(const PointerEventData& /*data*/) {}
    virtual void OnScroll(float /*notches*/) {}
};

// Keyboard focus (text fields): given by a press on the widget, taken by a press anywhere else.
class KeyboardTarget {
  public:
    virtual ~KeyboardTarget() = default;
    virtual bool AcceptsFocus() const { return true; }
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    virtual void OnTextEntered(std::string_view /*text*/) {}
    // Returns false when the key ends the editing (Enter, Escape): focus is then released.
    virtual bool OnKey(EditKey /*key*/) { return true; }
};

}  // namespace engine
