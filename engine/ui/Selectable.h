// Selectable: the shared part of the widgets the pointer presses (buttons, toggles, fields, choice
// lists): the interactable flag and the looks of the normal, pressed and disabled states, shown on
// the Image of the same object as a colour tint and, when a state sprite is set, a sprite swap.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/References.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Image;

class Selectable : public Component, public PointerHandler {
  public:
    bool Interactable = true;
    Color NormalColor;
    Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color DisabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    SpriteRef PressedSprite;   // empty: keep the image's sprite when pressed
    SpriteRef DisabledSprite;  // empty: keep the image's sprite when disabled

    bool IsInteractable() const { return Interactable; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return pressed_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

  protected:
    // Shows the look of the current state on the image.
    void ApplyLook();

  private:
    Image* TargetImage() const;

    bool pressed_ = false;
    bool swapped_ = false;  // a state sprite is shown in place of `restoreSprite_`
    SpriteRef restoreSprite_;
};

// Declares the Selectable fields: "Interactable", "NormalColor", "PressedColor", "DisabledColor",
// "PressedSprite", "DisabledSprite".
template <class T>
void DeclareSelectableFields(Fields<T>& fields) {
    fields.Field("Interactable", &Selectable::Interactable)
        .Field("NormalColor", &Selectable::NormalColor)
        .Field("PressedColor", &Selectable::PressedColor)
        .Field("DisabledColor", &Selectable::DisabledColor)
        .Field("PressedSprite", &Selectable::PressedSprite)
        .Field("DisabledSprite", &Selectable::DisabledSprite);
}

}  // namespace engine
