// Shots from muzzle points: placing a bullet at a muzzle point and giving it its one push from the aim
// marker's side through the muzzle point, and making template bullets for enemies and the wingman.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/References.h"
#include "game/mission/Bullet.h"

namespace game {

// The push of a bullet: (origin - marker) x 1000, from the world positions of the muzzle point and its
// aim marker. No marker (unset, gone or past the end of `markers`): no push.
void PushFromMarker(engine::GameObject& bullet, const engine::GameObject& origin,
                    const std::vector<engine::ObjectRef>& markers, size_t index);

// Makes a bullet of `templ` at muzzle point `index` of `origins`, of kind `type`, pushed by its marker,
// and returns it (valid to the end of the frame). Null (and logged) when the muzzle point or the
// template is missing.
engine::GameObject* FireTemplateBullet(engine::Scene& scene, const engine::TemplateRef& templ,
                                       const std::vector<engine::ObjectRef>& origins,
                                       const std::vector<engine::ObjectRef>& markers, size_t index,
                                       Bullet::BulletTypes type);

}  // namespace game
