// Bomb lifetime, homing flight and hits.
#include "game/mission/Bomb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"
#include "game/mission/EnemyManageWithScreen.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/GameUnits.h"
#include "game/mission/Hits.h"

namespace game {
namespace {

constexpr float kLifetimeSeconds = 1.5f;
constexpr float kHitEffectSeconds = 2.0f;
// A distance per Update call with no frame time in it, so the bomb covers more ground per second
// at a higher frame rate.
constexpr float kStepPerFrame = 1.0f * kUnit;

}  // namespace

void Bomb::OnEnable() {
    StartTask(BulletFalse());
}

engine::Task Bomb::BulletFalse() {
    co_await engine::WaitRealSeconds(kLifetimeSeconds);
    Object().SetActive(false);
}

// Flies whether or not the mission is running: a bomb in the air finishes its flight during a pause.
void Bomb::Update() {
    engine::GameObject* target = Target.Get();
    // Without a target the bomb stays where it is until its lifetime runs out or a contact ends
    // it.
    if (target == nullptr) {
        return;
    }
    engine::Transform& self = GetTransform();
    const engine::Vec2 goal = target->GetTransform().Position();
    const engine::Vec2 from = self.Position();
    self.SetPosition(engine::MoveTowards(from, goal, kStepPerFrame));
    // Measured from the position after the step. Once the bomb sits exactly on its goal the vector
    // is zero and gives no direction, so the last rotation is kept.
    const engine::Vec2 toward = goal - self.Position();
    if (toward.Length() > 0) {
        self.SetRotation(engine::UpAxisAngleToward(toward));
    }
    // A target without an EnemyPlane is still followed; it just has no health that could end the
    // flight early. The test is strict, so a target at exactly 0 health is still pursued.
    const EnemyPlane* plane = target->GetComponent<EnemyPlane>();
    if (plane != nullptr && plane->Health < 0) {
        Object().SetActive(false);
    }
}

void Bomb::OnTriggerEnter2D(engine::ObjectHandle other) {
    engine::GameObject* touched = GetScene().Get(other);
    if (touched == nullptr) {
        return;
    }
    // The tag alone is not enough: a tagged collider without an EnemyPlane brings no score, damage
    // or effect, and the bomb flies on.
    if (BulletType == BulletTypes::PlayerBullet && touched->CompareTag(kEnemyTag) &&
        touched->GetComponent<EnemyPlane>() != nullptr) {
        const engine::Vec2 where = GetTransform().Position();
        AddToScore(ScorePoints(Damage));
        DamageEnemy(*touched, Damage);
        SpawnEffect(GetScene(), BulletParticle, where, kHitEffectSeconds);
        Object().SetActive(false);
    }
    // Stands apart from the hit test, so a bomb of either BulletType goes back at a zone edge.
    if (IsScreenEdge(*touched)) {
        Object().SetActive(false);
    }
}

}  // namespace game
