// Helpers for physics tests: one object of a scene file with a body, a box collider and a probe.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/core/Probe.h"

namespace engine::testing {

// Builds scene text for physics tests from plain values: a PhysicsObject is filled in by position,
// ObjectJson turns it into one JSON object, and SceneJson wraps a comma-separated list of them.
// RegisterPhysicsTestComponents has to run before such a scene is loaded, since the text names
// component types.
struct PhysicsObject {
    std::string name;
    std::string tag;
    std::string bodyType;  // "" for a collider without a Rigidbody2D
    float x = 0.0f;
    float y = 0.0f;
    bool trigger = true;
    float vx = 0.0f;
    float vy = 0.0f;
};

// Strings go into the JSON unescaped, so names and tags must not contain quotes or backslashes.
inline std::string ObjectJson(const PhysicsObject& object) {
    std::string components;
    if (!object.bodyType.empty()) {
        // Gravity is off so that a body moves only by what the test gives it.
        components += R"({ "type": "Rigidbody2D", "fields": { "BodyType": ")" + object.bodyType +
                      R"(", "GravityScale": 0, "Velocity": [)" + std::to_string(object.vx) + ", " +
                      std::to_string(object.vy) + "] } }, ";
    }
    components += R"({ "type": "BoxCollider2D", "fields": { "Size": [20, 20], "IsTrigger": )" +
                  std::string(object.trigger ? "true" : "false") + " } }, ";
    components += R"({ "type": "Probe" })";
    return R"({ "name": ")" + object.name + R"(", "tag": ")" + object.tag + R"(", "position": [)" +
           std::to_string(object.x) + ", " + std::to_string(object.y) + R"(], "components": [ )" +
           components + " ] }";
}

inline std::string SceneJson(const std::string& objects) {
    return R"({ "objects": [ )" + objects + " ] }";
}

inline void RegisterPhysicsTestComponents(Engine& engine) {
    RegisterPhysicsComponents(engine.Registry());
    RegisterProbe(engine.Registry());
}

}  // namespace engine::testing
