// ScriptDriver: plays a script of player actions into the running game, for the journeys of the test
// suite, screenshots, bug reports and demonstrations. The step syntax is documented in app/README.md;
// in short, steps are separated by ';' or new lines ("--script @FILE" reads them from a file, where
// lines starting with '#' are comments), and run in order at the start of frames:
//   call:Binding  click:Path  tap:Path  type:Text  key:Name  drag:X,Y>X,Y[>...][@N]  frames:N
//   wait:[N:]Condition  check:Condition  fly:[N:]Condition  screenshot:File  print:Path  touch:File
//   quit
// Conditions: shown:Path  hidden:Path  drawn:Path  text:Path=Value  text:Path~Part  focus:Path  log:Part
//             file:File  fill:Path<Amount  fill:Path>Amount  sprite:Path=Name  moving:Path
// A wait that does not hold within its bound of frames, a check that does not hold, or a wait still
// running when the run ends fails the run: the driver logs "script: ..." naming the step and the
// condition, asks the app to quit, and Failure() says why (the executable then exits with status 1).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vec2.h"
#include "engine/render/Display.h"
#include "engine/render/InputEvent.h"

namespace engine {
class Scene;
class UiEventSystem;
}  // namespace engine

namespace app {

struct ScriptCondition {
    enum class Kind {
        Shown,
        Hidden,
        Drawn,
        TextEquals,
        TextContains,
        Focus,
        Log,
        File,
        FillBelow,
        FillAbove,
        Sprite,
        Moving
    };
    Kind kind = Kind::Shown;
    std::string subject;  // the path, the log text or the file
    std::string value;    // the text a label is compared with, the sprite's name
    float amount = 0;     // the fill amount compared with
};

struct ScriptStep {
    enum class Kind {
        Call,
        Click,
        Tap,
        Type,
        Key,
        Drag,
        Frames,
        Wait,
        Check,
        Fly,
        Screenshot,
        Print,
        Touch,
        Quit
    };
    Kind kind = Kind::Frames;
    std::string text;  // binding, path, typed text, file; the step as written for Wait, Check and Fly
    long frames = 0;   // Frames: the count; Wait and Fly: the bound; Drag: the frames the drag takes
    engine::EditKey key = engine::EditKey::None;
    std::vector<engine::Vec2> points;  // Drag
    ScriptCondition condition;         // Wait, Check, Fly
};

struct ScriptError {
    std::string message;
};

// The bound of a wait or a flight that names none: 30 seconds of game time.
inline constexpr long kDefaultWaitFrames = 1800;
// The least a frame of a wait lasts while what it waits for comes in wall time (ScriptHooks::inWallTime).
inline constexpr int kWallTimeWaitMilliseconds = 5;

std::variant<std::vector<ScriptStep>, ScriptError> ParseScript(const std::string& script);
// "@FILE" reads the steps from FILE; any other text is the script itself.
std::variant<std::string, ScriptError> ScriptText(const std::string& option);

// What the driver reaches outside the scene; any part may be left empty (unit tests).
struct ScriptHooks {
    // Runs an input event through the same path as the window's (gameplay's pointer, then the UI).
    std::function<void(const engine::InputEvent&)> inject;
    // Writes what the screen shows (the last frame drawn) to a PNG file; returns an error text or "".
    std::function<std::string(const std::filesystem::path&)> screenshot;
    // Draws the scene as it stands and reads the picture back (moving: conditions); none without a display.
    std::function<std::optional<engine::CanvasPixels>()> draw;
    // True while what a wait may be waiting for comes in wall time (an answer over the network, an ad
    // playing; everything outside a flight): a frame of a wait then lasts at least
    // kWallTimeWaitMilliseconds, so its bound of frames gives the services wall time to answer even
    // when headless frames take no time at all.
    std::function<bool()> inWallTime;
    const engine::UiEventSystem* ui = nullptr;  // for focus conditions
    std::ostream* out = nullptr;                // print steps and the "script: ok" lines
};

class ScriptDriver : public engine::EngineSystem {
  public:
    explicit ScriptDriver(std::vector<ScriptStep> steps, ScriptHooks hooks = {});
    ~ScriptDriver() override;
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    void BeginFrame(engine::Engine& engine) override;

    // Call once the run has ended: a wait, flight or drag still running then fails the script.
    void RunEnded();
    // Why the script failed, or empty.
    const std::string& Failure() const { return failure_; }
    bool Finished() const { return next_ >= steps_.size() && !active_; }

  private:
    struct LogLines;

    // Runs the step at next_; false when it takes more frames (it is then active_).
    bool Start(engine::Engine& engine, const ScriptStep& step);
    // Advances the active multi-frame step by one frame; false while it goes on.
    bool Continue(engine::Engine& engine);
    bool Holds(const engine::Scene& scene, const ScriptCondition& condition);
    bool Moving(const engine::Scene& scene, const std::string& path);
    void Fail(engine::Engine& engine, const std::string& message);
    void Inject(const engine::InputEvent& event);
    std::string Describe(const ScriptStep& step) const;
    void Report(const std::string& line);

    std::vector<ScriptStep> steps_;
    ScriptHooks hooks_;
    std::unique_ptr<LogLines> log_;
    std::size_t next_ = 0;
    bool active_ = false;  // steps_[next_ - 1] takes more frames
    long elapsed_ = 0;     // frames the active step has run
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    std::string failure_;
    // moving: the picture drawn for the step at picturedStep_ the frame before.
    std::optional<engine::CanvasPixels> picture_;
    std::size_t picturedStep_ = 0;
};

}  // namespace app
