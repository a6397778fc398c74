// RegisterMarketplaceScreenComponents: makes the marketplace shell's components authorable.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Halvorn {

void RegisterMarketplaceScreenComponents(engine::ComponentRegistry& registry);

}  // namespace Halvorn
