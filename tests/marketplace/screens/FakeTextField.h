// FakeTextField: a form field that notifies its listener when its text changes, as a text input does,
// and counts the notifications so a test can see that linked fields settle.
#pragma once

#include <functional>
#include <string>

#include "marketplace/screens/TextField.h"

namespace Halvorn::test {

class FakeTextField final : public TextField {
  public:
    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override {
        if (text == text_) {
            return;
        }
        text_ = std::move(text);
        ++notifications;
        if (notifications < kRunaway && onChanged) {
            onChanged(text_);
        }
    }
    // What the player types: the same as a set text.
    void Type(std::string text) { SetText(std::move(text)); }

    static constexpr int kRunaway = 100;
    std::function<void(const std::string&)> onChanged;
    int notifications = 0;

  private:
    std::string text_;
};

}  // namespace Halvorn::test
