// `Bomb`: the player's homing bomb, taken from the bomb pool. It flies a fixed step per frame straight
// at its target enemy, turned to face it, damages the first enemy it touches and returns to its pool;
// it also goes back after 1.5 s of real time, at a zone edge, or once its target's health is below 0.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"
#include "game/mission/Bullet.h"

namespace game {

class Bomb : public engine::Component {
  public:
    using BulletTypes = Bullet::BulletTypes;

    BulletTypes BulletType = BulletTypes::PlayerBullet;  // only player bombs deal damage
    float Damage = 0;
    engine::TemplateRef BulletParticle;  // hit effect
    engine::ObjectRef Target;            // set at launch

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::ObjectHandle other) override;

  private:
    engine::Task BulletFalse();
};

}  // namespace game
