// DisplaySystem: events, drawing and presentation in the frame loop.
#include "engine/render/DisplaySystem.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphics.h"
#include "engine/render/Input.h"
#include "engine/render/InputRouter.h"

namespace engine {

void DisplaySystem::PumpEvents(Engine& engine) {
    // Input begins its frame before Deliver feeds it any of the events polled below.
    Input::BeginFrame();
    pump_.Poll(graphics_.GetDisplay().WindowLetterbox(), input_, changes_);
    // Application changes are handled before all pointer input of the same poll, whatever order
    // they arrived in, so the events are delivered with focus and pause already up to date.
    for (AppChange change : changes_) {
        switch (change) {
            case AppChange::Quit:
                engine.GetApplication().Quit();
                break;
            case AppChange::FocusLost:
                engine.SetApplicationFocus(false);
                break;
            case AppChange::FocusGained:
                engine.SetApplicationFocus(true);
                break;
            case AppChange::Paused:
                engine.SetApplicationPaused(true);
                break;
            case AppChange::Resumed:
                engine.SetApplicationPaused(false);
                break;
            case AppChange::None:
                break;
        }
    }
    for (const InputEvent& event : input_) {
        Deliver(engine, event);
    }
}

void DisplaySystem::Inject(Engine& engine, const InputEvent& event) {
    Deliver(engine, event);
}

void DisplaySystem::Deliver(Engine& engine, const InputEvent& event) {
    // Input receives the event even when there is no router or scene, and it does so first, so
    // code run by the router finds Input already fed.
    Input::Feed(event);
    if (router_ != nullptr && engine.HasScene()) {
        router_->Route(engine.GetScene(), event);
    }
}

void DisplaySystem::Render(Engine& engine) {
    if (everyFrame_) {
        Draw(engine);
    }
}

void DisplaySystem::EndFrame(Engine& /*engine*/) {
    // Tied to the same flag as Render, so a frame that was not drawn is not presented either.
    if (everyFrame_) {
        graphics_.GetDisplay().Present();
    }
}

void DisplaySystem::DrawNow(Engine& engine) {
    // The flag is not consulted here, which is how single frames are shown while drawing every
    // frame is off.
    Draw(engine);
    graphics_.GetDisplay().Present();
}

void DisplaySystem::Draw(Engine& engine) {
    Display& display = graphics_.GetDisplay();
    if (!engine.HasScene()) {
        // The canvas is still cleared to black, or the picture of the previous scene would stay
        // visible.
        display.BeginFrame({0.0f, 0.0f, 0.0f, 1.0f});
        return;
    }
    const Scene& scene = engine.GetScene();
    const Camera* camera = Camera::Main(scene);
    display.BeginFrame(camera != nullptr ? camera->BackgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});
    Canvas canvas(display.Renderer());
    pass_.Draw(scene, canvas);
}

}  // namespace engine
