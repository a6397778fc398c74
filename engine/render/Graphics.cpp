// Graphics: construction of the process-wide display services.
#include "engine/render/Graphics.h"

namespace engine {

// Builds the picture and font caches around one display and decodes picture bytes with whichever
// Graphics is current. The display is held by reference, so it must outlive this object.
Graphics::Graphics(Display& display, std::filesystem::path artFolder, FontFiles fonts)
    : display_(display), textures_(display.Renderer(), std::move(artFolder)), fonts_(std::move(fonts)) {}

}  // namespace engine

namespace engine {

IoResult<Picture> Graphics::PictureFromBytes(std::string_view bytes) {
    if (current_ == nullptr) {
        return IoError{"no display to show pictures on"};
    }
    return TextureFromBytes(current_->Renderer(), std::as_bytes(std::span(bytes.data(), bytes.size())));
}

}  // namespace engine
