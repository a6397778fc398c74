// SpriteSource: what a sprite-showing component draws: the authored sprite by name, looked up in the
// texture cache only when the name changes, or a picture set at run time (a downloaded image).
#pragma once

#include <string>

#include "engine/core/References.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteSource {
  public:
    // The texture for `sprite` (or the run-time picture, while one is set); null when there is none
    // or no graphics are installed.
    const Texture* Resolve(const SpriteRef& sprite);
    void SetPicture(Picture picture) { picture_ = std::move(picture); }
    bool HasPicture() const { return picture_ != nullptr; }

  private:
    Picture picture_;
    Picture resolved_;
    std::string resolvedName_;
    bool resolvedOnce_ = false;
};

}  // namespace engine
