/*
 * Plays sound effects by name and toggles the music, through two audio sources set by content.
 * Awake publishes the component as both SoundManager and EffectPlayer, and OnDestroy withdraws it.
 * The kEffects table links an effect's name to its clip list, and registration uses the same table
 * to let content fill those lists. Problems are logged once per message.
 */
#include "game/screens/SoundManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/state/GameManager.h"

namespace game {

void SoundManager::Awake() {
    instance = this;
    EffectPlayer::instance = this;
}

void SoundManager::OnDestroy() {
    // Both pointers are checked separately, so a newer holder of either one is left in place.
    if (instance == this) {
        instance = nullptr;
    }
    if (EffectPlayer::instance == this) {
        EffectPlayer::instance = nullptr;
    }
}

void SoundManager::ReportOnce(const std::string& problem) {
    if (reported_.insert(problem).second) {
        engine::LogWarning("SoundManager: " + problem);
    }
}

void SoundManager::SoundBtnClicked(std::string_view SoundName) {
    engine::AudioSource* sfx = SfxSound.Get();
    if (sfx == nullptr) {
        ReportOnce("no effects source (SfxSound) is set");
        return;
    }
    const auto effect = std::find_if(kEffects.begin(), kEffects.end(),
                                     [SoundName](const Effect& e) { return e.name == SoundName; });
    // An unknown name leaves Clip as it was and still reaches Play, while a known name without
    // clips returns silently.
    if (effect == kEffects.end()) {
        ReportOnce("unknown sound effect \"" + std::string(SoundName) + "\": the last effect plays again");
    } else {
        const ClipList& clips = this->*(effect->clips);
        if (clips.empty()) {
            ReportOnce("no clips for sound effect \"" + std::string(SoundName) + "\"");
            return;
        }
        // The bounds are inclusive: three clips give 0 to 2. The empty check above keeps size() -
        // 1 from wrapping around.
        std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
        sfx->Clip = clips[pick(random_)];
    }
    sfx->Play();
}

void SoundManager::MusicOnOff() {
    engine::AudioSource* music = Music.Get();
    if (music == nullptr) {
        ReportOnce("no music source (Music) is set");
        return;
    }
    // With sound off this can just stop the music; with sound on it toggles.
    if (!GameManager::isSoundOn() || music->IsPlaying()) {
        music->Stop();
    } else {
        music->Play();
    }
}

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>("SoundManager", [](engine::Fields<SoundManager>& f) {
        f.Field("Music", &SoundManager::Music).Field("SfxSound", &SoundManager::SfxSound);
        for (const SoundManager::Effect& effect : SoundManager::kEffects) {
            f.Field(std::string(effect.field), effect.clips);
        }
    });
}

}  // namespace game
