// Pools of pre-made children.
#include "engine/core/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

ObjectHandle TakeFromPool(Scene& scene, ObjectHandle pool, std::int32_t& nextIndex) {
    const GameObject* parent = scene.Get(pool);
    if (parent == nullptr || parent->GetTransform().ChildCount() == 0) {
        return {};
    }
    const int count = parent->GetTransform().ChildCount();
    // An index left out of range (a pool that shrank, a corrupt saved index) wraps instead of failing.
    const int index = ((nextIndex % count) + count) % count;
    nextIndex = (index + 1) % count;
    return parent->GetTransform().GetChild(index);
}

int FillPool(Scene& scene, ObjectHandle pool, const TemplateRef& templ, int count) {
    const GameObject* parent = scene.Get(pool);
    if (parent == nullptr) {
        return 0;
    }
    const Vec2 position = parent->GetTransform().Position();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const ObjectHandle item = scene.Instantiate(templ, pool, position);
        GameObject* object = scene.Get(item);
        if (object == nullptr) {
            break;
        }
        object->SetActive(false);
        ++made;
    }
    return made;
}

}  // namespace engine
