// World scale through the parent chain.
#include "engine/render/TransformMath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Multiplies the object's local scale, per axis, by that of each ancestor until the scene finds no
// parent: x scales of 2, 0.5 and 3 give 3.
Vec2 WorldScale(const Transform& transform) {
    Vec2 scale = transform.LocalScale();
    const Scene& scene = transform.Object().GetScene();
    // A root object skips the loop and keeps its local scale.
    for (const GameObject* parent = scene.Get(transform.Parent()); parent != nullptr;
         parent = scene.Get(parent->GetTransform().Parent())) {
        const Vec2 s = parent->GetTransform().LocalScale();
        scale = {scale.x * s.x, scale.y * s.y};
    }
    return scale;
}

}  // namespace engine
