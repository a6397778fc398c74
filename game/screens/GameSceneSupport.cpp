// The HUD's support actions. A ready button (gauge exactly 0) turns its support on for 5 s real time
// with the gauge full, then the gauge falls by 0.002 every 0.05 s real time until it reaches 0 again.
// The shield also raises GameManager::isPlayerShield while it is on. Real-time waits run on through a
// pause.
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "game/screens/ComponentOn.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

constexpr double kActiveSeconds = 5.0;
constexpr double kRechargeStepSeconds = 0.05;
constexpr float kRechargeStep = 0.002f;

void SetCurrentPlaneEffect(const std::vector<engine::ObjectRef>& effects, bool shown) {
    const auto plane = static_cast<size_t>(GameManager::GetCurrentPlaneNo());
    if (plane < effects.size()) {
        if (engine::GameObject* effect = effects[plane].Get()) {
            effect->SetActive(shown);
        }
    }
}

}  // namespace

void GameSceneUIManager::ShieldObjOnOff() {
    StartSupport({&GameSceneUIManager::ShieldPowerupFillImg, &GameSceneUIManager::ShieldParticleObj, true});
}

void GameSceneUIManager::AirSupportObjOnOff() {
    StartSupport({&GameSceneUIManager::AirSupportFillImg, &GameSceneUIManager::AirSupportObj, false});
}

void GameSceneUIManager::StartSupport(Support support) {
    engine::Image* gauge = ComponentOn<engine::Image>(this->*support.gauge);
    if (gauge == nullptr || gauge->FillAmount != 0.0f) {
        return;  // not ready
    }
    gauge->SetFillAmount(1);
    if (support.shield) {
        GameManager::isPlayerShield = true;
    }
    SetCurrentPlaneEffect(this->*support.effects, true);
    StartTask(SupportCycle(support));
}

// One task for the active period and the recharge: a task started from a running task would end with it.
engine::Task GameSceneUIManager::SupportCycle(Support support) {
    co_await engine::WaitRealSeconds(kActiveSeconds);
    if (engine::Image* gauge = ComponentOn<engine::Image>(this->*support.gauge)) {
        gauge->SetFillAmount(1);
    }
    if (support.shield) {
        GameManager::isPlayerShield = false;
    }
    SetCurrentPlaneEffect(this->*support.effects, false);
    for (;;) {
        co_await engine::WaitRealSeconds(kRechargeStepSeconds);
        engine::Image* gauge = ComponentOn<engine::Image>(this->*support.gauge);
        if (gauge == nullptr || gauge->FillAmount == 0.0f) {
            co_return;
        }
        gauge->SetFillAmount(gauge->FillAmount - kRechargeStep);
    }
}

}  // namespace game
