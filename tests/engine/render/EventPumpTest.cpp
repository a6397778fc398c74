// SDL events as the engine reads them: pointer mapping through the letterbox, editing keys, text,
// and the window changes that pause, focus or quit the application.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/EventPump.h"

namespace engine {
namespace {

// Feeds hand-built SDL events to TranslateSdlEvent and checks the returned value, with no window,
// queue or engine involved. The result can carry an input (pointer, key or text) or an application
// change. The letterbox is fixed for a 1920x1080 window, where the 540x960 canvas is scaled by
// 1080 / 960 = 1.125 to about 608 wide, leaving (1920 - 608) / 2 = 656 on each side. Window and
// canvas points thus differ in both offset and scale, and a mapping that forgot either would fail.
const Letterbox kLandscape = FitLogicalCanvas(1920, 1080);  // canvas shown at x 656, 608x1080

// SDL_Event is a union whose `button` member serves both the press and the release, so one helper
// builds either. The rest stays zeroed.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

TEST(EventPump, LeftMouseButtonIsThePointerMappedToCanvasPoints) {
    const TranslatedEvent down =
        TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 960, 540), kLandscape);
    ASSERT_TRUE(down.input.has_value());
    EXPECT_EQ(down.input->kind, InputKind::PointerDown);
    EXPECT_NEAR(down.input->position.x, 270.0f, 0.01f);
    EXPECT_NEAR(down.input->position.y, 480.0f, 0.01f);

    const TranslatedEvent up =
        TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 656, 0), kLandscape);
    ASSERT_TRUE(up.input.has_value());
    EXPECT_EQ(up.input->kind, InputKind::PointerUp);
    EXPECT_NEAR(up.input->position.x, 0.0f, 0.01f);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // Motion events keep their position in another member of the union, so the MouseButton helper
    // does not fit here.
    motion.motion.x = 656 + 225;
    motion.motion.y = 1080;
    const TranslatedEvent moved = TranslateSdlEvent(motion, kLandscape);
    ASSERT_TRUE(moved.input.has_value());
    EXPECT_EQ(moved.input->kind, InputKind::PointerMove);
    EXPECT_NEAR(moved.input->position.x, 225.0f * 540.0f / 608.0f, 0.01f);  // the canvas is shown 608 wide
    EXPECT_NEAR(moved.input->position.y, 960.0f, 0.01f);
}

TEST(EventPump, OtherMouseButtonsAreIgnored) {
    EXPECT_FALSE(
        TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), kLandscape).input);
    EXPECT_FALSE(
        TranslateSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 10, 10), kLandscape).input);
}

TEST(EventPump, WindowEventsBecomeApplicationChanges) {
    const std::pair<Uint8, AppChange> cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, AppChange::FocusLost},
        {SDL_WINDOWEVENT_FOCUS_GAINED, AppChange::FocusGained},
        {SDL_WINDOWEVENT_MINIMIZED, AppChange::Paused},
        {SDL_WINDOWEVENT_RESTORED, AppChange::Resumed},
        {SDL_WINDOWEVENT_MOVED, AppChange::None},
    };
    for (const auto& [windowEvent, change] : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        // The cast makes a failure print the event's number, since a Uint8 would be streamed as a
        // character.
        EXPECT_EQ(TranslateSdlEvent(event, kLandscape).change, change) << int(windowEvent);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(TranslateSdlEvent(quit, kLandscape).change, AppChange::Quit);
}

TEST(EventPump, EditingKeysAndTypedText) {
    struct KeyCase {
        SDL_Keycode sym;
        Uint16 mod;
        EditKey key;
    };
    // The modifier is part of the lookup: Tab becomes BackTab with Shift held, and A selects all
    // with either Ctrl key.
    const KeyCase cases[] = {
        {SDLK_BACKSPACE, KMOD_NONE, EditKey::Backspace},
        {SDLK_DELETE, KMOD_NONE, EditKey::Delete},
        {SDLK_LEFT, KMOD_NONE, EditKey::Left},
        {SDLK_RIGHT, KMOD_NONE, EditKey::Right},
        {SDLK_HOME, KMOD_NONE, EditKey::Home},
        {SDLK_END, KMOD_NONE, EditKey::End},
        {SDLK_RETURN, KMOD_NONE, EditKey::Enter},
        {SDLK_ESCAPE, KMOD_NONE, EditKey::Escape},
        {SDLK_TAB, KMOD_NONE, EditKey::Tab},
        {SDLK_TAB, KMOD_LSHIFT, EditKey::BackTab},
        {SDLK_a, KMOD_LCTRL, EditKey::SelectAll},
        {SDLK_a, KMOD_RCTRL, EditKey::SelectAll},
    };
    for (const auto& [sym, mod, key] : cases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        const TranslatedEvent translated = TranslateSdlEvent(event, kLandscape);
        ASSERT_TRUE(translated.input.has_value()) << sym;
        EXPECT_EQ(translated.input->key, key) << sym;
    }
    SDL_Event letter{};
    letter.type = SDL_KEYDOWN;
    letter.key.keysym.sym = SDLK_a;  // letters arrive as text, not as keys
    // The same key without Ctrl gives no input at all. If it gave one, a typed letter would be
    // entered twice, as a key and as text.
    EXPECT_FALSE(TranslateSdlEvent(letter, kLandscape).input);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text goes beyond ASCII to show that its bytes come through unchanged. It must fit, with
    // its terminator, in the fixed array inside the SDL event.
    std::strcpy(text.text.text, "h\xC3\xA9");
    const TranslatedEvent typed = TranslateSdlEvent(text, kLandscape);
    ASSERT_TRUE(typed.input.has_value());
    EXPECT_EQ(typed.input->kind, InputKind::TextEntered);
    EXPECT_EQ(typed.input->text, "h\xC3\xA9");
}

}  // namespace
}  // namespace engine
