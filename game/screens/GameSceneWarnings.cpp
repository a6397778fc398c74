// The screen flow's warning banners and the repair animation of the lose-with-repair panel. Both count
// real time, so they run on through a pause.
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/TextLabel.h"
#include "game/mission/SceneEffects.h"
#include "game/screens/ComponentOn.h"
#include "game/screens/GameSceneUIManager.h"
#include "game/screens/RepairLabel.h"

namespace game {
namespace {

constexpr double kBannerSeconds = 2.0;
constexpr double kRepairTickSeconds = 0.1;
// One hundred ticks of 0.1 s make a run of about ten seconds, and 100 steps of 0.01 fill the gauge
// from 0 to about 1. A change to one of these three constants needs the others to match.
constexpr int kRepairTicks = 100;
constexpr int kRepairLabelEvery = 5;
constexpr float kRepairStep = 0.01f;

}  // namespace

void GameSceneUIManager::HideAllBanners() {
    for (const engine::ObjectRef& banner : TemperObjs) {
        if (engine::GameObject* object = banner.Get()) {
            object->SetActive(false);
        }
    }
}

// The other banners are hidden first, so at most one shows at a time. An index outside TemperObjs,
// such as -1, just hides them, and the hiding task is started all the same.
void GameSceneUIManager::TemperObjOnOff(int No) {
    HideAllBanners();
    if (No >= 0 && static_cast<size_t>(No) < TemperObjs.size()) {
        if (engine::GameObject* banner = TemperObjs[static_cast<size_t>(No)].Get()) {
            banner->SetActive(true);
        }
    }
    StartTask(TemperObjOff());
}

engine::Task GameSceneUIManager::TemperObjOff() {
    co_await engine::WaitRealSeconds(kBannerSeconds);
    HideAllBanners();
}

engine::Task GameSceneUIManager::RepairingPlan() {
    SetImageFill(RepairingFillObj, 0);
    for (int tick = 0; tick < kRepairTicks; ++tick) {
        co_await engine::WaitRealSeconds(kRepairTickSeconds);
        // Both components are looked up again after every wait, because the objects may have gone
        // while the task was suspended.
        engine::Image* gauge = ComponentOn<engine::Image>(RepairingFillObj);
        engine::TextLabel* label = ComponentOn<engine::TextLabel>(RepairingLoadingTxt);
        // A missing gauge counts as full, which keeps the branch that dereferences it from running
        // and clears the label instead.
        const float fill = gauge != nullptr ? gauge->FillAmount : 1.0f;
        if (fill < 1.0f) {
            gauge->SetFillAmount(fill + kRepairStep);
            // The label moves on at ticks 0, 5, 10 and so on, about twice a second.
            if (label != nullptr && tick % kRepairLabelEvery == 0) {
                label->SetText(NextRepairLabel(label->Text));
            }
        } else if (label != nullptr) {
            label->SetText("");
        }
    }
}

}  // namespace game
