// Conversions between world units (logical pixels, degrees) and Box2D's metres and radians, and the
// packing of object handles into Box2D user data. Internal to the physics layer.
#pragma once

#include <cstdint>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/core/ObjectHandle.h"
#include "engine/core/Vec2.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

inline b2Vec2 ToMeters(Vec2 v) {
    return {v.x / PhysicsWorld::kPixelsPerMeter, v.y / PhysicsWorld::kPixelsPerMeter};
}
inline Vec2 ToWorld(b2Vec2 v) {
    return {v.x * PhysicsWorld::kPixelsPerMeter, v.y * PhysicsWorld::kPixelsPerMeter};
}
inline float ToRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}
inline float ToDegrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

static_assert(sizeof(std::uintptr_t) >= 8, "object handles are packed into 64-bit Box2D user data");

inline std::uintptr_t Pack(ObjectHandle handle) {
    return (std::uintptr_t(handle.generation) << 32) | std::uintptr_t(handle.index);
}
inline ObjectHandle Unpack(std::uintptr_t data) {
    return {std::uint32_t(data & 0xffffffffu), std::uint32_t(data >> 32)};
}
// Box2D 2.4 has no const access to user data; reading it changes nothing.
inline ObjectHandle OwnerOf(const b2Fixture& fixture) {
    return Unpack(const_cast<b2Fixture&>(fixture).GetBody()->GetUserData().pointer);
}

}  // namespace engine::physics
