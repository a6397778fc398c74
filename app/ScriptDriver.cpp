// Playing a script of player actions into the game: parsing the steps, the input they make, the
// conditions they wait for and the failures they report.
#include "app/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawView.h"
#include "engine/render/Image.h"
#include "engine/render/LogicalScreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiEventSystem.h"

namespace app {
namespace {

using engine::EditKey;
using engine::InputEvent;
using engine::Vec2;

// A drag that names no duration takes a third of a second.
constexpr long kDefaultDragFrames = 20;
// A frame waiting for a file lasts at least this long.
constexpr int kFileWaitMilliseconds = 5;

struct KeyName {
    const char* name;
    EditKey key;
};

// Names match exactly, case included. The unknown-key message in ParseStep lists them by hand, so
// a key added here has to be added there too.
constexpr KeyName kKeys[] = {
    {"Enter", EditKey::Enter},      {"Backspace", EditKey::Backspace},
    {"Delete", EditKey::Delete},    {"Escape", EditKey::Escape},
    {"Tab", EditKey::Tab},          {"Shift+Tab", EditKey::BackTab},
    {"Ctrl+A", EditKey::SelectAll}, {"Left", EditKey::Left},
    {"Right", EditKey::Right},      {"Home", EditKey::Home},
    {"End", EditKey::End},
};

std::string_view Trimmed(std::string_view text) {
    // '\r' counts as space so that script lines ending in CRLF parse like the others. The result
    // is a view into `text`, so the caller's characters must outlive it.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The number has to use up the whole text, so "", "12x", "-3" and values too large for a long are
// refused. `out` can be written even then ("12x" leaves 12 in it), so a caller with a default to
// keep passes a separate variable.
bool WholeNumber(std::string_view text, long& out) {
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc{} && last == text.data() + text.size() && out >= 0;
}

bool Number(std::string_view text, float& out) {
    // strtof needs a terminated string, which a view does not promise, hence the copy. Trimming it
    // first lets a point be written as "10 , 20".
    const std::string copy(Trimmed(text));
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // strtof also accepts "inf" and "nan" and turns "1e99" into infinity; isfinite refuses all
    // three, so no such value reaches a point or a fill amount.
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

std::optional<ScriptCondition> ParseCondition(std::string_view text) {
    // Only the first colon splits, so the subject may hold more of them: "log:error: disk" looks
    // for "error: disk". An empty subject or an unknown kind gives no condition.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 == text.size()) {
        return std::nullopt;
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string subject(text.substr(colon + 1));
    using Kind = ScriptCondition::Kind;
    if (kind == "shown") {
        return ScriptCondition{Kind::Shown, subject, {}};
    }
    if (kind == "hidden") {
        return ScriptCondition{Kind::Hidden, subject, {}};
    }
    if (kind == "drawn") {
        return ScriptCondition{Kind::Drawn, subject, {}};
    }
    if (kind == "focus") {
        return ScriptCondition{Kind::Focus, subject, {}};
    }
    if (kind == "log") {
        return ScriptCondition{Kind::Log, subject, {}};
    }
    if (kind == "file") {
        return ScriptCondition{Kind::File, subject, {}};
    }
    if (kind == "fill") {
        // The last mark splits, so the path itself may contain one. "fill:UI/Bar<0.25" becomes
        // FillBelow with the path "UI/Bar" and the amount 0.25.
        const std::size_t mark = subject.find_last_of("<>");
        float amount = 0;
        if (mark == std::string::npos || mark == 0 ||
            !Number(std::string_view(subject).substr(mark + 1), amount)) {
            return std::nullopt;
        }
        return ScriptCondition{
            subject[mark] == '<' ? Kind::FillBelow : Kind::FillAbove, subject.substr(0, mark), {}, amount};
    }
    if (kind == "sprite") {
        const std::size_t mark = subject.find('=');
        if (mark == std::string::npos || mark == 0 || mark + 1 == subject.size()) {
            return std::nullopt;
        }
        return ScriptCondition{Kind::Sprite, subject.substr(0, mark), subject.substr(mark + 1)};
    }
    if (kind == "moving") {
        return ScriptCondition{Kind::Moving, subject, {}};
    }
    if (kind == "text") {
        // The first '=' or '~' picks both the split and the comparison, so the text after it may
        // contain either: "text:A/B=x~y" wants exactly "x~y". That text may also be empty, and
        // "text:A/B=" then holds for an empty label.
        const std::size_t mark = subject.find_first_of("=~");
        if (mark == std::string::npos || mark == 0) {
            return std::nullopt;
        }
        return ScriptCondition{subject[mark] == '=' ? Kind::TextEquals : Kind::TextContains,
                               subject.substr(0, mark), subject.substr(mark + 1)};
    }
    return std::nullopt;
}

// "[N:]condition" of wait and fly.
bool ParseBoundedCondition(std::string_view value, ScriptStep& step) {
    step.frames = kDefaultWaitFrames;
    const std::size_t colon = value.find(':');
    long bound = 0;
    // What stands before the first colon is a bound only if it is a number: "30:shown:UI/Home"
    // waits 30 frames, while "shown:UI/Home" keeps the default. The separate `bound` protects that
    // default from a half-parsed number.
    if (colon != std::string_view::npos && WholeNumber(value.substr(0, colon), bound)) {
        step.frames = bound;
        value.remove_prefix(colon + 1);
    }
    const auto condition = ParseCondition(value);
    if (!condition) {
        return false;
    }
    step.condition = *condition;
    return true;
}

// "X,Y>X,Y[>...][@N]"
bool ParseDrag(std::string_view value, ScriptStep& step) {
    step.frames = kDefaultDragFrames;
    if (const std::size_t at = value.find('@'); at != std::string_view::npos) {
        // Zero frames are refused because Continue divides by this count.
        if (!WholeNumber(value.substr(at + 1), step.frames) || step.frames == 0) {
            return false;
        }
        value = value.substr(0, at);
    }
    while (!value.empty()) {
        // Without another '>' find returns npos, which min turns into the length of what is left.
        // The remove_prefix below is clamped in the same way, so the view is never cut past its
        // end and the loop stops after the last point.
        const std::size_t end = std::min(value.find('>'), value.size());
        const std::string_view point = value.substr(0, end);
        const std::size_t comma = point.find(',');
        Vec2 p;
        if (comma == std::string_view::npos || !Number(point.substr(0, comma), p.x) ||
            !Number(point.substr(comma + 1), p.y)) {
            return false;
        }
        step.points.push_back(p);
        value.remove_prefix(std::min(end + 1, value.size()));
    }
    // Continue moves between pairs of points and computes size() - 2, which would wrap around for
    // fewer than two.
    return step.points.size() >= 2;
}

// The result is the error message; nullopt means that `step` has been filled in. The value is
// everything after the first colon, untrimmed, so "type: hi" types a leading space.
std::optional<std::string> ParseStep(std::string_view written, ScriptStep& step) {
    const std::size_t colon = written.find(':');
    const std::string_view verb = written.substr(0, colon);
    const std::string value(colon == std::string_view::npos ? "" : written.substr(colon + 1));
    const std::string quoted = "script step '" + std::string(written) + "'";
    using Kind = ScriptStep::Kind;
    step.text = value;
    if (verb == "quit") {
        step.kind = Kind::Quit;
        return std::nullopt;
    }
    // An empty text is valid for "type" alone; the other verbs that get this far need something to
    // act on.
    if (value.empty() && verb != "type") {
        return quoted + " needs a value after ':'";
    }
    if (verb == "call") {
        step.kind = Kind::Call;
    } else if (verb == "click") {
        step.kind = Kind::Click;
    } else if (verb == "tap") {
        step.kind = Kind::Tap;
    } else if (verb == "type") {
        step.kind = Kind::Type;
    } else if (verb == "screenshot") {
        step.kind = Kind::Screenshot;
    } else if (verb == "print") {
        step.kind = Kind::Print;
    } else if (verb == "touch") {
        step.kind = Kind::Touch;
    } else if (verb == "key") {
        step.kind = Kind::Key;
        const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [&value](const KeyName& key) { return value == key.name; });
        if (found == std::end(kKeys)) {
            return quoted +
                   ": unknown key (Enter, Backspace, Delete, Escape, Tab, Shift+Tab, Ctrl+A, Left, Right, "
                   "Home or End)";
        }
        step.key = found->key;
    } else if (verb == "frames") {
        step.kind = Kind::Frames;
        if (!WholeNumber(value, step.frames)) {
            return quoted + " needs a whole number of frames";
        }
    } else if (verb == "drag") {
        step.kind = Kind::Drag;
        if (!ParseDrag(value, step)) {
            return quoted + " needs two or more points X,Y>X,Y and at most a frame count @N";
        }
    } else if (verb == "wait" || verb == "fly" || verb == "check") {
        step.kind = verb == "wait" ? Kind::Wait : verb == "fly" ? Kind::Fly : Kind::Check;
        // These three keep the whole written step, verb included, because Start, Continue and
        // Describe print it in their reports. The other kinds keep just the value.
        step.text = std::string(written);
        // The "0:" takes the place of the frame bound, so a check has none of its own:
        // "check:5:shown:A" leaves "5:shown:A" as the condition, which is refused because "5" is
        // no kind.
        const bool parsed = step.kind == Kind::Check ? ParseBoundedCondition("0:" + value, step)
                                                     : ParseBoundedCondition(value, step);
        if (!parsed) {
            return quoted +
                   " needs a condition: shown:PATH, hidden:PATH, text:PATH=TEXT, text:PATH~TEXT, focus:PATH, "
                   "log:TEXT, file:FILE, fill:PATH<AMOUNT, fill:PATH>AMOUNT, sprite:PATH=NAME or moving:PATH";
        }
    } else {
        return quoted +
               ": unknown action (call, click, tap, type, key, drag, frames, wait, check, fly, screenshot, "
               "print, touch or quit)";
    }
    return std::nullopt;
}

// Where the finger is `frame` frames into a flight: a slow weave across the lower play area, where the
// player's plane flies (the drag keeps the plane's offset from the finger).
Vec2 WeaveAt(long frame) {
    // On the 540 x 960 canvas x runs from 100 to 440 and y from 730 to 850, beginning at (270,
    // 790) for frame 0. One sweep across and back takes about 7 seconds, one rise and fall about
    // 16.
    const double seconds = double(frame) / 60.0;
    return {float(270.0 + 170.0 * std::sin(seconds * 0.9)), float(790.0 - 60.0 * std::sin(seconds * 0.4))};
}

const engine::GameObject* Object(const engine::Scene& scene, const std::string& path) {
    return scene.Get(scene.Find(path));
}

// The text a label or a text field at the object shows, or null.
bool IsWithin(const engine::Scene& scene, engine::ObjectHandle object, engine::ObjectHandle root) {
    // Climbs from the object through its parents until it meets `root`, so an object counts as
    // being within itself.
    for (const engine::GameObject* at = scene.Get(object); at != nullptr;
         at = scene.Get(at->GetTransform().Parent())) {
        if (at->Handle() == root) {
            return true;
        }
    }
    return false;
}

// Whether something the object at `path` or an object below it draws shows its centre on screen: the
// point is on the canvas and no renderer drawn later, outside that object, covers it.
bool Drawn(const engine::Scene& scene, const std::string& path) {
    const engine::GameObject* root = Object(scene, path);
    if (root == nullptr || !root->ActiveInHierarchy()) {
        return false;
    }
    engine::DrawList list;
    // The list is collected afresh for each test, so the answer follows the scene as it stands
    // now. A higher index is drawn later and so lies on top.
    list.Collect(scene);
    const auto& items = list.Items();
    const auto bounds = [](const engine::DrawItem& item) {
        // A clipped item counts only with the part inside its clip, both when it is looked for and
        // when it might cover something. One that lies wholly outside its clip has empty bounds
        // and is skipped below.
        const engine::ScreenRect drawn = item.renderer->ScreenBounds(engine::DrawView{});
        return item.clipped ? Intersect(drawn, item.clip) : drawn;
    };
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!IsWithin(scene, items[k].renderer->Handle(), root->Handle())) {
            continue;
        }
        const engine::ScreenRect own = bounds(items[k]);
        if (own.Empty()) {
            continue;
        }
        const engine::Vec2 centre = own.Center();
        const engine::ScreenRect canvas{0, 0, float(engine::kLogicalWidth), float(engine::kLogicalHeight)};
        // A centre off the canvas starts out as covered, which also skips the search for covering
        // items.
        bool covered = !canvas.Contains(centre);
        for (std::size_t later = k + 1; later < items.size() && !covered; ++later) {
            // Bounds decide, not pixels: a later renderer covers the point whatever it paints
            // there. Those under the same root are left out, so a button's own label does not hide
            // the button.
            covered = !IsWithin(scene, items[later].renderer->Handle(), root->Handle()) &&
                      bounds(items[later]).Contains(centre);
        }
        if (!covered) {
            return true;
        }
    }
    return false;
}

const std::string* TextAt(const engine::GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // A text field wins over a label on the same object, so its content is what gets compared or
    // printed.
    if (const auto* input = object->GetComponent<engine::TextInput>()) {
        return &input->Text;
    }
    if (const auto* label = object->GetComponent<engine::TextLabel>()) {
        return &label->Text;
    }
    return nullptr;
}

const engine::Image* ImageAt(const engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
}

// A moving object changes at least this share of the pixels it covers from one frame to the next.
constexpr double kMovingShare = 0.01;

// The constructor asks this before it replaces the log sink; a script without a log condition
// leaves logging as it was.
bool WatchesLog(const std::vector<ScriptStep>& steps) {
    return std::any_of(steps.begin(), steps.end(), [](const ScriptStep& step) {
        return (step.kind == ScriptStep::Kind::Wait || step.kind == ScriptStep::Kind::Check ||
                step.kind == ScriptStep::Kind::Fly) &&
               step.condition.kind == ScriptCondition::Kind::Log;
    });
}

}  // namespace

// Log lines seen since the script started, with the place the last matched log condition left off.
// Any thread may log.
struct ScriptDriver::LogLines {
    // Guards `lines` and `matched`: the sink adds lines from whichever thread logs while the
    // script searches them.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::size_t matched = 0;
    engine::LogSink previous;
    bool installed = false;

    // A match uses up its line and the ones before it, so two waits for the same text need two log
    // lines. With the lines a, b, a, taking "a" sets `matched` to 1 and taking "a" again sets it
    // to 3, after which "b" is no longer found. A failed search moves nothing, so a wait can ask
    // again each frame.
    bool Take(const std::string& part) {
        const std::lock_guard lock(mutex);
        for (std::size_t k = matched; k < lines.size(); ++k) {
            if (lines[k].find(part) != std::string::npos) {
                matched = k + 1;
                return true;
            }
        }
        return false;
    }
};

std::variant<std::vector<ScriptStep>, ScriptError> ParseScript(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::size_t start = 0;
    while (start < script.size()) {
        // A ';' or a newline ends a step, so neither can be part of a typed text, and a '#'
        // comment stops at the next ';' as well.
        const std::size_t end = std::min(script.find_first_of(";\n", start), script.size());
        const std::string_view written = Trimmed(std::string_view(script).substr(start, end - start));
        // This has to come before the `continue`, or an empty step would be read again forever.
        start = end + 1;
        if (written.empty() || written.front() == '#') {
            continue;
        }
        ScriptStep step;
        // The first bad step refuses the whole script, so nothing is played from a script with a
        // mistake further down.
        if (const auto error = ParseStep(written, step)) {
            return ScriptError{*error};
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::variant<std::string, ScriptError> ScriptText(const std::string& option) {
    // A leading '@' names a file to read; any other option, an empty one included, is the script
    // itself.
    if (option.empty() || option.front() != '@') {
        return option;
    }
    std::ifstream file(option.substr(1));
    if (!file) {
        return ScriptError{"cannot read the script file " + option.substr(1)};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ScriptDriver::ScriptDriver(std::vector<ScriptStep> steps, ScriptHooks hooks)
    : steps_(std::move(steps)), hooks_(std::move(hooks)), log_(std::make_unique<LogLines>()) {
    if (WatchesLog(steps_)) {
        // The sink keeps this plain pointer. The lines live on the heap behind `log_`, so their
        // address stays the same for as long as the driver owns them.
        LogLines* lines = log_.get();
        lines->installed = true;
        lines->previous = engine::SetLogSink([lines](engine::LogLevel level, std::string_view line) {
            {
                // The lock ends with this block, before the line is passed on. Held longer, it
                // would deadlock if the previous sink logged something itself, since the mutex is
                // not recursive.
                const std::lock_guard lock(lines->mutex);
                lines->lines.emplace_back(line);
            }
            // Watching must not swallow the log: the line goes on to the sink that was there
            // before, or to standard error if there was none.
            if (lines->previous) {
                lines->previous(level, line);
            } else {
                std::cerr << line << '\n';
            }
        });
    }
}

ScriptDriver::~ScriptDriver() {
    // The installed sink points into `log_`, so it has to be taken out here, before the members
    // are destroyed.
    if (log_->installed) {
        engine::SetLogSink(std::move(log_->previous));
    }
}

// Finishes the step under way, then starts further steps until one needs more frames. Steps that
// complete at once therefore share a frame: "type:a;key:Enter;frames:10" injects the text and the
// key together and then waits. After a failure no further step is played.
void ScriptDriver::BeginFrame(engine::Engine& engine) {
    if (!failure_.empty()) {
        return;
    }
    if (active_) {
        if (!Continue(engine)) {
            return;
        }
        active_ = false;
    }
    while (next_ < steps_.size() && failure_.empty()) {
        // `next_` moves on before the step runs, so from here it is the step's number counted from
        // 1, and steps_[next_ - 1] is the step itself. Continue, Describe, Moving and RunEnded
        // rely on this.
        const ScriptStep& step = steps_[next_++];
        if (!Start(engine, step)) {
            active_ = failure_.empty();
            return;
        }
    }
}

// Returns true when the step is over, also when it failed (BeginFrame then stops on `failure_`),
// and false when Continue has to carry it on in later frames.
bool ScriptDriver::Start(engine::Engine& engine, const ScriptStep& step) {
    engine::Scene& scene = engine.GetScene();
    elapsed_ = 0;
    switch (step.kind) {
        case ScriptStep::Kind::Call:
            engine::UiActions::Invoke(step.text);
            return true;
        case ScriptStep::Kind::Click: {
            // A click calls the component directly, without a pointer event, so what lies on top
            // of the object plays no part. Tap goes through the input instead.
            const engine::GameObject* object = Object(scene, step.text);
            engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
            engine::Toggle* toggle = object != nullptr ? object->GetComponent<engine::Toggle>() : nullptr;
            if (button != nullptr) {
                button->Click();
            } else if (toggle != nullptr) {
                toggle->OnPointerClick({});
            } else {
                Fail(engine, "no button or toggle at " + step.text);
            }
            return true;
        }
        case ScriptStep::Kind::Tap: {
            const engine::GameObject* object = Object(scene, step.text);
            const engine::Renderer* renderer =
                object != nullptr ? object->GetComponent<engine::Renderer>() : nullptr;
            // The object itself needs a renderer, since its bounds supply the point to press; one
            // on a child does not help.
            if (renderer == nullptr || !object->ActiveInHierarchy()) {
                Fail(engine, "nothing shown to tap at " + step.text);
                return true;
            }
            const Vec2 centre = renderer->ScreenBounds(engine::DrawView{}).Center();
            Inject(InputEvent::PointerDown(centre));
            Inject(InputEvent::PointerUp(centre));
            return true;
        }
        case ScriptStep::Kind::Type:
            Inject(InputEvent::Text(step.text));
            return true;
        case ScriptStep::Kind::Key:
            Inject(InputEvent::Press(step.key));
            return true;
        case ScriptStep::Kind::Drag:
            // Only the press happens in this frame; Continue makes the moves from the next one on.
            // `fingerDown_` lets Fail lift the finger if the script breaks off.
            finger_ = step.points.front();
            Inject(InputEvent::PointerDown(finger_));
            fingerDown_ = true;
            return false;
        case ScriptStep::Kind::Frames:
            return step.frames == 0;
        case ScriptStep::Kind::Check:
        case ScriptStep::Kind::Wait:
            // The condition is tested in the starting frame, so a wait for something already true
            // costs no frame.
            if (Holds(scene, step.condition)) {
                Report("script: ok " + step.text);
                return true;
            }
            if (step.kind == ScriptStep::Kind::Check || step.frames == 0) {
                Fail(engine, Describe(step));
                return true;
            }
            return false;
        case ScriptStep::Kind::Fly:
            // If the condition already holds, the finger never goes down.
            if (Holds(scene, step.condition)) {
                Report("script: ok " + step.text);
                return true;
            }
            finger_ = WeaveAt(0);
            Inject(InputEvent::PointerDown(finger_));
            fingerDown_ = true;
            return false;
        case ScriptStep::Kind::Screenshot: {
            // The hook returns an error message, and an empty one means success. Without a hook
            // the step fails.
            const std::string error = hooks_.screenshot ? hooks_.screenshot(step.text) : "no display to read";
            if (!error.empty()) {
                Fail(engine, "cannot take the screenshot " + step.text + ": " + error);
            }
            return true;
        }
        case ScriptStep::Kind::Print: {
            const std::string* text = TextAt(Object(scene, step.text));
            if (text == nullptr) {
                Fail(engine, "no label or text field to print at " + step.text);
                return true;
            }
            Report("script: " + step.text + " = " + *text);
            return true;
        }
        case ScriptStep::Kind::Touch: {
            // Creates the file or empties an existing one; nothing is written into it.
            std::ofstream file(step.text, std::ios::trunc);
            if (!file) {
                Fail(engine, "cannot write the file " + step.text);
            }
            return true;
        }
        case ScriptStep::Kind::Quit:
            engine.GetApplication().Quit();
            return true;
    }
    return true;
}

bool ScriptDriver::Continue(engine::Engine& engine) {
    const ScriptStep& step = steps_[next_ - 1];
    ++elapsed_;
    switch (step.kind) {
        case ScriptStep::Kind::Frames:
            // The starting frame is not counted in `elapsed_`: "frames:2" begun in frame 10 is
            // over at the start of frame 13, having let frames 10, 11 and 12 run.
            return elapsed_ > step.frames;  // N whole frames have passed
        case ScriptStep::Kind::Drag: {
            // Segment by segment along the points, each segment taking an equal share of the frames.
            const double along = double(elapsed_) / double(step.frames) * double(step.points.size() - 1);
            // With three points and 20 frames, `along` is 0.5 at frame 5 (halfway through the
            // first segment) and 1.5 at frame 15 (halfway through the second). At frame 20 it is
            // 2.0; the limit keeps the segment at 1 and t becomes 1, so the drag ends exactly on
            // the last point.
            const std::size_t segment = std::min(std::size_t(along), step.points.size() - 2);
            const float t = float(std::min(along - double(segment), 1.0));
            const Vec2 a = step.points[segment];
            const Vec2 b = step.points[segment + 1];
            finger_ = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            Inject(InputEvent::PointerMove(finger_));
            if (elapsed_ < step.frames) {
                return false;
            }
            Inject(InputEvent::PointerUp(finger_));
            fingerDown_ = false;
            return true;
        }
        case ScriptStep::Kind::Wait:
        case ScriptStep::Kind::Fly: {
            const bool holds = Holds(engine.GetScene(), step.condition);
            // The condition is tested before the bound, so it may still come true in the very last
            // frame: "wait:3:..." is tested once at the start and in up to three frames after it.
            if (!holds && elapsed_ < step.frames) {
                if (step.condition.kind == ScriptCondition::Kind::File) {
                    // Another process writes the file: a headless run waiting for it leaves it the CPU.
                    std::this_thread::sleep_for(std::chrono::milliseconds(kFileWaitMilliseconds));
                } else if (step.kind == ScriptStep::Kind::Wait && hooks_.inWallTime && hooks_.inWallTime()) {
                    // Each unmet frame then lasts at least this long, so the bound in frames also
                    // stands for a minimum of real time.
                    std::this_thread::sleep_for(std::chrono::milliseconds(kWallTimeWaitMilliseconds));
                }
                if (step.kind == ScriptStep::Kind::Fly) {
                    finger_ = WeaveAt(elapsed_);
                    Inject(InputEvent::PointerMove(finger_));
                }
                return false;
            }
            // The finger is lifted before the outcome is reported, so the next step starts with no
            // press left over from the flight.
            if (fingerDown_) {
                Inject(InputEvent::PointerUp(finger_));
                fingerDown_ = false;
            }
            if (holds) {
                Report("script: ok " + step.text + " after " + std::to_string(elapsed_) + " frames");
            } else {
                Fail(engine, Describe(step));
            }
            return true;
        }
        default:
            return true;
    }
}

// Testing can change state: a log condition uses up the line it finds and a moving condition
// stores a picture. Call it once per frame for the step under way.
bool ScriptDriver::Holds(const engine::Scene& scene, const ScriptCondition& condition) {
    using Kind = ScriptCondition::Kind;
    switch (condition.kind) {
        case Kind::Shown:
        case Kind::Hidden: {
            const engine::GameObject* object = Object(scene, condition.subject);
            const bool shown = object != nullptr && object->ActiveInHierarchy();
            // An object that does not exist counts as hidden.
            return shown == (condition.kind == Kind::Shown);
        }
        case Kind::Drawn:
            return Drawn(scene, condition.subject);
        case Kind::TextEquals:
        case Kind::TextContains: {
            // The object need not be shown here, and the same goes for a sprite condition; the
            // fill conditions do require it.
            const std::string* text = TextAt(Object(scene, condition.subject));
            if (text == nullptr) {
                return false;
            }
            return condition.kind == Kind::TextEquals ? *text == condition.value
                                                      : text->find(condition.value) != std::string::npos;
        }
        case Kind::Focus:
            // Without the IsSet test, a missing object would match when nothing has the focus, as
            // both handles would be unset.
            return hooks_.ui != nullptr && hooks_.ui->Focused().IsSet() &&
                   hooks_.ui->Focused() == scene.Find(condition.subject);
        case Kind::Log:
            return log_->Take(condition.subject);
        case Kind::File: {
            std::error_code error;
            // The overload with an error code returns false instead of throwing when the path
            // cannot be examined, so a wait simply goes on.
            return std::filesystem::exists(condition.subject, error);
        }
        case Kind::FillBelow:
        case Kind::FillAbove: {
            const engine::GameObject* object = Object(scene, condition.subject);
            const engine::Image* image = ImageAt(object);
            if (image == nullptr || !object->ActiveInHierarchy()) {
                return false;
            }
            // Both comparisons are strict: an amount of exactly 0.5 satisfies neither "<0.5" nor
            // ">0.5".
            return condition.kind == Kind::FillBelow ? image->FillAmount < condition.amount
                                                     : image->FillAmount > condition.amount;
        }
        case Kind::Sprite: {
            const engine::Image* image = ImageAt(Object(scene, condition.subject));
            return image != nullptr && image->Sprite.name == condition.value;
        }
        case Kind::Moving:
            return Moving(scene, condition.subject);
    }
    return false;
}

// Compares the canvas with the picture taken at the previous test of the same step, within the
// object's bounds. The first test of a step has nothing to compare with and gives false, so the
// condition can hold from the second test on.
bool ScriptDriver::Moving(const engine::Scene& scene, const std::string& path) {
    const engine::GameObject* object = Object(scene, path);
    const engine::Renderer* renderer = object != nullptr ? object->GetComponent<engine::Renderer>() : nullptr;
    std::optional<engine::CanvasPixels> picture;
    if (renderer != nullptr && object->ActiveInHierarchy() && hooks_.draw) {
        picture = hooks_.draw();
    }
    if (!picture) {
        // Dropping the old picture keeps a later test from comparing across the gap in which the
        // object was not shown.
        picture_.reset();
        return false;
    }
    const engine::ScreenRect rect = renderer->ScreenBounds(engine::DrawView{});
    // `next_` identifies the step, so a picture left by an earlier moving step is not used.
    const bool compared = picture_ && picturedStep_ == next_;
    // An object of 100 x 50 points needs 50 differing pixels. The minimum of 1 keeps tiny or empty
    // bounds from counting as moving when nothing differs.
    const bool moving =
        compared && engine::DifferingPixels(*picture_, *picture, rect) >=
                        std::max(1.0, kMovingShare * double(rect.width) * double(rect.height));
    picture_ = std::move(picture);
    picturedStep_ = next_;
    return moving;
}

std::string ScriptDriver::Describe(const ScriptStep& step) const {
    const std::string what = "step " + std::to_string(next_) + " '" + step.text + "' ";
    if (step.kind == ScriptStep::Kind::Check) {
        return what + "does not hold";
    }
    return what + "did not hold within " + std::to_string(step.frames) + " frames";
}

// Setting `failure_` is what stops BeginFrame from playing on. A finger still down is lifted so
// that the press does not outlast the script, and the app is asked to quit.
void ScriptDriver::Fail(engine::Engine& engine, const std::string& message) {
    failure_ = "script: " + message;
    engine::LogError(failure_);
    if (fingerDown_) {
        Inject(InputEvent::PointerUp(finger_));
        fingerDown_ = false;
    }
    engine.GetApplication().Quit();
}

// Turns a step cut off by the end of the run into a failure. An earlier failure is kept, and a
// "frames" step cut short is not counted as one.
void ScriptDriver::RunEnded() {
    if (!failure_.empty() || !active_) {
        return;
    }
    const ScriptStep& step = steps_[next_ - 1];
    if (step.kind == ScriptStep::Kind::Wait || step.kind == ScriptStep::Kind::Fly ||
        step.kind == ScriptStep::Kind::Drag) {
        // A drag keeps only its value in `text`, so the verb is put back; a wait or a flight
        // already holds it.
        const std::string written = step.kind == ScriptStep::Kind::Drag ? "drag:" + step.text : step.text;
        failure_ = "script: the run ended during step " + std::to_string(next_) + " '" + written + "'";
        engine::LogError(failure_);
    }
}

void ScriptDriver::Inject(const InputEvent& event) {
    // Without an inject hook the events are dropped and the steps still run their course.
    if (hooks_.inject) {
        hooks_.inject(event);
    }
}

void ScriptDriver::Report(const std::string& line) {
    // Each line is flushed, so a process reading the output sees it as soon as the step is done.
    if (hooks_.out != nullptr) {
        *hooks_.out << line << std::endl;
    }
}

}  // namespace app
