// Object pools: pre-made inactive children of a parent object, handed out in turn. The game keeps the
// cyclic index (in its own state); the pool only reads the children.
#pragma once

#include <cstdint>

#include "engine/core/ObjectHandle.h"
#include "engine/core/References.h"

namespace engine {

class Scene;

// The child of `pool` at `nextIndex`, then advances `nextIndex` to the following child (wrapping to 0).
// Unset handle when the pool object is gone or has no children. The child is returned as it is
// (usually inactive); the caller places and activates it.
ObjectHandle TakeFromPool(Scene& scene, ObjectHandle pool, std::int32_t& nextIndex);

// Fills `pool` with `count` inactive instances of `templ` at the pool's position (for pools built in
// code; authored pools are plain children in the scene file). Returns how many were made.
int FillPool(Scene& scene, ObjectHandle pool, const TemplateRef& templ, int count);

}  // namespace engine
