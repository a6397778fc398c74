#!/usr/bin/env python3
"""The combat part of the game scene and its templates: the shields and wingmen that ride on the
player's planes; the pools of player bullets, bombs and resource pickups with
the drop component; and the templates of enemies, bullets, the bomb, the pickup, the wingman's bullet
and the effects (explosions and hit sparks as particle systems). build_scene.py places what this
module returns; `python3 tools/scene/combat_scene.py` rewrites the templates in content/templates/.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import resource_kinds  # noqa: E402
from scene_objects import comp, obj  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATES = os.path.join(ROOT, "content", "templates")

BULLET_POOL = 40
BOMB_POOL = 6
PICKUP_POOL = 60

# Resource indices that normal enemies drop in the first three campaigns.
JUNGLE_KINDS = [0, 1, 4, 5, 6, 7, 9, 11]
DESERT_KINDS = [1, 2, 3, 5, 10, 12, 13, 15]
SNOW_KINDS = [2, 3, 8, 12, 14, 16, 17, 13]
RESOURCE_SPRITES = resource_kinds.SPRITES
# Kinds a boss drops in the first three campaigns: the first eighteen.
BOSS_KINDS = 18


def placed(template, name, active=False):
    o = {"template": template, "name": name}
    if not active:
        o["active"] = False
    return o


# ---- the player's planes ----

def wingman(p):
    return obj("Wingman%d" % p, (-90, -40), [
        comp("SpriteRenderer", Sprite="wingman_0", Size=[72, 72], SortingOrder=3),
        comp("PlaneAnimation", PlaneSprites=["wingman_0", "wingman_1", "wingman_2"]),
        comp("AirSupport", BulletPrefab="WingmanBullet", FirePauseRate=0.3, FireBreakTime=0.6,
             BulletsNoInOneShot=12,
             FireOrigins=["Player/Plane%d/Wingman%d/Muzzle%d" % (p, p, i) for i in range(2)],
             BulletDirectionObj=["Player/Plane%d/Wingman%d/Aim%d" % (p, p, i) for i in range(2)]),
    ], [obj("Muzzle0", (-12, 36)), obj("Aim0", (-12, 6)), obj("Muzzle1", (12, 36)), obj("Aim1", (12, 6))],
        active=False, oid="wingman%d" % p)


def plane_support(p):
    """The shield effect and the air-support wingman of plane p, as children of the plane so they follow it."""
    return [
        obj("Shield%d" % p, (0, 0), [comp("SpriteRenderer", Sprite="shield_bubble", Size=[150, 150], SortingOrder=4),
                                     comp("ParticleSystem", Sprite="particle_soft", EmissionRate=18, Lifetime=0.6,
                                          Speed=60, StartColor="#7fd7ffa0", EndColor="#2080ff00", StartSize=26,
                                          EndSize=6, MaxParticles=40, UnscaledTime=True)],
            active=False, oid="shield%d" % p),
        wingman(p),
    ]


# ---- pools and drops ----

def pools():
    bullets = obj("Player Bullets", children=[placed("PlayerBullet", "Bullet%d" % i) for i in range(BULLET_POOL)],
                  oid="bulletPool")
    bombs = obj("Player Bombs", children=[placed("PlayerBomb", "Bomb%d" % i) for i in range(BOMB_POOL)],
                oid="bombPool")
    pickups = obj("Resource Pickups", components=[
        comp("ResourceDrops", AlreadyPuttedResourcesParent="#pickupPool", AllResourcesSprites=RESOURCE_SPRITES,
             AllPlayerResourcesPrefabs=["ResourcePickup"] * BOSS_KINDS, JungleLevelResources=JUNGLE_KINDS,
             DessertLevelResources=DESERT_KINDS, SnowLevelResources=SNOW_KINDS),
    ], children=[placed("ResourcePickup", "Pickup%d" % i) for i in range(PICKUP_POOL)], oid="pickupPool")
    return [bullets, bombs, pickups]


# The screen flow's members that name the pools.
MANAGER_FIELDS = {"AlreadyPuttedPlayerBulletParent": "#bulletPool", "AlreadyPuttedPlayerBombParent": "#bombPool"}


# ---- templates ----

def shot(name, sprite, kind, damage, size, radius, effect="HitSpark"):
    return obj(name, components=[
        comp("SpriteRenderer", Sprite=sprite, Size=[size, size * 2], SortingOrder=4),
        comp("Rigidbody2D", BodyType="Dynamic", GravityScale=0, FixedRotation=True),
        comp("CircleCollider2D", Radius=radius, IsTrigger=True),
        comp("Bullet", BulletType=kind, Damage=damage, BulletParticle=effect),
    ])


def burst(name, sprite, count, speed, life, size, start, end):
    return obj(name, components=[
        comp("ParticleSystem", Sprite=sprite, Looping=False, Duration=0.2, EmissionRate=0, Burst=count,
             Lifetime=life, Speed=speed, SpeedVariation=0.6, Spread=360, StartColor=start, EndColor=end,
             StartSize=size, EndSize=size / 4, MaxParticles=count, Seed=11),
    ])


def enemy(name, sprite, size, collider, plane_type, guns, pause, burst_size, brk, turret=False, power=0,
          patrol=None):
    """An enemy: its gun muzzles with the markers behind them (on a turret that turns to the player when
    `turret`), and for a boss ten power muzzles in a downward fan."""
    children, origins, markers = [], [], []
    holder = "Turret/" if turret else ""
    guns_objects = []
    for i, x in enumerate(guns):
        if turret:  # the turret's up axis faces the player: its guns fire along it
            guns_objects += [obj("Gun%d" % i, (x * 0.3, 24)), obj("Aim%d" % i, (x * 0.3, 4))]
        else:
            guns_objects += [obj("Gun%d" % i, (x, -size * 0.45)), obj("Aim%d" % i, (x, -size * 0.45 + 20))]
        origins.append(holder + "Gun%d" % i)
        markers.append(holder + "Aim%d" % i)
    if turret:
        children.append(obj("Turret", (0, 0), [comp("SpriteRenderer", Sprite="turret", Size=[48, 48], SortingOrder=3)],
                            guns_objects))
    else:
        children += guns_objects
    fields = dict(PlaneType=plane_type, BulletPrefab="BossBullet" if power else "EnemyBullet",
                  BlastParticle="BigExplosion" if power else "Explosion", FireOrigins=origins,
                  BulletDirectionObj=markers, FirePauseRate=pause, BulletsNoInOneShot=burst_size,
                  FireBreakTime=brk, DamageScrollUI="HealthBar")
    if turret:
        fields["AngleObj"] = "Turret"
    if power:
        power_origins, power_markers = [], []
        for i in range(10):
            angle = -60 + i * (120 / 9)
            dx, dy = math.sin(math.radians(angle)), -math.cos(math.radians(angle))
            power_origins.append("Power%d" % i)
            power_markers.append("PowerAim%d" % i)
            children += [obj("Power%d" % i, (dx * size * 0.4, dy * size * 0.4)),
                         obj("PowerAim%d" % i, (dx * size * 0.4 - dx * 16, dy * size * 0.4 - dy * 16))]
        fields.update(PowerFireOrigins=power_origins, PowerBulletDirectionObj=power_markers,
                      BulletsNoInPowerShot=power)
    if patrol:
        fields["PatrolingPoint"] = patrol
    children.append(obj("HealthBar", (0, size * 0.55),
                        [comp("SpriteRenderer", Sprite="boss_health_fill" if power else "health_fill",
                              Size=[size * 0.8, 8], SortingOrder=6)]))
    return obj(name, tag="Enemy", components=[
        comp("SpriteRenderer", Sprite=sprite, Size=[size, size], SortingOrder=2),
        comp("Rigidbody2D", BodyType="Kinematic", GravityScale=0),
        comp("BoxCollider2D", Size=[collider, collider], IsTrigger=True),
        comp("EnemyPlane", **fields),
    ], children=children)


def templates():
    return {
        "EnemyScout": enemy("EnemyScout", "enemy_scout_c1_0", 80, 64, "NormalPlane", [0], 1.6, 3, 1.5),
        "EnemyFighter": enemy("EnemyFighter", "enemy_fighter_c1_0", 80, 64, "NormalPlane", [-14, 14], 1.2, 4, 2.0),
        "EnemyBomber": enemy("EnemyBomber", "enemy_bomber_c1_0", 80, 64, "NormalPlane", [-22, 0, 22], 2.0, 3, 2.5),
        "EnemyGunship": enemy("EnemyGunship", "enemy_gunship_c1_0", 80, 64, "NormalPlane", [0], 1.0, 2, 2.0,
                              turret=True),
        "MiniBoss": enemy("MiniBoss", "boss_mini_c1", 220, 180, "MiniBoss", [-60, 0, 60], 1.8, 6, 2.0, turret=True,
                          power=20),
        "MainBoss": enemy("MainBoss", "boss_main_c1", 300, 240, "MainBoss", [-90, -30, 30, 90], 1.6, 8, 2.0,
                          turret=True, power=30),
        "EnemyBullet": shot("EnemyBullet", "bullet_enemy", "EnemyBullet", 2, 12, 7),
        "BossBullet": shot("BossBullet", "bullet_boss_power", "EnemyBullet", 3, 16, 9),
        "PlayerBullet": shot("PlayerBullet", "bullet_player_1", "PlayerBullet", 10, 12, 8),
        "WingmanBullet": shot("WingmanBullet", "bullet_wingman", "PlayerBullet", 6, 10, 7),
        "PlayerBomb": obj("PlayerBomb", components=[
            comp("SpriteRenderer", Sprite="bomb", Size=[28, 44], SortingOrder=4),
            comp("Rigidbody2D", BodyType="Kinematic", GravityScale=0),
            comp("CircleCollider2D", Radius=14, IsTrigger=True),
            comp("ParticleSystem", Sprite="particle_smoke", EmissionRate=30, Lifetime=0.4, Speed=30, Direction=270,
                 Spread=40, StartColor="#d0d0d0a0", EndColor="#80808000", StartSize=16, EndSize=4, MaxParticles=30),
            comp("Bomb", BulletType="PlayerBullet", BulletParticle="Explosion"),
        ]),
        "ResourcePickup": obj("ResourcePickup", components=[
            comp("SpriteRenderer", Sprite="resource_04_wood", Size=[44, 44], SortingOrder=3),
            comp("Rigidbody2D", BodyType="Dynamic", GravityScale=0.12, FixedRotation=True),
            comp("CircleCollider2D", Radius=30, IsTrigger=True),
            comp("PlayerResourcesPrefab"),
        ]),
        "Explosion": burst("Explosion", "particle_spark", 36, 220, 0.6, 26, "#ffd34dff", "#ff400000"),
        "BigExplosion": burst("BigExplosion", "particle_smoke", 70, 320, 1.0, 48, "#ffb040ff", "#60301000"),
        "HitSpark": burst("HitSpark", "particle_spark", 8, 140, 0.25, 14, "#ffffffff", "#ffd34d00"),
    }


def main():
    for name, data in templates().items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
