/*
 * Turns a name into a remembered load result: Get looks in the cache, then applies the name rule,
 * and only then asks the backend to decode.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

AudioClips::AudioClips(AudioBackend& backend, std::filesystem::path directory)
    : backend_(backend), directory_(std::move(directory)) {}

bool AudioClips::IsClipName(std::string_view name) {
    return !name.empty() && name.size() <= 100 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

std::filesystem::path AudioClips::FileOf(std::string_view name) const {
    return directory_ / (std::string(name) + ".wav");
}

bool AudioClips::Exists(std::string_view name) const {
    std::error_code error;
    // The name is checked first, so a path such as "../x" never reaches the disk. With the
    // error_code overload, a filesystem failure gives false instead of an exception.
    return IsClipName(name) && std::filesystem::is_regular_file(FileOf(name), error);
}

ClipResult AudioClips::Get(std::string_view name) {
    if (auto found = cache_.find(name); found != cache_.end()) {
        return found->second;
    }
    ClipResult loaded = IsClipName(name)
                            ? backend_.Load(std::string(name), FileOf(name))
                            : ClipResult(IoError{"not a sound clip name: \"" + std::string(name) + "\""});
    if (!loaded) {
        LogError("Audio: " + loaded.Error());
    }
    // Failures are stored too, so a file repaired later is not retried while this cache lives.
    return cache_.emplace(std::string(name), std::move(loaded)).first->second;
}

}  // namespace engine
