// FontCache: SDL_ttf faces by size and text rendering.
#include "engine/render/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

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
