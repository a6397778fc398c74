// Registers every module's components with the engine, in one place, so scene content can name them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace app {

void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace app
