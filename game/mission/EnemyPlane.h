// `EnemyPlane`: every enemy of a level, the normal planes and the two bosses. Each time it is shown it
// restarts: full health for the campaign and mission, out of play until it reaches the top zone. In
// play it fires volleys from its muzzle points on its pace, a boss adds power shots of as many bullets
// as the mission number, its aiming part turns to the player and it wanders between its patrol points.
// A muzzle point inside the player's plane makes no bullet (its count and pacing still run).
// The hit that empties its health destroys it: an explosion, a resource drop and, for a boss, the win
// or the main boss's entry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"
#include "engine/core/Vec2.h"
#include "game/mission/EnemyKind.h"

namespace game {

class EnemyPlane : public engine::Component {
  public:
    using PlaneTypes = game::PlaneTypes;

    float Health = 100;
    float FullHealth = 100;
    engine::TemplateRef BulletPrefab;
    engine::ObjectRef DamageScrollUI;  // an Image (fill amount) or any object (horizontal scale)
    engine::TemplateRef BlastParticle;
    engine::ObjectRef AngleObj;  // turns to face the player; may be unset
    std::vector<engine::ObjectRef> BulletDirectionObj;
    std::vector<engine::ObjectRef> FireOrigins;
    std::vector<engine::ObjectRef> PowerBulletDirectionObj;
    std::vector<engine::ObjectRef> PowerFireOrigins;  // the first m are used in mission m
    float FirePauseRate = 1;
    float FireBreakTime = 0;
    int32_t BulletsNoInOneShot = 0;
    int32_t BulletsNoInPowerShot = 0;
    bool isCanShoot = true;
    bool isCanShootExtraBullet = true;
    // In play: fires, moves and can be targeted. Written by the zones at the screen edges.
    bool isOnGamePlay = false;
    engine::ObjectRef Player;  // found by its tag
    int32_t BulletsNo = 0;
    int32_t ExtraBulletsNo = 0;  // never reset
    std::vector<engine::Vec2> PatrolingPoint;
    std::optional<engine::Vec2> TargetPosition;
    PlaneTypes PlaneType = PlaneTypes::NormalPlane;

    // The restart: pacing picked up again, full health, out of play.
    void OnEnable() override;
    void Update() override;

    // The health bar after Health was lowered; destruction when nothing is left.
    void SetDamageUI();

    engine::Task BulletPauseTime();
    engine::Task ExtraBulletPauseTime();

  private:
    // True when muzzle point `index` of `origins` lies inside the player's plane.
    bool InsidePlayer(const std::vector<engine::ObjectRef>& origins, size_t index) const;
    void FireVolley();
    void FirePowerShot();
    void Aim();
    void Patrol();
    void ShowHealthFraction(float fraction);
    void Destroyed();
    void RevealMainBoss();
    void FindPlayer();
};

// The health of an enemy of kind `type` in campaign `campaign` (0 to 4), mission `mission` (1 to 10).
float EnemyFullHealth(PlaneTypes type, int32_t campaign, int32_t mission);

}  // namespace game
