// Small components that shape enemy fire out of the volley of muzzle points:
//
// `Spinner` turns its object by a fixed angle every frame of play, so muzzle points on it fire a spiral.
//
// `BossPhases` changes a boss's fire pattern as its health falls. Each phase is a gun rig, an object
// whose children come in pairs (child 2k is muzzle point k, child 2k + 1 the aim marker behind it),
// with its own volley pacing. Phase 0 flies from full health; phase i + 1 starts once the health
// fraction is at or below PhaseHealth[i]. Entering a phase gives the boss's EnemyPlane the rig's muzzle
// points and markers and the phase's FirePauseRate, FireBreakTime and BulletsNoInOneShot; the volley
// itself stays the EnemyPlane's (one bullet per muzzle point, then its pacing). Each restart of the
// boss begins again with phase 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/References.h"

namespace game {

class EnemyPlane;

class Spinner : public engine::Component {
  public:
    float DegreesPerFrame = 0;  // a fixed step per frame, not scaled by the frame's duration

    void Update() override;
};

class BossPhases : public engine::Component {
  public:
    std::vector<engine::ObjectRef> PhaseGuns;  // per phase: the gun rig
    std::vector<float> PhaseHealth;            // health fraction at which phase i + 1 starts
    std::vector<float> PhasePauseRate;
    std::vector<float> PhaseBreakTime;
    std::vector<int32_t> PhaseBurst;  // BulletsNoInOneShot of each phase

    void OnEnable() override;
    void Update() override;

    // The phase the boss fights in now (0 before its first restart).
    int CurrentPhase() const { return phase_; }
    // The phase for a health fraction.
    int PhaseFor(float healthFraction) const;

  private:
    void Enter(int phase);
    void CollectRigs();
    // The boss's plane: components are never taken off an object, so once found it stays the one.
    EnemyPlane* Plane();

    int phase_ = -1;
    EnemyPlane* plane_ = nullptr;
    std::vector<std::vector<engine::ObjectRef>> origins_;
    std::vector<std::vector<engine::ObjectRef>> markers_;
};

}  // namespace game
