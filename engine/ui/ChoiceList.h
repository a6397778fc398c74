// ChoiceList: a dropdown. It shows the chosen option in its Caption label; a click opens the list of
// Options under it (above everything else, over a transparent blocker that closes it when pressed
// outside the list), and a click on an option chooses it and closes the list. OnValueChanged reports
// each change of Value (the chosen index; -1 with no options).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/References.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TextLabel;

class ChoiceList : public Selectable {
  public:
    static constexpr std::int32_t kOverlayOrder = 30000;  // sorting order of the open list

    std::vector<std::string> Options;
    std::int32_t Value = 0;
    ComponentRef<TextLabel> Caption;  // unset: the first label among the children
    float ItemHeight = 44.0f;
    std::int32_t ItemFontSize = 22;
    Color ListColor{0.12f, 0.14f, 0.2f, 0.96f};
    Color ItemColor{0.2f, 0.24f, 0.32f, 1.0f};
    Color ItemTextColor;
    UiEvent<std::int32_t> OnValueChanged;

    // Chooses an option (clamped to the options); notifies when the value changes.
    void SetValue(std::int32_t value, bool notify = true);
    void SetOptions(std::vector<std::string> options);
    bool IsOpen() const { return overlay_.IsSet() && GetScene().IsAlive(overlay_); }
    void Open();
    void Close();

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;

  private:
    void ShowCaption();

    ObjectHandle overlay_;
};

void RegisterChoiceList(ComponentRegistry& registry);

}  // namespace engine
