// TextLabel: a line (or wrapped block) of text in a font size and colour, aligned left, centred or
// right inside a box of Size centred on its object (with a zero-width box, the object's position is
// the text's left end, centre or right end), optionally with an outline of another colour. The text is
// rendered to a texture only when it or its font changes; colour and opacity changes are free.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class TextLabel : public Renderer {
  public:
    std::string Text;
    std::int32_t FontSize = 24;
    engine::Color Color;
    TextAlignment Alignment = TextAlignment::Center;
    bool Bold = false;
    std::int32_t WrapWidth = 0;  // pixels; 0 keeps one line
    Vec2 Size;
    std::int32_t OutlineWidth = 0;  // pixels of border around the glyphs, for text over pictures
    engine::Color OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // One line wider than the box (Size) is cut to fit it and ends with "…" (a player's name beside
    // buttons); Text keeps the whole.
    bool Ellipsis = false;

    TextLabel() : Renderer(DrawLayer::Ui) {}

    void SetText(std::string text) { Text = std::move(text); }
    void Draw(Canvas& canvas, const DrawView& view) override;
    ScreenRect ScreenBounds(const DrawView& view) const override;

    // The canvas rectangle the rendered text occupies (empty when nothing is rendered).
    ScreenRect TextRect(const DrawView& view);
    // Where the text is drawn: TextRect, moved sideways in a field to keep its caret in view.
    ScreenRect DrawnRect(const DrawView& view) { return Scrolled(TextRect(view), view); }

    // A text field's caret: a bar drawn after the first `byteOffset` bytes of Text.
    void ShowCaret(std::size_t byteOffset) { caret_ = byteOffset; }
    void HideCaret() { caret_ = kNoCaret; }
    // A text field's selection: the whole text drawn over a highlight.
    void ShowSelection(bool selected) { selected_ = selected; }
    // A text field's line: a text wider than the box is moved sideways, as little as it takes, so the
    // point after the first `byteOffset` bytes (the caret) stays inside the box; the field cuts what
    // sticks out (TextInput::ClipRect).
    void KeepInView(std::size_t byteOffset) { inView_ = byteOffset; }

  private:
    static constexpr std::size_t kNoCaret = std::size_t(-1);
    static constexpr float kCaretWidth = 2.0f;
    const Texture* Rendered();
    void DrawCaret(Canvas& canvas, const DrawView& view, const ScreenRect& textRect);
    // Where the text is drawn: TextRect, moved to keep inView_ inside the box.
    ScreenRect Scrolled(const ScreenRect& textRect, const DrawView& view);
    // The width of the first `byteOffset` bytes of the rendered text.
    float OffsetX(std::size_t byteOffset);

    // What the textures were rendered from; a change renders them again.
    struct RenderedKey {
        std::string text;
        std::int32_t size = 0;
        bool bold = false;
        std::int32_t wrap = 0;
        std::int32_t outline = 0;
        TextAlignment align = TextAlignment::Center;
        float cutAt = 0;  // the box width an ellipsis label is cut to, 0 when it is not cut
        friend bool operator==(const RenderedKey&, const RenderedKey&) = default;
    };
    bool KeyChanged() const;
    // The width the text is cut to: the box's with Ellipsis on one line, else 0 (not cut).
    float CutAt() const { return Ellipsis && WrapWidth <= 0 && Size.x > 0 ? Size.x : 0.0f; }

    Picture rendered_;
    Picture outline_;
    RenderedKey renderedKey_;
    bool renderedOnce_ = false;
    std::size_t caret_ = kNoCaret;
    bool selected_ = false;
    std::size_t measuredCaret_ = kNoCaret;  // the offset caretX_ was measured for
    float caretX_ = 0.0f;
    std::size_t inView_ = kNoCaret;
    float scroll_ = 0.0f;  // how far the text is moved left to keep inView_ in the box
};

void RegisterTextLabel(ComponentRegistry& registry);

}  // namespace engine
