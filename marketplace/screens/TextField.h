// TextField: the text of one form field as the form logic sees it. Setting a different text notifies
// the field's listener (as a text input does), so linked fields settle by their own handlers.
#pragma once

#include <string>

namespace Halvorn {

class TextField {
  public:
    virtual ~TextField() = default;
    virtual const std::string& Text() const = 0;
    // Replaces the text; notifies the listener only when the text changed.
    virtual void SetText(std::string text) = 0;
};

}  // namespace Halvorn
