// SpriteSource: name -> texture, cached per component.
#include "engine/render/SpriteSource.h"

#include "engine/render/Graphics.h"

namespace engine {

// Returns the run-time picture if one is set, otherwise the texture last looked up for this name;
// an empty result is kept too, so a failed name is not asked for again.
const Texture* SpriteSource::Resolve(const SpriteRef& sprite) {
    if (picture_ != nullptr) {
        return picture_.get();
    }
    Graphics* graphics = Graphics::Current();
    // Leaves before the name is recorded, so the lookup still happens once graphics exist.
    if (graphics == nullptr) {
        return nullptr;
    }
    if (!resolvedOnce_ || resolvedName_ != sprite.name) {
        resolvedName_ = sprite.name;
        resolved_ = sprite.name.empty() ? Picture{} : graphics->Textures().Get(sprite.name);
        resolvedOnce_ = true;
    }
    return resolved_.get();
}

}  // namespace engine
