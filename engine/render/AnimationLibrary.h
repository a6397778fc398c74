// AnimationLibrary: the animator controllers of content/animations/, each a named set of states
// (see AnimationClip.h for the file format), loaded at start-up. Animators look their controller up
// here by name (loading a controller on first use when the start-up did not load the folder). A
// malformed file is a content error naming the file and the entry.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimationController {
    std::vector<AnimationClip> states;
    const AnimationClip* Find(std::string_view state) const;
};

class AnimationLibrary {
  public:
    // The process-wide library animators read.
    static AnimationLibrary& Current();

    // Loads every *.json of `folder` (a missing folder is an empty library); the controller's name is
    // the file name without ".json".
    ContentStatus LoadFolder(const std::filesystem::path& folder);
    // Parses one controller from text and adds it under `name`.
    ContentStatus AddFromText(const std::string& name, std::string_view jsonText, const std::string& file);
    void Add(const std::string& name, AnimationController controller);
    void Clear() {
        controllers_.clear();
        failed_.clear();
    }

    const AnimationController* Find(std::string_view name) const;
    // Find, else loads "animations/<name>.json" of the content folder on first use. A missing or
    // malformed file is logged once and gives null.
    const AnimationController* Get(std::string_view name);

  private:
    std::map<std::string, AnimationController, std::less<>> controllers_;
    std::set<std::string, std::less<>> failed_;
};

}  // namespace engine
