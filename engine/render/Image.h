// Image: a UI picture (or, without a sprite, a solid rectangle of its colour) of a given Size centred
// on its object. Filled images show only FillAmount (0..1) of themselves: from one side
// (horizontal/vertical progress bars) or as a pie slice from the top (radial gauges). An image is
// what the pointer hits: a raycast target swallows presses, so a full-screen image blocks input.
// With a Border, the picture is drawn 9-sliced (rounded panels and buttons keep their corners); a
// sliced linear fill draws the whole sliced picture in the filled part (a bar with rounded ends).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/References.h"
#include "engine/core/Vec2.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteSource.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills grow from Left or Right; vertical fills from Bottom or Top. Radial fills start at
// the top whatever the origin.
enum class FillOrigin { LeftOrBottom, RightOrTop };

class Image : public Renderer {
  public:
    SpriteRef Sprite;
    engine::Color Color;
    Vec2 Size{100.0f, 100.0f};  // world units before the object's scale
    ImageType Type = ImageType::Simple;
    engine::FillMethod FillMethod = engine::FillMethod::Horizontal;
    engine::FillOrigin FillOrigin = engine::FillOrigin::LeftOrBottom;
    float FillAmount = 1.0f;
    bool FillClockwise = true;
    bool RaycastTarget = true;
    float Border = 0.0f;  // 9-slice border in texture pixels; 0 stretches the whole picture

    Image() : Renderer(DrawLayer::Ui) {}

    // Shows another authored sprite (drops a picture set at run time).
    void SetSprite(SpriteRef sprite);
    // Shows a picture made at run time (a downloaded image) instead of the authored sprite.
    void SetPicture(Picture picture) { source_.SetPicture(std::move(picture)); }
    // FillAmount clamped to 0..1.
    void SetFillAmount(float amount);

    void Draw(Canvas& canvas, const DrawView& view) override;
    bool IsRaycastTarget() const override { return RaycastTarget; }
    ScreenRect ScreenBounds(const DrawView& view) const override;

  private:
    SpriteSource source_;
};

// The part of `rect` (and of the texture) a horizontal or vertical fill of `amount` shows.
struct FillPart {
    ScreenRect rect;
    TextureWindow window;
};
FillPart LinearFillPart(const ScreenRect& rect, engine::FillMethod method, engine::FillOrigin origin,
                        float amount);

// The clip of a widget that cuts its children at its Image (scroll viewports, text fields): the
// Image's canvas rectangle, or one that clips nothing when the object has no Image.
ScreenRect ImageClipRect(const GameObject& object);

void RegisterImage(ComponentRegistry& registry);

}  // namespace engine
