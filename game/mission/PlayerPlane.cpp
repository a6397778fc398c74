// The player's plane: statistics, drag, volleys, bombs and the health bar.
#include "game/mission/PlayerPlane.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/render/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mission/Bomb.h"
#include "game/mission/Bullet.h"
#include "game/mission/CombatHud.h"
#include "game/mission/EffectPlayer.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/GamePlayManager.h"
#include "game/mission/GameUnits.h"
#include "game/mission/Hits.h"
#include "game/mission/LevelScrolling.h"
#include "game/mission/MissionWarnings.h"
#include "game/mission/Muzzle.h"
#include "game/state/GameManager.h"
#include "game/state/PlaneStatistic.h"

namespace game {
namespace {

// How far the pictures of a plane reach below and beside its centre: its own sprite and those of its
// children shown now (the health bar under it; the shield and the wingman only while called in).
struct Reach {
    // Distances from the centre, not coordinates. They start at 0 and Extend only raises them, so
    // none is ever negative.
    float below = 0;
    float left = 0;
    float right = 0;
};

// Widens the reach by one picture, measured from its offset to the plane's centre. A bar 20 high
// whose middle lies 60 below the centre has at.y = -60 and reaches 10 + 60 = 70 down. A negative
// size counts by its magnitude.
void Extend(Reach& reach, const engine::GameObject& object, engine::Vec2 centre) {
    const auto* sprite = object.GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr || !object.ActiveSelf()) {
        return;
    }
    const engine::Vec2 at = object.GetTransform().Position() - centre;
    reach.below = std::max(reach.below, std::abs(sprite->Size.y) * 0.5f - at.y);
    reach.left = std::max(reach.left, std::abs(sprite->Size.x) * 0.5f - at.x);
    reach.right = std::max(reach.right, std::abs(sprite->Size.x) * 0.5f + at.x);
}

Reach ReachOf(const engine::GameObject& plane) {
    Reach reach;
    const engine::Vec2 centre = plane.GetTransform().Position();
    Extend(reach, plane, centre);
    // Only direct children are measured. Extend drops those switched off, so the reach is worked
    // out afresh on each call and follows what is shown at the moment.
    for (engine::ObjectHandle child : plane.GetTransform().Children()) {
        if (const engine::GameObject* part = plane.GetScene().Get(child)) {
            Extend(reach, *part, centre);
        }
    }
    return reach;
}

// A plane wanting to be at `wanted` that would cover a HUD control shown at the bottom of the play
// area is lifted to just above it.
engine::Vec2 AboveKeepOut(engine::Vec2 wanted, const Reach& reach,
                          const std::vector<engine::ObjectRef>& areas) {
    // The areas are taken in list order, and each is tested against the position as lifted so far.
    // The plane is only ever moved up, never sideways.
    constexpr float kGap = 4.0f;
    for (const engine::ObjectRef& ref : areas) {
        const engine::GameObject* area = ref.Get();
        const auto* image = area != nullptr ? area->GetComponent<engine::Image>() : nullptr;
        if (image == nullptr || !area->ActiveInHierarchy()) {
            continue;
        }
        const engine::Vec2 at = area->GetTransform().Position();
        const float halfWidth = image->Size.x * 0.5f;
        const float top = at.y + image->Size.y * 0.5f;
        // Edges that just touch count as beside the control, so a plane can slide along it without
        // being lifted.
        const bool besideIt =
            wanted.x + reach.right <= at.x - halfWidth || wanted.x - reach.left >= at.x + halfWidth;
        if (!besideIt && wanted.y - reach.below < top + kGap) {
            // With the control's top at 100 and a reach of 70 below, the plane's centre goes to
            // 100 + 4 + 70 = 174, which leaves the gap under its lowest picture.
            wanted.y = top + kGap + reach.below;
        }
    }
    return wanted;
}

constexpr float kBombSearchDistance = 3000.0f * kUnit;
constexpr float kLowHealthFraction = 0.2f;
// Used both as the number handed to MissionWarnings and as the index into the HUD's banner list,
// so the two must stay in the same order.
constexpr int kLowHealthBanner = 3;
constexpr float kBlastSeconds = 2.0f;

const CombatHud* Hud() {
    return CombatHud::instance;
}

}  // namespace

// ---- Statistics ----

void PlayerPlane::OnEnable() {
    const GamePlayManager* controller = GamePlayManager::instance;
    if (controller == nullptr || PlaneNo < 0 ||
        static_cast<size_t>(PlaneNo) >= controller->AllPlane.Plane.size()) {
        // Without an entry the statistics keep the values they had, and the plane still gets full
        // health and a full bar below.
        engine::LogError("PlayerPlane: no catalogue entry for plane " + std::to_string(PlaneNo));
    } else {
        TakeStatistics(controller->AllPlane.Plane[static_cast<size_t>(PlaneNo)]);
    }
    // Must follow TakeStatistics, which sets the FullHealth copied here.
    Health = FullHealth;
    ShowHealthBar(1);
}

void PlayerPlane::TakeStatistics(const Planes& plane) {
    FireDamage = StatisticValue(plane, PlaneStatistic::FirePower);
    FirePauseRate = StatisticValue(plane, PlaneStatistic::FireRate);
    FullHealth = StatisticValue(plane, PlaneStatistic::Defence);
    BombDamage = StatisticValue(plane, PlaneStatistic::BombDamage);
    BombPauseRate = StatisticValue(plane, PlaneStatistic::BombRate);
    FirePositions = FireOriginCount(plane);
}

// ---- Every frame ----

void PlayerPlane::Update() {
    if (!GameManager::isGamePlayRunning) {
        return;
    }
    FollowPointer();
    // This flag is the pace of fire: FireVolley lowers it and BulletPauseTime raises it again.
    // isBombThrow works the same way for ThrowBomb and BombPauseTime.
    if (GameManager::isCanShoot) {
        const GamePlayManager* controller = GamePlayManager::instance;
        const bool known = controller != nullptr && PlaneNo >= 0 &&
                           static_cast<size_t>(PlaneNo) < controller->AllPlane.Plane.size();
        FireVolley(known ? controller->AllPlane.Plane[static_cast<size_t>(PlaneNo)].PlaneFirePowerLevel : 0);
    }
    if (GameManager::isBombThrow) {
        ThrowBomb();
    }
}

void PlayerPlane::FollowPointer() {
    if (!engine::Input::GetPointer()) {
        return;
    }
    const engine::Vec2 finger = engine::Input::PointerWorldPosition(GetScene());
    engine::Transform& self = GetTransform();
    if (engine::Input::GetPointerDown()) {
        // Keeps the plane from jumping under the finger. A plane at (0, -200) touched at (50,
        // -300) stores (-50, 100); when the finger moves to (80, -300), the plane goes to (30,
        // -200).
        StartPos = self.Position() - finger;
    }
    engine::Vec2 wanted = finger + StartPos;
    const CombatHud* hud = Hud();
    const engine::GameObject* leftTop = hud != nullptr ? hud->LeftTop().Get() : nullptr;
    const engine::GameObject* rightBottom = hud != nullptr ? hud->RightBottom().Get() : nullptr;
    if (leftTop != nullptr && rightBottom != nullptr) {
        const engine::Vec2 lt = leftTop->GetTransform().Position();
        const engine::Vec2 rb = rightBottom->GetTransform().Position();
        // std::clamp needs its lower bound not to exceed its upper one. The max guarantees that
        // even if the corner objects are placed the wrong way round; the plane is then pinned to
        // the lower bound.
        wanted.x = std::clamp(wanted.x, lt.x, std::max(lt.x, rb.x));
        wanted.y = std::clamp(wanted.y, rb.y, std::max(rb.y, lt.y));
    }
    if (hud != nullptr && !hud->KeepOut().empty()) {
        // Comes after the clamp, so the lift above a control has the last word on the height.
        wanted = AboveKeepOut(wanted, ReachOf(Object()), hud->KeepOut());
    }
    self.SetPosition(wanted);
}

// Fires one pooled bullet per fire position, with the same index choosing both the muzzle point
// and its aim marker. The level only picks the bullet's picture; the damage comes from FireDamage.
void PlayerPlane::FireVolley(int32_t firePowerLevel) {
    const CombatHud* hud = Hud();
    const engine::ObjectHandle pool = hud != nullptr ? hud->BulletPool().Handle() : engine::ObjectHandle{};
    for (int32_t i = 0; i < FirePositions; ++i) {
        const size_t muzzle = static_cast<size_t>(i);
        const engine::GameObject* origin = muzzle < FireOrigins.size() ? FireOrigins[muzzle].Get() : nullptr;
        engine::GameObject* bullet =
            GetScene().Get(engine::TakeFromPool(GetScene(), pool, GameManager::GeneratedBulletNo));
        if (origin == nullptr || bullet == nullptr) {
            engine::LogError("PlayerPlane: no muzzle point or pooled bullet for fire position " +
                             std::to_string(i));
            // Ends the volley but not the method: the pause below still starts, so the next
            // attempt, and any further log line, waits for the usual pace.
            break;
        }
        const std::vector<engine::SpriteRef>& sprites = hud->BulletSprites();
        auto* renderer = bullet->GetComponent<engine::SpriteRenderer>();
        if (!sprites.empty() && renderer != nullptr) {
            // Levels beyond the list wrap round: level 7 with 5 sprites shows sprite 2.
            renderer->SetSprite(sprites[static_cast<size_t>(firePowerLevel) % sprites.size()]);
        }
        bullet->SetActive(true);
        if (auto* body = bullet->GetComponent<engine::Rigidbody2D>()) {
            // A pooled bullet may still carry speed from its last flight, which would add to the
            // push given below.
            body->SetVelocity({0, 0});
        }
        bullet->GetTransform().SetPosition(origin->GetTransform().Position());
        if (auto* shot = bullet->GetComponent<Bullet>()) {
            shot->BulletType = Bullet::BulletTypes::PlayerBullet;
            shot->Damage = FireDamage;
        }
        PushFromMarker(*bullet, *origin, FireDirection, muzzle);
    }
    GameManager::isCanShoot = false;
    StartTask(BulletPauseTime());
}

// Searches for the nearest enemy that can be hit and sends a bomb after it. The pause starts
// whether or not a target was found, so an empty sky is searched once per pause, not every frame.
void PlayerPlane::ThrowBomb() {
    NearestEnemyObj = {};
    // The running minimum starts at the search limit, so it doubles as the range check: an enemy
    // exactly at the limit or beyond is never chosen.
    NearestEnemyDist = kBombSearchDistance;
    const engine::Vec2 here = GetTransform().Position();
    if (const LevelScrolling* level = LevelScrolling::instance) {
        for (const engine::ObjectRef& candidate : level->AllEnemyObj) {
            engine::GameObject* enemy = candidate.Get();
            if (enemy == nullptr) {
                continue;
            }
            const float distance = engine::Distance(enemy->GetTransform().Position(), here);
            const EnemyPlane* plane = enemy->GetComponent<EnemyPlane>();
            // The strict comparison keeps the earlier enemy on a tie: at distances 500, 300 and
            // 300 the second in the list is the target.
            if (distance < NearestEnemyDist && plane != nullptr && plane->isOnGamePlay &&
                enemy->ActiveSelf() && plane->Health > 0) {
                NearestEnemyDist = distance;
                NearestEnemyObj = candidate;
            }
        }
    }
    const CombatHud* hud = Hud();
    if (NearestEnemyObj && hud != nullptr) {
        PlayEffect("MissileLaunchClicked");
        engine::GameObject* bomb = GetScene().Get(
            engine::TakeFromPool(GetScene(), hud->BombPool().Handle(), GameManager::GeneratedBombNo));
        if (bomb != nullptr) {
            bomb->SetActive(true);
            bomb->GetTransform().SetPosition(here);
            if (auto* homing = bomb->GetComponent<Bomb>()) {
                // Handed over as a reference that can come up empty, since the enemy may be gone
                // before the bomb arrives.
                homing->Target = NearestEnemyObj;
                homing->Damage = BombDamage;
            }
        }
    }
    GameManager::isBombThrow = false;
    StartTask(BombPauseTime());
}

engine::Task PlayerPlane::BulletPauseTime() {
    // Counted in real time, so the wait is not tied to the game's own clock.
    co_await engine::WaitRealSeconds(FirePauseRate);
    GameManager::isCanShoot = true;
}

engine::Task PlayerPlane::BombPauseTime() {
    co_await engine::WaitRealSeconds(BombPauseRate);
    GameManager::isBombThrow = true;
}

// ---- Health ----

void PlayerPlane::ShowHealthBar(float fraction) {
    // Stored even when there is no bar object, because SetDamageUI decides from this value whether
    // the plane is destroyed.
    barFraction_ = fraction;
    if (engine::GameObject* bar = DamageScrollUI.Get()) {
        bar->GetTransform().SetLocalScale({fraction, 1});
    }
}

void PlayerPlane::SetDamageUI() {
    // Tests the fraction left by the previous call, before the new one is worked out. With 100
    // full health, the hit that brings Health to 0 only empties the bar and gives the warning; the
    // next call gets here with 0 and destroys the plane.
    if (barFraction_ <= 0) {
        Destroyed();
        return;
    }
    const float fraction = Health / FullHealth;
    ShowHealthBar(fraction);
    // Strictly below a fifth: 20 of 100 stays quiet, 19 warns. The warning repeats on each further
    // hit while health is that low.
    if (fraction < kLowHealthFraction) {
        PlayEffect("WarningClicked");
        if (const CombatHud* hud = Hud()) {
            hud->HitGlow().SetActive(true);
        }
        if (MissionWarnings* warnings = MissionWarnings::instance) {
            warnings->TemperObjOnOff(kLowHealthBanner);
        }
    }
}

// Ends the plane's part in the mission: blast, hidden plane, lost game, then the low-health signs
// cleared. The effect takes the plane's position and is spawned before the plane is switched off.
void PlayerPlane::Destroyed() {
    PlayEffect("BlastClicked");
    SpawnEffect(GetScene(), BlastParticle, GetTransform().Position(), kBlastSeconds);
    ShowHealthBar(0);
    Object().SetActive(false);
    if (GamePlayManager* controller = GamePlayManager::instance) {
        controller->GameOver("Lose");
    }
    if (const CombatHud* hud = Hud()) {
        // Undoes the glow that SetDamageUI switched on, which belongs to the HUD and so does not
        // vanish with the plane.
        hud->HitGlow().SetActive(false);
        const std::vector<engine::ObjectRef>& banners = hud->Banners();
        // Index 3 needs at least four banners; a shorter list is left alone.
        if (banners.size() > static_cast<size_t>(kLowHealthBanner)) {
            banners[kLowHealthBanner].SetActive(false);
        }
    }
}

}  // namespace game
