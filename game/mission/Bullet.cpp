// Bullet lifetime and hits.
#include "game/mission/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Device.h"
#include "game/mission/EnemyManageWithScreen.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/Hits.h"
#include "game/mission/PlayerPlane.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

constexpr float kLifetimeSeconds = 2.0f;
constexpr float kHitEffectSeconds = 2.0f;
// An enemy hit costs three times its damage in score.
constexpr int32_t kPlayerHitScoreFactor = 3;

}  // namespace

void Bullet::OnEnable() {
    if (BulletType == BulletTypes::EnemyBullet) {
        GetScene().Destroy(Handle(), kLifetimeSeconds);
    } else {
        StartTask(BulletFalse());
    }
}

engine::Task Bullet::BulletFalse() {
    co_await engine::WaitRealSeconds(kLifetimeSeconds);
    Retire();
}

// A pooled bullet goes back to its pool. A player's bullet made from a template (the wingman's) has no
// pool to go back to: it is destroyed, so a long run does not pile up spent bullets.
void Bullet::Retire() {
    if (GetTransform().Parent().IsSet()) {
        Object().SetActive(false);
    } else {
        GetScene().Destroy(Handle());
    }
}

void Bullet::OnTriggerEnter2D(engine::ObjectHandle other) {
    engine::GameObject* touched = GetScene().Get(other);
    if (touched == nullptr) {
        return;
    }
    if (BulletType == BulletTypes::PlayerBullet && touched->CompareTag(kEnemyTag)) {
        HitEnemy(*touched);
    } else if (BulletType == BulletTypes::EnemyBullet && touched->CompareTag(kPlayerTag) &&
               !GameManager::isPlayerShield) {
        HitPlayer(*touched);
    } else if (IsScreenEdge(*touched)) {
        if (BulletType == BulletTypes::PlayerBullet) {
            Retire();
        } else {
            GetScene().Destroy(Handle());
        }
    }
}

void Bullet::HitEnemy(engine::GameObject& enemy) {
    if (enemy.GetComponent<EnemyPlane>() == nullptr) {
        return;  // an "Enemy" collider without a plane takes no hits
    }
    const engine::Vec2 where = GetTransform().Position();
    AddToScore(ScorePoints(Damage));
    DamageEnemy(enemy, Damage);
    SpawnEffect(GetScene(), BulletParticle, where, kHitEffectSeconds);
    Retire();
}

void Bullet::HitPlayer(engine::GameObject& player) {
    PlayerPlane* plane = player.GetComponent<PlayerPlane>();
    if (plane == nullptr) {
        return;
    }
    AddToScore(-kPlayerHitScoreFactor * ScorePoints(Damage));
    if (GameManager::isVibrateOn()) {
        engine::Vibrate();
    }
    plane->Health -= Damage;
    plane->SetDamageUI();
    SpawnEffect(GetScene(), BulletParticle, GetTransform().Position(), kHitEffectSeconds);
    GetScene().Destroy(Handle());
}

}  // namespace game
