// Playing a script of user actions into the game.
#include "app/ScriptDriver.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiActions.h"

namespace app {

std::variant<std::vector<ScriptStep>, ScriptError> ParseScript(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::size_t start = 0;
    while (start <= script.size()) {
        const std::size_t end = std::min(script.find(';', start), script.size());
        const std::string step = script.substr(start, end - start);
        start = end + 1;
        if (step.empty()) {
            continue;
        }
        const std::size_t colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : step.substr(colon + 1);
        if (value.empty()) {
            return ScriptError{"script step '" + step + "' needs a value after ':'"};
        }
        if (verb == "call") {
            steps.push_back({ScriptStep::Kind::Call, value});
        } else if (verb == "click") {
            steps.push_back({ScriptStep::Kind::Click, value});
        } else if (verb == "frames") {
            long frames = 0;
            const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
            if (error != std::errc{} || last != value.data() + value.size() || frames < 0) {
                return ScriptError{"script step '" + step + "' needs a whole number of frames"};
            }
            steps.push_back({ScriptStep::Kind::Frames, "", frames});
        } else {
            return ScriptError{"script step '" + step + "': unknown action (call, click or frames)"};
        }
    }
    return steps;
}

void ScriptDriver::BeginFrame(engine::Engine& engine) {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    while (next_ < steps_.size() && waitFrames_ == 0) {
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::Call:
                engine::UiActions::Invoke(step.text);
                break;
            case ScriptStep::Kind::Click: {
                engine::Scene& scene = engine.GetScene();
                engine::GameObject* object = scene.Get(scene.Find(step.text));
                engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
                engine::Toggle* toggle = object != nullptr ? object->GetComponent<engine::Toggle>() : nullptr;
                if (button != nullptr) {
                    button->Click();
                } else if (toggle != nullptr) {
                    toggle->OnPointerClick({});
                } else {
                    engine::LogError("script: no button or toggle at " + step.text);
                }
                break;
            }
            case ScriptStep::Kind::Frames:
                waitFrames_ = step.frames;
                break;
        }
    }
}

}  // namespace app
