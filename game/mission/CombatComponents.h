// Registration of the combat components by name (RegisterMissionComponents calls it).
#pragma once

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterCombatComponents(engine::ComponentRegistry& registry);

}  // namespace game
