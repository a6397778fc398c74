// AudioBackend: the sound device seen by the engine. A voice is one playing slot that restarts when it
// is played again (an audio source owns one); one-shots overlap on their own slots. The SDL_mixer
// backend plays for real; tests use a backend that records the calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceId {
    std::int32_t value = -1;
    bool Valid() const { return value >= 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Decodes `file` into a clip called `name`; a missing or undecodable file is an error naming it.
    virtual ClipResult Load(const std::string& name, const std::filesystem::path& file) = 0;

    virtual VoiceId OpenVoice() = 0;
    virtual void CloseVoice(VoiceId voice) = 0;
    // Starts `clip` on the voice from its beginning, cutting off what the voice was playing.
    virtual void Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Plays `clip` once beside everything else.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
};

}  // namespace engine
