// The screen flow's members behind the CombatHud seam: each accessor reads the current
// GameSceneUIManager, and gives an unset reference while there is none.
#pragma once

#include "game/mission/CombatHud.h"

namespace game {

class ScreenFlowHud final : public CombatHud {
  public:
    const engine::ObjectRef& ScoreText() const override;
    const engine::ObjectRef& BestScoreText() const override;
    const engine::ObjectRef& HitGlow() const override;
    const std::vector<engine::ObjectRef>& Banners() const override;
    const engine::ObjectRef& BulletPool() const override;
    const engine::ObjectRef& BombPool() const override;
    const std::vector<engine::SpriteRef>& BulletSprites() const override;
    const engine::ObjectRef& LeftTop() const override;
    const engine::ObjectRef& RightBottom() const override;
    const std::vector<engine::ObjectRef>& KeepOut() const override;
};

}  // namespace game
