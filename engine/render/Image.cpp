// Image: UI pictures, solid panels and fill gauges.
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TransformMath.h"

namespace engine {

// Draws a UI picture or solid panel, whole or partly filled. Draw resolves the texture, tints it,
// takes the rectangle from ScreenBounds and picks a plain, sliced or radial canvas call; linear
// fills are first cut by LinearFillPart. ImageClipRect reuses the same bounds for clipping
// children.
void Image::SetSprite(SpriteRef sprite) {
    source_.SetPicture({});
    Sprite = std::move(sprite);
}

void Image::SetFillAmount(float amount) {
    FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// The absolute values keep the size positive under a mirroring scale: 100x50 at scale (-2, 1)
// gives 200x50. Rotation is not applied to this rectangle.
ScreenRect Image::ScreenBounds(const DrawView& view) const {
    const Vec2 scale = WorldScale(GetTransform());
    const Vec2 size{std::abs(Size.x * scale.x), std::abs(Size.y * scale.y)};
    return ScreenRect::Centered(view.ToScreen(GetTransform().Position()), size);
}

// Rectangle and texture window are cut by the same fraction, so the picture is revealed, not
// squeezed. With x 10, width 200 and amount 0.25, a left fill covers x 10 to 60 and u 0 to 0.25; a
// right fill covers x 160 to 210 and u 0.75 to 1. Any method but Horizontal is taken as vertical,
// so Draw handles Radial360 before calling this.
FillPart LinearFillPart(const ScreenRect& rect, engine::FillMethod method, engine::FillOrigin origin,
                        float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    const bool fromFar = origin == engine::FillOrigin::RightOrTop;
    if (method == engine::FillMethod::Horizontal) {
        const float width = rect.width * amount;
        const float x = fromFar ? rect.Right() - width : rect.x;
        const float u0 = fromFar ? 1.0f - amount : 0.0f;
        return {{x, rect.y, width, rect.height}, {u0, 0.0f, u0 + amount, 1.0f}};
    }
    // Vertical on the canvas: "bottom" is the larger y.
    const float height = rect.height * amount;
    const float y = fromFar ? rect.y : rect.Bottom() - height;
    const float v0 = fromFar ? 0.0f : 1.0f - amount;
    return {{rect.x, y, rect.width, height}, {0.0f, v0, 1.0f, v0 + amount}};
}

void Image::Draw(Canvas& canvas, const DrawView& view) {
    const Texture* texture = source_.Resolve(Sprite);
    const engine::Color tint = Modulate(Color);
    if (tint.a <= 0.0f) {
        return;
    }
    const ScreenRect rect = ScreenBounds(view);
    // Slicing needs a texture to dereference, so a solid panel with a Border is still drawn as a
    // plain quad.
    const bool sliced = texture != nullptr && Border > 0.0f;
    if (Type == ImageType::Simple) {
        if (sliced) {
            canvas.DrawSliced(*texture, rect, Border, tint);
        } else {
            // A picture turns with its object (spinners, dials); world rotation is counter-clockwise,
            // the canvas's clockwise.
            canvas.DrawQuad(texture, rect, {tint, -GetTransform().Rotation()});
        }
        return;
    }
    // FillAmount is a public field that can be set without SetFillAmount, so the range is enforced
    // again here.
    const float amount = std::clamp(FillAmount, 0.0f, 1.0f);
    // This comes before the zero check, so an empty radial gauge still reaches DrawRadial with
    // amount 0.
    if (FillMethod == engine::FillMethod::Radial360) {
        canvas.DrawRadial(texture, rect, tint, amount, FillClockwise);
        return;
    }
    if (amount <= 0.0f) {
        return;
    }
    const FillPart part = LinearFillPart(rect, FillMethod, FillOrigin, amount);
    if (sliced) {
        canvas.DrawSliced(*texture, part.rect, Border, tint);
    } else {
        canvas.DrawQuad(texture, part.rect, {tint}, part.window);
    }
}

ScreenRect ImageClipRect(const GameObject& object) {
    if (const Image* image = object.GetComponent<Image>()) {
        return image->ScreenBounds(DrawView{});
    }
    constexpr float kFar = 1.0e6f;
    return {-kFar, -kFar, 2.0f * kFar, 2.0f * kFar};
}

void RegisterImage(ComponentRegistry& registry) {
    registry.Register<Image>("Image", [](Fields<Image>& f) {
        f.Field("Sprite", &Image::Sprite)
            .Field("Color", &Image::Color)
            .Field("Size", &Image::Size)
            .Enum("Type", &Image::Type, {"Simple", "Filled"})
            .Enum("FillMethod", &Image::FillMethod, {"Horizontal", "Vertical", "Radial360"})
            .Enum("FillOrigin", &Image::FillOrigin, {"LeftOrBottom", "RightOrTop"})
            .Field("FillAmount", &Image::FillAmount)
            .Field("FillClockwise", &Image::FillClockwise)
            .Field("RaycastTarget", &Image::RaycastTarget)
            .Field("Border", &Image::Border);
        DeclareRendererFields(f);
    });
}

}  // namespace engine
