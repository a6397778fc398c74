// GameObject: activation through the hierarchy and attaching components.
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

// Keeps an object's effective activation, and the enable callbacks of its components, in step with
// its own flag and its ancestors'. SetActive and the Scene's tree changes feed PropagateActive,
// which stores the new state, then calls OnEnable or OnDisable here before going down to the
// children.
GameObject::GameObject(Scene& scene, ObjectHandle handle, std::string name)
    : scene_(scene), handle_(handle), name_(std::move(name)) {}

// A root, or an object whose parent no longer resolves, counts as having an active parent.
bool GameObject::ParentActiveInHierarchy() const {
    const GameObject* parent = scene_.Get(transform_.Parent());
    return parent == nullptr ? true : parent->ActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Until CreateObject has placed the object, only the flag is kept; placing it then applies the
    // flag.
    if (placed_) {
        PropagateActive(ParentActiveInHierarchy());
    }
}

void GameObject::PropagateActive(bool parentActiveInHierarchy) {
    const bool nowActive = parentActiveInHierarchy && activeSelf_ && !tornDown_;
    if (nowActive == activeInHierarchy_) {
        return;  // the descendants' states depend only on this one's and their own flags
    }
    activeInHierarchy_ = nowActive;
    if (nowActive) {
        for (const auto& component : components_) {
            if (component->startParked_) {
                scene_.UnparkStart(*component);
            }
        }
    }
    // Callbacks may change activation again; each step re-checks that this pass is still current.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == nowActive; ++i) {
        Component& component = *components_[i];
        if (nowActive) {
            CallEnable(component);
        } else {
            CallDisable(component);
            scene_.GetEngine().Tasks().StopOwnedBy(component);
        }
    }
    for (std::size_t i = 0; i < transform_.children_.size() && activeInHierarchy_ == nowActive; ++i) {
        if (GameObject* child = scene_.Get(transform_.children_[i])) {
            child->PropagateActive(nowActive);
        }
    }
}

void GameObject::CallEnable(Component& component) {
    if (component.awake_ && !component.enabledCalled_ && component.IsActiveAndEnabled()) {
        // Set before the callback, so that an activation change inside OnEnable neither repeats it
        // nor misses the matching OnDisable.
        component.enabledCalled_ = true;
        component.OnEnable();
    }
}

void GameObject::CallDisable(Component& component) {
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
}

// object_ is set before registering, and the reference is taken before the move empties the
// pointer. The component itself stays put as components_ grows.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    scene_.RegisterComponent(attached);
    return attached;
}

void GameObject::AwakeAndEnable(Component& component) {
    component.awake_ = true;
    component.Awake();
    CallEnable(component);
}

}  // namespace engine
