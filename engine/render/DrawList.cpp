// DrawList: gathering and ordering of a scene's renderers.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ClipArea.h"
#include "engine/render/Renderer.h"

namespace engine {

void DrawList::Collect(const Scene& scene) {
    scene_ = &scene;
    items_.clear();
    nextOrder_ = 0;
    for (ObjectHandle root : scene.Roots()) {
        if (const GameObject* object = scene.Get(root)) {
            Visit(*object, false, {});
        }
    }
    // std::sort does not keep the order of equal items, but sceneOrder is different for each item,
    // so the result is the same every time.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.layer, a.sortingOrder, a.sceneOrder) <
               std::tie(b.layer, b.sortingOrder, b.sceneOrder);
    });
}

void DrawList::Visit(const GameObject& object, bool clipped, const ScreenRect& clip) {
    // Returning here leaves out the whole subtree, since children are reached only through their
    // parent.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    bool childrenClipped = clipped;
    ScreenRect childClip = clip;
    for (const auto& component : object.Components()) {
        if (!component->IsEnabled()) {
            continue;
        }
        if (auto* renderer = dynamic_cast<Renderer*>(component.get())) {
            // The item takes the clip passed in from above, not childClip, so a clip area on this
            // same object does not cut the object's own renderers.
            items_.push_back({renderer, std::int32_t(renderer->Layer), renderer->SortingOrder, nextOrder_++,
                              clipped, clip});
        }
        if (const auto* area = dynamic_cast<const ClipArea*>(component.get())) {
            // Until a first area is found, childClip is only a default rectangle, so that area is
            // taken as it is; intersecting starts with the second, even on the same object.
            childClip = childrenClipped ? Intersect(childClip, area->ClipRect()) : area->ClipRect();
            childrenClipped = true;
        }
    }
    for (ObjectHandle child : object.GetTransform().Children()) {
        if (const GameObject* childObject = scene_->Get(child)) {
            Visit(*childObject, childrenClipped, childClip);
        }
    }
}

}  // namespace engine
