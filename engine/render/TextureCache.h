// TextureCache: the content's sprites by name, loaded once from PNG files under the art folder
// ("ship_player" -> <art>/ship_player.png) and shared by every renderer. A missing or unreadable
// picture is logged once and then draws as nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

struct SDL_Renderer;

namespace engine {

class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, std::filesystem::path artFolder);

    // The sprite, or an empty Picture when the name is unsafe, unknown or its file unreadable.
    Picture Get(std::string_view name);
    // Whether a file exists for the name (content checks at load time, without decoding).
    bool Exists(std::string_view name) const;
    // Drops every loaded picture (they stay alive while renderers still hold them).
    void Clear() { loaded_.clear(); }

  private:
    std::filesystem::path PathOf(std::string_view name) const;

    SDL_Renderer* renderer_;
    std::filesystem::path artFolder_;
    std::map<std::string, Picture, std::less<>> loaded_;  // failures are kept as empty sprites
};

}  // namespace engine
