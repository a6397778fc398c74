// AudioClips: the clip cache. A clip is named by its file stem in the sounds folder ("blast_1" is
// content/sounds/blast_1.wav) and decoded once, on first use. A clip that cannot be loaded is reported
// once and its failure remembered, so a bad file costs one log line, not one per play.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioClips {
  public:
    AudioClips(AudioBackend& backend, std::filesystem::path directory);

    ClipResult Get(std::string_view name);
    // Whether a clip of that name exists as a file (the content check at scene load).
    bool Exists(std::string_view name) const;

    // Clip names are plain file stems: letters, digits, '_' and '-'; anything else (a path) is refused.
    static bool IsClipName(std::string_view name);

  private:
    std::filesystem::path FileOf(std::string_view name) const;

    AudioBackend& backend_;
    std::filesystem::path directory_;
    std::map<std::string, ClipResult, std::less<>> cache_;
};

}  // namespace engine
