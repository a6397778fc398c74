// Canvas drawing on SDL_Renderer: rectangles, textured quads, partial quads and radial fills.
#include "engine/render/Canvas.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/Texture.h"

namespace engine {
namespace {

Uint8 Channel(float value) {
    // Clamping first keeps the cast within 0..255, and the added half rounds to the nearest step:
    // 0.5 becomes 127.5 + 0.5 = 128.
    return Uint8(SDL_clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// Where a ray from the rectangle's centre at `turn` (radians, clockwise from straight up) leaves it.
SDL_FPoint EdgePoint(const ScreenRect& rect, float turn) {
    const float dx = std::sin(turn);
    // The cosine is negated because y grows downward: turn 0 gives (0, -1), which is up, and a
    // quarter turn gives (1, 0), which is right.
    const float dy = -std::cos(turn);
    const float halfWidth = rect.width * 0.5f;
    const float halfHeight = rect.height * 0.5f;
    // A ray parallel to the sides never meets them, so its distance is infinite and the other pair
    // of edges decides. The direction has length 1, so both distances cannot be infinite at once.
    const float toSide = std::abs(dx) > 1e-6f ? halfWidth / std::abs(dx) : INFINITY;
    const float toCap = std::abs(dy) > 1e-6f ? halfHeight / std::abs(dy) : INFINITY;
    // The ray leaves through whichever edge it meets first. In a 100x50 rectangle at an eighth of
    // a turn, the side is 50 / 0.707 = 70.7 away and the top 25 / 0.707 = 35.4, so the point lies
    // on the top edge, 25 right of the centre.
    const float t = std::min(toSide, toCap);
    const Vec2 center = rect.Center();
    return {center.x + dx * t, center.y + dy * t};
}

}  // namespace

void Canvas::SetClip(const ScreenRect& clip) {
    const SDL_Rect rect{int(std::floor(clip.x)), int(std::floor(clip.y)), int(std::ceil(clip.width)),
                        int(std::ceil(clip.height))};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void Canvas::ClearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Canvas::FillRect(const ScreenRect& rect, Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect area{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &area);
}

void Canvas::DrawQuad(const Texture* texture, const ScreenRect& rect, const QuadStyle& style,
                      const TextureWindow& window) {
    if (rect.Empty()) {
        return;
    }
    if (texture == nullptr) {
        // Only the tint of the style is used on this path; rotation, flips and window apply to
        // textures.
        FillRect(rect, style.tint);
        return;
    }
    const SDL_Color c = ToSdl(style.tint);
    // Colour and alpha modulation are stored in the SDL texture and outlast the draw, so they are
    // set before each copy; otherwise the tint of the texture's previous draw would show here.
    SDL_SetTextureColorMod(texture->Raw(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture->Raw(), c.a);
    // SDL takes the source in whole texels. A window from u 0.25 to 0.5 of a 64 texel wide texture
    // starts at 16 and is 16 wide; the minimum of 1 keeps a very thin window from rounding to an
    // empty source.
    const SDL_Rect source{int(std::lround(window.u0 * texture->Width())),
                          int(std::lround(window.v0 * texture->Height())),
                          std::max(1, int(std::lround((window.u1 - window.u0) * texture->Width()))),
                          std::max(1, int(std::lround((window.v1 - window.v0) * texture->Height())))};
    const SDL_FRect destination{rect.x, rect.y, rect.width, rect.height};
    const int flip = (style.flipX ? SDL_FLIP_HORIZONTAL : 0) | (style.flipY ? SDL_FLIP_VERTICAL : 0);
    // With a null centre SDL rotates about the middle of the destination, so the picture turns in
    // place.
    SDL_RenderCopyExF(renderer_, texture->Raw(), &source, &destination, double(style.screenRotation), nullptr,
                      SDL_RendererFlip(flip));
}

void Canvas::DrawSliced(const Texture& texture, const ScreenRect& rect, float border, Color tint) {
    if (rect.Empty()) {
        return;
    }
    const float textureWidth = float(texture.Width());
    const float textureHeight = float(texture.Height());
    // At most half the texture goes to each border, so opposite corners never share texels.
    const float sourceX = std::min(border, textureWidth * 0.5f);
    const float sourceY = std::min(border, textureHeight * 0.5f);
    // Corners are drawn one texel to one canvas pixel until two of them no longer fit. With a
    // border of 16 and a rectangle 20 wide, each corner column gets 10 and the middle column
    // shrinks to nothing.
    const float destX = std::min(sourceX, rect.width * 0.5f);
    const float destY = std::min(sourceY, rect.height * 0.5f);
    // Column and row edges in canvas pixels and in texture coordinates.
    const std::array<float, 4> xs{rect.x, rect.x + destX, rect.Right() - destX, rect.Right()};
    const std::array<float, 4> ys{rect.y, rect.y + destY, rect.Bottom() - destY, rect.Bottom()};
    const std::array<float, 4> us{0.0f, sourceX / textureWidth, 1.0f - sourceX / textureWidth, 1.0f};
    const std::array<float, 4> vs{0.0f, sourceY / textureHeight, 1.0f - sourceY / textureHeight, 1.0f};
    const QuadStyle style{tint};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const ScreenRect part{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            DrawQuad(&texture, part, style, {us[column], vs[row], us[column + 1], vs[row + 1]});
        }
    }
}

void Canvas::DrawRadial(const Texture* texture, const ScreenRect& rect, Color tint, float amount,
                        bool clockwise) {
    amount = SDL_clamp(amount, 0.0f, 1.0f);
    if (rect.Empty() || amount <= 0.0f) {
        return;
    }
    constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;
    const float sweep = amount * kFullTurn;
    // The fan's rim: the start, every corner inside the sweep, and the end, so edges stay straight.
    const float cornerTurn = std::atan2(rect.width, rect.height);
    // The angle from straight up to the top right corner is atan(width / height), and the others
    // follow by symmetry: 45, 135, 225 and 315 degrees for a square. They must stay in ascending
    // order, because neighbouring rim points become triangles.
    const std::array<float, 4> corners{cornerTurn, std::numbers::pi_v<float> - cornerTurn,
                                       std::numbers::pi_v<float> + cornerTurn, kFullTurn - cornerTurn};
    // At most a start, four corners and an end: 6 rim points, hence 7 vertices with the centre and
    // 5 triangles with 15 indices in the arrays below.
    std::array<float, 6> rim{};
    int rimCount = 0;
    rim[rimCount++] = 0.0f;
    for (float corner : corners) {
        // A corner exactly at the sweep is left out here, since the end point added after the loop
        // already covers it.
        if (corner < sweep) {
            rim[rimCount++] = corner;
        }
    }
    rim[rimCount++] = sweep;

    const SDL_Color color = ToSdl(tint);
    const Vec2 center = rect.Center();
    auto vertexAt = [&](SDL_FPoint p) {
        if (!clockwise) {
            // The texture coordinates below are taken from the mirrored position, so only the
            // revealed part changes sides while the picture keeps its orientation.
            p.x = 2.0f * center.x - p.x;  // mirror the clockwise fan
        }
        return SDL_Vertex{p, color, {(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height}};
    };
    std::array<SDL_Vertex, 7> vertices{};
    vertices[0] = vertexAt({center.x, center.y});
    for (int i = 0; i < rimCount; ++i) {
        vertices[std::size_t(i) + 1] = vertexAt(EdgePoint(rect, rim[std::size_t(i)]));
    }
    std::array<int, 15> indices{};
    int indexCount = 0;
    // Vertex 0 is the centre and rim point k is vertex k + 1, so n rim points give n - 1
    // triangles. For a square at amount 0.25 the rim is 0, 45 and 90 degrees, which makes two
    // triangles.
    for (int i = 1; i < rimCount; ++i) {
        indices[std::size_t(indexCount++)] = 0;
        indices[std::size_t(indexCount++)] = i;
        indices[std::size_t(indexCount++)] = i + 1;
    }
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture->Raw(), 255, 255, 255);  // the vertices carry the tint
        SDL_SetTextureAlphaMod(texture->Raw(), 255);
    }
    SDL_RenderGeometry(renderer_, texture != nullptr ? texture->Raw() : nullptr, vertices.data(),
                       rimCount + 1, indices.data(), indexCount);
}

void Canvas::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The normal below is divided by the length, so a segment with almost none has to be dropped
    // first.
    if (length <= 1e-4f || width <= 0.0f) {
        return;
    }
    // Half the width along the segment's normal on either side.
    const float nx = -dy / length * width * 0.5f;
    // The normal is the direction turned by a quarter turn. From (0, 0) to (10, 0) with width 4 it
    // is (0, 2), so the quad covers y from -2 to 2.
    const float ny = dx / length * width * 0.5f;
    const SDL_Color c = ToSdl(color);
    const std::array<SDL_Vertex, 4> vertices{
        SDL_Vertex{{from.x + nx, from.y + ny}, c, {0, 0}}, SDL_Vertex{{to.x + nx, to.y + ny}, c, {1, 0}},
        SDL_Vertex{{to.x - nx, to.y - ny}, c, {1, 1}}, SDL_Vertex{{from.x - nx, from.y - ny}, c, {0, 1}}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

}  // namespace engine
