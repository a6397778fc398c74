// Animator: plays the states of its controller (content/animations/<Controller>.json) by name on its
// object: sprite frames go to the object's SpriteRenderer or Image, tweens to its local transform and
// its renderers' opacity. Runs on game time (frozen while the game is paused) unless UnscaledTime.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace engine {

struct AnimationClip;
class ComponentRegistry;

class Animator : public Component {
  public:
    std::string Controller;
    std::string DefaultState;  // played each time the object becomes active; empty: none
    bool UnscaledTime = false;

    // Starts `state` from its beginning. An unknown state is logged and leaves the animator as it was.
    void Play(std::string_view state);
    void Stop() { clip_ = nullptr; }
    bool IsPlaying() const { return clip_ != nullptr; }
    // The state played last (also after a clip that does not loop has ended).
    const std::string& CurrentState() const { return state_; }

    void OnEnable() override;
    void Update() override;

  private:
    void Apply(const AnimationClip& clip, float time);

    const AnimationClip* clip_ = nullptr;
    std::string state_;
    float time_ = 0.0f;
    Vec2 origin_;  // local position at Play, for relative clips
};

void RegisterAnimator(ComponentRegistry& registry);

}  // namespace engine
