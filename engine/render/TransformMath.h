// TransformMath: the world scale of an object, the product of its own and its ancestors' scales
// (rotation is not folded in: sprites are drawn axis-aligned before their own rotation).
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class Transform;

Vec2 WorldScale(const Transform& transform);

}  // namespace engine
