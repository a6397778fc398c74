// AudioSystem: the process-wide audio service: the backend and the clip cache. The app makes one at
// start-up and it installs itself as the current system for its lifetime; audio sources reach it through
// AudioSystem::Current() and stay silent when there is none. Tests install one over a recording backend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"

namespace engine {

class AudioSystem {
  public:
    AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path soundsDirectory);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The installed system, or null.
    static AudioSystem* Current();

    AudioBackend& Backend() { return *backend_; }
    AudioClips& Clips() { return clips_; }

    // Distinguishes systems over time, so a voice opened on an earlier system is never used on a later one.
    std::uint64_t Serial() const { return serial_; }

  private:
    std::unique_ptr<AudioBackend> backend_;
    AudioClips clips_;
    std::uint64_t serial_;
    AudioSystem* previous_;
};

}  // namespace engine
