// `PlayerResourcesPrefab`: a resource pickup from the pickup pool. It drifts for 5 s of real time and
// goes back to its pool; the player's plane touching it collects it into the mission tally.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace game {

class PlayerResourcesPrefab : public engine::Component {
  public:
    int32_t ResourceType = 0;  // resource vector index 0 to 21

    void OnEnable() override;
    void OnTriggerEnter2D(engine::ObjectHandle other) override;

  private:
    engine::Task ObjFalse();
};

}  // namespace game
