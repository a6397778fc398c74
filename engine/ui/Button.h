// Button: a clickable widget. A click (press and release on it, while interactable) calls the
// run-time listeners of OnClick and then the handlers content bound by name ("OnClick" field, see
// UiActions). Its caption is the TextLabel of the object or its children. On a desktop, Enter presses
// the top-most uncovered button marked PressedByEnter (a form's submit button) and Escape the one marked
// PressedByEscape (back, close, pause), see UiEventSystem.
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
    bool PressedByEnter = false;
    bool PressedByEscape = false;
    UiEvent<> OnClick;

    // Clicks from code, as if tapped: nothing happens while not interactable or inactive.
    void Click();
    // The caption label, or null.
    TextLabel* Label() const;

    void OnPointerClick(const PointerEventData& data) override;
};

void RegisterButton(ComponentRegistry& registry);

}  // namespace engine
