// `Bullet`: every bullet of a mission, the player's (pooled, fired by the plane or the wingman) and the
// enemies' (made from a template per shot). A bullet lives 2 s; on a trigger contact it deals its
// damage, moves the running score, leaves a hit effect and disappears. Pooled player bullets return to
// their pool (deactivated); enemy bullets and the wingman's template bullets are destroyed.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/References.h"
#include "engine/core/Task.h"

namespace game {

class Bullet : public engine::Component {
  public:
    enum class BulletTypes : int32_t { PlayerBullet = 0, EnemyBullet = 1 };

    BulletTypes BulletType = BulletTypes::PlayerBullet;
    float Damage = 0;
    engine::TemplateRef BulletParticle;  // hit effect

    // The lifetime starts with the kind in force when the bullet becomes active.
    void OnEnable() override;
    void OnTriggerEnter2D(engine::ObjectHandle other) override;

  private:
    engine::Task BulletFalse();
    void Retire();
    void HitEnemy(engine::GameObject& enemy);
    void HitPlayer(engine::GameObject& player);
};

}  // namespace game
