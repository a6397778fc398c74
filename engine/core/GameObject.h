// GameObject: one object of the scene: name, tag, authored id, activation, its Transform and its
// components. Objects live in the Scene's stable storage; keep an ObjectHandle across frames, never a
// pointer or reference (those are valid until the end of the current frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct TemplatePool;

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // The id authored in content ("id": "..."), unique in the scene or template; may be empty.
    const std::string& Id() const { return id_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object. When that changes whether it (or a descendant) is active in the
    // hierarchy, OnEnable / OnDisable run at once; deactivation ends the tasks of its components.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    ObjectHandle Handle() const { return handle_; }
    Scene& GetScene() const { return scene_; }
    // True once Destroy has taken effect or is due at the end of this frame.
    bool IsBeingDestroyed() const { return beingDestroyed_; }

    // The first component of type T (or derived from T) on this object, or null.
    template <class T>
    T* GetComponent() const;
    // This object's component of type T, else the first found depth-first among its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends every component of type T on this object and its descendants, depth-first.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Adds a component made in code. Awake runs at once, OnEnable when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Scene;
    friend class SceneBuilder;
    friend class Component;
    GameObject(Scene& scene, ObjectHandle handle, std::string name);
    Component& Attach(std::unique_ptr<Component> component);
    void AwakeAndEnable(Component& component);
    void PropagateActive(bool parentActiveInHierarchy);
    void CallEnable(Component& component);
    void CallDisable(Component& component);
    bool ParentActiveInHierarchy() const;

    Scene& scene_;
    ObjectHandle handle_;
    std::string name_;
    std::string tag_;
    std::string id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object is placed in the scene tree
    bool beingDestroyed_ = false;
    bool tornDown_ = false;
    bool placed_ = false;
    bool keptAcrossReload_ = false;  // built and in the tree: activation changes run callbacks  // OnDestroy
                                     // has run; freed after the frame's destruction pass
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    // Pooled template instances (roots only): the pool the object returns to when destroyed, and its
    // count of lives, so a delayed destruction asked for in one life does not end the next. Whether it
    // waits in the pool now is kept in its scene slot.
    TemplatePool* pool_ = nullptr;
    std::uint32_t life_ = 0;
};

}  // namespace engine

#include "engine/core/GameObjectInl.h"
