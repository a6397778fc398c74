// Enemy restart, fire, aim, patrol, damage and destruction.
#include "game/mission/EnemyPlane.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "game/mission/EffectPlayer.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/GameRandom.h"
#include "game/mission/GameUnits.h"
#include "game/mission/Hits.h"
#include "game/mission/LevelScrolling.h"
#include "game/mission/MissionWarnings.h"
#include "game/mission/Muzzle.h"
#include "game/mission/ResourceDropper.h"
#include "game/state/GameManager.h"

namespace game {
namespace {

// Runs an enemy from its restart to its destruction. OnEnable restores health and takes the plane
// out of play; Update then fires, aims and patrols only while the mission runs and isOnGamePlay is
// set. Fire is paced by two flags: a volley or power shot clears its flag and starts a task that
// sets it again after real-time waits. A hit reaches this code through SetDamageUI, called once
// Health is lowered, which redraws the bar or goes on to Destroyed.
constexpr float kPatrolStepPerFrame = 0.1f * kUnit;
constexpr float kPatrolArrival = 1.0f * kUnit;
constexpr float kBlastSeconds = 2.0f;
constexpr int32_t kLastMission = 10;
// A muzzle point this close to the player's plane (its hit box and a bullet's radius) fires nothing:
// a bullet made inside the plane would hit before anyone could see it.
constexpr float kNoSpawnRadius = 60.0f;

bool IsBoss(PlaneTypes type) {
    return type == PlaneTypes::MiniBoss || type == PlaneTypes::MainBoss;
}

}  // namespace

// Health grows with a running mission number, mission + 10 * campaign. Campaign 1, mission 5 gives
// a base of 15: 100 for a normal plane, 750 for the mini boss and 3000 for the main boss.
float EnemyFullHealth(PlaneTypes type, int32_t campaign, int32_t mission) {
    const float base = static_cast<float>(mission + 10 * campaign);
    switch (type) {
        case PlaneTypes::NormalPlane:
            return base / 15.0f * 100.0f;
        case PlaneTypes::MiniBoss:
            return base * 0.5f * 100.0f;
        case PlaneTypes::MainBoss:
            return base * 2.0f * 100.0f;
    }
    return base;
}

// ---- Restart ----

void EnemyPlane::OnEnable() {
    // Pacing tasks end with the object, so a flag an interrupted task left false is picked up here.
    if (!isCanShoot) {
        StartTask(BulletPauseTime());
    }
    if (!isCanShootExtraBullet) {
        StartTask(ExtraBulletPauseTime());
    }
    FullHealth =
        EnemyFullHealth(PlaneType, GameManager::CurrentCampaign, GameManager::GetCurrentPlayingMissionNo);
    Health = FullHealth;
    FindPlayer();
    ShowHealthFraction(1);
    // A target left from an earlier showing is kept, so the random pick is made only when none is
    // set. The result indexes the vector, so the upper bound must be exclusive: with 3 points only
    // 0, 1 and 2 are valid.
    if (!PatrolingPoint.empty() && !TargetPosition) {
        TargetPosition =
            PatrolingPoint[static_cast<size_t>(RandomRange(0, static_cast<int32_t>(PatrolingPoint.size())))];
    }
    BulletsNo = 0;
    isOnGamePlay = false;
}

void EnemyPlane::FindPlayer() {
    Player = engine::ObjectRef(GetScene(), GetScene().FindWithTag(kPlayerTag));
}

// ---- Every frame ----

void EnemyPlane::Update() {
    if (GameManager::isGamePlayRunning && isOnGamePlay) {
        if (isCanShoot) {
            FireVolley();
        }
        if (IsBoss(PlaneType) && isCanShootExtraBullet) {
            FirePowerShot();
        }
    }
    if (!GameManager::isGamePlayRunning || !isOnGamePlay) {
        return;
    }
    if (!Player) {
        FindPlayer();
    }
    Aim();
    Patrol();
}

// An unset or hidden player, or an index without a live muzzle object, counts as not inside, so
// the caller goes on to FireTemplateBullet with that index.
bool EnemyPlane::InsidePlayer(const std::vector<engine::ObjectRef>& origins, size_t index) const {
    const engine::GameObject* player = Player.Get();
    const engine::GameObject* origin = index < origins.size() ? origins[index].Get() : nullptr;
    return player != nullptr && origin != nullptr && player->ActiveInHierarchy() &&
           engine::Distance(player->GetTransform().Position(), origin->GetTransform().Position()) <
               kNoSpawnRadius;
}

void EnemyPlane::FireVolley() {
    for (size_t i = 0; i < FireOrigins.size(); ++i) {
        if (!InsidePlayer(FireOrigins, i)) {
            FireTemplateBullet(GetScene(), BulletPrefab, FireOrigins, BulletDirectionObj, i,
                               Bullet::BulletTypes::EnemyBullet);
        }
        // Counts muzzle points, not bullets made, so a blocked muzzle does not change the rhythm
        // of the fire.
        ++BulletsNo;
    }
    // Without clearing the flag the next frame would fire again. Only the task started here sets
    // it back.
    isCanShoot = false;
    StartTask(BulletPauseTime());
}

void EnemyPlane::FirePowerShot() {
    const int32_t mission = GameManager::GetCurrentPlayingMissionNo;
    // The loop is bounded by the mission number and not by the size of PowerFireOrigins, so
    // mission m expects at least m power muzzle points with their direction objects.
    for (int32_t i = 0; i < mission; ++i) {
        if (!InsidePlayer(PowerFireOrigins, static_cast<size_t>(i))) {
            FireTemplateBullet(GetScene(), BulletPrefab, PowerFireOrigins, PowerBulletDirectionObj,
                               static_cast<size_t>(i), Bullet::BulletTypes::EnemyBullet);
        }
        ++ExtraBulletsNo;
    }
    isCanShootExtraBullet = false;
    StartTask(ExtraBulletPauseTime());
}

void EnemyPlane::Aim() {
    engine::GameObject* aim = AngleObj.Get();
    const engine::GameObject* player = Player.Get();
    if (aim == nullptr || player == nullptr) {
        return;
    }
    const engine::Vec2 toward = player->GetTransform().Position() - aim->GetTransform().Position();
    // With both at the same spot there is no direction to turn to, so the last rotation stays.
    if (toward.Length() > 0) {
        aim->GetTransform().SetRotation(engine::UpAxisAngleToward(toward));
    }
}

void EnemyPlane::Patrol() {
    if (PatrolingPoint.empty() || !TargetPosition) {
        return;
    }
    engine::Transform& self = GetTransform();
    // The step is fixed per frame and not scaled by the frame's duration, so patrol speed follows
    // the frame rate.
    self.SetPosition(engine::MoveTowards(self.Position(), *TargetPosition, kPatrolStepPerFrame));
    // Arrival counts from 1 unit away, ten steps of 0.1 before the point itself. The next pick may
    // be the same point; the plane then keeps closing in and picks again on the next frame.
    if (engine::Distance(self.Position(), *TargetPosition) < kPatrolArrival) {
        TargetPosition =
            PatrolingPoint[static_cast<size_t>(RandomRange(0, static_cast<int32_t>(PatrolingPoint.size())))];
    }
}

// With 3 muzzle points and BulletsNoInOneShot at 6, the first volley brings BulletsNo to 3 and
// waits only FirePauseRate. The second brings it to 6, so the count restarts and FireBreakTime is
// waited as well.
engine::Task EnemyPlane::BulletPauseTime() {
    co_await engine::WaitRealSeconds(FirePauseRate);
    if (BulletsNo >= BulletsNoInOneShot) {
        BulletsNo = 0;
        co_await engine::WaitRealSeconds(FireBreakTime);
    }
    isCanShoot = true;
}

engine::Task EnemyPlane::ExtraBulletPauseTime() {
    co_await engine::WaitRealSeconds(FirePauseRate);
    if (ExtraBulletsNo >= BulletsNoInPowerShot) {
        // The extra wait shrinks as missions advance: 7 seconds in mission 3, none in mission 10.
        co_await engine::WaitRealSeconds(kLastMission - GameManager::GetCurrentPlayingMissionNo);
    }
    isCanShootExtraBullet = true;
}

// ---- Damage ----

void EnemyPlane::ShowHealthFraction(float fraction) {
    // A boss's health also drains its bar on the HUD.
    if (PlaneType != PlaneTypes::NormalPlane && MissionWarnings::instance != nullptr) {
        MissionWarnings::instance->SetBossHealth(PlaneType == PlaneTypes::MainBoss, fraction);
    }
    engine::GameObject* bar = DamageScrollUI.Get();
    if (bar == nullptr) {
        return;
    }
    if (auto* image = bar->GetComponent<engine::Image>()) {
        image->SetFillAmount(fraction);
    } else {
        bar->GetTransform().SetLocalScale({fraction, 1});
    }
}

// Expects Health to be lowered already. A hit that takes more than what is left gives a negative
// fraction and destroys the plane just as an exact zero does.
void EnemyPlane::SetDamageUI() {
    const float fraction = Health / FullHealth;
    if (fraction > 0) {
        ShowHealthFraction(fraction);
        return;
    }
    Destroyed();
}

void EnemyPlane::Destroyed() {
    const engine::Vec2 where = GetTransform().Position();
    SpawnEffect(GetScene(), BlastParticle, where, kBlastSeconds);
    PlayEffect("BlastClicked");
    GamePlayManager* controller = GamePlayManager::instance;
    if (PlaneType == PlaneTypes::MainBoss && controller != nullptr) {
        controller->GameOver("Win");
    }
    if (PlaneType == PlaneTypes::MiniBoss) {
        // In mission 10 the mini boss only opens the way for the main boss, whose own destruction
        // then wins. In the other missions the mini boss's fall is the win.
        if (GameManager::GetCurrentPlayingMissionNo == kLastMission) {
            RevealMainBoss();
        } else if (controller != nullptr) {
            controller->GameOver("Win");
        }
    }
    if (ResourceDropper* drops = ResourceDropper::instance) {
        drops->CreateResourcesPrefab(where, PlaneType);
    }
    ShowHealthFraction(0);
    // The object is hidden and not deleted, so showing it again restarts it through OnEnable.
    Object().SetActive(false);
}

void EnemyPlane::RevealMainBoss() {
    const LevelScrolling* level = LevelScrolling::instance;
    engine::GameObject* container = level != nullptr ? level->BigBossEnemyObj.Get() : nullptr;
    if (container == nullptr) {
        return;
    }
    container->SetActive(true);
    // The boss must be the container's first child; both objects are activated, as a child cannot
    // be active in the hierarchy under a hidden parent.
    engine::GameObject* boss = GetScene().Get(container->GetTransform().GetChild(0));
    if (boss == nullptr) {
        return;
    }
    boss->SetActive(true);
    // OnEnable clears isOnGamePlay, so the flag is set after the activation. Set before it, the
    // restart would wipe it and the boss would stay out of play.
    if (auto* plane = boss->GetComponent<EnemyPlane>()) {
        plane->isOnGamePlay = true;
    }
    // The main boss takes the mini boss's place on the HUD.
    if (MissionWarnings::instance != nullptr) {
        MissionWarnings::instance->ShowBossHealth(true, 1.0f);
    }
}

}  // namespace game
