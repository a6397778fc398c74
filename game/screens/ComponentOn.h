// The component of type T on a referenced scene object, or null when the reference is unset, its object
// is gone or carries no T.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/References.h"

namespace game {

template <class T>
T* ComponentOn(const engine::ObjectRef& ref) {
    engine::GameObject* object = ref.Get();
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace game
