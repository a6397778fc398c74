// Resolving kept references: a destroyed object or a missing component gives null.
#include "engine/core/References.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* ObjectRef::Get() const {
    return scene_ != nullptr ? scene_->Get(handle_) : nullptr;
}

void ObjectRef::SetActive(bool active) const {
    if (GameObject* object = Get()) {
        object->SetActive(active);
    }
}

Component* ComponentRefBase::Resolve(Matcher match) const {
    GameObject* object = object_.Get();
    return object != nullptr ? match(*object) : nullptr;
}

}  // namespace engine
