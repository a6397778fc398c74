// Score, effect and damage steps shared by bullets and bombs.
#include "game/mission/Hits.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/mission/CombatHud.h"
#include "game/mission/EnemyManageWithScreen.h"
#include "game/mission/EnemyPlane.h"
#include "game/state/GameManager.h"

namespace game {

// Turns damage into whole points, adds points to the score shown on the HUD, spawns timed effects
// and lowers enemy health. The steps don't call one another: DamageEnemy adds no score, so a
// caller wanting both makes both calls.
int32_t ScorePoints(float damage) {
    return static_cast<int32_t>(std::trunc(damage));
}

void AddToScore(int32_t points) {
    GameManager::HighScore += points;
    RefreshScoreLabels();
}

bool IsScreenEdge(const engine::GameObject& object) {
    return object.CompareTag(kStartScreenTag) || object.CompareTag(kEndScreenTag);
}

void SpawnEffect(engine::Scene& scene, const engine::TemplateRef& effect, engine::Vec2 position,
                 float lifetime) {
    if (!effect) {
        return;
    }
    const engine::ObjectHandle made = scene.Instantiate(effect, {}, position, 0.0f);
    // With a lifetime of zero or less, no destruction is scheduled here.
    if (made.IsSet() && lifetime > 0) {
        scene.Destroy(made, lifetime);
    }
}

bool DamageEnemy(engine::GameObject& enemy, float damage) {
    EnemyPlane* plane = enemy.GetComponent<EnemyPlane>();
    // Leaving before any change lets the caller treat false as no hit.
    if (plane == nullptr) {
        return false;
    }
    plane->Health -= damage;
    plane->SetDamageUI();
    return true;
}

}  // namespace game
