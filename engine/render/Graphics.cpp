// Graphics: construction of the process-wide display services.
#include "engine/render/Graphics.h"

namespace engine {

Graphics::Graphics(Display& display, std::filesystem::path artFolder, FontFiles fonts)
    : display_(display), textures_(display.Renderer(), std::move(artFolder)), fonts_(std::move(fonts)) {}

}  // namespace engine
