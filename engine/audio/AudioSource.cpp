/*
 * Plays sounds through whichever audio system is current, opening the source's voice on first
 * need. The voice is kept with the serial of the system that opened it, and the methods that use a
 * stored voice first check that serial, so a voice from an earlier system is ignored. Volume and
 * Mute reach the backend as one effective volume.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Null stands for both an empty reference and a failed load, so callers handle the two alike.
ClipHandle LoadClip(AudioSystem& system, const SoundRef& clip) {
    if (!clip) {
        return nullptr;
    }
    ClipResult loaded = system.Clips().Get(clip.name);  // a failure is logged once by the cache
    return loaded ? loaded.Value() : nullptr;
}

}  // namespace

VoiceId AudioSource::Voice() {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr) {
        return VoiceId{};
    }
    // Voice numbers can repeat between systems: number 0 from serial 1 may belong to another
    // source under serial 2, so a changed serial opens a new voice.
    if (!voice_.Valid() || voiceSerial_ != system->Serial()) {
        voice_ = system->Backend().OpenVoice();
        voiceSerial_ = system->Serial();
    }
    return voice_;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        LogWarning("AudioSource on " + Object().Name() + ": cannot play while inactive");
        return;
    }
    AudioSystem* system = AudioSystem::Current();
    const VoiceId voice = Voice();
    if (system == nullptr) {
        return;
    }
    ClipHandle clip = LoadClip(*system, Clip);
    if (clip == nullptr) {
        system->Backend().Stop(voice);  // nothing to play: the source falls silent, as a restart would
        return;
    }
    system->Backend().Play(voice, *clip, EffectiveVolume(), Loop);
}

void AudioSource::Stop() {
    AudioSystem* system = AudioSystem::Current();
    if (system != nullptr && voice_.Valid() && voiceSerial_ == system->Serial()) {
        system->Backend().Stop(voice_);
    }
}

void AudioSource::PlayOneShot(const SoundRef& clip, float volumeScale) {
    AudioSystem* system = AudioSystem::Current();
    if (system == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    if (ClipHandle loaded = LoadClip(*system, clip); loaded != nullptr) {
        // The volume is fixed when the one-shot starts; later SetVolume or SetMute calls reach
        // only the source's own voice.
        system->Backend().PlayOneShot(*loaded, EffectiveVolume() * volumeScale);
    }
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = AudioSystem::Current();
    return system != nullptr && voice_.Valid() && voiceSerial_ == system->Serial() &&
           system->Backend().IsPlaying(voice_);
}

void AudioSource::SetMute(bool mute) {
    Mute = mute;
    // Resends the unchanged Volume so the backend gets the new effective value: at 0.6, muting
    // sends 0 and unmuting sends 0.6 again.
    SetVolume(Volume);
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    AudioSystem* system = AudioSystem::Current();
    if (system != nullptr && voice_.Valid() && voiceSerial_ == system->Serial()) {
        system->Backend().SetVolume(voice_, EffectiveVolume());
    }
}

void AudioSource::OnEnable() {
    if (PlayOnAwake) {
        Play();
    }
}

// The voice stays open for the next Play, and one-shots already started are left to finish.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    AudioSystem* system = AudioSystem::Current();
    if (system != nullptr && voice_.Valid() && voiceSerial_ == system->Serial()) {
        system->Backend().CloseVoice(voice_);
    }
    // Forgotten so that later calls cannot use a closed voice.
    voice_ = VoiceId{};
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", [](Fields<AudioSource>& f) {
        f.Field("Clip", &AudioSource::Clip)
            .Field("Volume", &AudioSource::Volume)
            .Field("Loop", &AudioSource::Loop)
            .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
            .Field("Mute", &AudioSource::Mute);
    });
}

}  // namespace engine
