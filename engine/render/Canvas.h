// Canvas: the drawing operations renderers use on the logical canvas: solid rectangles, textured
// quads with tint, rotation and flips, partial (filled) quads, radial fills and lines, all under a clip
// rectangle. Coordinates are logical canvas pixels (origin top-left, y down).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/ScreenRect.h"

struct SDL_Renderer;

namespace engine {

class Texture;

struct QuadStyle {
    Color tint;
    float screenRotation = 0.0f;  // degrees, clockwise on screen
    bool flipX = false;
    bool flipY = false;
};

// The part of a texture to show, in 0..1 texture coordinates.
struct TextureWindow {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

class Canvas {
  public:
    explicit Canvas(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* Renderer() const { return renderer_; }

    // Limits drawing to `clip`; ClearClip draws everywhere again.
    void SetClip(const ScreenRect& clip);
    void ClearClip();

    void FillRect(const ScreenRect& rect, Color color);
    // A texture stretched over `rect`; a null texture draws the tint as a solid rectangle.
    void DrawQuad(const Texture* texture, const ScreenRect& rect, const QuadStyle& style,
                  const TextureWindow& window = {});
    // A 9-slice picture: corners of `border` texture pixels keep their size (shrunk only when `rect`
    // is smaller than two borders), edges stretch along one axis, the centre along both.
    void DrawSliced(const Texture& texture, const ScreenRect& rect, float border, Color tint);
    // The pie slice of `rect` that starts at the top and sweeps `amount` (0..1) of a full turn,
    // clockwise or counter-clockwise: a radial progress gauge.
    void DrawRadial(const Texture* texture, const ScreenRect& rect, Color tint, float amount, bool clockwise);
    // A straight line of `width` canvas pixels from `from` to `to` (a quad along the segment), for
    // charts and rules; a zero-length line draws nothing.
    void DrawLine(Vec2 from, Vec2 to, float width, Color color);

  private:
    SDL_Renderer* renderer_;
};

}  // namespace engine
