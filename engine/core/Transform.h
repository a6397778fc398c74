// Transform: an object's place in the scene tree: local position, rotation and scale relative to its
// parent, the ordered list of children, and world position and rotation derived from them.
// Coordinates: world units are logical pixels, x to the right, y up, rotations in degrees
// counter-clockwise; the camera centres the 540x960 logical screen on the world origin.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ObjectHandle.h"
#include "engine/core/Vec2.h"

namespace engine {

class GameObject;
class Scene;

class Transform {
  public:
    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 position) {
        localPosition_ = position;
        Edited();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Edited();
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 scale) {
        localScale_ = scale;
        Edited();
    }

    Vec2 Position() const;  // world
    void SetPosition(Vec2 worldPosition);
    float Rotation() const;  // world, degrees
    void SetRotation(float worldDegrees);
    // World position and rotation together, in one walk up the parent chain: the same values as
    // Position() and Rotation().
    struct Placement {
        Vec2 position;
        float rotation = 0.0f;
    };
    Placement WorldPlacement() const;
    // SetPosition and SetRotation, then the placement they give (for a root object: the values set).
    Placement SetWorldPlacement(Placement world);

    // The number of changes made so far to any transform's local position, rotation, scale or parent.
    static std::uint64_t Edits() { return edits_; }
    // Whether this transform or one above it has changed since Edits() was `edits`: when not, its world
    // placement is what it was then.
    bool ChangedSince(std::uint64_t edits) const;
    Vec2 Up() const;          // the world direction of the local y axis
    Vec2 LossyScale() const;  // the product of the scales up the parent chain

    Vec2 TransformPoint(Vec2 localPoint) const;         // local -> world
    Vec2 InverseTransformPoint(Vec2 worldPoint) const;  // world -> local

    ObjectHandle Parent() const { return parent_; }
    // Moves the object under `parent` (unset handle: to the scene root) as its last child. With
    // `keepWorldPosition` the world position and rotation stay; otherwise the local values stay.
    void SetParent(ObjectHandle parent, bool keepWorldPosition = true);

    int ChildCount() const { return int(children_.size()); }
    // The child at `index` (0-based, in authored order); asserts on an index out of range.
    ObjectHandle GetChild(int index) const;
    const std::vector<ObjectHandle>& Children() const { return children_; }
    int SiblingIndex() const;
    // The descendant at a relative path "Child/Grandchild"; unset handle when there is none.
    ObjectHandle Find(std::string_view path) const;

    GameObject& Object() const { return owner_; }

  private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject& owner) : owner_(owner) {}
    const Transform* ParentTransform() const;
    void Edited() { lastEdit_ = ++edits_; }

    static inline std::uint64_t edits_ = 0;  // the main thread's: transforms are changed only there

    GameObject& owner_;
    Vec2 localPosition_;
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    ObjectHandle parent_;
    std::vector<ObjectHandle> children_;
    std::uint64_t lastEdit_ = 0;  // Edits() at this transform's last change
};

}  // namespace engine
