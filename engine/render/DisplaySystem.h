// DisplaySystem: plugs the display into the engine's frame. PumpEvents drains SDL (quit, pause and
// focus changes go to the engine; pointer input to Input and then to the input router, usually the
// UI event system); Render draws the scene into the canvas; EndFrame presents it. A headless scripted run
// that nobody watches draws only the frames asked for with DrawNow (screenshots, pixel checks).
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/EventPump.h"
#include "engine/render/InputEvent.h"
#include "engine/render/RenderPass.h"

namespace engine {

class Graphics;
class InputRouter;

class DisplaySystem final : public EngineSystem {
  public:
    explicit DisplaySystem(Graphics& graphics) : graphics_(graphics) {}

    // Not owned; null sends input to gameplay only.
    void SetInputRouter(InputRouter* router) { router_ = router; }

    void PumpEvents(Engine& engine) override;
    void Render(Engine& engine) override;
    void EndFrame(Engine& engine) override;

    // Runs events made in code through the same path as SDL's (tests, scripted runs).
    void Inject(Engine& engine, const InputEvent& event);

    // False: Render and EndFrame draw nothing; only DrawNow does.
    void DrawEveryFrame(bool everyFrame) { everyFrame_ = everyFrame; }
    // Draws the scene as it stands into the canvas and presents it.
    void DrawNow(Engine& engine);

  private:
    void Deliver(Engine& engine, const InputEvent& event);
    void Draw(Engine& engine);

    Graphics& graphics_;
    InputRouter* router_ = nullptr;
    EventPump pump_;
    RenderPass pass_;
    std::vector<InputEvent> input_;
    std::vector<AppChange> changes_;
    bool everyFrame_ = true;
};

}  // namespace engine
