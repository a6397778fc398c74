// Registration of the render components by name: SpriteRenderer, Image, TextLabel, Animator,
// ParticleSystem, Camera.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
