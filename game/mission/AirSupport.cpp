// The wingman's volleys and their pacing in real time.
#include "game/mission/AirSupport.h"

#include "game/mission/Muzzle.h"
#include "game/state/GameManager.h"

namespace game {

void AirSupport::OnEnable() {
    isCanShoot = true;
}

void AirSupport::Update() {
    // While the mission is not running no volley starts, but a pause task already under way keeps
    // counting, because it waits in real time.
    if (!GameManager::isGamePlayRunning || !isCanShoot) {
        return;
    }
    for (size_t i = 0; i < FireOrigins.size(); ++i) {
        FireTemplateBullet(GetScene(), BulletPrefab, FireOrigins, BulletDirectionObj, i,
                           Bullet::BulletTypes::PlayerBullet);
        ++BulletsNo;
    }
    // Closed before the wait begins, so Update fires no second volley until BulletPauseTime opens
    // it again.
    isCanShoot = false;
    StartTask(BulletPauseTime());
}

engine::Task AirSupport::BulletPauseTime() {
    co_await engine::WaitRealSeconds(FirePauseRate);
    // With three muzzles and BulletsNoInOneShot at 4, the count is 3 after the first volley and 6
    // after the second, so the break first follows the second volley.
    if (BulletsNo >= BulletsNoInOneShot) {
        co_await engine::WaitRealSeconds(FireBreakTime);
    }
    isCanShoot = true;
}

}  // namespace game
