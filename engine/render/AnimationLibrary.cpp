// AnimationLibrary: reading animator controllers from JSON.
#include "engine/render/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/AssetName.h"
#include "engine/storage/ContentFolder.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads one controller file; every problem names the entry it is in.
class ControllerReader {
  public:
    explicit ControllerReader(std::string file) : file_(std::move(file)) {}

    // Stops at the first problem. States read before it stay in the output, so the caller must
    // discard the controller on failure, as AddFromText does by parsing into a local one.
    ContentStatus Read(std::string_view text, AnimationController& out) {
        // With exceptions off, a syntax error comes back as a discarded value, which has to be
        // tested before anything else is asked of the document.
        const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded()) {
            return Fail("", "not valid JSON");
        }
        if (!document.is_object() || !document.contains("states") || !document["states"].is_array()) {
            return Fail("", "expected an object with an array \"states\"");
        }
        const json& states = document["states"];
        for (std::size_t i = 0; i < states.size(); ++i) {
            AnimationClip clip;
            const std::string entry = "states[" + std::to_string(i) + "]";
            if (ContentStatus status = ReadClip(states[i], entry, clip); !status) {
                return status;
            }
            // AnimationController::Find returns the first match, so a second state of the same
            // name could never be played.
            if (out.Find(clip.name) != nullptr) {
                return Fail(entry, "state \"" + clip.name + "\" is defined twice");
            }
            out.states.push_back(std::move(clip));
        }
        return {};
    }

  private:
    ContentStatus Fail(const std::string& entry, std::string problem) const {
        return ContentError{file_, entry, std::move(problem)};
    }

    // The name is required and is read first; the other members are optional and keep the defaults
    // of AnimationClip when absent. An unknown member is an error, so a misspelt key is reported
    // instead of being ignored.
    ContentStatus ReadClip(const json& state, const std::string& entry, AnimationClip& clip) {
        if (!state.is_object() || !state.contains("name") || !state["name"].is_string() ||
            state["name"].get<std::string>().empty()) {
            return Fail(entry, "expected an object with a non-empty \"name\"");
        }
        clip.name = state["name"].get<std::string>();
        for (const auto& [key, value] : state.items()) {
            // Gives errors a path such as states[2].alpha.
            const std::string where = entry + "." + key;
            bool ok = true;
            if (key == "name") {
                continue;
            } else if (key == "loop" || key == "relative") {
                ok = value.is_boolean();
                if (ok) {
                    (key == "loop" ? clip.loop : clip.relative) = value.get<bool>();
                }
            } else if (key == "next") {
                ok = value.is_string();
                if (ok) {
                    clip.next = value.get<std::string>();
                }
            } else if (key == "frameSeconds") {
                // Tested after conversion to float, so a number too small for a float, which
                // becomes 0, is refused too. FrameAt would stay on frame 0 with such a value.
                ok = value.is_number() && value.get<float>() > 0.0f;
                if (ok) {
                    clip.frameSeconds = value.get<float>();
                }
            } else if (key == "frames") {
                // An empty array passes, since all_of is true for no elements; the clip then has
                // no frames and Animator::Apply leaves the sprite alone.
                ok = value.is_array() && std::all_of(value.begin(), value.end(), [](const json& f) {
                         return f.is_string() && !f.get<std::string>().empty();
                     });
                if (ok) {
                    clip.frames = value.get<std::vector<std::string>>();
                }
            } else if (key == "position" || key == "scale") {
                ok = ReadTrack(value, key == "position" ? clip.position : clip.scale);
            } else if (key == "rotation" || key == "alpha") {
                ok = ReadTrack(value, key == "rotation" ? clip.rotation : clip.alpha);
            } else {
                return Fail(where, "unknown member");
            }
            if (!ok) {
                return Fail(where, Expectation(key));
            }
        }
        return {};
    }

    // Must be kept in step with the keys of ReadClip: a new key without a case here would get the
    // message meant for loop and relative.
    static std::string Expectation(const std::string& key) {
        if (key == "frames") {
            return "expected an array of sprite names";
        }
        if (key == "position" || key == "scale") {
            return "expected keyframes [seconds, [x, y]] in time order";
        }
        if (key == "rotation" || key == "alpha") {
            return "expected keyframes [seconds, number] in time order";
        }
        if (key == "frameSeconds") {
            return "expected a positive number";
        }
        return key == "next" ? "expected a state name" : "expected true or false";
    }

    // The two overloads let ReadTrack parse number and vector tracks with the same code; the type
    // of the output picks the form that is accepted.
    static bool ReadValue(const json& value, float& out) {
        if (!value.is_number()) {
            return false;
        }
        out = value.get<float>();
        return true;
    }
    static bool ReadValue(const json& value, Vec2& out) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            return false;
        }
        out = {value[0].get<float>(), value[1].get<float>()};
        return true;
    }

    // Expects an empty track and appends to it, leaving the keyframes read so far behind on
    // failure. An empty array is refused; a clip that does not animate a property omits the
    // member.
    template <class V>
    static bool ReadTrack(const json& value, Track<V>& track) {
        if (!value.is_array() || value.empty()) {
            return false;
        }
        for (const json& key : value) {
            Keyframe<V> frame;
            // The size is tested before the elements are indexed, and ReadValue fills in the
            // keyframe's value as part of the condition.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                !ReadValue(key[1], frame.value)) {
                return false;
            }
            frame.time = key[0].get<float>();
            // Keeps the order that SampleTrack and Duration rely on. Times 0, 1, 1 are accepted,
            // since equal times make a jump, but 0, 1.2, 0.3 fails at the third.
            if (frame.time < 0.0f || (!track.empty() && frame.time < track.back().time)) {
                return false;
            }
            track.push_back(frame);
        }
        return true;
    }

    std::string file_;
};

}  // namespace

// The result points into the states vector, so it is valid only until that vector changes or the
// controller goes away.
const AnimationClip* AnimationController::Find(std::string_view state) const {
    for (const AnimationClip& clip : states) {
        if (clip.name == state) {
            return &clip;
        }
    }
    return nullptr;
}

AnimationLibrary& AnimationLibrary::Current() {
    static AnimationLibrary library;
    return library;
}

ContentStatus AnimationLibrary::AddFromText(const std::string& name, std::string_view jsonText,
                                            const std::string& file) {
    // Parsed into a local controller, so a malformed text leaves one already stored under this
    // name as it was.
    AnimationController controller;
    if (ContentStatus status = ControllerReader(file).Read(jsonText, controller); !status) {
        return status;
    }
    Add(name, std::move(controller));
    return {};
}

void AnimationLibrary::Add(const std::string& name, AnimationController controller) {
    // Replacing a controller destroys its old clips, so clip pointers taken from it earlier must
    // not be used afterwards.
    controllers_.insert_or_assign(name, std::move(controller));
}

namespace {

ContentStatus LoadFile(AnimationLibrary& library, const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        return ContentError{file.string(), "", "cannot be read"};
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return library.AddFromText(file.stem().string(), text.str(), file.string());
}

}  // namespace

// Stops at the first file that fails; the controllers of files before it in sorted order remain
// loaded.
ContentStatus AnimationLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return {};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the first reported error the same
    // on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (ContentStatus status = LoadFile(*this, file); !status) {
            return status;
        }
    }
    return {};
}

// The map's transparent comparator allows the lookup without building a string. Adding other names
// does not move a stored controller, so the pointer outlives later loads.
const AnimationController* AnimationLibrary::Find(std::string_view name) const {
    auto found = controllers_.find(name);
    return found != controllers_.end() ? &found->second : nullptr;
}

// Each failed name is remembered, so an animator that asks again gets null without another file
// read or log line, until Clear forgets the failures. An empty name gives null without a log line.
const AnimationController* AnimationLibrary::Get(std::string_view name) {
    if (const AnimationController* found = Find(name)) {
        return found;
    }
    if (name.empty() || failed_.contains(name)) {
        return nullptr;
    }
    // Recorded before the attempt, so both failure returns below leave the name marked; only a
    // successful load removes it.
    failed_.emplace(name);  // until it loads
    // Checked before the name becomes part of a file path.
    if (!IsSafeAssetName(name)) {
        LogWarning("animator controller name refused: \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (ContentStatus status = LoadFile(*this, ContentPath("animations") / (std::string(name) + ".json"));
        !status) {
        LogError(status.Error().Message());
        return nullptr;
    }
    // Erased through an iterator, because erasing by string_view directly needs C++23.
    failed_.erase(failed_.find(name));
    return Find(name);
}

}  // namespace engine
