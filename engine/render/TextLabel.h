// TextLabel: a line (or wrapped block) of text in a font size and colour, aligned left, centred or
// right inside a box of Size centred on its object (with a zero-width box, the object's position is
// the text's left end, centre or right end). The text is rendered to a texture only when it or its
// font changes; colour and opacity changes are free.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Renderer {
  public:
    std::string Text;
    std::int32_t FontSize = 24;
    engine::Color Color;
    TextAlignment Alignment = TextAlignment::Center;
    bool Bold = false;
    std::int32_t WrapWidth = 0;  // pixels; 0 keeps one line
    Vec2 Size;

    TextLabel() : Renderer(DrawLayer::Ui) {}

    void SetText(std::string text) { Text = std::move(text); }
    void Draw(Canvas& canvas, const DrawView& view) override;
    ScreenRect ScreenBounds(const DrawView& view) const override;

    // The canvas rectangle the rendered text occupies (empty when nothing is rendered).
    ScreenRect TextRect(const DrawView& view);

    // A text field's caret: a bar drawn after the first `byteOffset` bytes of Text.
    void ShowCaret(std::size_t byteOffset) { caret_ = byteOffset; }
    void HideCaret() { caret_ = kNoCaret; }

  private:
    static constexpr std::size_t kNoCaret = std::size_t(-1);
    const Texture* Rendered();
    void DrawCaret(Canvas& canvas, const DrawView& view, const ScreenRect& textRect);

    Picture rendered_;
    std::string renderedText_;
    std::int32_t renderedSize_ = 0;
    bool renderedBold_ = false;
    std::int32_t renderedWrap_ = 0;
    bool renderedOnce_ = false;
    std::size_t caret_ = kNoCaret;
    std::size_t measuredCaret_ = kNoCaret;  // the offset caretX_ was measured for, in renderedText_
    float caretX_ = 0.0f;
};

void RegisterTextLabel(ComponentRegistry& registry);

}  // namespace engine
