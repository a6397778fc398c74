// Renderer: the base of every component that draws (sprites, images, labels, particles). The render
// pass gathers the active ones each frame and draws the world layer, then the UI layer above it; in
// each layer by sorting order, and equal orders in scene order (later objects on top).
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/DrawView.h"
#include "engine/render/ScreenRect.h"

namespace engine {

class Canvas;

enum class DrawLayer { World = 0, Ui = 1 };

class Renderer : public Component {
  public:
    std::int32_t SortingOrder = 0;
    DrawLayer Layer = DrawLayer::World;

    virtual void Draw(Canvas& canvas, const DrawView& view) = 0;

    // UI elements that take the pointer answer true and give their canvas rectangle.
    virtual bool IsRaycastTarget() const { return false; }
    virtual ScreenRect ScreenBounds(const DrawView& view) const;

    // A multiplier on the renderer's alpha, driven by animators (1 = as authored).
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    // A colour multiplier set by widgets for their pressed and disabled looks (white = as authored).
    Color LookTint() const { return lookTint_; }
    void SetLookTint(Color tint) { lookTint_ = tint; }
    // `authored` with the look tint and opacity applied: the colour to draw with.
    Color Modulate(Color authored) const {
        return {authored.r * lookTint_.r, authored.g * lookTint_.g, authored.b * lookTint_.b,
                authored.a * lookTint_.a * opacity_};
    }

  protected:
    explicit Renderer(DrawLayer layer) : Layer(layer) {}

  private:
    float opacity_ = 1.0f;
    Color lookTint_;
};

// Declares the fields every renderer shares: "SortingOrder" and "Layer" ("World" or "Ui").
template <class T>
void DeclareRendererFields(Fields<T>& fields) {
    fields.Field("SortingOrder", &Renderer::SortingOrder).Enum("Layer", &Renderer::Layer, {"World", "Ui"});
}

}  // namespace engine
