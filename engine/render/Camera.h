// Camera: the view of the world layer. Its object's position is the world point at the centre of the
// 540x960 canvas (world units are logical pixels, y up). Main(scene) is the first enabled camera of the
// scene; without one the view is centred on the world origin.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/DrawView.h"

namespace engine {

class ComponentRegistry;
class Scene;

class Camera : public Component {
  public:
    Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Canvas point (origin top-left, y down) -> world point, and back.
    Vec2 ScreenToWorld(Vec2 screen) const { return View().ToWorld(screen); }
    Vec2 WorldToScreen(Vec2 world) const { return View().ToScreen(world); }
    DrawView View() const;

    static Camera* Main(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline std::vector<Camera*> enabled_;  // in the order they were enabled
};

// The world view of `scene`: its main camera's, else centred on the origin.
DrawView WorldView(const Scene& scene);

void RegisterCamera(ComponentRegistry& registry);

}  // namespace engine
