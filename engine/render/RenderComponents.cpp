// Registration of every render component.
#include "engine/render/RenderComponents.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace engine {

// Hands the one registry to each render component's own register function in turn; a further
// render component needs its call added here to be registered along with the others.
void RegisterRenderComponents(ComponentRegistry& registry) {
    RegisterSpriteRenderer(registry);
    RegisterImage(registry);
    RegisterTextLabel(registry);
    RegisterAnimator(registry);
    RegisterParticleSystem(registry);
    RegisterCamera(registry);
}

}  // namespace engine
