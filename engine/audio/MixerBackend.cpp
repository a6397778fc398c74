// The SDL2_mixer backend: channels 0..kOneShotChannels-1 play one-shots, the channels after them are
// the voices, one each.
#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kOneShotChannels = 8;
bool instanceAlive = false;  // SDL_mixer's channels are process-wide: two backends would share them

// Owns its chunk. The chunk is null when the clip was loaded without a device, leaving only the
// name and length.
class MixerClip final : public AudioClip {
  public:
    MixerClip(std::string name, double seconds, Mix_Chunk* chunk)
        : AudioClip(std::move(name), seconds), chunk_(chunk) {}
    ~MixerClip() override {
        if (chunk_ != nullptr) {
            Mix_FreeChunk(chunk_);  // halts any channel still playing it
        }
    }
    Mix_Chunk* Chunk() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
};

// Gives null for a clip loaded without a device, so Play and PlayOneShot return before calling
// this when the backend is silent.
Mix_Chunk* ChunkOf(const AudioClip& clip) {
    const auto* mixer = dynamic_cast<const MixerClip*>(&clip);
    assert(mixer != nullptr && "MixerBackend: the clip was loaded by another backend");
    return mixer->Chunk();
}

// Clamping matters because SDL_mixer treats a negative volume as a query and changes nothing.
// Adding 0.5 rounds to nearest: 0.7 of 128 is 89.6 and becomes 90.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// At 44100 Hz with two 16-bit channels a second takes 176400 bytes, so 88200 bytes last 0.5 s. A
// zero rate gives 0 rather than a division by zero.
double SecondsOf(Uint32 bytes, int frequency, Uint16 format, int channels) {
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0 ? bytes / bytesPerSecond : 0.0;
}

}  // namespace

MixerBackend::MixerBackend(const MixerOptions& options) {
    assert(!instanceAlive && "MixerBackend: only one may exist at a time; share it through the AudioSystem");
    assert(options.frequency > 0 && options.chunkSize > 0 &&
           "MixerBackend: frequency and chunk size must be positive (SDL can hang on others)");
    // Set even if the device then fails to open: a silent backend still counts as the one instance
    // until it is destroyed.
    instanceAlive = true;
    open_ = OpenDevice(options);
}

MixerBackend::~MixerBackend() {
    if (open_) {
        // Channels are halted and the mixer closed before the audio subsystem beneath them is shut
        // down.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    instanceAlive = false;
}

bool MixerBackend::OpenDevice(const MixerOptions& options) {
    // The requested driver is tried first, then SDL's "dummy" driver, so a machine without sound
    // hardware can still run the mixer.
    std::vector<std::string> drivers{options.driver};
    if (options.driver != "dummy") {
        drivers.emplace_back("dummy");
    }
    std::string failures;
    for (const std::string& driver : drivers) {
        if (StartDriver(driver) &&
            Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) == 0) {
            const char* current = SDL_GetCurrentAudioDriver();
            driver_ = current != nullptr ? current : driver;
            // Only the one-shot channels exist at first; OpenVoice adds channels as voices need
            // them.
            allocatedChannels_ = Mix_AllocateChannels(kOneShotChannels);
            return true;
        }
        // The error text is taken before the subsystem is shut down, since further SDL calls may
        // replace it.
        failures += (driver.empty() ? std::string("default") : driver) + ": " + SDL_GetError() + "; ";
        // The driver may have started even though the mixer did not open. Shutting it down lets
        // the next attempt initialise with its own driver hint.
        if (subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
        }
    }
    // Every failed attempt adds text ending in "; ", and there is at least one attempt, so cutting
    // the last two characters cannot underflow.
    LogWarning("Audio: no sound device, playing nothing (" + failures.substr(0, failures.size() - 2) + ")");
    return false;
}

bool MixerBackend::StartDriver(const std::string& driver) {
    if (!driver.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    }
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return subsystem_;
}

ClipResult MixerBackend::Load(const std::string& name, const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return IoError{file.string() + ": no such sound file"};
    }
    if (open_) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (chunk == nullptr) {
            return IoError{file.string() + ": cannot decode sound: " + Mix_GetError()};
        }
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
        // Mix_LoadWAV has converted the samples to the device's format, so the length is worked
        // out from the device's settings, not the file's.
        Mix_QuerySpec(&frequency, &format, &channels);
        return ClipHandle(
            std::make_shared<MixerClip>(name, SecondsOf(chunk->alen, frequency, format, channels), chunk));
    }
    // Silent: decode anyway, so a damaged file is reported the same way, then keep only the length.
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length) == nullptr) {
        return IoError{file.string() + ": cannot decode sound: " + SDL_GetError()};
    }
    // SDL_LoadWAV leaves the samples in the file's own format, so the length below uses wavFormat.
    // The samples themselves are no longer needed.
    SDL_FreeWAV(buffer);
    return ClipHandle(std::make_shared<MixerClip>(
        name, SecondsOf(length, wavFormat.freq, wavFormat.format, wavFormat.channels), nullptr));
}

// Reuses the lowest closed slot before adding one: with voices 0 and 1 open, closing 0 makes the
// next call return 0. Slots are handed out even without a device.
VoiceId MixerBackend::OpenVoice() {
    auto free = std::find(voiceInUse_.begin(), voiceInUse_.end(), false);
    // Computed before push_back, which can invalidate the iterator. When no slot is free it equals
    // the index of the one about to be added.
    const auto index = static_cast<std::int32_t>(free - voiceInUse_.begin());
    if (free == voiceInUse_.end()) {
        voiceInUse_.push_back(true);
    } else {
        *free = true;
    }
    const int needed = kOneShotChannels + index + 1;
    if (open_ && needed > allocatedChannels_) {
        // Doubling keeps reallocations rare: voice 0 needs channel 8, so 8 channels grow to 16,
        // and voice 8 then takes them to 32.
        allocatedChannels_ = Mix_AllocateChannels(std::max(needed, allocatedChannels_ * 2));
    }
    return VoiceId{index};
}

void MixerBackend::CloseVoice(VoiceId voice) {
    if (!voice.Valid() || voice.value >= static_cast<std::int32_t>(voiceInUse_.size())) {
        return;
    }
    // Stopped while still marked open, because ChannelOf asserts that it is. This also keeps the
    // slot's next owner from inheriting a sound.
    Stop(voice);
    voiceInUse_[voice.value] = false;
}

int MixerBackend::ChannelOf(VoiceId voice) const {
    assert(voice.Valid() && voice.value < static_cast<std::int32_t>(voiceInUse_.size()) &&
           voiceInUse_[voice.value] && "MixerBackend: the voice is not open");
    return kOneShotChannels + voice.value;
}

void MixerBackend::Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    // The channel is looked up before the device check, so in builds with asserts a closed voice
    // is caught on a silent machine too.
    const int channel = ChannelOf(voice);
    if (!open_) {
        return;
    }
    // Set before starting, so the clip does not begin at the volume left by the channel's previous
    // sound. Below, -1 loops without end and 0 plays once.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, ChunkOf(clip), loop ? -1 : 0) < 0) {
        LogWarning("Audio: cannot play " + clip.Name() + ": " + Mix_GetError());
    }
}

void MixerBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (open_) {
        Mix_HaltChannel(channel);
    }
}

void MixerBackend::SetVolume(VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (open_) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

bool MixerBackend::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return open_ && Mix_Playing(channel) != 0;
}

void MixerBackend::PlayOneShot(const AudioClip& clip, float volume) {
    if (!open_) {
        return;
    }
    int channel = 0;
    // Takes the lowest idle channel and stays below kOneShotChannels, so a one-shot never cuts off
    // a voice.
    while (channel < kOneShotChannels && Mix_Playing(channel) != 0) {
        ++channel;
    }
    if (channel == kOneShotChannels) {  // all busy: cut one, taking them in turn
        channel = nextOneShot_;
        // Advances only when a sound is cut, and wraps from 7 to 0, so repeated cuts do not keep
        // hitting one channel.
        nextOneShot_ = (nextOneShot_ + 1) % kOneShotChannels;
    }
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, ChunkOf(clip), 0);
}

}  // namespace engine
