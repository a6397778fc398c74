// `CoinParticleEffect`: one coin of the burst shown after a rewarded ad. Each time it is shown it is
// flung up and sideways without gravity for half a second, then falls fast and vanishes 3.5 s after it
// appeared (real time).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class CoinParticleEffect : public engine::Component {
  public:
    void OnEnable() override;

  private:
    engine::Task CoinFalse();
};

}  // namespace game
