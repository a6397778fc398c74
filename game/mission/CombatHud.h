// What the player's plane and the projectiles use of the screen flow: the HUD's score labels, the red
// low-health glow, the warning banners, the two projectile pools with the bullet pictures, and the
// corners of the rectangle the plane may fly in, and the HUD controls at the bottom of it that the plane
// keeps clear of. The screens module installs an implementation in
// `instance` that reads the screen flow's members; gameplay reaches them here without depending on the
// screens module. Every accessor may give an unset reference; callers then skip that part.
#pragma once

#include <vector>

#include "engine/core/References.h"

namespace game {

class CombatHud {
  public:
    static inline CombatHud* instance = nullptr;

    virtual const engine::ObjectRef& ScoreText() const = 0;             // GamePlayScoreTxt
    virtual const engine::ObjectRef& BestScoreText() const = 0;         // GamePlayHighScoreTxt
    virtual const engine::ObjectRef& HitGlow() const = 0;               // HitBGGlowObj
    virtual const std::vector<engine::ObjectRef>& Banners() const = 0;  // TemperObjs
    virtual const engine::ObjectRef& BulletPool() const = 0;            // AlreadyPuttedPlayerBulletParent
    virtual const engine::ObjectRef& BombPool() const = 0;              // AlreadyPuttedPlayerBombParent
    virtual const std::vector<engine::SpriteRef>& BulletSprites() const = 0;  // AllBulletsSprites
    virtual const engine::ObjectRef& LeftTop() const = 0;                     // LeftTopObj
    virtual const engine::ObjectRef& RightBottom() const = 0;                 // RightBottomObj
    virtual const std::vector<engine::ObjectRef>& KeepOut() const = 0;        // PlaneKeepOutObjs

  protected:
    ~CombatHud() = default;
};

// Writes HighScore and the mission's best score into the HUD's two score labels, as plain numbers.
void RefreshScoreLabels();

}  // namespace game
