// Enemies entering and leaving play at the screen-edge zones.
#include "game/mission/EnemyManageWithScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/MissionWarnings.h"

namespace game {
namespace {

constexpr int kMiniBossBanner = 0;
constexpr int kMainBossBanner = 1;

void AnnounceBoss(const EnemyPlane& plane) {
    const EnemyPlane::PlaneTypes type = plane.PlaneType;
    MissionWarnings* warnings = MissionWarnings::instance;
    // Normal planes enter without a banner or a health bar, and so does a boss when the scene has
    // no MissionWarnings.
    if (warnings == nullptr || type == EnemyPlane::PlaneTypes::NormalPlane) {
        return;
    }
    const bool mainBoss = type == EnemyPlane::PlaneTypes::MainBoss;
    warnings->TemperObjOnOff(mainBoss ? kMainBossBanner : kMiniBossBanner);
    // The bar gets a fraction: Health 150 of FullHealth 200 passes 0.75. A FullHealth of 0 passes
    // 1.0, a full bar, and avoids the division by zero.
    warnings->ShowBossHealth(mainBoss, plane.FullHealth > 0 ? plane.Health / plane.FullHealth : 1.0f);
}

}  // namespace

void EnemyManageWithScreen::OnTriggerEnter2D(engine::ObjectHandle other) {
    engine::GameObject* enemy = GetScene().Get(other);
    if (enemy == nullptr || !enemy->CompareTag(kEnemyTag)) {
        return;
    }
    EnemyPlane* plane = enemy->GetComponent<EnemyPlane>();
    if (plane == nullptr) {
        return;
    }
    // The tag of the zone's own object decides its role, so one component serves both edges. Each
    // entry into the start zone announces a boss again, as nothing here remembers an earlier one.
    if (Object().CompareTag(kStartScreenTag)) {
        plane->isOnGamePlay = true;
        AnnounceBoss(*plane);
    } else if (Object().CompareTag(kEndScreenTag)) {
        plane->isOnGamePlay = false;
    }
}

}  // namespace game
