// Texture ownership and creation from surfaces and encoded bytes.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <string>

namespace engine {

// Wraps an SDL texture in a shared Picture, made from a surface or from encoded bytes.
// TextureFromBytes decodes into a temporary surface and passes it to TextureFromSurface; a failing
// step returns an IoError. The texture is destroyed with its last Picture, which must happen
// before the SDL renderer is destroyed, as that frees its textures too.
Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {}

Texture::~Texture() {
    SDL_DestroyTexture(texture_);
}

IoResult<Picture> TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (renderer == nullptr) {
        return IoError{"no renderer to upload the picture to"};
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture == nullptr) {
        return IoError{std::string("cannot upload picture: ") + SDL_GetError()};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return Picture(std::make_shared<const Texture>(texture, surface->w, surface->h));
}

IoResult<Picture> TextureFromBytes(SDL_Renderer* renderer, std::span<const std::byte> bytes) {
    if (bytes.empty()) {
        return IoError{"picture data is empty"};
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > std::size_t(INT_MAX)) {
        return IoError{"picture data is too large"};
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (stream == nullptr) {
        return IoError{std::string("cannot read picture data: ") + SDL_GetError()};
    }
    // With freesrc set, the stream is closed even when decoding fails.
    SDL_Surface* surface = IMG_Load_RW(stream, /*freesrc=*/1);
    if (surface == nullptr) {
        return IoError{std::string("picture data is not a readable image: ") + IMG_GetError()};
    }
    IoResult<Picture> texture = TextureFromSurface(renderer, surface);
    // The texture has its own copy of the pixels, so the surface goes whether or not the upload
    // worked.
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace engine
