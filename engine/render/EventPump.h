// EventPump: drains SDL's event queue each frame. Window events become application changes (quit,
// focus lost or gained, paused while minimised); mouse, wheel, keyboard and text events become
// InputEvents with pointer positions mapped through the letterbox to logical canvas points; Ctrl+V
// types the clipboard's text.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/InputEvent.h"
#include "engine/render/Letterbox.h"

union SDL_Event;

namespace engine {

enum class AppChange { None, Quit, FocusLost, FocusGained, Paused, Resumed };

// The engine's reading of one SDL event: at most one of the two is set.
struct TranslatedEvent {
    AppChange change = AppChange::None;
    std::optional<InputEvent> input;
};

TranslatedEvent TranslateSdlEvent(const SDL_Event& event, const Letterbox& letterbox);

class EventPump {
  public:
    // Appends this frame's input to `input` and app changes to `changes` (both cleared first).
    void Poll(const Letterbox& letterbox, std::vector<InputEvent>& input, std::vector<AppChange>& changes);

    // Text fields ask for typed text while they have keyboard focus (on phones: shows the keyboard).
    static void SetTextInputActive(bool active);
};

}  // namespace engine
