// Selectable: interactable state and state looks.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"

namespace engine {

// Derives the tint and sprite of the object's Image from Interactable and the pressed flag, with
// disabled winning over pressed. The event methods change the state and then call ApplyLook, which
// works out the whole look afresh. Code that writes Interactable directly sees no new look until
// the next such call.
Image* Selectable::TargetImage() const {
    return Object().GetComponent<Image>();
}

void Selectable::SetInteractable(bool interactable) {
    Interactable = interactable;
    if (!interactable) {
        pressed_ = false;
    }
    ApplyLook();
}

void Selectable::OnEnable() {
    ApplyLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Selectable::OnPointerDown(const PointerEventData& /*data*/) {
    if (Interactable) {
        pressed_ = true;
        ApplyLook();
    }
}

void Selectable::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    Image* image = TargetImage();
    if (image == nullptr) {
        return;
    }
    const bool disabled = !Interactable;
    image->SetLookTint(disabled ? DisabledColor : pressed_ ? PressedColor : NormalColor);
    const SpriteRef& stateSprite = disabled ? DisabledSprite : pressed_ ? PressedSprite : SpriteRef{};
    if (stateSprite) {
        // Saved on the first swap only; going straight from pressed to disabled would otherwise
        // record the pressed sprite as the one to restore.
        if (!swapped_) {
            restoreSprite_ = image->Sprite;
            swapped_ = true;
        }
        image->SetSprite(stateSprite);
    } else if (swapped_) {
        image->SetSprite(restoreSprite_);
        swapped_ = false;
    }
}

}  // namespace engine
