// InputTextField: a scene text input seen as a form field; setting its text notifies its listeners.
#pragma once

#include "engine/ui/TextInput.h"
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

// Calls `handler` with every new text of `input`.
inline void ListenToInput(const engine::ComponentRef<engine::TextInput>& input,
                          std::function<void(const std::string&)> handler) {
    if (engine::TextInput* target = input.Get()) {
        target->OnValueChanged.AddListener(std::move(handler));
    }
}

}  // namespace Halvorn
