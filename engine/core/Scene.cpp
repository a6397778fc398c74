// Scene: object slots with generations, the tree's roots, finding, destruction and the frame phases.
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SlotVector.h"

namespace engine {

namespace {
constexpr double kDeadlineSlack = 1e-9;  // see TaskScheduler: summed float steps land a hair early
}

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    for (ObjectHandle root : roots_) {
        if (GameObject* object = Get(root)) {
            MarkForDestruction(*object);
        }
    }
    DestroyPending();
    systems_.clear();
}

ObjectHandle Scene::Allocate(std::string name) {
    const std::uint32_t index = TakeSlot(slots_, freeSlots_);
    Slot& slot = slots_[index];
    const ObjectHandle handle{index, slot.generation};
    slot.object.reset(new GameObject(*this, handle, std::move(name)));
    ++liveObjects_;
    return handle;
}

ObjectHandle Scene::CreateObject(std::string name, ObjectHandle parent) {
    const ObjectHandle handle = Allocate(std::move(name));
    GameObject& object = *Get(handle);
    Attach(object, parent);
    object.placed_ = true;
    object.PropagateActive(object.ParentActiveInHierarchy());
    return handle;
}

GameObject* Scene::Get(ObjectHandle handle) const {
    if (handle.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object.get() : nullptr;
}

void Scene::Attach(GameObject& child, ObjectHandle parent) {
    GameObject* parentObject = Get(parent);
    child.transform_.parent_ = parentObject != nullptr ? parent : ObjectHandle{};
    auto& siblings = parentObject != nullptr ? parentObject->transform_.children_ : roots_;
    siblings.push_back(child.Handle());
}

void Scene::Detach(GameObject& object) {
    GameObject* parent = Get(object.transform_.parent_);
    auto& siblings = parent != nullptr ? parent->transform_.children_ : roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), object.Handle());
    if (it != siblings.end()) {
        siblings.erase(it);
    }
    object.transform_.parent_ = {};
}

void Scene::Reparent(GameObject& object, ObjectHandle parent, bool keepWorldPosition) {
    for (const GameObject* at = Get(parent); at != nullptr; at = Get(at->GetTransform().Parent())) {
        assert(at != &object && "Transform::SetParent: an object cannot become its own descendant");
        if (at == &object) {
            LogError("SetParent refused: '" + object.Name() + "' cannot be placed under its own descendant");
            return;
        }
    }
    const Vec2 worldPosition = object.transform_.Position();
    const float worldRotation = object.transform_.Rotation();
    Detach(object);
    Attach(object, parent);
    if (keepWorldPosition) {
        object.transform_.SetPosition(worldPosition);
        object.transform_.SetRotation(worldRotation);
    }
    if (object.placed_) {
        object.PropagateActive(object.ParentActiveInHierarchy());
    }
}

void Scene::RegisterComponent(Component& component) {
    components_.push_back(&component);
    pendingStart_.push_back(&component);
}

void Scene::RegisterId(const std::string& id, ObjectHandle handle) {
    ids_[id] = handle;
}

void Scene::Destroy(ObjectHandle handle, float delaySeconds) {
    GameObject* object = Get(handle);
    if (object == nullptr || object->beingDestroyed_) {
        return;
    }
    if (delaySeconds <= 0.0f) {
        MarkForDestruction(*object);
        return;
    }
    const double deadline = engine_.GetTime().GameTime() + delaySeconds;
    for (DelayedDestroy& pending : delayed_) {
        if (pending.handle == handle) {
            pending.deadline = std::min(pending.deadline, deadline);
            return;
        }
    }
    delayed_.push_back({handle, deadline});
}

void Scene::MarkForDestruction(GameObject& object) {
    if (object.beingDestroyed_) {
        return;
    }
    pendingDestroy_.push_back(object.Handle());
    MarkSubtree(object);
}

void Scene::MarkSubtree(GameObject& object) {
    // The whole subtree stops taking part in the frame (updates, contacts, finding) at once.
    object.beingDestroyed_ = true;
    for (ObjectHandle child : object.transform_.children_) {
        if (GameObject* descendant = Get(child)) {
            MarkSubtree(*descendant);
        }
    }
}

void Scene::RunDelayedDestruction(double gameTime) {
    std::erase_if(delayed_, [&](const DelayedDestroy& pending) {
        GameObject* object = Get(pending.handle);
        if (object == nullptr) {
            return true;
        }
        if (gameTime + kDeadlineSlack < pending.deadline) {
            return false;
        }
        MarkForDestruction(*object);
        return true;
    });
}

void Scene::TearDown(GameObject& object) {
    if (object.tornDown_) {
        return;
    }
    object.beingDestroyed_ = true;
    object.tornDown_ = true;
    // Deactivating runs OnDisable and ends tasks for the whole subtree.
    object.PropagateActive(false);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        engine_.Tasks().StopOwnedBy(component);
        if (component.awake_) {
            component.OnDestroy();
        }
    }
    for (std::size_t i = 0; i < object.transform_.children_.size(); ++i) {
        if (GameObject* child = Get(object.transform_.children_[i])) {
            TearDown(*child);
        }
    }
    doomed_.push_back(object.Handle());
}

void Scene::DestroyPending() {
    if (pendingDestroy_.empty()) {
        return;
    }
    // OnDestroy may destroy more objects; keep going until nothing is left.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.clear();
        std::swap(destroyBatch_, pendingDestroy_);
        for (ObjectHandle handle : destroyBatch_) {
            if (GameObject* object = Get(handle)) {
                TearDown(*object);
            }
        }
    }
    const auto isDoomed = [](const Component* component) { return component->Object().tornDown_; };
    std::erase_if(components_, isDoomed);
    std::erase_if(pendingStart_, isDoomed);
    for (ObjectHandle handle : doomed_) {
        if (GameObject* object = Get(handle)) {
            Detach(*object);
        }
    }
    for (ObjectHandle handle : doomed_) {
        Free(handle);
    }
    doomed_.clear();
}

void Scene::Free(ObjectHandle handle) {
    Slot& slot = slots_[handle.index];
    if (slot.generation != handle.generation) {
        return;
    }
    if (!slot.object->Id().empty()) {
        const auto it = ids_.find(slot.object->Id());
        if (it != ids_.end() && it->second == handle) {
            ids_.erase(it);
        }
    }
    ++slot.generation;  // every handle to it is stale from now on
    slot.object.reset();
    freeSlots_.push_back(handle.index);
    --liveObjects_;
}

ObjectHandle Scene::Instantiate(const TemplateRef& templ, ObjectHandle parent, Vec2 worldPosition,
                                float worldRotation) {
    return InstantiateTemplate(*this, templ.name, parent, worldPosition, worldRotation);
}

template <class Visit>
bool Scene::VisitDepthFirst(const std::vector<ObjectHandle>& level, bool activeOnly, Visit& visit) const {
    for (ObjectHandle handle : level) {
        const GameObject* object = Get(handle);
        if (object == nullptr || (activeOnly && !object->ActiveInHierarchy())) {
            continue;
        }
        if (visit(*object) || VisitDepthFirst(object->GetTransform().Children(), activeOnly, visit)) {
            return true;
        }
    }
    return false;
}

ObjectHandle Scene::FindWithTag(std::string_view tag) const {
    ObjectHandle found;
    auto visit = [&](const GameObject& object) {
        if (object.CompareTag(tag) && !object.IsBeingDestroyed()) {
            found = object.Handle();
            return true;
        }
        return false;
    };
    VisitDepthFirst(roots_, true, visit);
    return found;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<ObjectHandle>& out) const {
    auto visit = [&](const GameObject& object) {
        if (object.CompareTag(tag) && !object.IsBeingDestroyed()) {
            out.push_back(object.Handle());
        }
        return false;
    };
    VisitDepthFirst(roots_, true, visit);
}

ObjectHandle Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (ObjectHandle root : roots_) {
        const GameObject* object = Get(root);
        if (object != nullptr && object->Name() == rootName) {
            return slash == std::string_view::npos ? root
                                                   : object->GetTransform().Find(path.substr(slash + 1));
        }
    }
    return {};
}

ObjectHandle Scene::FindByName(std::string_view name) const {
    ObjectHandle found;
    auto visit = [&](const GameObject& object) {
        if (object.Name() == name && !object.IsBeingDestroyed()) {
            found = object.Handle();
            return true;
        }
        return false;
    };
    VisitDepthFirst(roots_, true, visit);
    return found;
}

ObjectHandle Scene::FindById(std::string_view id) const {
    const auto it = ids_.find(std::string(id));
    return it != ids_.end() && IsAlive(it->second) ? it->second : ObjectHandle{};
}

void Scene::RunStarts() {
    const std::size_t count = pendingStart_.size();
    bool startedAny = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = pendingStart_[i];
        if (!component->started_ && component->awake_ && component->IsActiveAndEnabled() &&
            !component->Object().IsBeingDestroyed()) {
            component->started_ = true;
            startedAny = true;
            component->Start();
        }
    }
    if (startedAny) {
        std::erase_if(pendingStart_, [](const Component* component) { return component->started_; });
    }
}

void Scene::RunUpdates() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component->started_ && component->IsActiveAndEnabled() &&
            !component->Object().IsBeingDestroyed()) {
            component->Update();
        }
    }
}

void Scene::RunSystems(const Time& time) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i].second->Simulate(time);
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->IsActiveAndEnabled()) {
            components_[i]->OnApplicationPause(paused);
        }
    }
}

void Scene::BroadcastApplicationFocus(bool focused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->IsActiveAndEnabled()) {
            components_[i]->OnApplicationFocus(focused);
        }
    }
}

void Scene::KeepAcrossReload(ObjectHandle handle) {
    GameObject* object = Get(handle);
    if (object == nullptr) {
        return;
    }
    if (object->GetTransform().Parent().IsSet()) {
        LogWarning("'" + object->Name() + "' is not a root object and cannot be kept across scene reloads");
        return;
    }
    object->keptAcrossReload_ = true;
}

void Scene::ClearForReload() {
    for (ObjectHandle root : roots_) {
        GameObject* object = Get(root);
        if (object != nullptr && !object->keptAcrossReload_) {
            MarkForDestruction(*object);
        }
    }
    DestroyPending();
}

SceneSystem* Scene::FindSystem(std::type_index type) const {
    for (const auto& [key, system] : systems_) {
        if (key == type) {
            return system.get();
        }
    }
    return nullptr;
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    systems_.emplace_back(type, std::move(system));
}

}  // namespace engine
