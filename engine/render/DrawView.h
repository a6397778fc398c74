// DrawView: world -> canvas mapping for one layer. World units are logical pixels, y up; the
// 540x960 canvas is centred on `center` (the camera for the world layer, the origin for the UI).
#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/LogicalScreen.h"

namespace engine {

struct DrawView {
    Vec2 center;

    Vec2 ToScreen(Vec2 world) const {
        return {world.x - center.x + kLogicalWidth * 0.5f, kLogicalHeight * 0.5f - (world.y - center.y)};
    }
    Vec2 ToWorld(Vec2 screen) const {
        return {screen.x - kLogicalWidth * 0.5f + center.x, kLogicalHeight * 0.5f - screen.y + center.y};
    }
};

}  // namespace engine
