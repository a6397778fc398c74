// AnimationClip: keyframe sampling and clip timing.
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Turns a time into a track value or a sprite frame index and works out how long a clip lasts;
// sampling scans the keyframes in order, so they must be sorted by time.
template <class V>
V SampleTrack(const Track<V>& track, float time) {
    assert(!track.empty() && "Sample: the track has no keyframes");
    if (time <= track.front().time) {
        return track.front().value;
    }
    for (std::size_t i = 1; i < track.size(); ++i) {
        const Keyframe<V>& to = track[i];
        // Keyframes may share a time to make a jump: with keys at 0, 1 and 1, time 1 passes both
        // and gives the last value.
        if (time < to.time) {
            const Keyframe<V>& from = track[i - 1];
            const float span = to.time - from.time;
            const float t = span > 0.0f ? (time - from.time) / span : 1.0f;
            return from.value + (to.value - from.value) * t;
        }
    }
    return track.back().value;
}

template <class V>
float EndOf(const Track<V>& track) {
    return track.empty() ? 0.0f : track.back().time;
}

}  // namespace

float Sample(const Track<float>& track, float time) {
    return SampleTrack(track, time);
}
Vec2 Sample(const Track<Vec2>& track, float time) {
    return SampleTrack(track, time);
}

float AnimationClip::Duration() const {
    return std::max(
        {float(frames.size()) * frameSeconds, EndOf(position), EndOf(scale), EndOf(rotation), EndOf(alpha)});
}

std::size_t AnimationClip::FrameAt(float time) const {
    assert(!frames.empty() && "FrameAt: the clip has no frames");
    if (frameSeconds <= 0.0f || time <= 0.0f) {
        return 0;
    }
    const auto index = std::size_t(std::floor(time / frameSeconds));
    // With two frames of 0.1 s, time 0.25 gives index 2, which wraps to frame 0 in a looping clip
    // and holds at frame 1 otherwise.
    return loop ? index % frames.size() : std::min(index, frames.size() - 1);
}

}  // namespace engine
