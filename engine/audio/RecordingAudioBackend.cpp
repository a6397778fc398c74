/*
 * Keeps two records side by side: a log of calls and a table of voice states. Play and Stop change
 * both, SetVolume and one-shots only add to the log, and OpenVoice, CloseVoice and Finish touch
 * only the table. A voice's id is its index in the table, so a voice must be opened before it is
 * played, stopped or closed.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace engine {

RecordingAudioBackend::VoiceState& RecordingAudioBackend::State(VoiceId voice) {
    assert(voice.Valid() && voice.value < static_cast<int>(voices_.size()) && voices_[voice.value].open &&
           "RecordingAudioBackend: the voice is not open");
    // The reference points into voices_, so it must not be held across OpenVoice, which can grow
    // the vector.
    return voices_[voice.value];
}

void RecordingAudioBackend::Finish(VoiceId voice) {
    State(voice).playing = false;
}

std::vector<std::string> RecordingAudioBackend::Played() const {
    std::vector<std::string> names;
    for (const Call& call : calls_) {
        if (call.action == Action::Play) {
            names.push_back(call.clip);
        }
    }
    return names;
}

int RecordingAudioBackend::OpenVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return v.open; }));
}

ClipResult RecordingAudioBackend::Load(const std::string& name, const std::filesystem::path& file) {
    // Logged before the failure check, so a refused load also shows up in the calls.
    calls_.push_back({Action::Load, {}, name});
    if (failing_.count(name) != 0) {
        return IoError{file.string() + ": cannot decode sound: test failure"};
    }
    return ClipHandle(std::make_shared<AudioClip>(name, 1.0));
}

VoiceId RecordingAudioBackend::OpenVoice() {
    // The lowest closed slot is reused before the table grows: with voices 0 and 1 open, closing 0
    // makes the next OpenVoice return 0 again.
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return !v.open; });
    if (free == voices_.end()) {
        free = voices_.insert(voices_.end(), VoiceState{});
    }
    free->open = true;
    free->playing = false;
    return VoiceId{static_cast<std::int32_t>(free - voices_.begin())};
}

void RecordingAudioBackend::CloseVoice(VoiceId voice) {
    // The slot is reset, not erased, because erasing would shift the indices that serve as ids of
    // the later voices.
    State(voice) = VoiceState{};
}

void RecordingAudioBackend::Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    // Stays true for looping and non-looping clips alike until Stop, Finish or CloseVoice, as no
    // time passes here.
    State(voice).playing = true;
    calls_.push_back({Action::Play, voice, clip.Name(), volume, loop});
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    State(voice).playing = false;
    calls_.push_back({Action::Stop, voice, {}});
}

void RecordingAudioBackend::SetVolume(VoiceId voice, float volume) {
    // Called only for its check that the voice is open; the volume goes into the log, not into the
    // voice state.
    State(voice);
    calls_.push_back({Action::SetVolume, voice, {}, volume});
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    // Unlike State, this accepts an invalid or unknown voice and answers false; the range checks
    // must come before the indexing.
    return voice.Valid() && voice.value < static_cast<int>(voices_.size()) && voices_[voice.value].playing;
}

void RecordingAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    calls_.push_back({Action::OneShot, {}, clip.Name(), volume});
}

}  // namespace engine
