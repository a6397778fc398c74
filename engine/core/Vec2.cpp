// Vec2 helpers that need trigonometry.
#include "engine/core/Vec2.h"

#include <numbers>

namespace engine {

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
}

Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const Vec2 gap = to - from;
    const float length = gap.Length();
    if (length <= maxStep || length == 0.0f) {
        return to;
    }
    return from + gap * (maxStep / length);
}

Vec2 Rotated(Vec2 v, float degrees) {
    const float radians = degrees * kRadiansPerDegree;
    // Most objects are not turned: cos(+-0) is 1 and sin(+-0) is +-0 exactly, so the trigonometry can be
    // skipped with the same products below.
    const float c = radians == 0.0f ? 1.0f : std::cos(radians);
    const float s = radians == 0.0f ? radians : std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float UpAxisAngleToward(Vec2 direction) {
    // The up axis (0, 1) sits at 90 degrees; atan2 gives the direction's angle from the x axis.
    return std::atan2(direction.y, direction.x) / kRadiansPerDegree - 90.0f;
}

}  // namespace engine
