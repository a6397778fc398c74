// LevelLayout: a level's hand-placed enemies as written in a level data file (content/levels/):
//
//   { "enemies":  [ { "template": "EnemyFighter", "sprite": "enemy_fighter_c1_0", "position": [-120, 900] }
//   ],
//     "miniBoss": { "template": "MiniBoss", "sprite": "boss_mini_c1", "position": [0, 2900] },
//     "mainBoss": { "template": "MainBoss", "sprite": "boss_main_c1", "position": [0, 5900] } }
//
// Positions are local to the level object (y up, the level's bottom edge at 0). "sprite" is optional
// and replaces the template's picture, so one template serves every campaign's colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/storage/IoResult.h"

namespace game {

struct PlacedEnemy {
    std::string templateName;
    std::string sprite;  // empty: the template's own picture
    engine::Vec2 position;
};

struct LevelLayout {
    std::vector<PlacedEnemy> enemies;
    std::optional<PlacedEnemy> miniBoss;
    std::optional<PlacedEnemy> mainBoss;
};

// Reads a level data file's text. A malformed file fails with one message naming `file` and the entry
// ("levels/Campaign1.json: enemies[3].position: expected [x, y]").
engine::IoResult<LevelLayout> ParseLevelLayout(std::string_view text, std::string_view file);

}  // namespace game
