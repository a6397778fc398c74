// The enemy plane's restart when it is shown.
#include "game/mission/EnemyPlane.h"

namespace game {

void EnemyPlane::OnEnable() {
    isOnGamePlay = false;
}

}  // namespace game
