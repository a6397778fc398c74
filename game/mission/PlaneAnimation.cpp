// The frame cycle of PlaneAnimation.
#include "game/mission/PlaneAnimation.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace game {
namespace {

// Steps a sprite renderer through a list of frames from one task that enabling the component
// starts. Each wait comes before its frame, so the first frame appears one step after enabling.
constexpr double kFrameSeconds = 0.1;
constexpr double kHoldSeconds = 2.0;

}  // namespace

void PlaneAnimation::OnEnable() {
    SP = GetComponent<engine::SpriteRenderer>();
    if (PlaneSprites.empty()) {
        engine::LogError("PlaneAnimation: no frames to show");
        return;
    }
    StartTask(SpriteAnimation());
}

void PlaneAnimation::Show(size_t frame) {
    if (SP != nullptr) {
        SP->SetSprite(PlaneSprites[frame]);
    }
}

// One cycle per loop turn; the task runs until the object is hidden.
engine::Task PlaneAnimation::SpriteAnimation() {
    for (;;) {
        const size_t count = PlaneSprites.size();
        for (size_t i = 0; i < count; ++i) {
            co_await engine::WaitRealSeconds(kFrameSeconds);
            Show(i);
        }
        if (!IsReturnBack) {
            continue;
        }
        co_await engine::WaitRealSeconds(kHoldSeconds);
        // With 4 frames the way back shows 2 and 1: frame 3 is already on screen, and frame 0
        // opens the next forward pass. Stopping at 1 also keeps the unsigned index from wrapping
        // below 0.
        for (size_t i = count >= 2 ? count - 2 : 0; i >= 1; --i) {
            co_await engine::WaitRealSeconds(kFrameSeconds);
            Show(i);
        }
        co_await engine::WaitRealSeconds(kHoldSeconds);
    }
}

}  // namespace game
