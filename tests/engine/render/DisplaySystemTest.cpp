// The display system in the engine's frame: SDL window events reach the application, pointer events
// reach gameplay's Input and then the input router, and frames are drawn and presented.
#include "engine/render/DisplaySystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/render/InputRouter.h"

namespace engine::testing {
namespace {

// Runs a display system inside the engine's frame on a headless window. Events are either pushed
// onto SDL's queue, to be picked up by the next Step, or handed straight to Inject. The outcome is
// read from the application's flags, the static Input state, the canvas, and a router that merely
// records the kind and text of what it receives. The system and the router are static and outlive
// a single test, so SetUp clears what the last test left before it adds the system to the new
// engine.
class RecordingRouter final : public InputRouter {
  public:
    void Route(Scene& /*scene*/, const InputEvent& event) override {
        kinds.push_back(event.kind);
        texts.push_back(event.text);
    }
    std::vector<InputKind> kinds;
    std::vector<std::string> texts;
};

class DisplaySystemTest : public HeadlessDisplay {
  protected:
    void SetUp() override {
        HeadlessDisplay::SetUp();
        // SDL's queue belongs to the process, not to the test. Events left on it would be handled
        // in this test's first Step.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::Reset();
        router_.kinds.clear();
        router_.texts.clear();
        // Built on the first test rather than as a static initialiser, because the graphics it
        // needs exist only once the suite's set-up has run.
        if (system_ == nullptr) {
            system_ = std::make_unique<DisplaySystem>(GetGraphics());
            system_->SetInputRouter(&router_);
        }
        engine_.AddSystem(*system_);
    }
    static void PushWindowEvent(Uint8 windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        // SDL copies the event into its queue, so the local may go out of scope before the next
        // Step.
        SDL_PushEvent(&event);
    }

    // Systems must outlive the engines they are added to (the fixture's engine dies after its members).
    static inline std::unique_ptr<DisplaySystem> system_;
    static inline RecordingRouter router_;
};

// Both events of a pair are handled within one Step. Focus and pause are separate flags, each
// changed by its own event.
TEST_F(DisplaySystemTest, WindowEventsPauseFocusAndQuitTheApplication) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    engine_.Step(1.0 / 60.0);
    EXPECT_FALSE(engine_.GetApplication().HasFocus());
    EXPECT_TRUE(engine_.GetApplication().IsPaused());

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine_.Step(1.0 / 60.0);
    EXPECT_TRUE(engine_.GetApplication().HasFocus());
    EXPECT_FALSE(engine_.GetApplication().IsPaused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine_.Step(1.0 / 60.0);
    EXPECT_TRUE(engine_.GetApplication().QuitRequested());
}

TEST_F(DisplaySystemTest, PointerEventsFeedInputForOneFrameEdgesAndTheRouter) {
    system_->Inject(engine_, InputEvent::PointerDown({100, 200}));
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{100, 200}));
    engine_.Step(1.0 / 60.0);  // a new frame: the press edge is over, the pointer still held
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    system_->Inject(engine_, InputEvent::PointerMove({120, 210}));
    system_->Inject(engine_, InputEvent::PointerUp({130, 220}));
    // No Step lies between the move, the release and these checks: Inject updates Input at once,
    // and the release edge is visible in the same frame.
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{130, 220}));
    EXPECT_EQ(router_.kinds,
              (std::vector<InputKind>{InputKind::PointerDown, InputKind::PointerMove, InputKind::PointerUp}));
}

TEST_F(DisplaySystemTest, PointerInWorldUnitsGoesThroughTheMainCamera) {
    // (270, 480) is the centre of the 540x960 canvas, which is the world origin while the scene
    // has no camera.
    system_->Inject(engine_, InputEvent::PointerDown({270, 480}));
    EXPECT_EQ(Input::PointerWorldPosition(*scene_), (Vec2{0, 0}));
    MakeObject("Camera", {50, 100}).AddComponent<Camera>();
    system_->Inject(engine_, InputEvent::PointerMove({0, 0}));
    // The canvas's top left corner lies 270 left of the camera and 480 above it, giving (-220,
    // 580). World y grows upwards while canvas y grows downwards.
    EXPECT_EQ(Input::PointerWorldPosition(*scene_), (Vec2{50 - 270, 100 + 480}));
}

TEST_F(DisplaySystemTest, MousePushedThroughSdlArrivesMappedToTheCanvas) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 270;  // the headless window is 540x960: canvas points are window points
    down.button.y = 100;
    SDL_PushEvent(&down);
    engine_.Step(1.0 / 60.0);
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{270, 100}));
}

TEST_F(DisplaySystemTest, CtrlVTypesTheClipboardText) {
    ASSERT_EQ(SDL_SetClipboardText("code-1234"), 0) << SDL_GetError();
    SDL_Event paste{};
    paste.type = SDL_KEYDOWN;
    paste.key.keysym.sym = SDLK_v;
    paste.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&paste);
    engine_.Step(1.0 / 60.0);
    // The key press must yield a single text event and no key event of its own. Asserting this
    // first also keeps front() off an empty list.
    ASSERT_EQ(router_.kinds, (std::vector<InputKind>{InputKind::TextEntered}));
    EXPECT_EQ(router_.texts.front(), "code-1234");
}

TEST_F(DisplaySystemTest, FrameDrawsTheSceneIntoTheCanvas) {
    auto& image = MakeObject("Panel").AddComponent<Image>();
    image.Size = {50, 50};
    image.Color = {0, 1, 0, 1};
    engine_.Step(1.0 / 60.0);
    IoResult<CanvasPixels> canvas = GetDisplay().ReadCanvas();
    ASSERT_TRUE(canvas.Ok());
    // The 50x50 panel sits at the world origin and so covers the canvas centre, while (10, 10)
    // lies well outside it and shows the background.
    EXPECT_TRUE(Near(canvas.Value().At(270, 480), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(canvas.Value().At(10, 10), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::testing
