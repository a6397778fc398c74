// ScreenRect: an axis-aligned rectangle on the logical canvas (origin top-left, y down), used for
// drawing destinations, clipping and pointer hit tests.
#pragma once

#include <algorithm>

#include "engine/core/Vec2.h"

namespace engine {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static ScreenRect Centered(Vec2 center, Vec2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
    bool Empty() const { return width <= 0.0f || height <= 0.0f; }

    // The overlap of two rectangles; empty (zero size) when they do not meet.
    friend ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
        const float left = std::max(a.x, b.x);
        const float top = std::max(a.y, b.y);
        const float right = std::min(a.Right(), b.Right());
        const float bottom = std::min(a.Bottom(), b.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine
