// RenderPass: draws a scene onto the canvas: the main camera's background colour, then every active
// renderer in draw-list order, the world layer through the camera and the UI layer on top.
#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Scene;

class RenderPass {
  public:
    void Draw(const Scene& scene, Canvas& canvas);
    const DrawList& LastList() const { return list_; }

  private:
    DrawList list_;
};

}  // namespace engine
