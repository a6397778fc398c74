// FontCache: the two UI faces (regular and bold, DejaVu Sans by default) opened once per pixel size,
// and the rendering of a text into a white texture that labels tint with their colour.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Renderer;

namespace engine {

// Where lines stand inside a label's box; wrapped lines follow it too.
enum class TextAlignment { Left, Center, Right };

struct FontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class FontCache {
  public:
    static constexpr int kMinSize = 4;
    static constexpr int kMaxSize = 256;

    explicit FontCache(FontFiles files = {});
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    static constexpr int kMaxOutline = 8;

    // The face at `pixelSize` (clamped to kMinSize..kMaxSize), drawing glyph outlines `outline`
    // pixels wide when positive (clamped to kMaxOutline), or null when its file cannot be opened
    // (logged once per face and size).
    TTF_Font* Get(int pixelSize, bool bold, int outline = 0);

    // Renders UTF-8 text in white, wrapped at `wrapWidth` pixels when that is positive, the wrapped
    // lines aligned to one another by `align`; with an outline, the glyphs grown by that width (drawn
    // under the text as a border). Empty text, a missing face or a text the face cannot render give an
    // error.
    // `text` when one line of it is at most `width` pixels wide; otherwise its longest start (whole
    // UTF-8 characters) that fits with "…" after it, or the "…" alone. Without a face, `text` as it is.
    std::string CutToWidth(std::string_view text, int pixelSize, bool bold, int width);

    IoResult<Picture> RenderText(SDL_Renderer* renderer, std::string_view text, int pixelSize, bool bold,
                                 int wrapWidth, int outline = 0, TextAlignment align = TextAlignment::Left);

  private:
    FontFiles files_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> open_;  // null entries remember failures
};

}  // namespace engine
