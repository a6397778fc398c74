// The drop of resource pickups where an enemy died. The screens module's drop component implements it
// and registers itself in `instance` while it lives.
#pragma once

#include "engine/core/Vec2.h"
#include "game/mission/EnemyKind.h"

namespace game {

class ResourceDropper {
  public:
    static inline ResourceDropper* instance = nullptr;

    // Scatters pickups at `Pos` for a destroyed enemy of kind `planeTypes`.
    virtual void CreateResourcesPrefab(engine::Vec2 Pos, PlaneTypes planeTypes) = 0;

  protected:
    ~ResourceDropper() = default;
};

}  // namespace game
