// TextLabel: cached text textures and their placement.
#include "engine/render/TextLabel.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphics.h"

namespace engine {

// Turns Text into cached textures and places them in the label's box. Draw calls DrawnRect, which
// reaches Rendered through TextRect, so rendered_ and outline_ are up to date before Draw reads
// them. Scrolled then shifts the rectangle to keep a chosen byte offset visible, using OffsetX,
// which measures a prefix of the text in renderedKey_. KeyChanged decides when the textures are
// stale, so a new field that affects the glyphs must join both RenderedKey and this comparison.
bool TextLabel::KeyChanged() const {
    const RenderedKey& key = renderedKey_;
    return !renderedOnce_ || key.text != Text || key.size != FontSize || key.bold != Bold ||
           key.wrap != WrapWidth || key.outline != OutlineWidth || key.align != Alignment ||
           key.cutAt != CutAt();
}

const Texture* TextLabel::Rendered() {
    Graphics* graphics = Graphics::Current();
    if (graphics == nullptr) {
        return nullptr;
    }
    if (KeyChanged()) {
        renderedOnce_ = true;
        // Stored before rendering, so a failed render is not repeated every frame; the next
        // attempt waits for one of these fields to change.
        renderedKey_ = {Text, FontSize, Bold, WrapWidth, OutlineWidth, Alignment, CutAt()};
        // The same byte offset may have another width in the new text or font, so the old
        // measurement is dropped.
        measuredCaret_ = kNoCaret;
        // Both textures go first: empty text or a failed render then shows nothing instead of the
        // previous text.
        rendered_.reset();
        outline_.reset();
        if (!Text.empty()) {
            FontCache& fonts = graphics->Fonts();
            const std::string shown =
                CutAt() > 0 ? fonts.CutToWidth(Text, FontSize, Bold, int(CutAt())) : Text;
            if (IoResult<Picture> made =
                    fonts.RenderText(graphics->Renderer(), shown, FontSize, Bold, WrapWidth, 0, Alignment)) {
                rendered_ = made.Value();
            }
            // The outline is made from the same cut string as the text, so an ellipsis falls at
            // the same place in both.
            if (OutlineWidth > 0) {
                if (IoResult<Picture> ring = fonts.RenderText(graphics->Renderer(), shown, FontSize, Bold,
                                                              WrapWidth, OutlineWidth, Alignment)) {
                    outline_ = ring.Value();
                }
            }
        }
    }
    return rendered_.get();
}

ScreenRect TextLabel::ScreenBounds(const DrawView& view) const {
    return ScreenRect::Centered(view.ToScreen(GetTransform().Position()), Size);
}

ScreenRect TextLabel::TextRect(const DrawView& view) {
    const Texture* texture = Rendered();
    if (texture == nullptr) {
        return {};
    }
    const ScreenRect box = ScreenBounds(view);
    const float width = float(texture->Width());
    const float height = float(texture->Height());
    // With a zero-width box at x = 100 and a text 60 wide, centring starts it at 70, Left at 100
    // and Right at 40.
    float x = box.Center().x - width * 0.5f;
    if (Alignment == TextAlignment::Left) {
        x = box.x;
    } else if (Alignment == TextAlignment::Right) {
        x = box.Right() - width;
    }
    return {x, box.Center().y - height * 0.5f, width, height};
}

namespace {
constexpr Color kSelectionColor{0.26f, 0.52f, 0.96f, 0.45f};
}  // namespace

ScreenRect TextLabel::Scrolled(const ScreenRect& textRect, const DrawView& view) {
    const ScreenRect box = ScreenBounds(view);
    // Nothing to keep in view, or a text that fits, needs no shift. A box narrower than the caret
    // bar would also put the first clamp's lower bound above its upper one, which std::clamp does
    // not allow.
    if (inView_ == kNoCaret || textRect.Empty() || textRect.width <= box.width || box.width <= kCaretWidth) {
        scroll_ = 0.0f;
        return textRect;
    }
    const float caret = OffsetX(inView_);
    // Moves the old scroll just far enough: with a box 100 wide and the caret at 150 the range is
    // 52 to 150, so a scroll of 0 becomes 52 while 80 stays.
    scroll_ = std::clamp(scroll_, caret - (box.width - kCaretWidth), caret);
    // Keeps a gap from opening at either end: a text 120 wide in a box of 100 scrolls by 20 at
    // most.
    scroll_ = std::clamp(scroll_, 0.0f, textRect.width - box.width);
    // An overflowing text is placed from the box's left edge, whatever its Alignment.
    return {box.x - scroll_, textRect.y, textRect.width, textRect.height};
}

float TextLabel::OffsetX(std::size_t byteOffset) {
    Graphics* graphics = Graphics::Current();
    // The caret may have been set for a longer text; an offset past the end counts as the end.
    const std::size_t offset = std::min(byteOffset, renderedKey_.text.size());
    if (graphics != nullptr && measuredCaret_ != offset) {
        // Recorded before measuring, so a missing font or a failed measurement leaves 0 for this
        // offset instead of being tried on each call.
        measuredCaret_ = offset;
        caretX_ = 0.0f;
        int width = 0;
        const std::string prefix = renderedKey_.text.substr(0, offset);
        if (TTF_Font* font = graphics->Fonts().Get(FontSize, Bold);
            font != nullptr && !prefix.empty() && TTF_SizeUTF8(font, prefix.c_str(), &width, nullptr) == 0) {
            caretX_ = float(width);
        }
    }
    return caretX_;
}

void TextLabel::Draw(Canvas& canvas, const DrawView& view) {
    const ScreenRect rect = DrawnRect(view);
    if (!rect.Empty()) {
        // Fill order is stacking order: highlight, then outline, then the glyphs on top.
        if (selected_) {
            canvas.FillRect(rect, Modulate(kSelectionColor));
        }
        if (outline_ != nullptr) {
            // The outlined glyphs are the text grown on every side; centred on the text.
            const Vec2 center = rect.Center();
            canvas.DrawQuad(
                outline_.get(),
                ScreenRect::Centered(center, {float(outline_->Width()), float(outline_->Height())}),
                {Modulate(OutlineColor)});
        }
        canvas.DrawQuad(rendered_.get(), rect, {Modulate(Color)});
    }
    // Outside the test for an empty rectangle, so a field without text still shows its caret.
    if (caret_ != kNoCaret) {
        DrawCaret(canvas, view, rect);
    }
}

void TextLabel::DrawCaret(Canvas& canvas, const DrawView& view, const ScreenRect& textRect) {
    if (Graphics::Current() == nullptr) {
        return;
    }
    const float caretX = OffsetX(caret_);
    ScreenRect line = textRect;
    if (line.Empty()) {  // no text yet: the caret stands where the text would begin
        const ScreenRect box = ScreenBounds(view);
        const float x = Alignment == TextAlignment::Left    ? box.x
                        : Alignment == TextAlignment::Right ? box.Right()
                                                            : box.Center().x;
        // The bar is 1.2 font sizes high and centred on the box: size 24 gives 28.8, starting 14.4
        // above the centre. With empty Text, OffsetX clamps to offset 0 and adds nothing.
        line = {x, box.Center().y - float(FontSize) * 0.6f, 0.0f, float(FontSize) * 1.2f};
    }
    canvas.FillRect({line.x + caretX, line.y, kCaretWidth, line.height}, Modulate(Color));
}

void RegisterTextLabel(ComponentRegistry& registry) {
    registry.Register<TextLabel>("TextLabel", [](Fields<TextLabel>& f) {
        f.Field("Text", &TextLabel::Text)
            .Field("FontSize", &TextLabel::FontSize)
            .Field("Color", &TextLabel::Color)
            .Enum("Alignment", &TextLabel::Alignment, {"Left", "Center", "Right"})
            .Field("Bold", &TextLabel::Bold)
            .Field("WrapWidth", &TextLabel::WrapWidth)
            .Field("Size", &TextLabel::Size)
            .Field("OutlineWidth", &TextLabel::OutlineWidth)
            .Field("OutlineColor", &TextLabel::OutlineColor)
            .Field("Ellipsis", &TextLabel::Ellipsis);
        DeclareRendererFields(f);
    });
}

}  // namespace engine
