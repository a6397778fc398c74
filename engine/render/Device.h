// Device: the phone's own features. On the desktop, vibration is a log line "vibrate".
#pragma once

namespace engine {

void Vibrate();

}  // namespace engine
