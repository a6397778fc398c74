// Renderer: the default bounds, a point at the object's position.
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

namespace engine {

ScreenRect Renderer::ScreenBounds(const DrawView& view) const {
    const Vec2 center = view.ToScreen(GetTransform().Position());
    return {center.x, center.y, 0.0f, 0.0f};
}

}  // namespace engine
