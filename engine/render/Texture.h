// Texture: a picture uploaded to the renderer, shared by every renderer that shows it. Textures come
// from the content cache (by name) or from raw bytes (downloaded pictures); bad bytes give an error.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "engine/storage/IoResult.h"

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Texture {
  public:
    Texture(SDL_Texture* texture, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Raw() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    SDL_Texture* texture_;
    int width_;
    int height_;
};

// A shared, immutable picture. Empty means "nothing to draw".
using Picture = std::shared_ptr<const Texture>;

// Uploads a surface (which stays owned by the caller) as a texture.
IoResult<Picture> TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

// Decodes PNG/JPEG/... bytes (a downloaded picture) into a texture. Anything undecodable is an error.
IoResult<Picture> TextureFromBytes(SDL_Renderer* renderer, std::span<const std::byte> bytes);

}  // namespace engine
