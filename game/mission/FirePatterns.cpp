// The spinning gun holder and the boss's fire phases.
#include "game/mission/FirePatterns.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/mission/EnemyPlane.h"
#include "game/state/GameManager.h"

namespace game {

// Shapes enemy fire by moving muzzle points and by swapping them. A spinner turns its object each
// frame of play. The boss part reads its gun rigs into lists once, then compares the plane's
// health with the phase limits each frame and, on a change, copies that phase's lists and pacing
// into the EnemyPlane on the same object, which does the firing.
void Spinner::Update() {
    if (!GameManager::isGamePlayRunning) {
        return;
    }
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(std::fmod(transform.LocalRotation() + DegreesPerFrame, 360.0f));
}

// With limits 0.6 and 0.3 and three rigs, a fraction of 0.5 gives phase 1 and 0.3 gives phase 2.
// The scan stops at the first limit not reached, so PhaseHealth must run from high to low. The
// result is capped at the last rig.
int BossPhases::PhaseFor(float healthFraction) const {
    int phase = 0;
    while (static_cast<size_t>(phase) < PhaseHealth.size() &&
           healthFraction <= PhaseHealth[static_cast<size_t>(phase)]) {
        ++phase;
    }
    return std::min(phase, std::max(0, static_cast<int>(PhaseGuns.size()) - 1));
}

void BossPhases::CollectRigs() {
    origins_.clear();
    markers_.clear();
    size_t most = 0;
    for (const engine::ObjectRef& rig : PhaseGuns) {
        std::vector<engine::ObjectRef> origins;
        std::vector<engine::ObjectRef> markers;
        if (const engine::GameObject* object = rig.Get()) {
            const engine::Transform& transform = object->GetTransform();
            // Stops before a child without a partner: five children give two pairs.
            for (int k = 0; k + 1 < transform.ChildCount(); k += 2) {
                origins.emplace_back(GetScene(), transform.GetChild(k));
                markers.emplace_back(GetScene(), transform.GetChild(k + 1));
            }
        }
        most = std::max(most, origins.size());
        // An unset rig still adds an empty list, which keeps these indices equal to those of
        // PhaseGuns.
        origins_.push_back(std::move(origins));
        markers_.push_back(std::move(markers));
    }
    // Room for the largest rig, so changing phase in a fight copies without allocating.
    if (EnemyPlane* plane = GetComponent<EnemyPlane>()) {
        plane->FireOrigins.reserve(most);
        plane->BulletDirectionObj.reserve(most);
    }
}

void BossPhases::OnEnable() {
    if (origins_.size() != PhaseGuns.size()) {
        CollectRigs();
    }
    // If Enter cannot apply phase 0, this -1 remains and Update tries again.
    phase_ = -1;
    Enter(0);
}

EnemyPlane* BossPhases::Plane() {
    if (plane_ == nullptr) {
        plane_ = GetComponent<EnemyPlane>();
    }
    return plane_;
}

void BossPhases::Update() {
    const EnemyPlane* plane = Plane();
    if (plane == nullptr || plane->FullHealth <= 0) {
        return;
    }
    const int phase = PhaseFor(plane->Health / plane->FullHealth);
    if (phase != phase_) {
        Enter(phase);
    }
}

void BossPhases::Enter(int phase) {
    EnemyPlane* plane = Plane();
    const auto index = static_cast<size_t>(phase);
    if (plane == nullptr || index >= origins_.size()) {
        return;
    }
    phase_ = phase;
    plane->FireOrigins = origins_[index];
    plane->BulletDirectionObj = markers_[index];
    // A pacing list shorter than the phases leaves the plane's previous value in force.
    if (index < PhasePauseRate.size()) {
        plane->FirePauseRate = PhasePauseRate[index];
    }
    if (index < PhaseBreakTime.size()) {
        plane->FireBreakTime = PhaseBreakTime[index];
    }
    if (index < PhaseBurst.size()) {
        plane->BulletsNoInOneShot = PhaseBurst[index];
    }
}

}  // namespace game
