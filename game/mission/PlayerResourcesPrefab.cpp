// Pickup lifetime and collection. Collection does not look at whether the mission is running: a plane
// still flying during a win's fireworks collects too.
#include "game/mission/PlayerResourcesPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/mission/EffectPlayer.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/Hits.h"

namespace game {
namespace {

constexpr double kLifetimeSeconds = 5.0;

}  // namespace

void PlayerResourcesPrefab::OnEnable() {
    StartTask(ObjFalse());
}

engine::Task PlayerResourcesPrefab::ObjFalse() {
    co_await engine::WaitRealSeconds(kLifetimeSeconds);
    Object().SetActive(false);
}

void PlayerResourcesPrefab::OnTriggerEnter2D(engine::ObjectHandle other) {
    const engine::GameObject* touched = GetScene().Get(other);
    if (touched == nullptr || !touched->CompareTag(kPlayerTag)) {
        return;
    }
    PlayEffect("ResourceCollectingClicked");
    Object().SetActive(false);
    if (GamePlayManager* controller = GamePlayManager::instance) {
        controller->AddToMissionTally(ResourceType);
    }
}

}  // namespace game
