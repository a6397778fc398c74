// Component: the base of every behaviour attached to a scene object. The engine calls, in this order:
//   Awake        once, when the component is created (for scene content: after the whole scene or
//                template is built and its references resolved, in file order)
//   OnEnable     each time the component becomes active and enabled (object active in the hierarchy)
//   Start        once, before the first Update of the first frame in which it is active and enabled
//   Update       every frame while active and enabled
//   OnDisable    each time it stops being active and enabled (and before OnDestroy)
//   OnDestroy    once, when its object is destroyed (end of frame) or the scene is unloaded
// plus contacts (after the physics step, with the handle of the other collider's object) and the
// application's pause and focus changes. Tasks started here end when the object is deactivated.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/ObjectHandle.h"
#include "engine/core/Task.h"
#include "engine/core/TaskHandle.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Time;
class Transform;

class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A pooled template's instance taking a new life (Scene::Instantiate): its fields hold the
    // template's values again and the object is inactive; a component with run-time state made in Awake
    // (bodies, particles, random sequences) puts it back as Awake left it. Start runs again as for a new
    // instance.
    virtual void ResetForReuse() {}
    virtual void OnTriggerEnter2D(ObjectHandle /*other*/) {}
    virtual void OnTriggerExit2D(ObjectHandle /*other*/) {}
    virtual void OnCollisionEnter2D(ObjectHandle /*other*/) {}
    virtual void OnCollisionExit2D(ObjectHandle /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // The object this component sits on; valid for the component's whole life.
    GameObject& Object() const { return *object_; }
    ObjectHandle Handle() const;
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;

    bool IsEnabled() const { return enabled_; }
    // Like object activation for this component alone: OnEnable / OnDisable when that changes whether
    // it is active and enabled. Its tasks keep running.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // The first component of type T on this component's object, or null.
    template <class T>
    T* GetComponent() const;

    // Starts a task owned by this component (see Task.h). Starting on an inactive object is refused
    // with a log line and an empty handle, as the task would end at once.
    TaskHandle StartTask(Task task);
    // Starts a task owned by this component that is nobody's child: started from inside another task of
    // this component (an answer's callback, a task about to end) it outlives that task, and ends only
    // with this component's object or when stopped. For work a task hands on rather than waits for.
    TaskHandle StartIndependentTask(Task task);
    void StopAllTasks();

    // The name the component was registered under, or empty for one made in code and not registered.
    const std::string& TypeName() const { return typeName_; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Scene;
    friend class SceneBuilder;
    friend class ComponentRegistry;
    friend class TaskScheduler;

    TaskHandle StartOwnedTask(Task task, TaskScheduler::Parenting parenting);
    // Notes whether T has a Start or Update of its own (a type that does not is left out of those
    // phases: a scene of thousands of panels and labels steps only what moves). Called where the
    // component is made and its type known: the registry and AddComponent.
    template <class T>
    void NoteOverrides() {
        updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        starts_ = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    }

    GameObject* object_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awake_ = false;          // Awake has run
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    // Whether a task was ever started for it: one that never had one has none to stop.
    mutable bool hadTasks_ = false;
    // Waiting for Start while its object is inactive: kept out of the start queue until the object
    // becomes active, so the start pass does not look at it every frame.
    bool startParked_ = false;
    std::uint64_t startOrder_ = 0;  // place in the start queue: the order Start runs in
    bool updates_ = true;
    bool starts_ = true;
};

}  // namespace engine
