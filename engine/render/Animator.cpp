// Animator: state playback of sprite frames and transform/opacity tweens.
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Plays one clip at a time and writes its sampled pose to the object's transform, sprite and
// renderers. Play finds the clip in the library, restarts the clock and shows the first pose at
// once; Update then advances the clock, wraps or ends the clip and moves on to the next state
// through Play. The current clip is a pointer into the library, so its controller must not be
// replaced or cleared during playback.
void Animator::Play(std::string_view state) {
    const AnimationController* controller = AnimationLibrary::Current().Get(Controller);
    const AnimationClip* clip = controller != nullptr ? controller->Find(state) : nullptr;
    if (clip == nullptr) {
        LogWarning("animator on \"" + Object().Name() + "\": no state \"" + std::string(state) +
                   "\" in controller \"" + Controller + "\"");
        return;
    }
    clip_ = clip;
    state_ = clip->name;
    time_ = 0.0f;
    origin_ = GetTransform().LocalPosition();
    Apply(*clip_, 0.0f);
}

// Enabling the object again restarts the default state from its beginning.
void Animator::OnEnable() {
    if (!DefaultState.empty()) {
        Play(DefaultState);
    }
}

void Animator::Update() {
    if (clip_ == nullptr) {
        return;
    }
    const Time& time = GetTime();
    time_ += UnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    const float duration = clip_->Duration();
    if (clip_->loop) {
        // With a duration of 1.2 s, a clock of 1.25 wraps to 0.05. A clip of no length stays at 0,
        // as fmod by zero gives NaN.
        time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
        Apply(*clip_, time_);
        return;
    }
    if (time_ < duration) {
        Apply(*clip_, time_);
        return;
    }
    const AnimationClip& ended = *clip_;
    // Sampled at exactly the duration, so the final keyframe is reached even when the frame time
    // overshoots it.
    Apply(ended, duration);
    // Cleared before Play, so if the next state is not found playback stops and the last pose
    // stays.
    clip_ = nullptr;
    if (!ended.next.empty()) {
        Play(ended.next);
    }
}

void Animator::Apply(const AnimationClip& clip, float time) {
    GameObject& object = Object();
    Transform& transform = object.GetTransform();
    if (!clip.frames.empty()) {
        // Compared before setting, so a frame that stays shown costs no string copy.
        const std::string& frame = clip.frames[clip.FrameAt(time)];
        if (auto* sprite = object.GetComponent<SpriteRenderer>();
            sprite != nullptr && sprite->Sprite.name != frame) {
            sprite->SetSprite(SpriteRef{frame});
        } else if (auto* image = object.GetComponent<Image>();
                   image != nullptr && image->Sprite.name != frame) {
            image->SetSprite(SpriteRef{frame});
        }
    }
    if (!clip.position.empty()) {
        const Vec2 position = Sample(clip.position, time);
        // A relative clip adds to the position held when Play was called: origin (10, 0) and a
        // sample of (0, -300) give (10, -300).
        transform.SetLocalPosition(clip.relative ? origin_ + position : position);
    }
    if (!clip.scale.empty()) {
        transform.SetLocalScale(Sample(clip.scale, time));
    }
    if (!clip.rotation.empty()) {
        transform.SetLocalRotation(Sample(clip.rotation, time));
    }
    if (!clip.alpha.empty()) {
        const float alpha = Sample(clip.alpha, time);
        // The opacity goes to each Renderer on this object, whatever its concrete type; other
        // objects are not touched.
        for (const auto& component : object.Components()) {
            if (auto* renderer = dynamic_cast<Renderer*>(component.get())) {
                renderer->SetOpacity(alpha);
            }
        }
    }
}

void RegisterAnimator(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator", [](Fields<Animator>& f) {
        f.Field("Controller", &Animator::Controller)
            .Field("DefaultState", &Animator::DefaultState)
            .Field("UnscaledTime", &Animator::UnscaledTime);
    });
}

}  // namespace engine
