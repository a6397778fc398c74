// Template bodies of GameObject and Component that need both classes complete.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/References.h"
#include "engine/core/Scene.h"

namespace engine {

// Looks up components by dynamic_cast, on one object or down its subtree, and attaches new ones
// made in code. The subtree searches take the object itself first, then its children in order, and
// skip an inactive object with everything below it unless asked not to.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (ObjectHandle child : transform_.Children()) {
        if (const GameObject* object = scene_.Get(child)) {
            if (T* found = object->template GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return;
    }
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            out.push_back(typed);
        }
    }
    for (ObjectHandle child : transform_.Children()) {
        if (const GameObject* object = scene_.Get(child)) {
            object->template GetComponentsInChildren<T>(out, includeInactive);
        }
    }
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    // Attach hands the component to RegisterComponent, which reads starts_ and updates_ at once,
    // so the overrides must be noted first.
    made->template NoteOverrides<T>();
    auto& component = static_cast<T&>(Attach(std::move(made)));
    // Runs after Attach, so Awake can already use its object and sibling components.
    AwakeAndEnable(component);
    return component;
}

// Its address serves as the Matcher that Resolve calls after finding the object, so the component
// is looked up anew on each Get.
template <class T>
Component* ComponentRef<T>::Match(GameObject& object) {
    return object.GetComponent<T>();
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
