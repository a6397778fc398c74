// Extensions::Clear.
#include "marketplace/client/Extensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <vector>

namespace Halvorn::Extensions {

engine::Transform& Clear(engine::Transform& node) {
    engine::Scene& scene = node.Object().GetScene();
    // The handles are gathered in a list of their own first, so the loop does not walk the node's
    // child list while Destroy runs.
    const std::vector<engine::ObjectHandle> children = node.Children();
    for (const engine::ObjectHandle child : children) {
        scene.Destroy(child);
    }
    return node;
}

}  // namespace Halvorn::Extensions
