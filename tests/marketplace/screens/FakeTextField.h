// FakeTextField: a form field that notifies its listener when the player has typed into it and left it,
// as a text input's end of editing does; a text set by the form itself notifies nobody. It counts the
// notifications so a test can see that linked fields settle.
#pragma once

#include <functional>
#include <string>

#include "marketplace/screens/TextField.h"

namespace Halvorn::test {

class FakeTextField final : public TextField {
  public:
    const std::string& Text() const override { return text_; }
    void SetText(std::string text) override { text_ = std::move(text); }
    // What the player types, then leaves the field.
    void Type(std::string text) {
        text_ = std::move(text);
        ++notifications;
        if (notifications < kRunaway && onChanged) {
            onChanged(text_);
        }
    }

    static constexpr int kRunaway = 100;
    std::function<void(const std::string&)> onChanged;
    int notifications = 0;

  private:
    std::string text_;
};

}  // namespace Halvorn::test
