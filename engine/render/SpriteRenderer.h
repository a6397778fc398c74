// SpriteRenderer: draws a sprite at its object's world position, rotation and scale, tinted, flipped
// and in its sorting order. A zero Size draws the picture at its own pixel size.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/References.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteSource.h"

namespace engine {

class SpriteRenderer : public Renderer {
  public:
    SpriteRef Sprite;
    engine::Color Color;
    Vec2 Size;  // world units before the object's scale; zero: the picture's own size
    bool FlipX = false;
    bool FlipY = false;

    SpriteRenderer() : Renderer(DrawLayer::World) {}

    // Shows another authored sprite (drops a picture set at run time).
    // Assigned in place: changing between names no longer than the last one allocates nothing.
    void SetSprite(const SpriteRef& sprite);
    // Shows a picture made at run time (a downloaded image) instead of the authored sprite.
    void SetPicture(Picture picture) { source_.SetPicture(std::move(picture)); }

    void Draw(Canvas& canvas, const DrawView& view) override;
    ScreenRect ScreenBounds(const DrawView& view) const override;

  private:
    Vec2 DrawnSize(const Texture* texture) const;

    SpriteSource source_;
    Vec2 lastTextureSize_;
};

void RegisterSpriteRenderer(ComponentRegistry& registry);

}  // namespace engine
