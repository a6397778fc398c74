// What every hit has in common: the damage counted into the running score (dropping the fraction),
// the hit effect left where the projectile was, and the collider tags hits look at.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/References.h"
#include "engine/core/Vec2.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

inline constexpr std::string_view kPlayerTag = "Player";

// The damage as score points: converted to an integer toward zero.
int32_t ScorePoints(float damage);

// Adds `points` to HighScore and rewrites the HUD's score labels.
void AddToScore(int32_t points);

// True for the top and bottom zones of the play area.
bool IsScreenEdge(const engine::GameObject& object);

// Creates `effect` at `position` with no rotation; when `lifetime` is above 0 the effect is destroyed
// that many seconds (game time) later. Nothing happens for an unset template.
void SpawnEffect(engine::Scene& scene, const engine::TemplateRef& effect, engine::Vec2 position,
                 float lifetime);

// Lowers the enemy's health by `damage` and lets it show or handle the result; false when `enemy`
// carries no EnemyPlane (the hit is then ignored).
bool DamageEnemy(engine::GameObject& enemy, float damage);

}  // namespace game
