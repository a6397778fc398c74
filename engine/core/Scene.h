// Scene: owns the scene's objects in stable slots and runs their components' per-frame phases.
// Objects are made from content (SceneLoader, templates) or in code (CreateObject), found by tag,
// name, path or id, and destroyed at the end of the frame or after a delay in game time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/References.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Vec2.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Time;
struct TemplatePool;

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    // Unloading: OnDisable and OnDestroy for every component, tasks ended, then systems destroyed.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Engine& GetEngine() const { return engine_; }

    // A new active object with no components, last child of `parent` (unset: a root object).
    ObjectHandle CreateObject(std::string name, ObjectHandle parent = {});

    // The object, or null when the handle is unset, stale or its object destroyed (or a pooled instance
    // waiting in its pool). Called for nearly every reference followed in a frame, so it is inline.
    GameObject* Get(ObjectHandle handle) const {
        if (handle.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation && !slot.idle ? slot.object.get() : nullptr;
    }
    bool IsAlive(ObjectHandle handle) const { return Get(handle) != nullptr; }

    // Destroys the object and its descendants at the end of this frame, or once `delaySeconds` of game
    // time have passed (a time scale of 0 holds the countdown). Destroying twice keeps the earlier time.
    void Destroy(ObjectHandle handle, float delaySeconds = 0.0f);

    // Creates an instance of a template under `parent` (unset: at the root) at a world position and
    // rotation. Awake and OnEnable run before this returns. Unset handle (and a log line) when the
    // template is unknown.
    //
    // A template declared with "pool" (TemplateLibrary) and made at the root is pooled: the first
    // request makes its instances ahead of time (inactive), and later ones hand out an idle instance put
    // back as a new one would be (the template's field values, names, tags, activation and local
    // transforms below the root, each component's ResetForReuse, Start again), so a steady stream of
    // such shots allocates nothing. Destroy (at once or delayed) puts the instance back in the pool
    // instead of freeing it: it is deactivated, and its handle finds nothing until it is handed out
    // again. A pooled template's components must not name objects of their own (the copied reference
    // would name the pool's pattern instance).
    ObjectHandle Instantiate(const TemplateRef& templ, ObjectHandle parent, Vec2 worldPosition,
                             float worldRotation = 0.0f);

    // Finding: only objects active in the hierarchy, in scene order (depth-first, authored order).
    ObjectHandle FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<ObjectHandle>& out) const;
    // A root object's name, or a path "Root/Child/Grandchild" (active or not).
    ObjectHandle Find(std::string_view path) const;
    // The first active object with this name anywhere in the scene, depth-first.
    ObjectHandle FindByName(std::string_view name) const;
    // The scene object authored with "id" (active or not).
    ObjectHandle FindById(std::string_view id) const;

    const std::vector<ObjectHandle>& Roots() const { return roots_; }
    std::size_t ObjectCount() const { return liveObjects_; }

    // Keeps a root object (with its subtree) through scene reloads, like a process-wide service object.
    // A child object cannot be kept on its own: that is logged and ignored.
    void KeepAcrossReload(ObjectHandle handle);
    // Destroys every root object that is not kept across reloads, at once (between frames only).
    void ClearForReload();

    // The scene's system of type T, made as T(*this) on first use.
    template <class T>
    T& System();

    // Frame phases, run by Engine::Step in this order.
    void RunStarts();
    void RunUpdates();
    void RunSystems(const Time& time);
    void RunDelayedDestruction(double gameTime);
    void DestroyPending();

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);

  private:
    friend class GameObject;
    friend class SceneBuilder;
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 0;
        bool idle = false;  // a pooled instance waiting in its pool: its handle finds nothing
    };
    struct DelayedDestroy {
        ObjectHandle handle;
        double deadline = 0.0;   // game time
        std::uint32_t life = 0;  // of a pooled instance: the life it was asked for in
    };

    ObjectHandle Allocate(std::string name);
    void Attach(GameObject& child, ObjectHandle parent);
    void Detach(GameObject& object);
    void Reparent(GameObject& object, ObjectHandle parent, bool keepWorldPosition);
    friend class Transform;
    void RegisterComponent(Component& component);
    // Adds a component to the end of the start queue.
    void QueueStart(Component& component);
    // Puts a parked component back into the start queue at its old place (its object became active).
    void UnparkStart(Component& component);
    void MarkForDestruction(GameObject& object);
    // Destroy's effect: a pooled instance goes back to its pool, anything else is marked.
    void DestroyNow(GameObject& object);
    ObjectHandle TakePooled(std::string_view name, int count, Vec2 worldPosition, float worldRotation);
    void Retire(GameObject& object);
    void Renew(GameObject& object, const GameObject& pattern);
    // The object in the slot, also while it waits in a pool.
    GameObject* Resolve(ObjectHandle handle) const;
    bool& IdleFlag(const GameObject& object);
    // Component::IsActiveAndEnabled, inline for the per-frame passes over every component.
    static bool ActiveAndEnabled(const Component& component);
    void MarkSubtree(GameObject& object);
    void TearDown(GameObject& object);
    void Free(ObjectHandle handle);
    void RegisterId(const std::string& id, ObjectHandle handle);
    template <class Visit>
    bool VisitDepthFirst(const std::vector<ObjectHandle>& level, bool activeOnly, Visit& visit) const;
    SceneSystem* FindSystem(std::type_index type) const;
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);

    Engine& engine_;
    std::string name_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveObjects_ = 0;
    std::vector<ObjectHandle> roots_;
    std::vector<Component*> components_;  // creation order: the order of Start and Update
    std::vector<Component*> updaters_;    // those with an Update of their own, in the same order
    // Components waiting for Start, by startOrder_; those of inactive objects are parked outside it.
    std::vector<Component*> pendingStart_;
    std::uint64_t nextStartOrder_ = 0;
    std::size_t startPassIndex_ = 0;  // the entry the start pass is at
    std::vector<DelayedDestroy> delayed_;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<ObjectHandle> destroyBatch_;
    std::vector<ObjectHandle> doomed_;
    std::unordered_map<std::string, ObjectHandle> ids_;
    std::map<std::string, std::unique_ptr<TemplatePool>, std::less<>> pools_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
};

template <class T>
T& Scene::System() {
    static_assert(std::is_base_of_v<SceneSystem, T>,
                  "Scene::System<T>: T must derive from engine::SceneSystem");
    if (SceneSystem* found = FindSystem(typeid(T))) {
        return static_cast<T&>(*found);
    }
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    AddSystem(typeid(T), std::move(made));
    return system;
}

}  // namespace engine
