// RegisterMarketplaceClientComponents: the marketplace client's components, by the names scene content
// uses to attach them.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace Halvorn {

void RegisterMarketplaceClientComponents(engine::ComponentRegistry& registry);

}  // namespace Halvorn
