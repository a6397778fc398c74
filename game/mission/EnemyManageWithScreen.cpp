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

void AnnounceBoss(EnemyPlane::PlaneTypes type) {
    MissionWarnings* warnings = MissionWarnings::instance;
    if (warnings == nullptr || type == EnemyPlane::PlaneTypes::NormalPlane) {
        return;
    }
    if (type == EnemyPlane::PlaneTypes::MiniBoss) {
        warnings->TemperObjOnOff(kMiniBossBanner);
        if (engine::GameObject* bar = warnings->MiniBossHealthObj.Get()) {
            bar->SetActive(true);
        }
    } else {
        warnings->TemperObjOnOff(kMainBossBanner);
    }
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
    if (Object().CompareTag(kStartScreenTag)) {
        plane->isOnGamePlay = true;
        AnnounceBoss(plane->PlaneType);
    } else if (Object().CompareTag(kEndScreenTag)) {
        plane->isOnGamePlay = false;
    }
}

}  // namespace game
