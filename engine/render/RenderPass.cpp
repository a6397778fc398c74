// RenderPass: one frame's drawing of the scene.
#include "engine/render/RenderPass.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

namespace engine {

// Collects the scene's draw items, then walks them in list order, giving UI items a default view
// and the others the camera's. The clip is canvas state that lasts between draws, so the loop
// remembers the current one and changes it just where neighbouring items differ.
void RenderPass::Draw(const Scene& scene, Canvas& canvas) {
    list_.Collect(scene);
    const DrawView worldView = WorldView(scene);
    const DrawView uiView{};
    bool clipSet = false;
    ScreenRect currentClip;
    for (const DrawItem& item : list_.Items()) {
        if (item.clipped != clipSet || (item.clipped && !(item.clip == currentClip))) {
            if (item.clipped) {
                canvas.SetClip(item.clip);
            } else {
                canvas.ClearClip();
            }
            clipSet = item.clipped;
            currentClip = item.clip;
        }
        if (item.clipped && item.clip.Empty()) {
            continue;  // SDL treats an empty clip rectangle as "no clipping"
        }
        item.renderer->Draw(canvas, item.layer == int(DrawLayer::Ui) ? uiView : worldView);
    }
    // Leaves the canvas unclipped, as the next call's clipSet = false assumes.
    canvas.ClearClip();
}

}  // namespace engine
