// Scene: object slots with generations, the tree's roots, finding, destruction and the frame phases.
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SlotVector.h"
#include "engine/core/TemplateLibrary.h"

namespace engine {

namespace {
// Owns the scene's objects in generation-checked slots and runs their life from creation to
// freeing. Attached components join the lists that RunStarts and RunUpdates walk, and Update is
// held back until Start has run. Destroying marks a subtree out of the frame at once;
// DestroyPending later tears it down, drops the raw component pointers and frees the slots. A
// destroyed instance of a pooled template is normally put back idle instead, and Renew resets it
// for its next life. Callbacks may add or activate objects in mid-pass, so the passes over
// components go by index.
constexpr double kDeadlineSlack = 1e-9;  // see TaskScheduler: summed float steps land a hair early
}

// The instances of one pooled template: the pattern (built inactive and never handed out, the values
// each new life starts from) and the instances waiting to be handed out.
struct TemplatePool {
    ObjectHandle pattern;
    std::vector<ObjectHandle> idle;
};

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Marking runs no callbacks and leaves roots_ unchanged. Pools and systems go last because
// OnDestroy may still reach them.
Scene::~Scene() {
    for (ObjectHandle root : roots_) {
        if (GameObject* object = Resolve(root)) {
            MarkForDestruction(*object);
        }
    }
    DestroyPending();
    pools_.clear();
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
    // The parent link has to exist before PropagateActive is given the parent's state. The object
    // starts out inactive in the hierarchy, so that call switches it on unless an ancestor is
    // inactive.
    Attach(object, parent);
    object.placed_ = true;
    object.PropagateActive(object.ParentActiveInHierarchy());
    return handle;
}

// An unset handle has index 0xffffffff and fails the range check. After {3, 0} is freed, slot 3 is
// at generation 1, so {3, 0} gives null. The idle flag is not looked at, so waiting pool instances
// are found too.
GameObject* Scene::Resolve(ObjectHandle handle) const {
    if (handle.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object.get() : nullptr;
}

inline bool Scene::ActiveAndEnabled(const Component& component) {
    return component.enabled_ && component.object_->activeInHierarchy_;
}

bool& Scene::IdleFlag(const GameObject& object) {
    return slots_[object.Handle().index].idle;
}

// A parent that does not resolve makes the child a root. The child must not be in another sibling
// list already, which is why Reparent detaches first.
void Scene::Attach(GameObject& child, ObjectHandle parent) {
    GameObject* parentObject = Get(parent);
    child.transform_.parent_ = parentObject != nullptr ? parent : ObjectHandle{};
    child.transform_.Edited();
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
    object.transform_.Edited();
}

// Walks up from the new parent, so the object itself is refused as parent too. With asserts
// compiled out, a refusal is logged and the tree stays as it was.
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
    if (component.updates_) {
        updaters_.push_back(&component);
    }
    // Start gates Update; a component with neither has nothing to start.
    if (component.starts_ || component.updates_) {
        QueueStart(component);
    }
}

// Orders only grow, so appending keeps pendingStart_ sorted; UnparkStart's binary search and the
// early break in RunStarts rely on that.
void Scene::QueueStart(Component& component) {
    component.startOrder_ = nextStartOrder_++;
    pendingStart_.push_back(&component);
}

// Puts the component back at the place its old order gives it. With orders 3, 7 and 9 queued,
// order 5 goes in at index 1; a pass then at index 1 or 2 moves up by one and so still points at
// the same component.
void Scene::UnparkStart(Component& component) {
    component.startParked_ = false;
    const auto at = std::upper_bound(
        pendingStart_.begin(), pendingStart_.end(), component.startOrder_,
        [](std::uint64_t order, const Component* queued) { return order < queued->startOrder_; });
    const auto index = static_cast<std::size_t>(at - pendingStart_.begin());
    pendingStart_.insert(at, &component);
    if (index <= startPassIndex_) {
        ++startPassIndex_;  // an earlier place than the pass is at: as before, it waits for the next pass
    }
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
        DestroyNow(*object);
        return;
    }
    const double deadline = engine_.GetTime().GameTime() + delaySeconds;
    // Repeated requests in one life share an entry and the earliest deadline wins: at game time
    // 10, delays of 5 and then 2 give 15 and then 12, and 12 is kept.
    for (DelayedDestroy& pending : delayed_) {
        if (pending.handle == handle && pending.life == object->life_) {
            pending.deadline = std::min(pending.deadline, deadline);
            return;
        }
    }
    delayed_.push_back({handle, deadline, object->life_});
}

void Scene::DestroyNow(GameObject& object) {
    if (object.pool_ != nullptr) {
        Retire(object);
    } else {
        MarkForDestruction(object);
    }
}

void Scene::Retire(GameObject& object) {
    if (IdleFlag(object)) {
        return;
    }
    object.SetActive(false);  // OnDisable at once, tasks end, bodies off
    IdleFlag(object) = true;
    // Makes delayed requests from the life that just ended stale: one stored with life 2 no longer
    // matches once life_ is 3, and RunDelayedDestruction drops it.
    ++object.life_;
    object.pool_->idle.push_back(object.Handle());
}

// Only queues the object; callbacks and freeing wait for DestroyPending. An object below one
// already marked returns early, since tearing down the ancestor covers it.
void Scene::MarkForDestruction(GameObject& object) {
    if (object.beingDestroyed_) {
        return;
    }
    // Destroyed for good (a scene reload or unload): out of its pool, found again until it goes.
    object.pool_ = nullptr;
    IdleFlag(object) = false;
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
        if (object == nullptr || object->life_ != pending.life) {
            return true;  // gone, or a pooled instance already put back (and perhaps out again)
        }
        // The slack lets a deadline of 5.0 fire at a game time of 4.9999999995 rather than a frame
        // later.
        if (gameTime + kDeadlineSlack < pending.deadline) {
            return false;
        }
        DestroyNow(*object);
        return true;
    });
}

// Parents are torn down before their children. tornDown_ lets an object through once, even when it
// was queued by itself and is also reached through its parent, and it makes PropagateActive treat
// the object as inactive.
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
        // Needed besides the PropagateActive call, which returns early when the object was already
        // inactive and so ends no tasks.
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
    // The lists hold raw pointers to components that the objects own, and the test reads the
    // owner, so they are purged before anything is freed.
    std::erase_if(components_, isDoomed);
    std::erase_if(updaters_, isDoomed);
    std::erase_if(pendingStart_, isDoomed);
    // All are detached before the first is freed: doomed_ has parents ahead of their children, and
    // Detach must still resolve the parent to find the right sibling list.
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
    // RegisterId lets a later object take over an id, so the entry goes only if it still names
    // this handle.
    if (!slot.object->Id().empty()) {
        const auto it = ids_.find(slot.object->Id());
        if (it != ids_.end() && it->second == handle) {
            ids_.erase(it);
        }
    }
    ++slot.generation;  // every handle to it is stale from now on
    slot.object.reset();
    slot.idle = false;
    freeSlots_.push_back(handle.index);
    --liveObjects_;
}

ObjectHandle Scene::Instantiate(const TemplateRef& templ, ObjectHandle parent, Vec2 worldPosition,
                                float worldRotation) {
    if (!parent.IsSet()) {
        const TemplateLibrary::Entry* entry = engine_.Templates().Find(templ.name);
        if (entry != nullptr && entry->pool > 0) {
            return TakePooled(templ.name, entry->pool, worldPosition, worldRotation);
        }
    }
    return InstantiateTemplate(*this, templ.name, parent, worldPosition, worldRotation);
}

// The first request builds the pattern and count instances. Instances are taken from the back of
// idle, so the one returned last goes out first.
ObjectHandle Scene::TakePooled(std::string_view name, int count, Vec2 worldPosition, float worldRotation) {
    auto found = pools_.find(name);
    const auto make = [&](TemplatePool* pool) {
        const ObjectHandle made = InstantiateTemplate(*this, name, {}, {}, 0.0f, false);
        if (GameObject* object = Resolve(made)) {
            object->pool_ = pool;
            IdleFlag(*object) = true;
        }
        return made;
    };
    if (found == pools_.end()) {
        // Held by pointer so that the address stored in each instance's pool_ stays valid after
        // the pool moves into the map.
        auto pool = std::make_unique<TemplatePool>();
        pool->pattern = make(nullptr);
        if (!pool->pattern.IsSet()) {
            return {};  // logged by the instantiation
        }
        pool->idle.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            pool->idle.push_back(make(pool.get()));
        }
        found = pools_.emplace(std::string(name), std::move(pool)).first;
    }
    TemplatePool& pool = *found->second;
    GameObject* object = nullptr;
    while (object == nullptr) {
        if (pool.idle.empty()) {
            pool.idle.push_back(make(&pool));  // every instance is out: the pool grows by one
        }
        object = Resolve(pool.idle.back());
        pool.idle.pop_back();
        // An entry whose flag has been cleared is passed over; MarkForDestruction clears it on an
        // instance leaving its pool for good.
        if (object != nullptr && !IdleFlag(*object)) {
            object = nullptr;
        }
    }
    const GameObject* pattern = Resolve(pool.pattern);
    IdleFlag(*object) = false;
    if (pattern != nullptr) {
        Renew(*object, *pattern);
    }
    object->transform_.SetPosition(worldPosition);
    object->transform_.SetRotation(worldRotation);
    // Last, so that OnEnable already sees the renewed fields and the new position.
    object->SetActive(true);
    return object->Handle();
}

// Copies the pattern's state over the old life's, level by level. The root's own activation and
// place are left to TakePooled; the root is still inactive here, so setting a child's flag runs no
// callbacks. Awake is not run again.
void Scene::Renew(GameObject& object, const GameObject& pattern) {
    object.name_ = pattern.name_;
    object.tag_ = pattern.tag_;
    object.transform_.SetLocalScale(pattern.transform_.LocalScale());
    if (object.transform_.Parent().IsSet()) {
        object.SetActive(pattern.activeSelf_);
        object.transform_.SetLocalPosition(pattern.transform_.LocalPosition());
        object.transform_.SetLocalRotation(pattern.transform_.LocalRotation());
    }
    // Attach only appends, so equal indices mean the same component and ones added in code lie
    // past the pattern's. With 3 in the pattern and 4 here, the fourth keeps its state.
    const std::size_t components = std::min(object.components_.size(), pattern.components_.size());
    for (std::size_t i = 0; i < components; ++i) {
        Component& to = *object.components_[i];
        const Component& from = *pattern.components_[i];
        if (const ComponentType* type = engine_.Registry().Find(to.TypeName())) {
            type->CopyFields(to, from);
        }
        to.enabled_ = from.enabled_;
        if (to.started_) {
            to.started_ = false;
            QueueStart(to);  // only components that start or update were started
        }
        to.ResetForReuse();
    }
    const auto& children = object.transform_.children_;
    const auto& patternChildren = pattern.transform_.children_;
    for (std::size_t i = 0; i < std::min(children.size(), patternChildren.size()); ++i) {
        GameObject* child = Get(children[i]);
        const GameObject* patternChild = Get(patternChildren[i]);
        if (child != nullptr && patternChild != nullptr) {
            Renew(*child, *patternChild);
        }
    }
}

// Visits an object before its children and stops once visit returns true. Skipping an inactive
// object's whole subtree misses nothing, because its descendants are inactive too.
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

// For "Root/Child/Leaf" the first root named Root is taken and its Transform looks up
// "Child/Leaf". Another root of the same name is not tried; inactive roots match too.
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
    // Components queued by the Starts of this pass wait for the next one; those put back at their
    // old place by an activation are reached in this pass if the pass has not yet gone by it.
    const std::uint64_t queuedBefore = nextStartOrder_;
    for (startPassIndex_ = 0; startPassIndex_ < pendingStart_.size(); ++startPassIndex_) {
        Component* component = pendingStart_[startPassIndex_];
        // With nextStartOrder_ at 12 before the pass, orders 12 and up were queued during it. The
        // queue is sorted, so nothing after the first of them is due.
        if (component->startOrder_ >= queuedBefore) {
            break;
        }
        if (!component->started_ && component->awake_ && ActiveAndEnabled(*component) &&
            !component->Object().IsBeingDestroyed()) {
            component->started_ = true;
            component->Start();
        }
    }
    startPassIndex_ = pendingStart_.size();
    std::erase_if(pendingStart_, [](Component* component) {
        if (component->started_) {
            return true;
        }
        if (!component->object_->activeInHierarchy_) {
            component->startParked_ = true;  // back in the queue when its object becomes active
            return true;
        }
        // Disabled components on an active object stay queued and are tried again on the next
        // pass.
        return false;
    });
}

// The count is fixed up front, so components added by an Update wait for the next pass. Indexing
// stays valid when adding them reallocates the vector.
void Scene::RunUpdates() {
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updaters_[i];
        if (component->started_ && ActiveAndEnabled(*component) && !component->Object().IsBeingDestroyed()) {
            component->Update();
        }
    }
}

// Here the size is read again each time, so a system added by another's Simulate still runs in
// this pass.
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
    // ClearForReload checks the flag on roots alone, so on a child it would have no effect.
    if (object->GetTransform().Parent().IsSet()) {
        LogWarning("'" + object->Name() + "' is not a root object and cannot be kept across scene reloads");
        return;
    }
    object->keptAcrossReload_ = true;
}

// Resolve also reaches pool instances that are waiting; the pools are cleared only after
// DestroyPending has run. Systems stay, unlike in the destructor.
void Scene::ClearForReload() {
    for (ObjectHandle root : roots_) {
        GameObject* object = Resolve(root);
        if (object != nullptr && !object->keptAcrossReload_) {
            MarkForDestruction(*object);
        }
    }
    DestroyPending();
    pools_.clear();
}

SceneSystem* Scene::FindSystem(std::type_index type) const {
    for (const auto& [key, system] : systems_) {
        if (key == type) {
            return system.get();
        }
    }
    return nullptr;
}

// Order of adding is order of simulation. The type is not checked for duplicates: FindSystem
// returns the first one added.
void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    systems_.emplace_back(type, std::move(system));
}

}  // namespace engine
