// TextInput: focus, editing and display of a single-line field.
#include "engine/ui/TextInput.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"

namespace engine {

TextLabel* TextInput::Label() const {
    if (TextLabel* label = TextComponent.Get()) {
        return label;
    }
    return Object().GetComponentInChildren<TextLabel>(true);
}

void TextInput::SetText(std::string text) {
    if (CharacterLimit > 0 && CodePointCount(text) > std::size_t(CharacterLimit)) {
        EditState cut;
        InsertTyped(cut, text, engine::ContentType::Standard, CharacterLimit);
        text = std::move(cut.text);
    }
    if (text == Text) {
        return;
    }
    Text = std::move(text);
    edit_.text = Text;
    edit_.caret = Text.size();
    selectedAll_ = false;
    Changed();
}

bool TextInput::AcceptsFocus() const {
    return Interactable && IsActiveAndEnabled();
}

void TextInput::OnFocus() {
    editing_ = true;
    selectedAll_ = false;
    edit_.text = Text;
    edit_.caret = Text.size();
    blink_ = 0.0f;
    Refresh();
}

void TextInput::OnBlur() {
    if (!editing_) {
        return;
    }
    editing_ = false;
    selectedAll_ = false;
    Refresh();
    OnEndEdit.Invoke(Text);
}

ScreenRect TextInput::ClipRect() const {
    return ImageClipRect(Object());
}

void TextInput::OnDisable() {
    OnBlur();
    Selectable::OnDisable();
}

void TextInput::OnTextEntered(std::string_view text) {
    if (!editing_ || !Interactable) {
        return;
    }
    edit_.text = Text;  // the field may have been written by code since the last edit
    edit_.caret = std::min(edit_.caret, edit_.text.size());
    const bool replacing = std::exchange(selectedAll_, false);
    if (replacing) {
        edit_ = {};
    }
    if (InsertTyped(edit_, text, ContentType, CharacterLimit, DecimalMark) || (replacing && !Text.empty())) {
        Text = edit_.text;
        Changed();
    }
}

bool TextInput::OnKey(EditKey key) {
    if (!editing_) {
        return false;
    }
    edit_.text = Text;
    edit_.caret = std::min(edit_.caret, edit_.text.size());
    bool changed = false;
    const bool selected = std::exchange(selectedAll_, false);
    if (selected && (key == EditKey::Backspace || key == EditKey::Delete)) {
        key = EditKey::None;
        changed = !edit_.text.empty();
        edit_ = {};
    }
    switch (key) {
        case EditKey::Backspace:
            changed = DeleteBackward(edit_);
            break;
        case EditKey::Delete:
            changed = DeleteForward(edit_);
            break;
        case EditKey::Left:
            MoveCaretLeft(edit_);
            break;
        case EditKey::Right:
            MoveCaretRight(edit_);
            break;
        case EditKey::Home:
            edit_.caret = 0;
            break;
        case EditKey::End:
            edit_.caret = edit_.text.size();
            break;
        case EditKey::Enter:
        case EditKey::Escape:
        case EditKey::Tab:
        case EditKey::BackTab:
            return false;
        case EditKey::SelectAll:
            selectedAll_ = !edit_.text.empty();
            edit_.caret = edit_.text.size();
            break;
        case EditKey::None:
            break;
    }
    blink_ = 0.0f;
    if (changed) {
        Text = edit_.text;
        Changed();
    } else {
        Refresh();
    }
    return true;
}

void TextInput::Changed() {
    blink_ = 0.0f;
    Refresh();
    OnValueChanged.Invoke(Text);
}

void TextInput::Update() {
    blink_ += GetTime().UnscaledDeltaTime();
    Refresh();
}

void TextInput::Refresh() {
    if (!shownOnce_ || shownText_ != Text) {
        shownOnce_ = true;
        shownText_ = Text;
        if (TextLabel* label = Label()) {
            label->SetText(DisplayedText(Text, ContentType));
        }
    }
    // The placeholder shows in an empty field that is not being edited. While the player types into
    // the field it gives way to the caret, which sits where the first character will appear (the
    // middle of a centred field, where the placeholder's text would be under it).
    if (TextLabel* placeholder = Placeholder.Get()) {
        const bool hint = Text.empty() && !editing_;
        if (placeholder->Object().ActiveSelf() != hint) {
            placeholder->Object().SetActive(hint);
        }
    }
    TextLabel* label = Label();
    if (label == nullptr) {
        return;
    }
    label->ShowSelection(editing_ && selectedAll_);
    // The caret sits after the same number of code points in what is shown (dots for passwords).
    const std::size_t before =
        CodePointCount(std::string_view(Text).substr(0, std::min(edit_.caret, Text.size())));
    const std::string& shown = label->Text;
    std::size_t offset = 0;
    for (std::size_t count = 0; offset < shown.size() && count < before; ++count) {
        ++offset;
        while (offset < shown.size() && (static_cast<unsigned char>(shown[offset]) & 0xC0) == 0x80) {
            ++offset;
        }
    }
    // A long text scrolls to keep the caret in view while it is edited, and shows its start otherwise.
    label->KeepInView(editing_ ? offset : 0);
    const bool caretOn = editing_ && std::fmod(blink_, 2.0f * kCaretBlinkSeconds) < kCaretBlinkSeconds;
    if (caretOn) {
        label->ShowCaret(offset);
    } else {
        label->HideCaret();
    }
}

void RegisterTextInput(ComponentRegistry& registry) {
    registry.Register<TextInput>("TextInput", [](Fields<TextInput>& f) {
        f.Field("Text", &TextInput::Text)
            .Enum("ContentType", &TextInput::ContentType,
                  {"Standard", "Password", "Email", "IntegerNumber", "DecimalNumber"})
            .Field("CharacterLimit", &TextInput::CharacterLimit)
            .Field("TextComponent", &TextInput::TextComponent)
            .Optional()  // unset: the first label among the children
            .Field("Placeholder", &TextInput::Placeholder)
            .Optional();
        DeclareSelectableFields(f);
    });
}

}  // namespace engine
