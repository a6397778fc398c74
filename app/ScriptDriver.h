// ScriptDriver: plays a short script of user actions into the running game, for screenshots, smoke runs
// and demonstrations (`skyward --headless --frames 300 --script
// "call:GameSceneUIManager.CampaignButtonClick;frames:30;click:UI/Campaigns/Card0"`). Steps, separated by
// ';', run in order at the start of frames:
//   call:Binding     calls a button handler by its binding name, as a button bound to it would
//   click:Path       clicks the Button (or flips the Toggle, as a tap would) on the scene object at
//                    that path (from the scene root)
//   frames:N         lets N frames pass before the next step
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace app {

struct ScriptStep {
    enum class Kind { Call, Click, Frames };
    Kind kind;
    std::string text;  // binding or path
    long frames = 0;
};

struct ScriptError {
    std::string message;
};

std::variant<std::vector<ScriptStep>, ScriptError> ParseScript(const std::string& script);

class ScriptDriver : public engine::EngineSystem {
  public:
    explicit ScriptDriver(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
    void BeginFrame(engine::Engine& engine) override;

  private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    long waitFrames_ = 0;
};

}  // namespace app
