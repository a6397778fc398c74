// TextInput: a single-line text field. A press on it gives it keyboard focus (caret shown at the
// end); typed text is filtered by ContentType and CharacterLimit; Backspace, Delete, Left, Right,
// Home and End edit; Enter, Escape or a press elsewhere end the editing. OnValueChanged follows every
// change of Text by editing or SetText; OnEndEdit follows the end of editing. Ctrl+A selects the whole
// text (shown highlighted): typing then replaces it, Backspace or Delete clear it, a caret key ends the
// selection. Tab and Shift+Tab end the editing (the UI event system moves the focus on). The text shows in
// the TextComponent label (passwords as dots), cut at the field's edges; the Placeholder label shows while
// the text is empty and the field is not being edited (the caret of an empty field stands alone).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/References.h"
#include "engine/render/ClipArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextEditing.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TextLabel;

class TextInput : public Selectable, public KeyboardTarget, public ClipArea {
  public:
    static constexpr float kCaretBlinkSeconds = 0.5f;

    std::string Text;
    engine::ContentType ContentType = engine::ContentType::Standard;
    std::int32_t CharacterLimit = 0;        // code points; 0: no limit
    char DecimalMark = '.';                 // the one mark a DecimalNumber takes (the culture's)
    ComponentRef<TextLabel> TextComponent;  // unset: the first label among the children
    ComponentRef<TextLabel> Placeholder;
    UiEvent<const std::string&> OnValueChanged;
    UiEvent<const std::string&> OnEndEdit;

    // Replaces the text (cut to the limit) and notifies OnValueChanged when it changed.
    void SetText(std::string text);
    bool IsEditing() const { return editing_; }

    bool AcceptsFocus() const override;
    void OnFocus() override;
    void OnBlur() override;
    void OnTextEntered(std::string_view text) override;
    bool OnKey(EditKey key) override;
    void Update() override;
    void OnDisable() override;
    // Text longer than the field is cut at the field's edges.
    ScreenRect ClipRect() const override;

  private:
    TextLabel* Label() const;
    void Changed();
    void Refresh();

    EditState edit_;
    bool editing_ = false;
    bool selectedAll_ = false;
    float blink_ = 0.0f;
    std::string shownText_;
    bool shownOnce_ = false;
};

void RegisterTextInput(ComponentRegistry& registry);

}  // namespace engine
