// Input: pointer state from the frame's events.
#include "engine/render/Input.h"

#include "engine/render/Camera.h"

namespace engine {

// Keeps one shared pointer state that gameplay polls. BeginFrame must run before the frame's
// events are fed, because it clears the edges that Feed sets; held and position carry over between
// frames.
Vec2 Input::PointerWorldPosition(const Scene& scene) {
    return WorldView(scene).ToWorld(state_.position);
}

void Input::BeginFrame() {
    state_.pressedThisFrame = false;
    state_.releasedThisFrame = false;
}

void Input::Feed(const InputEvent& event) {
    switch (event.kind) {
        case InputKind::PointerDown:
            state_.held = true;
            // A press and release within one frame leave both edges set, with held already false.
            state_.pressedThisFrame = true;
            state_.position = event.position;
            break;
        case InputKind::PointerMove:
            state_.position = event.position;
            break;
        case InputKind::PointerUp:
            state_.held = false;
            state_.releasedThisFrame = true;
            state_.position = event.position;
            break;
        case InputKind::Wheel:
        case InputKind::TextEntered:
        case InputKind::Key:
            break;
    }
}

}  // namespace engine
