// Distances the gameplay measures in per-frame steps and reaches. The world is laid out in logical
// pixels (540 x 960 visible); the game's own distances are in units of kUnit pixels, so a bomb's step
// of 1 unit per frame crosses the screen in about a second and a half.
#pragma once

namespace game {

inline constexpr float kUnit = 10.0f;

}  // namespace game
