// AnimationClip: one animator state as authored in content/animations/<controller>.json: a list of
// sprite frames shown in turn and/or linear tweens of local position, scale, rotation and alpha
// through keyframes, played once (holding the last pose, then moving on to `next` if named) or looped.
//
//   {"states": [{"name": "PlayerPlaneCome", "loop": false, "next": "Idle",
//                "frames": ["plane_a", "plane_b"], "frameSeconds": 0.1,
//                "position": [[0, [0, -600]], [1.2, [0, -300]]],
//                "alpha": [[0, 0], [0.3, 1]], "relative": false}]}
//
// Keyframes are [seconds, value]; position values are local positions (offsets from the position at
// Play when "relative" is true). The clip lasts until its last keyframe or frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

template <class V>
struct Keyframe {
    float time = 0.0f;
    V value{};
};

template <class V>
using Track = std::vector<Keyframe<V>>;

// The value of a track at `time`: linear between keyframes, held before the first and after the last.
// Asserts the track is not empty.
float Sample(const Track<float>& track, float time);
Vec2 Sample(const Track<Vec2>& track, float time);

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::string next;  // state to play when a clip that does not loop ends; empty: hold
    bool relative = false;
    std::vector<std::string> frames;
    float frameSeconds = 0.1f;
    Track<Vec2> position;
    Track<Vec2> scale;
    Track<float> rotation;
    Track<float> alpha;

    float Duration() const;
    // The frame shown at `time` into the clip (frames must not be empty).
    std::size_t FrameAt(float time) const;
};

}  // namespace engine
