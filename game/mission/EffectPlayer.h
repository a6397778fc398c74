// The playing of named sound effects from gameplay ("BlastClicked", "ResourceCollectingClicked", ...).
// The screens module's SoundManager implements it and registers itself in `instance` while it lives, so
// gameplay plays effects without depending on the screens above it.
#pragma once

#include <string_view>

namespace game {

class EffectPlayer {
  public:
    static inline EffectPlayer* instance = nullptr;

    virtual void SoundBtnClicked(std::string_view SoundName) = 0;

  protected:
    ~EffectPlayer() = default;
};

// Plays the effect of that name when the scene has an effect player; nothing otherwise.
inline void PlayEffect(std::string_view name) {
    if (EffectPlayer::instance != nullptr) {
        EffectPlayer::instance->SoundBtnClicked(name);
    }
}

}  // namespace game
