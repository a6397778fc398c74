// InputTextField: a scene text input seen as a form field; setting its text notifies its listeners.
#pragma once

#include "engine/ui/TextInput.h"
#include "marketplace/screens/NumberCulture.h"
#include "marketplace/screens/TextField.h"

namespace Halvorn {

class InputTextField final : public TextField {
  public:
    explicit InputTextField(const engine::ComponentRef<engine::TextInput>& input) : input_(input) {}

    const std::string& Text() const override {
        static const std::string kNone;
        const engine::TextInput* input = input_.Get();
        return input != nullptr ? input->Text : kNone;
    }
    void SetText(std::string text) override {
        if (engine::TextInput* input = input_.Get()) {
            input->SetText(std::move(text));
        }
    }

  private:
    const engine::ComponentRef<engine::TextInput>& input_;
};

// Calls `handler` with the text of `input` each time the player leaves it (Enter, Escape, a tap
// elsewhere), and makes the field take numbers of the screens' culture (its decimal mark).
inline void ListenToNumberInput(const engine::ComponentRef<engine::TextInput>& input,
                                std::function<void(const std::string&)> handler) {
    if (engine::TextInput* target = input.Get()) {
        target->DecimalMark = NumberCulture::Current().decimalMark;
        target->OnEndEdit.AddListener(std::move(handler));
    }
}

// The input of `inputs` the player is typing into, or none.
inline const engine::ComponentRef<engine::TextInput>* EditedInput(
    std::initializer_list<const engine::ComponentRef<engine::TextInput>*> inputs) {
    for (const auto* input : inputs) {
        if (const engine::TextInput* target = input->Get(); target != nullptr && target->IsEditing()) {
            return input;
        }
    }
    return nullptr;
}

}  // namespace Halvorn
