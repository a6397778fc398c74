// Letterbox fitting of the 540x960 canvas into windows of many shapes, and window -> canvas mapping.
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

#include <algorithm>

namespace engine {
namespace {

struct FitCase {
    int windowWidth, windowHeight;
    Letterbox expected;
};

TEST(Letterbox, FitsTheCanvasCentredAndUniformlyScaled) {
    const FitCase cases[] = {
        {540, 960, {0, 0, 540, 960, 1.0f}},         // exact
        {1080, 1920, {0, 0, 1080, 1920, 2.0f}},     // exact, doubled
        {1920, 1080, {656, 0, 608, 1080, 1.125f}},  // landscape: bars left and right
        {540, 1200, {0, 120, 540, 960, 1.0f}},      // tall: bars above and below
        {270, 960, {0, 240, 270, 480, 0.5f}},       // narrow
        {0, 600, {0, 0, 0, 0, 0.0f}},               // minimised
    };
    for (const FitCase& c : cases) {
        const Letterbox box = FitLogicalCanvas(c.windowWidth, c.windowHeight);
        SCOPED_TRACE(::testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
    }
}

struct MapCase {
    int windowWidth, windowHeight;
    Vec2 window;
    Vec2 logical;
    bool inside;
};

TEST(Letterbox, MapsWindowPointsToCanvasPoints) {
    const MapCase cases[] = {
        {540, 960, {0, 0}, {0, 0}, true},
        {1080, 1920, {540, 960}, {270, 480}, true},  // centre stays centre
        {1920, 1080, {656, 0}, {0, 0}, true},        // canvas corner after the left bar
        {1920, 1080, {960, 540}, {270, 480}, true},
        {1920, 1080, {100, 540}, {-493.8158f, 480}, false},  // on the left bar
        {540, 1200, {270, 60}, {270, -60}, false},           // on the top bar
        {540, 1200, {539, 1079}, {539, 959}, true},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.windowWidth << "x" << c.windowHeight << " at " << c.window.x << "," << c.window.y);
        const Vec2 mapped = FitLogicalCanvas(c.windowWidth, c.windowHeight).WindowToLogical(c.window);
        EXPECT_NEAR(mapped.x, c.logical.x, 0.01f);
        EXPECT_NEAR(mapped.y, c.logical.y, 0.01f);
        EXPECT_EQ(ContainsLogical(mapped), c.inside);
    }
}

TEST(Letterbox, MinimisedWindowMapsEverythingToTheOrigin) {
    EXPECT_EQ(FitLogicalCanvas(0, 0).WindowToLogical({300, 400}), (Vec2{0, 0}));
}

}  // namespace
// The window opens as tall as the usable display height leaves room for, title bar included, in the
// canvas's 9:16 aspect: a 768- or 900-pixel-high laptop screen gets a whole window.
TEST(Letterbox, TheWindowFitsTheUsableDisplayHeight) {
    struct Case {
        int usableWidth, usableHeight, decorationWidth, decorationHeight;
        WindowSize expected;
    };
    const Case cases[] = {
        {1366, 728, 0, 40, {387, 688}},    // 768 px laptop, 40 px panel
        {1600, 868, 2, 37, {467, 831}},    // 900 px laptop
        {1920, 1040, 0, 40, {563, 1000}},  // full HD: a little larger than the canvas
        {2560, 1400, 0, 40, {765, 1360}},
        {500, 1400, 0, 40, {500, 889}},  // a narrow display: the width is the limit
        {200, 100, 0, 40, {135, 240}},   // never below a quarter of the canvas
    };
    for (const Case& c : cases) {
        const WindowSize size =
            WindowSizeToFit(c.usableWidth, c.usableHeight, c.decorationWidth, c.decorationHeight);
        EXPECT_EQ(size, c.expected) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_LE(size.height + c.decorationHeight, std::max(c.usableHeight, 240 + c.decorationHeight));
    }
}

}  // namespace engine
