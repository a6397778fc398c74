// Registration of the mission gameplay components by name, so the scene can attach them.
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterMissionComponents(engine::ComponentRegistry& registry);

}  // namespace game
