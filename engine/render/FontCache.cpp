// FontCache: SDL_ttf faces by size and text rendering.
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

FontCache::FontCache(FontFiles files) : files_(std::move(files)) {}

FontCache::~FontCache() {
    for (auto& [key, font] : open_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
}

TTF_Font* FontCache::Get(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    const auto key = std::make_tuple(pixelSize, bold, outline);
    if (auto found = open_.find(key); found != open_.end()) {
        return found->second;
    }
    const std::filesystem::path& file = bold ? files_.bold : files_.regular;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (font == nullptr) {
        LogWarning("font " + file.string() + " not opened: " + TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    open_.emplace(key, font);
    return font;
}

std::string FontCache::CutToWidth(std::string_view text, int pixelSize, bool bold, int width) {
    TTF_Font* font = Get(pixelSize, bold);
    const auto fits = [font, width](const std::string& line) {
        int w = 0;
        return TTF_SizeUTF8(font, line.c_str(), &w, nullptr) == 0 && w <= width;
    };
    std::string whole(text.substr(0, text.find('\0')));  // SDL_ttf reads up to the first NUL
    if (font == nullptr || fits(whole)) {
        return std::string(text);
    }
    static const std::string kEllipsis = "\u2026";
    // The widths grow with the start's length, so the longest start that fits is found by halving.
    std::vector<std::size_t> ends;  // the byte offsets where a UTF-8 character ends
    for (std::size_t i = 1; i <= whole.size(); ++i) {
        if (i == whole.size() || (static_cast<unsigned char>(whole[i]) & 0xC0) != 0x80) {
            ends.push_back(i);
        }
    }
    std::size_t low = 0;  // this many characters fit (with the ellipsis)
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (fits(whole.substr(0, ends[mid - 1]) + kEllipsis)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    std::string start = low == 0 ? std::string() : whole.substr(0, ends[low - 1]);
    while (!start.empty() && start.back() == ' ') {
        start.pop_back();  // "Long name …" reads as a cut word; "Long name…" does not
    }
    return start + kEllipsis;
}

IoResult<Picture> FontCache::RenderText(SDL_Renderer* renderer, std::string_view text, int pixelSize,
                                        bool bold, int wrapWidth, int outline, TextAlignment align) {
    if (text.empty()) {
        return IoError{"no text to render"};
    }
    TTF_Font* font = Get(pixelSize, bold, outline);
    if (font == nullptr) {
        return IoError{"no font"};
    }
    const std::string terminated(text);  // SDL_ttf reads up to the first NUL
    const SDL_Color white{255, 255, 255, 255};
    // Faces are shared between labels, so the wrapped lines' alignment is set for each rendering.
    TTF_SetFontWrappedAlign(font, align == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* surface =
        wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, terminated.c_str(), white, Uint32(wrapWidth))
                      : TTF_RenderUTF8_Blended(font, terminated.c_str(), white);
    if (surface == nullptr) {
        return IoError{std::string("text not rendered: ") + TTF_GetError()};
    }
    IoResult<Picture> texture = TextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace engine
