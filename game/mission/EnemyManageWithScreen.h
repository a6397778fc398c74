// `EnemyManageWithScreen`: a trigger zone at the top ("StartScreen") or bottom ("EndScreen") edge of the
// play area. Its object's tag selects the role: an enemy touching the top zone comes into play (a boss
// also raises its warning banner, the mini boss its health bar); one touching the bottom zone leaves it.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

inline constexpr std::string_view kStartScreenTag = "StartScreen";
inline constexpr std::string_view kEndScreenTag = "EndScreen";
inline constexpr std::string_view kEnemyTag = "Enemy";

class EnemyManageWithScreen : public engine::Component {
  public:
    void OnTriggerEnter2D(engine::ObjectHandle other) override;
};

}  // namespace game
