// Image fill, animator states, particle restarts and result labels on scene objects.
#include "game/mission/SceneEffects.h"

#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"

namespace game {
namespace {

// Finds a component through an object reference and acts on it only if the whole chain from
// reference to component holds. The label, fill and animator functions share this lookup; the
// particle and parent functions walk the object tree through the scene instead, with their own
// null checks.
template <class T>
T* ComponentOn(const engine::ObjectRef& ref) {
    engine::GameObject* object = ref.Get();
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void SetImageFill(const engine::ObjectRef& image, float amount) {
    if (auto* filled = ComponentOn<engine::Image>(image)) {
        filled->SetFillAmount(amount);
    }
}

void PlayAnimatorState(const engine::ObjectRef& object, std::string_view state) {
    if (auto* animator = ComponentOn<engine::Animator>(object)) {
        animator->Play(state);
    }
}

void RestartChildParticles(engine::GameObject& parent) {
    engine::Scene& scene = parent.GetScene();
    for (const engine::ObjectHandle child : parent.GetTransform().Children()) {
        // A child handle has to be resolved through the scene and may give null, so it is checked
        // before its component is asked for.
        engine::GameObject* object = scene.Get(child);
        if (auto* particles = object != nullptr ? object->GetComponent<engine::ParticleSystem>() : nullptr) {
            particles->Stop();
            particles->Play();
        }
    }
}

void SetLabelText(const engine::ObjectRef& label, std::string_view text) {
    if (auto* shown = ComponentOn<engine::TextLabel>(label)) {
        shown->SetText(std::string(text));
    }
}

void SetParentActive(const engine::ObjectRef& object, bool active) {
    engine::GameObject* child = object.Get();
    engine::GameObject* parent =
        child != nullptr ? child->GetScene().Get(child->GetTransform().Parent()) : nullptr;
    // An object without a parent is left alone. The object's own active flag is not touched, so
    // one hidden by itself stays hidden when its row is shown.
    if (parent != nullptr) {
        parent->SetActive(active);
    }
}

}  // namespace game
