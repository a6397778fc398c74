// Device features on the desktop.
#include "engine/render/Device.h"

#include "engine/core/Log.h"

namespace engine {

void Vibrate() {
    LogInfo("vibrate");
}

}  // namespace engine
