// Letterbox fitting of the logical canvas into the window.
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LogicalScreen.h"

namespace engine {

// Fits the canvas into a window, maps window points back through that fit and sizes the window to
// open. The tighter axis sets the scale: 1080x1200 gives min(2, 1.25) = 1.25, so a 675x1200 canvas
// at x 202.
Letterbox FitLogicalCanvas(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return {0, 0, 0, 0, 0.0f};
    }
    const float scale = std::min(float(windowWidth) / kLogicalWidth, float(windowHeight) / kLogicalHeight);
    const int width = int(std::lround(kLogicalWidth * scale));
    const int height = int(std::lround(kLogicalHeight * scale));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height, scale};
}

Vec2 Letterbox::WindowToLogical(Vec2 window) const {
    // A zero rectangle would otherwise divide by zero below.
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Through the rectangle actually shown (whole pixels), so a point maps to what it is over.
    return {(window.x - float(x)) * kLogicalWidth / float(width),
            (window.y - float(y)) * kLogicalHeight / float(height)};
}

WindowSize WindowSizeToFit(int usableWidth, int usableHeight, int decorationWidth, int decorationHeight) {
    const int minimumHeight = kLogicalHeight / 4;
    int height = std::max(usableHeight - decorationHeight, minimumHeight);
    int width = int(std::lround(double(height) * kLogicalWidth / kLogicalHeight));
    const int roomAcross = usableWidth - decorationWidth;
    // Narrowing applies only if the resulting height stays at least 240, which takes 135 pixels
    // across (135 * 960 / 540 = 240). With less room, the width derived from the height stands.
    if (width > roomAcross && roomAcross * kLogicalHeight / kLogicalWidth >= minimumHeight) {
        width = roomAcross;
        height = int(std::lround(double(width) * kLogicalHeight / kLogicalWidth));
    }
    return {width, height};
}

// The right and bottom edges are outside: x 540 fails, 539.9 passes.
bool ContainsLogical(Vec2 logical) {
    return logical.x >= 0.0f && logical.y >= 0.0f && logical.x < kLogicalWidth && logical.y < kLogicalHeight;
}

}  // namespace engine
