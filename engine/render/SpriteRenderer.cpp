// SpriteRenderer: world sprites.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/TransformMath.h"

namespace engine {

// Draws a textured quad centred on the object's screen position. Draw resolves the texture through
// source_ and notes its pixel size; DrawnSize then multiplies Size, or that pixel size, by the
// world scale and keeps the sign. SetSprite drops the run-time picture because source_ would
// prefer it to any name.
void SpriteRenderer::SetSprite(const SpriteRef& sprite) {
    source_.SetPicture({});
    Sprite = sprite;
}

Vec2 SpriteRenderer::DrawnSize(const Texture* texture) const {
    Vec2 size = Size;
    if (size.x <= 0.0f || size.y <= 0.0f) {
        // One axis at or below zero discards the whole Size: {50, 0} with a 32x16 texture gives
        // 32x16, not 50x16.
        size =
            texture != nullptr ? Vec2{float(texture->Width()), float(texture->Height())} : lastTextureSize_;
    }
    const Vec2 scale = WorldScale(GetTransform());
    return {size.x * scale.x, size.y * scale.y};
}

void SpriteRenderer::Draw(Canvas& canvas, const DrawView& view) {
    const Texture* texture = source_.Resolve(Sprite);
    if (texture == nullptr) {
        return;
    }
    lastTextureSize_ = {float(texture->Width()), float(texture->Height())};
    const Vec2 size = DrawnSize(texture);
    // A negative scale mirrors the sprite, like a flip.
    const QuadStyle style{Modulate(Color), -GetTransform().Rotation(), FlipX != (size.x < 0.0f),
                          FlipY != (size.y < 0.0f)};
    // The sign already went into the flip flags, so the quad takes a positive size: 32 pixels at
    // scale -2 give -64, drawn 64 wide and mirrored, or unmirrored if FlipX is set too.
    const Vec2 absolute{size.x < 0.0f ? -size.x : size.x, size.y < 0.0f ? -size.y : size.y};
    canvas.DrawQuad(texture, ScreenRect::Centered(view.ToScreen(GetTransform().Position()), absolute), style);
}

ScreenRect SpriteRenderer::ScreenBounds(const DrawView& view) const {
    // Without a usable Size this relies on the last successful Draw, so a new sprite's bounds
    // follow once it has been drawn.
    const Vec2 size = DrawnSize(nullptr);
    return ScreenRect::Centered(view.ToScreen(GetTransform().Position()),
                                {size.x < 0.0f ? -size.x : size.x, size.y < 0.0f ? -size.y : size.y});
}

void RegisterSpriteRenderer(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>("SpriteRenderer", [](Fields<SpriteRenderer>& f) {
        f.Field("Sprite", &SpriteRenderer::Sprite)
            .Field("Color", &SpriteRenderer::Color)
            .Field("Size", &SpriteRenderer::Size)
            .Field("FlipX", &SpriteRenderer::FlipX)
            .Field("FlipY", &SpriteRenderer::FlipY);
        DeclareRendererFields(f);
    });
}

}  // namespace engine
