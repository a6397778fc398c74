// PhysicsWorld: bodies per object, transform synchronisation, stepping, and deferred contact dispatch.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsUnits.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics::OwnerOf;
using physics::Pack;

namespace {

struct ContactRecord {
    ObjectHandle a;
    ObjectHandle b;
    bool begin = true;
    bool trigger = false;
};

// Box2D calls these inside Step (and when bodies are disabled): they only record.
class ContactRecorder final : public b2ContactListener {
  public:
    explicit ContactRecorder(std::vector<ContactRecord>& records) : records_(records) {}
    void BeginContact(b2Contact* contact) override { Record(*contact, true); }
    void EndContact(b2Contact* contact) override { Record(*contact, false); }

  private:
    void Record(const b2Contact& contact, bool begin) {
        const b2Fixture& a = *contact.GetFixtureA();
        const b2Fixture& b = *contact.GetFixtureB();
        records_.push_back({OwnerOf(a), OwnerOf(b), begin, a.IsSensor() || b.IsSensor()});
    }
    std::vector<ContactRecord>& records_;
};

struct BodyEntry {
    ObjectHandle object;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    int users = 0;
    Vec2 syncedPosition;  // the transform's world placement the body last matched
    float syncedRotation = 0.0f;
    std::uint64_t syncedEdits = 0;  // Transform::Edits() when it was last matched
    // The body's type and enabled state, kept here so the passes read only this list, and the enabled
    // ones only (PhysicsWorld and the physics components are the only ones that change them).
    b2BodyType type = b2_staticBody;
    bool enabled = false;
    bool touched = false;  // may meet others differently than at the last overlap pass
};

using OverlapKey = std::pair<std::uint64_t, std::uint64_t>;

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Scene& owner) : scene(owner), world(physics::ToMeters(kDefaultGravity)), recorder(records) {
        world.SetContactListener(&recorder);
        records.reserve(256);
        touched.reserve(256);
        enabledEntries.reserve(256);
    }

    BodyEntry* Find(ObjectHandle object) {
        if (object.index >= entryOfSlot.size() || entryOfSlot[object.index] == 0) {
            return nullptr;
        }
        BodyEntry& entry = bodies[entryOfSlot[object.index] - 1];
        return entry.object == object ? &entry : nullptr;
    }
    std::uint32_t IndexOf(const BodyEntry& entry) const { return std::uint32_t(&entry - bodies.data()); }
    void Add(const BodyEntry& entry) {
        if (entry.object.index >= entryOfSlot.size()) {
            entryOfSlot.resize(std::size_t(entry.object.index) + 1, 0);
        }
        bodies.push_back(entry);
        entryOfSlot[entry.object.index] = std::uint32_t(bodies.size());
        if (entry.enabled) {
            enabledEntries.push_back(std::uint32_t(bodies.size() - 1));  // the largest index: still in order
        }
    }
    void Remove(BodyEntry& entry) {
        SetEnabled(entry, false);
        entryOfSlot[entry.object.index] = 0;
        if (&entry != &bodies.back()) {
            const bool lastEnabled = bodies.back().enabled;
            SetEnabled(bodies.back(), false);
            entry = bodies.back();
            entryOfSlot[entry.object.index] = IndexOf(entry) + 1;
            SetEnabled(entry, lastEnabled);
        }
        bodies.pop_back();
    }
    // Keeps enabledEntries, the indices of the enabled bodies in list order, as the passes visit them.
    void SetEnabled(BodyEntry& entry, bool enabled) {
        if (entry.enabled == enabled) {
            return;
        }
        entry.enabled = enabled;
        const std::uint32_t index = IndexOf(entry);
        const auto at = std::lower_bound(enabledEntries.begin(), enabledEntries.end(), index);
        if (enabled) {
            enabledEntries.insert(at, index);
        } else {
            enabledEntries.erase(at);
        }
    }
    // Debug builds check that the kept states match the bodies and the list of enabled ones.
    void CheckKeptStates() const {
#ifndef NDEBUG
        std::size_t enabled = 0;
        for (const BodyEntry& entry : bodies) {
            assert(entry.enabled == entry.body->IsEnabled() && entry.type == entry.body->GetType() &&
                   "PhysicsWorld: a body's type or enabled state was changed behind its back");
            if (entry.enabled) {
                assert(enabled < enabledEntries.size() && enabledEntries[enabled] == IndexOf(entry) &&
                       "PhysicsWorld: the list of enabled bodies is out of step");
                ++enabled;
            }
        }
        assert(enabled == enabledEntries.size() && "PhysicsWorld: the list of enabled bodies is out of step");
#endif
    }

    // Notes that the body's overlaps may have changed since the last overlap pass: it moved, was
    // enabled or disabled, or its fixtures, filters or type changed.
    void Touch(BodyEntry& entry) {
        if (!entry.touched) {
            entry.touched = true;
            touched.push_back(Pack(entry.object));
        }
    }

    void PushTransforms();
    void PullTransforms();
    void FindKinematicOverlaps();
    void Dispatch();
    void Deliver(ObjectHandle self, ObjectHandle other, bool begin, bool trigger);

    Scene& scene;
    b2World world;
    std::vector<ContactRecord> records;
    ContactRecorder recorder;
    std::vector<BodyEntry> bodies;
    std::vector<std::uint32_t> enabledEntries;  // indices in bodies of the enabled ones, ascending
    std::vector<std::uint32_t> entryOfSlot;     // by object slot index: 1 + the index in bodies, 0 for none
    std::vector<OverlapKey> overlaps;           // kinematic trigger overlaps found after the last step
    std::vector<OverlapKey> newOverlaps;
    std::vector<std::uint64_t> touched;  // the objects of bodies touched since the last overlap pass
    double accumulator = 0.0;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

b2World& PhysicsWorld::World() {
    return impl_->world;
}
std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}
Vec2 PhysicsWorld::Gravity() const {
    return physics::ToWorld(impl_->world.GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(physics::ToMeters(gravity));
}

b2Body& PhysicsWorld::AcquireBody(ObjectHandle object) {
    if (BodyEntry* entry = impl_->Find(object)) {
        ++entry->users;
        impl_->Touch(*entry);  // another user comes with fixtures of its own
        return *entry->body;
    }
    const GameObject* owner = impl_->scene.Get(object);
    assert(owner != nullptr && "PhysicsWorld::AcquireBody: the object is gone");
    const Transform& transform = owner->GetTransform();
    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position = physics::ToMeters(transform.Position());
    definition.angle = physics::ToRadians(transform.Rotation());
    definition.enabled = owner->ActiveInHierarchy();
    definition.userData.pointer = Pack(object);
    BodyEntry entry;
    entry.object = object;
    entry.body = impl_->world.CreateBody(&definition);
    entry.users = 1;
    entry.syncedPosition = transform.Position();
    entry.syncedRotation = transform.Rotation();
    entry.syncedEdits = Transform::Edits();
    entry.enabled = definition.enabled;
    impl_->Add(entry);
    impl_->Touch(impl_->bodies.back());
    return *entry.body;
}

void PhysicsWorld::ReleaseBody(ObjectHandle object) {
    BodyEntry* entry = impl_->Find(object);
    if (entry == nullptr) {
        return;
    }
    impl_->Touch(*entry);  // a fixture went, or the whole body goes
    if (--entry->users > 0) {
        return;
    }
    impl_->world.DestroyBody(entry->body);  // records the end of its touching contacts
    impl_->Remove(*entry);
}

b2Body* PhysicsWorld::FindBody(ObjectHandle object) const {
    BodyEntry* entry = impl_->Find(object);
    return entry != nullptr ? entry->body : nullptr;
}

void PhysicsWorld::SetRigidbody(ObjectHandle object, Rigidbody2D* rigidbody) {
    if (BodyEntry* entry = impl_->Find(object)) {
        entry->rigidbody = rigidbody;
    }
}

void PhysicsWorld::RefreshEnabled(ObjectHandle object) {
    BodyEntry* entry = impl_->Find(object);
    const GameObject* owner = impl_->scene.Get(object);
    if (entry == nullptr || owner == nullptr) {
        return;
    }
    const bool enabled = owner->ActiveInHierarchy() && !owner->IsBeingDestroyed();
    if (enabled && !entry->body->IsEnabled()) {
        // Reactivated objects (pooled bullets) appear where their transform is now.
        const Transform& transform = owner->GetTransform();
        entry->body->SetTransform(physics::ToMeters(transform.Position()),
                                  physics::ToRadians(transform.Rotation()));
        entry->syncedPosition = transform.Position();
        entry->syncedRotation = transform.Rotation();
        entry->syncedEdits = Transform::Edits();
    }
    entry->body->SetEnabled(enabled);
    impl_->SetEnabled(*entry, enabled);
    if (enabled) {
        entry->body->SetAwake(true);
    }
    impl_->Touch(*entry);  // enabled, disabled, or a collider's filter changed
}

void PhysicsWorld::RefreshMass(ObjectHandle object) {
    BodyEntry* entry = impl_->Find(object);
    if (entry == nullptr) {
        return;
    }
    impl_->Touch(*entry);  // its type or fixtures changed
    entry->type = entry->body->GetType();
    if (entry->rigidbody == nullptr || entry->type != b2_dynamicBody) {
        return;
    }
    // Box2D derives mass and inertia from fixture density; keep its shape of inertia, set the mass.
    b2MassData mass;
    entry->body->GetMassData(&mass);
    const float wanted = std::max(entry->rigidbody->mass, 1e-4f);
    const float ratio = mass.mass > 0.0f ? wanted / mass.mass : 1.0f;
    mass.mass = wanted;
    mass.I = mass.I > 0.0f ? mass.I * ratio : wanted;
    entry->body->SetMassData(&mass);
}

void PhysicsWorld::Impl::PushTransforms() {
    CheckKeptStates();
    for (const std::uint32_t index : enabledEntries) {
        BodyEntry& entry = bodies[index];
        const GameObject* owner = scene.Get(entry.object);
        if (owner == nullptr) {
            continue;
        }
        // Only a transform changed since it was last matched can have moved.
        const Transform& transform = owner->GetTransform();
        if (transform.ChangedSince(entry.syncedEdits)) {
            const auto [position, rotation] = transform.WorldPlacement();
            if (position != entry.syncedPosition || rotation != entry.syncedRotation) {
                entry.body->SetTransform(physics::ToMeters(position), physics::ToRadians(rotation));
                // Box2D updates no contacts between two sleeping bodies; a moved body must be awake.
                entry.body->SetAwake(true);
                entry.syncedPosition = position;
                entry.syncedRotation = rotation;
                Touch(entry);
            }
            entry.syncedEdits = Transform::Edits();
        }
        // A kinematic body with a velocity moves in the step, its transform left behind.
        if (entry.type == b2_kinematicBody &&
            (entry.body->GetLinearVelocity() != b2Vec2_zero || entry.body->GetAngularVelocity() != 0.0f)) {
            Touch(entry);
        }
    }
}

void PhysicsWorld::Impl::PullTransforms() {
    for (const std::uint32_t index : enabledEntries) {
        BodyEntry& entry = bodies[index];
        if (entry.type != b2_dynamicBody || !entry.body->IsAwake()) {
            continue;
        }
        GameObject* owner = scene.Get(entry.object);
        if (owner == nullptr) {
            continue;
        }
        Transform& transform = owner->GetTransform();
        const auto [position, rotation] = transform.SetWorldPlacement(
            {physics::ToWorld(entry.body->GetPosition()), physics::ToDegrees(entry.body->GetAngle())});
        entry.syncedPosition = position;
        entry.syncedRotation = rotation;
        entry.syncedEdits = Transform::Edits();
    }
}

namespace {

bool Contains(const std::vector<std::uint64_t>& sorted, std::uint64_t key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

// Finds the trigger overlaps of one fixture with the non-dynamic fixtures around it. From a static body
// only kinematic bodies that were not touched are taken (touched kinematic bodies query for themselves);
// each pair is tested with its bodies in one fixed order (the kinematic one first, else the lower
// address first), so a pair gives the same answer whichever side finds it.
class OverlapQuery final : public b2QueryCallback {
  public:
    OverlapQuery(const b2Fixture& fixture, const std::vector<std::uint64_t>& touched,
                 std::vector<OverlapKey>& found)
        : fixture_(fixture), touched_(touched), found_(found) {}

    bool ReportFixture(b2Fixture* other) override {
        const b2Body* mine = fixture_.GetBody();
        const b2Body* theirs = other->GetBody();
        if (theirs == mine || theirs->GetType() == b2_dynamicBody || !theirs->IsEnabled()) {
            return true;
        }
        if (mine->GetType() == b2_staticBody &&
            (theirs->GetType() != b2_kinematicBody || IsTouched(*other))) {
            return true;
        }
        if (!fixture_.IsSensor() && !other->IsSensor()) {
            return true;
        }
        const b2Filter& mineFilter = fixture_.GetFilterData();
        const b2Filter& theirFilter = other->GetFilterData();
        if ((mineFilter.maskBits & theirFilter.categoryBits) == 0 ||
            (theirFilter.maskBits & mineFilter.categoryBits) == 0) {
            return true;  // a disabled collider meets nothing
        }
        const bool mineFirst =
            theirs->GetType() == b2_staticBody || (mine->GetType() == b2_kinematicBody && mine < theirs);
        if (Overlap(mineFirst ? fixture_ : *other, mineFirst ? *other : fixture_)) {
            const std::uint64_t a = Pack(OwnerOf(fixture_));
            const std::uint64_t b = Pack(OwnerOf(*other));
            found_.emplace_back(std::min(a, b), std::max(a, b));
        }
        return true;
    }

  private:
    bool IsTouched(const b2Fixture& fixture) const { return Contains(touched_, Pack(OwnerOf(fixture))); }

    static bool Overlap(const b2Fixture& first, const b2Fixture& second) {
        const b2Shape& a = *first.GetShape();
        const b2Shape& b = *second.GetShape();
        for (int32 i = 0; i < a.GetChildCount(); ++i) {
            for (int32 j = 0; j < b.GetChildCount(); ++j) {
                if (b2TestOverlap(&a, i, &b, j, first.GetBody()->GetTransform(),
                                  second.GetBody()->GetTransform())) {
                    return true;
                }
            }
        }
        return false;
    }

    const b2Fixture& fixture_;
    const std::vector<std::uint64_t>& touched_;
    std::vector<OverlapKey>& found_;
};

}  // namespace

// Only pairs with a touched body can have begun or ended since the last pass: the other pairs are kept
// as they were, and the touched bodies query the broadphase for their pairs again.
void PhysicsWorld::Impl::FindKinematicOverlaps() {
    std::sort(touched.begin(), touched.end());
    newOverlaps.clear();
    for (const OverlapKey& pair : overlaps) {
        if (!Contains(touched, pair.first) && !Contains(touched, pair.second)) {
            newOverlaps.push_back(pair);
        }
    }
    for (const std::uint64_t key : touched) {
        BodyEntry* entry = Find(physics::Unpack(key));
        if (entry == nullptr || !entry->touched) {
            continue;  // released since, or met already
        }
        entry->touched = false;
        if (entry->type == b2_dynamicBody || !entry->enabled) {
            continue;
        }
        for (const b2Fixture* fixture = entry->body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            OverlapQuery query(*fixture, touched, newOverlaps);
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                world.QueryAABB(&query, fixture->GetAABB(child));
            }
        }
    }
    touched.clear();
    std::sort(newOverlaps.begin(), newOverlaps.end());
    newOverlaps.erase(std::unique(newOverlaps.begin(), newOverlaps.end()), newOverlaps.end());
    // Differences from the last pass are the enters and exits.
    auto before = overlaps.begin();
    auto now = newOverlaps.begin();
    while (before != overlaps.end() || now != newOverlaps.end()) {
        if (now == newOverlaps.end() || (before != overlaps.end() && *before < *now)) {
            records.push_back({physics::Unpack(before->first), physics::Unpack(before->second), false, true});
            ++before;
        } else if (before == overlaps.end() || *now < *before) {
            records.push_back({physics::Unpack(now->first), physics::Unpack(now->second), true, true});
            ++now;
        } else {
            ++before;
            ++now;
        }
    }
    std::swap(overlaps, newOverlaps);
}

void PhysicsWorld::Impl::Deliver(ObjectHandle self, ObjectHandle other, bool begin, bool trigger) {
    GameObject* object = scene.Get(self);
    if (object == nullptr) {
        return;
    }
    const auto& components = object->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!object->ActiveInHierarchy() || object->IsBeingDestroyed()) {
            return;  // an earlier handler switched it off
        }
        Component& component = *components[i];
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        if (trigger) {
            begin ? component.OnTriggerEnter2D(other) : component.OnTriggerExit2D(other);
        } else {
            begin ? component.OnCollisionEnter2D(other) : component.OnCollisionExit2D(other);
        }
    }
}

void PhysicsWorld::Impl::Dispatch() {
    const auto live = [&](ObjectHandle handle) {
        const GameObject* object = scene.Get(handle);
        return object != nullptr && object->ActiveInHierarchy() && !object->IsBeingDestroyed();
    };
    // Handlers can record more contacts (disabling a body ends its contacts): those go out next frame.
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ContactRecord record = records[i];
        if (record.begin && !(live(record.a) && live(record.b))) {
            continue;
        }
        Deliver(record.a, record.b, record.begin, record.trigger);
        if (!record.begin || live(record.a)) {
            Deliver(record.b, record.a, record.begin, record.trigger);
        }
    }
    records.erase(records.begin(), records.begin() + std::ptrdiff_t(count));
}

void PhysicsWorld::Simulate(const Time& time) {
    Impl& impl = *impl_;
    impl.accumulator += time.DeltaTime();
    int steps = 0;
    constexpr double kSlack = 1e-6;  // a frame of exactly one step must not fall a rounding short
    if (impl.accumulator + kSlack >= kStepSeconds) {
        impl.PushTransforms();
    }
    while (impl.accumulator + kSlack >= kStepSeconds && steps < kMaxStepsPerFrame) {
        impl.world.Step(float(kStepSeconds), 8, 3);
        impl.accumulator -= kStepSeconds;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) {
        impl.accumulator = std::min(impl.accumulator, kStepSeconds);  // too slow a frame: drop the backlog
    }
    impl.accumulator = std::max(impl.accumulator, 0.0);
    if (steps > 0) {
        impl.PullTransforms();
        impl.FindKinematicOverlaps();
    }
    impl.Dispatch();
}

}  // namespace engine
