// `PlayerPlane`: the plane the player flies. Each catalogue plane has its own plane object; the screen
// flow enables the current one at every mission start, and the plane then takes its statistics from its
// catalogue entry and levels. During a mission it follows the finger with a relative drag inside the
// HUD's rectangle, fires volleys from its fire origins on its pace, launches a homing bomb at the
// nearest enemy in play on another pace, and shows its health; the hit after the bar reaches 0 destroys
// it and loses the mission.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"
#include "engine/core/Vec2.h"

namespace game {

struct Planes;

class PlayerPlane : public engine::Component {
  public:
    float FullHealth = 100;
    float Health = 100;
    int32_t PlaneNo = 0;
    engine::Vec2 StartPos;             // finger-to-plane offset taken when a touch begins
    engine::ObjectRef DamageScrollUI;  // health bar: its horizontal scale is the fraction
    int32_t FirePositions = 0;
    std::vector<engine::ObjectRef> FireOrigins;    // muzzle points, used in list order
    std::vector<engine::ObjectRef> FireDirection;  // aim marker per muzzle point (entries may be unset)
    float FireDamage = 0;
    float FirePauseRate = 0;
    float BombDamage = 0;
    float BombPauseRate = 0;
    engine::TemplateRef BlastParticle;
    float NearestEnemyDist = 0;
    engine::ObjectRef NearestEnemyObj;

    // Statistics from the catalogue, full health and a full bar.
    void OnEnable() override;
    // Movement, then a volley, then a bomb.
    void Update() override;

    // The health bar after Health changed; the hit after it shows 0 or less destroys the plane.
    void SetDamageUI();

    engine::Task BulletPauseTime();
    engine::Task BombPauseTime();

  private:
    void TakeStatistics(const Planes& plane);
    void FollowPointer();
    void FireVolley(int32_t firePowerLevel);
    void ThrowBomb();
    void Destroyed();
    void ShowHealthBar(float fraction);

    float barFraction_ = 1;  // what the health bar shows; the bar's own scale when it has one
};

}  // namespace game
