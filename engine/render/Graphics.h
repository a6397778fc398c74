// Graphics: the display with its picture and font caches, as one process-wide service. Renderer
// components reach it through Graphics::Current(); when none is installed (tests of behaviour
// without a screen) they keep their state and draw nothing.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/render/Display.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Graphics {
  public:
    Graphics(Display& display, std::filesystem::path artFolder, FontFiles fonts = {});
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Display& GetDisplay() const { return display_; }
    SDL_Renderer* Renderer() const { return display_.Renderer(); }
    TextureCache& Textures() { return textures_; }
    FontCache& Fonts() { return fonts_; }

    static Graphics* Current() { return current_; }

    // Decodes downloaded picture bytes (an HTTP body) with the current graphics. Undecodable bytes, or
    // no graphics installed, give an error: the caller shows its placeholder.
    static IoResult<Picture> PictureFromBytes(std::string_view bytes);

  private:
    friend class ScopedGraphics;
    Display& display_;
    TextureCache textures_;
    FontCache fonts_;
    static inline Graphics* current_ = nullptr;
};

// Installs a Graphics as the current one for its lifetime and restores the previous one after.
class ScopedGraphics {
  public:
    explicit ScopedGraphics(Graphics& graphics) : previous_(Graphics::current_) {
        Graphics::current_ = &graphics;
    }
    ~ScopedGraphics() { Graphics::current_ = previous_; }
    ScopedGraphics(const ScopedGraphics&) = delete;
    ScopedGraphics& operator=(const ScopedGraphics&) = delete;

  private:
    Graphics* previous_;
};

}  // namespace engine
