// Collider2D: a box or circle shape on its object's body (the object's Rigidbody2D, or a static body
// made for it when it has none). A trigger collider reports OnTriggerEnter2D / OnTriggerExit2D and
// pushes nothing; a solid one reports OnCollisionEnter2D / OnCollisionExit2D. Contacts go to the
// components of the two colliders' objects.
// Content fields: "IsTrigger", "Offset"; BoxCollider2D "Size"; CircleCollider2D "Radius".
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Fixture;
class b2Shape;

namespace engine {

class Collider2D : public Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger = false;
    Vec2 offset;

  protected:
    // Builds the shape in body space, scaled by the object's world scale.
    virtual void MakeShape(Vec2 scale, const std::function<void(const b2Shape&)>& use) const = 0;

  private:
    b2Fixture* fixture_ = nullptr;  // on the object's body; set from Awake to OnDestroy
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1.0f, 1.0f};

  protected:
    void MakeShape(Vec2 scale, const std::function<void(const b2Shape&)>& use) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    void MakeShape(Vec2 scale, const std::function<void(const b2Shape&)>& use) const override;
};

}  // namespace engine
