// The combat components of a mission and their content fields: the player's plane, the enemies, the
// projectiles, the wingman, the pickups and the small effect components.
#include "game/mission/CombatComponents.h"

#include "game/mission/AirSupport.h"
#include "game/mission/Bomb.h"
#include "game/mission/Bullet.h"
#include "game/mission/CoinParticleEffect.h"
#include "game/mission/EnemyPlane.h"
#include "game/mission/FirePatterns.h"
#include "game/mission/PlaneAnimation.h"
#include "game/mission/PlayerPlane.h"
#include "game/mission/PlayerResourcesPrefab.h"

namespace game {

// Gives each combat component the name that content uses for it, with a list tying content field
// names to members. The strings are part of the content format: renaming a member needs only the
// pointer changed here, while renaming a string also means changing the content files. Members
// left out of a list are running state that these bindings do not fill, such as
// AirSupport::BulletsNo or Bomb::Target.
void RegisterCombatComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyPlane>("EnemyPlane", [](engine::Fields<EnemyPlane>& f) {
        // Optional follows AngleObj and marks that field, so a new field must not be put between
        // the two. isOnGamePlay is not listed because EnemyManageWithScreen switches it at the
        // screen edges. The PlaneType names stand in the order of the enumerators, NormalPlane 0,
        // MiniBoss 1, MainBoss 2; keep both in step when adding a kind.
        f.Field("BulletPrefab", &EnemyPlane::BulletPrefab)
            .Field("DamageScrollUI", &EnemyPlane::DamageScrollUI)
            .Field("BlastParticle", &EnemyPlane::BlastParticle)
            .Field("AngleObj", &EnemyPlane::AngleObj)
            .Optional()  // only planes with a turret turn one
            .Field("BulletDirectionObj", &EnemyPlane::BulletDirectionObj)
            .Field("FireOrigins", &EnemyPlane::FireOrigins)
            .Field("PowerBulletDirectionObj", &EnemyPlane::PowerBulletDirectionObj)
            .Field("PowerFireOrigins", &EnemyPlane::PowerFireOrigins)
            .Field("FirePauseRate", &EnemyPlane::FirePauseRate)
            .Field("FireBreakTime", &EnemyPlane::FireBreakTime)
            .Field("BulletsNoInOneShot", &EnemyPlane::BulletsNoInOneShot)
            .Field("BulletsNoInPowerShot", &EnemyPlane::BulletsNoInPowerShot)
            .Field("isCanShoot", &EnemyPlane::isCanShoot)
            .Field("isCanShootExtraBullet", &EnemyPlane::isCanShootExtraBullet)
            .Field("PatrolingPoint", &EnemyPlane::PatrolingPoint)
            .Enum("PlaneType", &EnemyPlane::PlaneType, {"NormalPlane", "MiniBoss", "MainBoss"});
    });
    registry.Register<Spinner>(
        "Spinner", [](engine::Fields<Spinner>& f) { f.Field("DegreesPerFrame", &Spinner::DegreesPerFrame); });
    registry.Register<BossPhases>("BossPhases", [](engine::Fields<BossPhases>& f) {
        f.Field("PhaseGuns", &BossPhases::PhaseGuns)
            .Field("PhaseHealth", &BossPhases::PhaseHealth)
            .Field("PhasePauseRate", &BossPhases::PhasePauseRate)
            .Field("PhaseBreakTime", &BossPhases::PhaseBreakTime)
            .Field("PhaseBurst", &BossPhases::PhaseBurst);
    });
    registry.Register<PlayerPlane>("PlayerPlane", [](engine::Fields<PlayerPlane>& f) {
        // Health has no entry here, although Bullet::HitPlayer lowers it, so this list gives
        // content no way to set it.
        f.Field("PlaneNo", &PlayerPlane::PlaneNo)
            .Field("DamageScrollUI", &PlayerPlane::DamageScrollUI)
            .Field("FireOrigins", &PlayerPlane::FireOrigins)
            .Field("FireDirection", &PlayerPlane::FireDirection)
            .Field("BlastParticle", &PlayerPlane::BlastParticle);
    });
    registry.Register<Bullet>("Bullet", [](engine::Fields<Bullet>& f) {
        // BulletType has to be right before the bullet becomes active, because OnEnable reads it
        // to choose between timed destruction for an enemy bullet and the task that retires a
        // player's bullet. The names follow the enumerator values, PlayerBullet 0 and EnemyBullet
        // 1.
        f.Enum("BulletType", &Bullet::BulletType, {"PlayerBullet", "EnemyBullet"})
            .Field("Damage", &Bullet::Damage)
            .Field("BulletParticle", &Bullet::BulletParticle);
    });
    registry.Register<Bomb>("Bomb", [](engine::Fields<Bomb>& f) {
        // Bomb borrows its BulletTypes from Bullet, so a change to that enumeration has to reach
        // this name list as well as the one above.
        f.Enum("BulletType", &Bomb::BulletType, {"PlayerBullet", "EnemyBullet"})
            .Field("Damage", &Bomb::Damage)
            .Field("BulletParticle", &Bomb::BulletParticle);
    });
    registry.Register<AirSupport>("AirSupport", [](engine::Fields<AirSupport>& f) {
        // BulletDirectionObj and FireOrigins are matched by index when a volley is fired, so
        // content lists them in the same order: the third marker aims the third muzzle. The number
        // of FireOrigins also sets how many bullets a volley adds to the count that is compared
        // with BulletsNoInOneShot.
        f.Field("BulletPrefab", &AirSupport::BulletPrefab)
            .Field("BulletDirectionObj", &AirSupport::BulletDirectionObj)
            .Field("FireOrigins", &AirSupport::FireOrigins)
            .Field("FirePauseRate", &AirSupport::FirePauseRate)
            .Field("FireBreakTime", &AirSupport::FireBreakTime)
            .Field("BulletsNoInOneShot", &AirSupport::BulletsNoInOneShot);
    });
    registry.Register<PlayerResourcesPrefab>(
        "PlayerResourcesPrefab", [](engine::Fields<PlayerResourcesPrefab>& f) {
            f.Field("ResourceType", &PlayerResourcesPrefab::ResourceType);
        });
    // Has no field list, since its times and force ranges are constants in its own source; tuning
    // the coins means changing code, not content.
    registry.Register<CoinParticleEffect>("CoinParticleEffect");
    registry.Register<PlaneAnimation>("PlaneAnimation", [](engine::Fields<PlaneAnimation>& f) {
        f.Field("PlaneSprites", &PlaneAnimation::PlaneSprites)
            .Field("IsReturnBack", &PlaneAnimation::IsReturnBack);
    });
}

}  // namespace game
