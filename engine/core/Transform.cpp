// Transform: world placement derived through the parent chain, and moving objects in the tree.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Inline: every walk up the chain takes it once a level (only this file uses it).
inline const Transform* Transform::ParentTransform() const {
    // When the scene finds no object for the handle, this transform counts as a root, and every
    // walk up the chain ends here.
    const GameObject* parent = owner_.GetScene().Get(parent_);
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vec2 Transform::TransformPoint(Vec2 localPoint) const {
    const Vec2 scaled{localPoint.x * localScale_.x, localPoint.y * localScale_.y};
    // Scale, then rotation, then offset: with scale (2, 1), rotation 90 and position (10, 0), the
    // point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    const Vec2 inParent = localPosition_ + Rotated(scaled, localRotation_);
    const Transform* parent = ParentTransform();
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 worldPoint) const {
    const Transform* parent = ParentTransform();
    // TransformPoint applies the root last, so the ancestors are undone first, from the root down,
    // and this level's offset, rotation and scale after them.
    const Vec2 inParent = parent != nullptr ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vec2 unrotated = Rotated(inParent - localPosition_, -localRotation_);
    // A zero scale collapses the axis: every point maps to 0 on it.
    return {localScale_.x != 0.0f ? unrotated.x / localScale_.x : 0.0f,
            localScale_.y != 0.0f ? unrotated.y / localScale_.y : 0.0f};
}

Vec2 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 worldPosition) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    Edited();
}

float Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent != nullptr ? parent->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = ParentTransform();
    // Rotations add up along the chain, so a world rotation of 90 under a parent at 30 is stored
    // as 60. Angles are not wrapped into a range.
    localRotation_ = parent != nullptr ? worldDegrees - parent->Rotation() : worldDegrees;
    Edited();
}

Transform::Placement Transform::WorldPlacement() const {
    // TransformPoint's steps from this object up to the root, then the rotations summed from the root
    // down as Rotation() sums them, so both come out bit for bit the same.
    constexpr int kDeepest = 32;
    // The ancestors, nearest first, kept so that the rotations can be added in the opposite
    // direction once the root is known.
    const Transform* chain[kDeepest];
    int depth = 0;
    Vec2 position = localPosition_;
    for (const Transform* at = ParentTransform(); at != nullptr; at = at->ParentTransform()) {
        if (depth == kDeepest) {
            // A 33rd ancestor has no slot, so a chain that deep falls back on the two recursive
            // walks.
            return {Position(), Rotation()};
        }
        chain[depth++] = at;
        const Vec2 scaled{position.x * at->localScale_.x, position.y * at->localScale_.y};
        position = at->localPosition_ + Rotated(scaled, at->localRotation_);
    }
    if (depth == 0) {
        return {position, localRotation_};
    }
    // Float addition depends on its order. For a root R, a parent P and this object L the sum has
    // to be (R + P) + L, which is what the recursion in Rotation() computes.
    float rotation = chain[depth - 1]->localRotation_;
    for (int i = depth - 2; i >= 0; --i) {
        rotation = rotation + chain[i]->localRotation_;
    }
    return {position, rotation + localRotation_};
}

Transform::Placement Transform::SetWorldPlacement(Placement world) {
    if (ParentTransform() == nullptr) {
        localPosition_ = world.position;
        localRotation_ = world.rotation;
        Edited();
        return world;
    }
    SetPosition(world.position);
    SetRotation(world.rotation);
    // Read back instead of returning `world`: the trip through the parent's inverse can round the
    // values, and a zero scale above loses an axis altogether.
    return WorldPlacement();
}

bool Transform::ChangedSince(std::uint64_t edits) const {
    // The same chain WorldPlacement walks.
    for (const Transform* at = this; at != nullptr; at = at->ParentTransform()) {
        // Strictly greater, because an edit stamped with the noted count was already part of the
        // placement then: after noting 7, the next edit is stamped 8. An edit does not mark the
        // children, so each level has to be asked.
        if (at->lastEdit_ > edits) {
            return true;
        }
    }
    return false;
}

Vec2 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    if (parent == nullptr) {
        return localScale_;
    }
    // Multiplied axis by axis with the rotations left out, so below a turned and unevenly scaled
    // parent this only approximates the real shape.
    const Vec2 above = parent->LossyScale();
    return {above.x * localScale_.x, above.y * localScale_.y};
}

Vec2 Transform::Up() const {
    return Rotated({0.0f, 1.0f}, Rotation());
}

void Transform::SetParent(ObjectHandle parent, bool keepWorldPosition) {
    owner_.GetScene().Reparent(owner_, parent, keepWorldPosition);
}

ObjectHandle Transform::GetChild(int index) const {
    assert(index >= 0 && index < ChildCount() &&
           "Transform::GetChild: index out of range (check ChildCount)");
    return children_[std::size_t(index)];
}

int Transform::SiblingIndex() const {
    const Transform* parent = ParentTransform();
    const auto& siblings = parent != nullptr ? parent->children_ : owner_.GetScene().Roots();
    const auto it = std::find(siblings.begin(), siblings.end(), owner_.Handle());
    // -1 means that the list searched, the parent's children or the scene's roots, does not hold
    // this object.
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}

ObjectHandle Transform::Find(std::string_view path) const {
    const Transform* at = this;
    ObjectHandle found;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Each pass takes one name off the path: "A/B" looks for A here, then for B among A's
        // children. An empty path never enters the loop and gives an unset handle, not this
        // object.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        found = {};
        for (ObjectHandle child : at->children_) {
            const GameObject* object = owner_.GetScene().Get(child);
            if (object != nullptr && object->Name() == name) {
                found = child;
                at = &object->GetTransform();
                // The first child of that name is taken for good: if two children are called A and
                // only the second has a B, "A/B" is not found.
                break;
            }
        }
        if (!found.IsSet()) {
            return {};
        }
    }
    return found;
}

}  // namespace engine
