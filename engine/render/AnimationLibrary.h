// AnimationLibrary: the animator controllers of content/animations/, each a named set of states
// (see AnimationClip.h for the file format), loaded at start-up. Animators look their controller up
// here by name. A malformed file is a content error naming the file and the entry.
#pragma once

#include <filesystem>
#include <map>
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
    void Clear() { controllers_.clear(); }

    const AnimationController* Find(std::string_view name) const;

  private:
    std::map<std::string, AnimationController, std::less<>> controllers_;
};

}  // namespace engine
