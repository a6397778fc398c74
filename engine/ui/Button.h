// Button: a clickable widget. A click (press and release on it, while interactable) calls the
// run-time listeners of OnClick and then the handlers content bound by name ("OnClick" field, see
// UiActions). Its caption is the TextLabel of the object or its children.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TextLabel;

class Button : public Selectable {
  public:
    std::vector<std::string> OnClickBindings;  // content field "OnClick"
    UiEvent<> OnClick;

    // Clicks from code, as if tapped: nothing happens while not interactable or inactive.
    void Click();
    // The caption label, or null.
    TextLabel* Label() const;

    void OnPointerClick(const PointerEventData& data) override;
};

void RegisterButton(ComponentRegistry& registry);

}  // namespace engine
