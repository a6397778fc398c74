// InputEvent: one input happening, in the engine's terms rather than SDL's. The event pump makes them
// from SDL events; tests make them directly. Pointer positions are logical canvas points (origin
// top-left, y down); the mouse stands in for the finger.
#pragma once

#include <string>

#include "engine/core/Vec2.h"

namespace engine {

enum class InputKind {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,        // `wheel` in notches, positive when turned away from the user (scroll up)
    TextEntered,  // `text`: UTF-8 typed by the keyboard or the input method
    Key,          // `key`: an editing key pressed
};

// Tab and BackTab (Shift+Tab) move between fields; SelectAll is Ctrl+A.
enum class EditKey {
    None,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Enter,
    Escape,
    Tab,
    BackTab,
    SelectAll
};

struct InputEvent {
    InputKind kind = InputKind::PointerMove;
    Vec2 position;  // pointer and wheel events
    float wheel = 0.0f;
    EditKey key = EditKey::None;
    std::string text;

    static InputEvent PointerDown(Vec2 p) { return {InputKind::PointerDown, p, 0.0f, EditKey::None, {}}; }
    static InputEvent PointerMove(Vec2 p) { return {InputKind::PointerMove, p, 0.0f, EditKey::None, {}}; }
    static InputEvent PointerUp(Vec2 p) { return {InputKind::PointerUp, p, 0.0f, EditKey::None, {}}; }
    static InputEvent Wheel(Vec2 p, float notches) {
        return {InputKind::Wheel, p, notches, EditKey::None, {}};
    }
    static InputEvent Text(std::string typed) {
        return {InputKind::TextEntered, {}, 0.0f, EditKey::None, std::move(typed)};
    }
    static InputEvent Press(EditKey key) { return {InputKind::Key, {}, 0.0f, key, {}}; }
};

}  // namespace engine
