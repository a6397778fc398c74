// SoundManager: the scene's one player of background music and sound effects. Callers name an effect
// by one of ten fixed names; the manager draws one clip at random from that name's list and plays it on
// its single effects source, so a new effect cuts off the one still playing. The "Sound" setting governs
// the music only; effects play whatever the setting.
#pragma once

#include <array>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "game/mission/EffectPlayer.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

class SoundManager : public engine::Component, public EffectPlayer {
  public:
    using ClipList = std::vector<engine::SoundRef>;

    // An effect name, the content name of its clip list and the list.
    struct Effect {
        std::string_view name;
        std::string_view field;
        ClipList SoundManager::*clips;
    };

    static inline SoundManager* instance = nullptr;

    // Scene fields.
    engine::ComponentRef<engine::AudioSource> Music;     // looping is set on the source
    engine::ComponentRef<engine::AudioSource> SfxSound;  // the one source of every effect
    ClipList BtnClickSound;
    ClipList BlastSound;
    ClipList GameOverSound;
    ClipList GameWinSound;
    ClipList GunFireSound;
    ClipList MissileLaunchSound;
    ClipList NegativeClickSound;
    ClipList PurchaseSound;
    ClipList ResourceCollectingSound;
    ClipList WarningSound;

    // The complete vocabulary of SoundBtnClicked, with each name's list.
    static constexpr std::array<Effect, 10> kEffects{{
        {"ButtonClicked", "BtnClickSound", &SoundManager::BtnClickSound},
        {"BlastClicked", "BlastSound", &SoundManager::BlastSound},
        {"GameOverClicked", "GameOverSound", &SoundManager::GameOverSound},
        {"GameWinClicked", "GameWinSound", &SoundManager::GameWinSound},
        {"GunFireClicked", "GunFireSound", &SoundManager::GunFireSound},
        {"MissileLaunchClicked", "MissileLaunchSound", &SoundManager::MissileLaunchSound},
        {"NegativeClicked", "NegativeClickSound", &SoundManager::NegativeClickSound},
        {"PurchaseClicked", "PurchaseSound", &SoundManager::PurchaseSound},
        {"ResourceCollectingClicked", "ResourceCollectingSound", &SoundManager::ResourceCollectingSound},
        {"WarningClicked", "WarningSound", &SoundManager::WarningSound},
    }};

    // Plays the effect of that name (exact, case-sensitive). A name outside the vocabulary is logged
    // and restarts the effects source with the clip it last held (nothing before the first effect); a
    // name whose list is empty plays nothing.
    void SoundBtnClicked(std::string_view SoundName) override;

    // Brings the music in line with the "Sound" setting: stops it when sound is off or it is playing,
    // otherwise starts it (the sound toggle calls this after flipping the setting).
    void MusicOnOff();

    void Awake() override;
    void OnDestroy() override;

  private:
    // Reports a content or caller problem once per name, so a fault in a per-frame caller stays one line.
    void ReportOnce(const std::string& problem);

    std::mt19937 random_{std::random_device{}()};
    std::set<std::string> reported_;
};

// Registers SoundManager for content.
void RegisterSoundComponents(engine::ComponentRegistry& registry);

}  // namespace game
