// LevelLayout: a campaign's level as written in its level data file (content/levels/): the enemies of
// each of its missions, laid out as waves of a few authored kinds, and the two bosses.
//
//   { "missions": [ { "waves": [ { "wave": "vee", "template": "EnemyFighter", "sprite": "enemy_fighter_c1_0",
//                                  "y": 900, "count": 5, "spacing": 80, "depth": 60 }, ... ],
//                     "miniBoss": { ... } },                      // optional: this mission's own mini boss
//                   ... ],
//     "enemies":  [ { "template": "EnemyScout", "position": [-120, 900] } ],   // optional: in every mission
//     "miniBoss": { "template": "MiniBoss", "sprite": "boss_mini_c1", "position": [0, 2900],
//                   "patrol": [[-150, 250], [150, 250]] },           // optional patrol points
//     "mainBoss": { "template": "MainBoss", "sprite": "boss_main_c1", "position": [0, 5900] } }
//
// Positions are local to the level object (y up, the level's bottom edge at 0); patrol points are
// places on the screen (world positions). "sprite" is optional and replaces the template's picture, so
// one template serves every campaign's colours. Mission m flies entry m - 1 of "missions" (the last
// entry when there are fewer); a file without "missions" flies its "enemies" in every mission.
//
// Wave kinds (every wave has "wave", "template", optional "sprite", "y", and the fields below):
//   line        "count" side by side, "spacing" apart, centred on "x"
//   vee         a V of "count" with its point at ("x", "y") leading, each pair "spacing" wider and
//               "depth" higher
//   column      "count" one behind the other at "x", "spacing" apart
//   sweep       a column entering on side "from" ("left" or "right") that drifts across to the other
//               side while it comes down
//   patrol      a line whose planes wander between the wave's "patrol" points on the screen
//   ground      a tight convoy hugging the edge of side "from", "spacing" apart
//   stragglers  "count" lone planes scattered over "height" above "y" (a fixed scatter chosen by "seed")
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
    std::vector<engine::Vec2> patrol;  // empty: the template's own patrol points
    std::string entry;                 // where it stands in the file, for messages ("missions[2].waves[0]")
};

struct MissionLayout {
    std::vector<PlacedEnemy> enemies;
    std::optional<PlacedEnemy> miniBoss;  // empty: the level's
    std::optional<PlacedEnemy> mainBoss;  // empty: the level's
};

struct LevelLayout {
    std::vector<PlacedEnemy> enemies;  // in every mission
    std::optional<PlacedEnemy> miniBoss;
    std::optional<PlacedEnemy> mainBoss;
    std::vector<MissionLayout> missions;

    // Mission `mission` (1 to 10) as placed: the level's enemies, then the mission's, and its bosses.
    MissionLayout ForMission(int mission) const;
    // Which entry of `missions` mission `mission` flies; -1 when the file has none.
    int MissionIndex(int mission) const;
};

// Reads a level data file's text. A malformed file fails with one message naming `file` and the entry
// ("levels/Campaign1.json: missions[3].waves[2].count: expected a whole number from 1 to 12").
engine::IoResult<LevelLayout> ParseLevelLayout(std::string_view text, std::string_view file);

}  // namespace game
