// RecordingAudioBackend: an audio backend for tests. It decodes nothing and plays nothing; it records
// every call in order and keeps each voice's state, so a test can check what would have been heard.
// Every load succeeds with a one-second clip unless the name was marked as failing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend final : public AudioBackend {
  public:
    enum class Action { Load, Play, Stop, SetVolume, OneShot };

    struct Call {
        Action action;
        VoiceId voice;        // Play, Stop, SetVolume
        std::string clip;     // Load, Play, OneShot
        float volume = 0.0f;  // Play, SetVolume, OneShot
        bool loop = false;    // Play
    };

    void FailLoading(std::string name) { failing_.insert(std::move(name)); }
    // The voice's clip has ended by itself (a clip that does not loop).
    void Finish(VoiceId voice);

    const std::vector<Call>& Calls() const { return calls_; }
    // The clip names passed to Play, in order (on any voice).
    std::vector<std::string> Played() const;
    void ClearCalls() { calls_.clear(); }
    int OpenVoices() const;

    ClipResult Load(const std::string& name, const std::filesystem::path& file) override;
    VoiceId OpenVoice() override;
    void CloseVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void PlayOneShot(const AudioClip& clip, float volume) override;

  private:
    struct VoiceState {
        bool open = false;
        bool playing = false;
    };
    VoiceState& State(VoiceId voice);

    std::set<std::string> failing_;
    std::vector<Call> calls_;
    std::vector<VoiceState> voices_;
};

}  // namespace engine
