// Letterbox: where the logical canvas lands inside a window of any size (scaled uniformly, centred,
// bars on the two spare sides), and the mapping of window points back to logical points.
#pragma once

#include "engine/core/Vec2.h"

namespace engine {

struct Letterbox {
    // The canvas's rectangle in window pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;  // window pixels per logical pixel

    // Window point -> logical canvas point (origin top-left, y down). Points on the bars map outside
    // 0..width/height of the canvas; callers that need "inside" check with ContainsLogical.
    Vec2 WindowToLogical(Vec2 window) const;
};

// The largest uniformly scaled canvas that fits a window of windowWidth x windowHeight pixels.
// A zero-sized (minimised) window gives a zero rectangle whose mapping returns the origin.
Letterbox FitLogicalCanvas(int windowWidth, int windowHeight);

bool ContainsLogical(Vec2 logical);

struct WindowSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(WindowSize, WindowSize) = default;
};

// The window to open on a display whose usable area (without panels and docks) is usableWidth x
// usableHeight, when the window's decorations take decorationWidth across and decorationHeight down: as
// tall as the usable height allows with the decorations shown, with the canvas's portrait aspect, and
// narrower when the usable width is the limit. Never smaller than a quarter of the canvas.
WindowSize WindowSizeToFit(int usableWidth, int usableHeight, int decorationWidth, int decorationHeight);

}  // namespace engine
