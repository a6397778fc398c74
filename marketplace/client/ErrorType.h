// ErrorType: what the marketplace error dialog's one button does.
#pragma once

#include <cstdint>

namespace Halvorn {

enum class ErrorType : std::uint8_t {
    InternetError = 0,  // the button runs the connectivity check; the dialog stays
    ServerError = 1,    // the button closes the dialog
    CustomMessage = 2,  // the button closes the dialog
};

}  // namespace Halvorn
