// SceneLoader: builds a scene's objects from a scene file. The format (content/scene/*.json):
//   { "name": "Main", "objects": [ <object>, ... ] }
//   <object> = { "name": "Player", "id": "player", "tag": "Player", "active": true,
//                "position": [x, y], "rotation": degrees, "scale": [sx, sy],
//                "components": [ { "type": "PlayerPlane", "fields": { "Speed": 2.5 } } ],
//                "children": [ <object>, ... ] }
//   or { "template": "EnemyBullet", "name": ..., "position": ..., "active": ... } to place a template
//   instance (its name, id, tag, placement and activation can be given, the rest comes from it).
// Every member but "name" is optional. Building happens in three passes: create every object and
// component and read the fields; resolve references; then Awake for every component in file order,
// then OnEnable for the active ones. Any problem stops the load with a ContentError naming file and entry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/ObjectHandle.h"
#include "engine/core/Vec2.h"

namespace engine {

class Scene;

ContentStatus LoadSceneFile(Scene& scene, const std::filesystem::path& file);
// The same from text; `file` is the name used in errors.
ContentStatus LoadSceneText(Scene& scene, std::string_view jsonText, const std::string& file);

// Builds a template's objects and resolves their references without waking any component: the
// load-time check of a template. The objects are destroyed again before this returns.
ContentStatus CheckTemplate(Scene& scene, std::string_view name);

// Scene::Instantiate's work: builds, places, wakes and enables an instance (`active` false: the
// instance's root is made inactive, so nothing is enabled). Unset handle (and a log line) on an unknown
// or broken template.
ObjectHandle InstantiateTemplate(Scene& scene, std::string_view name, ObjectHandle parent, Vec2 worldPosition,
                                 float worldRotation, bool active = true);

}  // namespace engine
