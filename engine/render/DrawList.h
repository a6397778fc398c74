// DrawList: the active renderers of a scene in drawing order (bottom first): the world layer, then
// the UI layer; within a layer by sorting order, then scene order (depth-first, children after their
// parent, later siblings on top). Each entry carries the clip rectangle of its enclosing clip areas.
// Collecting reuses the list's storage, so a steady scene allocates nothing per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/ScreenRect.h"

namespace engine {

class GameObject;
class Renderer;
class Scene;

struct DrawItem {
    Renderer* renderer = nullptr;  // valid until the end of the frame
    std::int32_t layer = 0;
    std::int32_t sortingOrder = 0;
    std::uint32_t sceneOrder = 0;
    bool clipped = false;
    ScreenRect clip;
};

class DrawList {
  public:
    void Collect(const Scene& scene);
    const std::vector<DrawItem>& Items() const { return items_; }

  private:
    void Visit(const GameObject& object, bool clipped, const ScreenRect& clip);

    const Scene* scene_ = nullptr;
    std::vector<DrawItem> items_;
    std::uint32_t nextOrder_ = 0;
};

}  // namespace engine
