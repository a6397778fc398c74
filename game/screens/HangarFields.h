// The content fields of the hangar half of GameSceneUIManager, declared with the rest of its fields.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "game/screens/GameSceneUIManager.h"

namespace game {

void DeclareHangarFields(engine::Fields<GameSceneUIManager>& f);

}  // namespace game
