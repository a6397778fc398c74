// LoadingSpinner: the eased half turn.
#include "marketplace/client/LoadingSpinner.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Halvorn {
namespace {

constexpr float kTarget = 180.0f;
constexpr float kSnapBelow = 1.0f;

// The angle from `from` to `to` the short way round, in (-180, 180]; exactly opposite goes
// counter-clockwise.
float AngleTowards(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta <= -180.0f) {
        delta += 360.0f;
    } else if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

}  // namespace

float LoadingSpinner::Step(float degrees, float fraction) {
    const float next = degrees + AngleTowards(degrees, kTarget) * fraction;
    return std::fabs(AngleTowards(next, kTarget)) < kSnapBelow ? 0.0f : next;
}

void LoadingSpinner::Update() {
    engine::Transform& transform = GetTransform();
    transform.SetRotation(Step(transform.Rotation(), speed));
}

}  // namespace Halvorn
