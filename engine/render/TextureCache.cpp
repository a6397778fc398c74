// TextureCache: PNG sprites of the content folder, loaded on first use.
#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/AssetName.h"

namespace engine {

// Maps sprite names to shared Pictures loaded from the art folder. Get answers from loaded_ if it
// can; otherwise it checks the name, loads the file PathOf gives, uploads it and stores the
// outcome.
TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path artFolder)
    : renderer_(renderer), artFolder_(std::move(artFolder)) {}

std::filesystem::path TextureCache::PathOf(std::string_view name) const {
    std::filesystem::path path = artFolder_ / std::filesystem::path(name);
    // "hero" becomes "hero.png" and "hero.jpg" stays, but "boss.v2" counts as having an extension
    // and gets none added.
    if (!path.has_extension()) {
        path += ".png";
    }
    return path;
}

bool TextureCache::Exists(std::string_view name) const {
    // With an error code, a file system failure gives false instead of an exception.
    std::error_code error;
    return IsSafeAssetName(name) && std::filesystem::is_regular_file(PathOf(name), error);
}

Picture TextureCache::Get(std::string_view name) {
    if (auto found = loaded_.find(name); found != loaded_.end()) {
        return found->second;
    }
    Picture sprite;
    if (!IsSafeAssetName(name)) {
        LogWarning("sprite name refused: \"" + std::string(name) + "\"");
    } else if (SDL_Surface* surface = IMG_Load(PathOf(name).string().c_str()); surface == nullptr) {
        LogWarning("sprite \"" + std::string(name) + "\" not loaded: " + IMG_GetError());
    } else {
        IoResult<Picture> uploaded = TextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (uploaded) {
            sprite = uploaded.Value();
        } else {
            LogWarning("sprite \"" + std::string(name) + "\" not loaded: " + uploaded.Error());
        }
    }
    // Failures are stored as empty Pictures, so a bad name is tried and logged once, not on every
    // request.
    loaded_.emplace(std::string(name), sprite);
    return sprite;
}

}  // namespace engine
