// The reference types a component field can hold, set from content and resolved by the engine after
// the whole scene (or template instance) is built:
//   ObjectRef        a scene object, authored as "#id" or as a path "Root/Child" (in a template:
//                    a path from the template's root object, or "#id" of one of its objects)
//   ComponentRef<T>  the component of type T on such an object (the object must have one)
//   TemplateRef      a template of content/templates/, authored by its name
//   SpriteRef, SoundRef, FontRef   an asset by name (checked against the asset catalogues, if set)
// An empty string or null leaves the reference unset. Resolving a kept reference after its object
// was destroyed gives null.
#pragma once

#include <string>

#include "engine/core/ObjectHandle.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(Scene& scene, ObjectHandle handle) : scene_(&scene), handle_(handle) {}

    GameObject* Get() const;  // null when unset or destroyed
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle Handle() const { return handle_; }
    // Activates or deactivates the object; nothing when the reference is unset or the object is gone.
    void SetActive(bool active) const;

  private:
    Scene* scene_ = nullptr;
    ObjectHandle handle_;
};

// The part of ComponentRef that does not depend on the component type.
class ComponentRefBase {
  public:
    using Matcher = Component* (*)(GameObject&);
    const ObjectRef& Target() const { return object_; }
    void Bind(ObjectRef object) { object_ = object; }

  protected:
    Component* Resolve(Matcher match) const;
    ObjectRef object_;
};

template <class T>
class ComponentRef : public ComponentRefBase {
  public:
    // Finds a T on `object`; used when resolving content and when binding in code. Defined with
    // GameObject (GameObjectInl.h).
    static Component* Match(GameObject& object);

    T* Get() const { return static_cast<T*>(Resolve(&Match)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

struct TemplateRef {
    std::string name;  // empty: unset
    explicit operator bool() const { return !name.empty(); }
};

enum class AssetKind { Sprite, Sound, Font };

template <AssetKind kKind>
struct AssetRef {
    static constexpr AssetKind kind = kKind;
    std::string name;  // empty: unset
    explicit operator bool() const { return !name.empty(); }
};

using SpriteRef = AssetRef<AssetKind::Sprite>;
using SoundRef = AssetRef<AssetKind::Sound>;
using FontRef = AssetRef<AssetKind::Font>;

}  // namespace engine
