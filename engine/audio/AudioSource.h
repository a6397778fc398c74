// AudioSource: a component that plays sounds from its object. It owns one voice of the current audio
// system: Play() starts its clip from the beginning (cutting off what the source was playing), Stop()
// ends it; PlayOneShot() plays another clip beside it without touching the source's own clip. The
// source stops when its object is deactivated; with PlayOnAwake it starts whenever its object becomes
// active. Mute silences it without stopping it.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/References.h"

namespace engine {

class ComponentRegistry;

class AudioSource : public Component {
  public:
    // Content fields.
    SoundRef Clip;
    float Volume = 1.0f;
    bool Loop = false;
    bool PlayOnAwake = false;
    bool Mute = false;

    void Play();
    void Stop();
    void PlayOneShot(const SoundRef& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;

    void SetMute(bool mute);
    void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float EffectiveVolume() const { return Mute ? 0.0f : Volume; }
    // The voice on the current system, opened on first use; invalid when there is no system.
    VoiceId Voice();

    VoiceId voice_;
    std::uint64_t voiceSerial_ = 0;  // the system the voice belongs to
};

// Registers AudioSource for content.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
