// Vec2: a 2D vector of world units (logical pixels), with the few operations the game needs.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    constexpr Vec2& operator+=(Vec2 b) { return *this = *this + b; }
    constexpr Vec2& operator-=(Vec2 b) { return *this = *this - b; }

    float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// Moves `from` toward `to` by at most `maxStep`, landing exactly on `to` when it is closer than that.
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep);

// Rotates `v` counter-clockwise by `degrees`.
Vec2 Rotated(Vec2 v, float degrees);

// The rotation in degrees (counter-clockwise) that turns the up axis (0, 1) toward `direction`.
float UpAxisAngleToward(Vec2 direction);

}  // namespace engine
