// EventPump: SDL events to application changes and input events.
#include "engine/render/EventPump.h"

#include <SDL.h>

namespace engine {
namespace {

// Drains SDL's queue and turns each event into at most one application change or one input event.
// Poll passes events one by one to TranslateSdlEvent, which switches on the type and uses the
// small helpers for pointer mapping, editing keys, window changes and pasted text. An event with
// no meaning to the engine comes back empty and is dropped. Pointer positions are right only when
// the letterbox passed in matches the window's current size.
Vec2 MapPointer(const Letterbox& letterbox, int x, int y) {
    return letterbox.WindowToLogical({float(x), float(y)});
}

// Tab and the Ctrl shortcuts are absent because they depend on modifiers and are settled before
// this lookup. Other keys give None, which the caller turns into an empty result.
EditKey EditKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return EditKey::Backspace;
        case SDLK_DELETE:
            return EditKey::Delete;
        case SDLK_LEFT:
            return EditKey::Left;
        case SDLK_RIGHT:
            return EditKey::Right;
        case SDLK_HOME:
            return EditKey::Home;
        case SDLK_END:
            return EditKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return EditKey::Enter;
        case SDLK_ESCAPE:
            return EditKey::Escape;
        default:
            return EditKey::None;
    }
}

AppChange WindowChange(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return AppChange::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return AppChange::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED:
            return AppChange::Paused;
        case SDL_WINDOWEVENT_RESTORED:
            return AppChange::Resumed;
        default:
            return AppChange::None;
    }
}

// Ctrl+V: the clipboard's text, typed as if entered (text fields filter it like typing).
std::optional<InputEvent> PastedText() {
    // SDL allocates this string, so it must be released with SDL_free; the copy below lets that
    // happen before the empty check can return.
    char* clipboard = SDL_GetClipboardText();
    if (clipboard == nullptr) {
        return std::nullopt;
    }
    std::string text(clipboard);
    SDL_free(clipboard);
    if (text.empty()) {
        return std::nullopt;
    }
    return InputEvent::Text(std::move(text));
}

}  // namespace

TranslatedEvent TranslateSdlEvent(const SDL_Event& event, const Letterbox& letterbox) {
    switch (event.type) {
        case SDL_QUIT:
            return {AppChange::Quit, {}};
        case SDL_APP_WILLENTERBACKGROUND:
            return {AppChange::Paused, {}};
        case SDL_APP_DIDENTERFOREGROUND:
            return {AppChange::Resumed, {}};
        case SDL_WINDOWEVENT:
            return {WindowChange(event.window.event), {}};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other buttons give no event, so the pointer behaves like a single finger.
            if (event.button.button != SDL_BUTTON_LEFT) {
                return {};
            }
            const Vec2 p = MapPointer(letterbox, event.button.x, event.button.y);
            return {AppChange::None, event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p)
                                                                       : InputEvent::PointerUp(p)};
        }
        case SDL_MOUSEMOTION:
            return {AppChange::None,
                    InputEvent::PointerMove(MapPointer(letterbox, event.motion.x, event.motion.y))};
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            // The position is SDL's current mouse state, not one stored in the wheel event.
            SDL_GetMouseState(&x, &y);
            // A flipped device reports the opposite sign, so a preciseY of -1.5 becomes 1.5
            // notches. The precise value keeps the fractions that smooth scrolling produces.
            const float notches =
                event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            return {AppChange::None, InputEvent::Wheel(MapPointer(letterbox, x, y), notches)};
        }
        case SDL_TEXTINPUT:
            return {AppChange::None, InputEvent::Text(event.text.text)};
        case SDL_KEYDOWN: {
            const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            // An empty clipboard makes this an empty result. A plain V falls through to None,
            // since typed letters arrive as SDL_TEXTINPUT and would otherwise count twice.
            if (event.key.keysym.sym == SDLK_v && ctrl) {
                return {AppChange::None, PastedText()};
            }
            if (event.key.keysym.sym == SDLK_a && ctrl) {
                return {AppChange::None, InputEvent::Press(EditKey::SelectAll)};
            }
            if (event.key.keysym.sym == SDLK_TAB) {
                const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
                return {AppChange::None, InputEvent::Press(shift ? EditKey::BackTab : EditKey::Tab)};
            }
            const EditKey key = EditKeyOf(event.key.keysym.sym);
            if (key == EditKey::None) {
                return {};
            }
            return {AppChange::None, InputEvent::Press(key)};
        }
        default:
            return {};
    }
}

// Each list keeps the order of arrival, but the order between the two is lost: a press and a focus
// loss in one frame leave one entry in each, with nothing to tell which came first.
void EventPump::Poll(const Letterbox& letterbox, std::vector<InputEvent>& input,
                     std::vector<AppChange>& changes) {
    input.clear();
    changes.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        TranslatedEvent translated = TranslateSdlEvent(event, letterbox);
        if (translated.change != AppChange::None) {
            changes.push_back(translated.change);
        }
        if (translated.input) {
            input.push_back(std::move(*translated.input));
        }
    }
}

void EventPump::SetTextInputActive(bool active) {
    // SDL sends SDL_TEXTINPUT only while text input is on; editing keys still arrive as
    // SDL_KEYDOWN when it is off.
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
