// The HUD's boss health bars.
#include "game/mission/MissionWarnings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"

namespace game {
namespace {

// The first filled image of `object` or its descendants: the bar's gauge.
engine::Image* FilledImage(engine::GameObject& object) {
    // The object's own image is tried before its children, and images of another type, such as a
    // plain background, are passed over.
    if (auto* image = object.GetComponent<engine::Image>();
        image != nullptr && image->Type == engine::ImageType::Filled) {
        return image;
    }
    // Depth first: a child's whole subtree is searched before the next child, so child order
    // decides which of several filled images is the gauge.
    for (engine::ObjectHandle child : object.GetTransform().Children()) {
        if (engine::GameObject* found = object.GetScene().Get(child)) {
            if (engine::Image* image = FilledImage(*found)) {
                return image;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Both bar references may be empty; that step is then skipped. The fill is left to SetBossHealth,
// which can also be called alone as health changes.
void MissionWarnings::ShowBossHealth(bool mainBoss, float fraction) {
    if (engine::GameObject* other = (mainBoss ? MiniBossHealthObj : MainBossHealthObj).Get()) {
        other->SetActive(false);
    }
    if (engine::GameObject* bar = (mainBoss ? MainBossHealthObj : MiniBossHealthObj).Get()) {
        bar->SetActive(true);
    }
    SetBossHealth(mainBoss, fraction);
}

void MissionWarnings::SetBossHealth(bool mainBoss, float fraction) {
    engine::GameObject* bar = (mainBoss ? MainBossHealthObj : MiniBossHealthObj).Get();
    // A missing bar or one without a filled image leaves everything unchanged.
    if (engine::Image* gauge = bar != nullptr ? FilledImage(*bar) : nullptr) {
        gauge->SetFillAmount(fraction);
    }
}

}  // namespace game
