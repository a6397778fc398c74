// Bullet placement and push at muzzle points.
#include "game/mission/Muzzle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {
namespace {

// Multiplies the offset between the two points, so a marker set further from its muzzle pushes
// harder.
constexpr float kPushFactor = 1000.0f;

}  // namespace

// The push runs from the marker towards the muzzle: origin (0, 10) and marker (0, 9) give a force
// of (0, 1000). Without a marker or a body the bullet gets no push.
void PushFromMarker(engine::GameObject& bullet, const engine::GameObject& origin,
                    const std::vector<engine::ObjectRef>& markers, size_t index) {
    if (index >= markers.size()) {
        return;
    }
    const engine::GameObject* marker = markers[index].Get();
    engine::Rigidbody2D* body = bullet.GetComponent<engine::Rigidbody2D>();
    if (marker == nullptr || body == nullptr) {
        return;
    }
    body->AddForce((origin.GetTransform().Position() - marker->GetTransform().Position()) * kPushFactor);
}

// The same index picks the muzzle point and its marker, so both lists must be in the same order.
// Returns null, after logging, when the muzzle point or the template is missing.
engine::GameObject* FireTemplateBullet(engine::Scene& scene, const engine::TemplateRef& templ,
                                       const std::vector<engine::ObjectRef>& origins,
                                       const std::vector<engine::ObjectRef>& markers, size_t index,
                                       Bullet::BulletTypes type) {
    const engine::GameObject* origin = index < origins.size() ? origins[index].Get() : nullptr;
    if (origin == nullptr) {
        engine::LogError("Muzzle: no muzzle point " + std::to_string(index));
        return nullptr;
    }
    // Created without a parent, at the muzzle's world position.
    engine::GameObject* bullet =
        scene.Get(scene.Instantiate(templ, {}, origin->GetTransform().Position(), 0.0f));
    if (bullet == nullptr) {
        engine::LogError("Muzzle: no bullet template \"" + templ.name + "\"");
        return nullptr;
    }
    // A template without a Bullet component is still fired, just without a type.
    if (Bullet* shot = bullet->GetComponent<Bullet>()) {
        shot->BulletType = type;
    }
    PushFromMarker(*bullet, *origin, markers, index);
    return bullet;
}

}  // namespace game
