// MixerBackend: the audio backend on SDL2_mixer. It opens the sound device with SDL's chosen driver
// and, when that fails (no sound card, headless machine), with SDL's "dummy" driver, which consumes
// the sound silently in real time. If even that fails it logs once and stays silent: clips still load
// (so bad files are reported) but nothing plays. One instance per process.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct MixerOptions {
    std::string driver;  // empty: SDL's choice (the SDL_AUDIODRIVER variable), then "dummy"
    int frequency = 44100;
    int chunkSize = 1024;
};

class MixerBackend final : public AudioBackend {
  public:
    explicit MixerBackend(const MixerOptions& options = {});
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool IsSilent() const { return !open_; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), empty when silent.
    const std::string& DriverName() const { return driver_; }

    ClipResult Load(const std::string& name, const std::filesystem::path& file) override;
    VoiceId OpenVoice() override;
    void CloseVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void PlayOneShot(const AudioClip& clip, float volume) override;

  private:
    bool OpenDevice(const MixerOptions& options);
    bool StartDriver(const std::string& driver);
    int ChannelOf(VoiceId voice) const;

    bool subsystem_ = false;
    bool open_ = false;
    std::string driver_;
    std::vector<bool> voiceInUse_;  // voice i plays on channel kOneShotChannels + i
    int allocatedChannels_ = 0;
    int nextOneShot_ = 0;
};

}  // namespace engine
