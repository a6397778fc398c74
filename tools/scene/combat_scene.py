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

# Resource indices that normal enemies drop in the first three campaigns. A pickup's kind is drawn from
# the list, so a kind listed twice falls twice as often (content/catalogue/README.md: the economy).
# Campaign 1 pays mostly in iron (every upgrade of the first two planes) and in wood and plane parts
# (the price of the second plane).
JUNGLE_KINDS = [9, 9, 9, 4, 4, 7, 7, 0, 11, 1, 5, 6]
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

def shot(name, sprite, kind, damage, size, radius, effect="HitSpark", round_shot=False):
    return obj(name, components=[
        comp("SpriteRenderer", Sprite=sprite, Size=[size, size if round_shot else size * 2], SortingOrder=4),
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


# ---- fire patterns ----
#
# A pattern is a gun rig: an object whose children come in pairs, a muzzle point and the aim marker
# behind it. A shot flies from the marker's side through the muzzle, pushed by (muzzle - marker) x 1000,
# so the marker's distance sets the shot's speed. Rigs on the turret (the enemy's aiming part) follow
# the player; a rig with a Spinner turns a fixed step every frame and so fires a spiral.
PATTERNS = ["straight", "aimed", "fan", "burst", "ring", "spiral"]
# Volley pacing of each pattern on a normal enemy: pause, bullets per burst, break after the burst.
PACING = {
    "straight": (1.4, 3, 1.8),
    "aimed": (1.3, 2, 2.0),
    "fan": (1.6, 6, 2.2),
    "burst": (0.14, 4, 2.6),
    "ring": (2.2, 16, 1.6),
    "spiral": (0.22, 24, 2.4),
}
# Shot speed, as the marker's distance behind the muzzle: 20 is 333 pixels a second (a 1 kg shot pushed
# for one 1/60 s step), and an enemy shot lives 2 s, so even the slow ones cross most of the screen.
FAST, PLAIN, SLOW = 26, 22, 18


def gun_pairs(directions, radius, speed, origin=(0, 0)):
    """Muzzle and marker children, one pair per direction (degrees, 0 = straight down, clockwise)."""
    pairs = []
    for k, angle in enumerate(directions):
        dx, dy = math.sin(math.radians(angle)), -math.cos(math.radians(angle))
        gx, gy = origin[0] + dx * radius, origin[1] + dy * radius
        pairs += [obj("Gun%d" % k, (gx, gy)), obj("Aim%d" % k, (gx - dx * speed, gy - dy * speed))]
    return pairs


def spread(count, width):
    """`count` directions spread over `width` degrees around straight down."""
    if count == 1:
        return [0]
    return [-width / 2 + i * width / (count - 1) for i in range(count)]


def around(count, offset=0.0):
    return [offset + i * 360.0 / count for i in range(count)]


def rig(name, pattern, guns, radius, spin=0.0):
    """A gun rig of `pattern`: its directions and shot speed; a spiral rig spins."""
    if pattern in ("straight",):
        pairs = gun_pairs([0] * len(guns), 0, PLAIN)
        for k, x in enumerate(guns):  # side by side, all straight down
            pairs[2 * k]["position"] = [x, -radius]
            pairs[2 * k + 1]["position"] = [x, -radius + PLAIN]
    elif pattern in ("aimed", "burst"):
        # On the turret, whose up axis faces the player: these guns fire along it.
        pairs = gun_pairs([180 + a for a in spread(len(guns), 12 * (len(guns) - 1))], radius,
                          FAST if pattern == "burst" else PLAIN)
    elif pattern == "fan":
        pairs = gun_pairs(spread(len(guns), 70), radius, PLAIN)
    elif pattern == "ring":
        pairs = gun_pairs(around(len(guns), 180.0 / len(guns)), radius, SLOW)
    else:  # spiral
        pairs = gun_pairs(around(len(guns)), radius, SLOW)
    components = [comp("Spinner", DegreesPerFrame=spin)] if spin else []
    return obj(name, (0, 0), components, pairs)


def rig_paths(prefix, count):
    return (["%sGun%d" % (prefix, k) for k in range(count)], ["%sAim%d" % (prefix, k) for k in range(count)])


def health_bar(size, boss):
    # Above a plane; under a boss, whose top sits just below the HUD (its bar there tells its health too).
    return obj("HealthBar", (0, -size * 0.55 if boss else size * 0.55),
               [comp("SpriteRenderer", Sprite="boss_health_fill" if boss else "health_fill",
                     Size=[size * 0.8, 8], SortingOrder=6)])


def enemy_body(name, sprite, size, collider, children, fields):
    return obj(name, tag="Enemy", components=[
        comp("SpriteRenderer", Sprite=sprite, Size=[size, size], SortingOrder=2),
        comp("Rigidbody2D", BodyType="Kinematic", GravityScale=0),
        comp("BoxCollider2D", Size=[collider, collider], IsTrigger=True),
    ] + fields, children=children)


def turret(children):
    return obj("Turret", (0, 0), [comp("SpriteRenderer", Sprite="turret", Size=[48, 48], SortingOrder=3)], children)


# Guns of each normal enemy kind (how many, and where for straight fire).
KIND_GUNS = {"scout": [0], "fighter": [-14, 14], "gunship": [0], "bomber": [-22, 0, 22]}
# How many guns each pattern puts on a normal enemy, by kind.
PATTERN_GUNS = {"fan": {"scout": 3, "fighter": 4, "gunship": 3, "bomber": 5},
                "ring": {"scout": 6, "fighter": 8, "gunship": 8, "bomber": 10},
                "spiral": {"scout": 3, "fighter": 3, "gunship": 4, "bomber": 4}}


def normal_enemy(kind, pattern):
    """A normal enemy of `kind` firing `pattern` (template Enemy<Kind>, or Enemy<Kind><Pattern>)."""
    name = "Enemy" + kind.capitalize() + ("" if pattern == "straight" else pattern.capitalize())
    size = 80
    guns = KIND_GUNS[kind]
    if pattern in PATTERN_GUNS:
        guns = [0] * PATTERN_GUNS[pattern][kind]
    elif pattern == "burst":
        guns = [0]
    pause, burst_size, brk = PACING[pattern]
    on_turret = pattern in ("aimed", "burst") or (pattern == "straight" and kind == "gunship")
    made = rig("Rig", "aimed" if pattern == "straight" and on_turret else pattern, guns,
               24 if on_turret else size * 0.45, spin=3.0 if pattern == "spiral" else 0.0)
    children = [turret([made])] if on_turret else [made]
    origins, markers = rig_paths("Turret/Rig/" if on_turret else "Rig/", len(guns))
    fields = dict(PlaneType="NormalPlane", BulletPrefab="EnemyOrb" if pattern in ("ring", "spiral", "fan") else "EnemyBullet",
                  BlastParticle="Explosion", FireOrigins=origins, BulletDirectionObj=markers, FirePauseRate=pause,
                  BulletsNoInOneShot=burst_size, FireBreakTime=brk, DamageScrollUI="HealthBar")
    if on_turret:
        fields["AngleObj"] = "Turret"
    return name, enemy_body(name, "enemy_%s_c1_0" % kind, size, 64, children + [health_bar(size, False)],
                            [comp("EnemyPlane", **fields)])


# Boss phases: (pattern, guns, health fraction at which the next phase starts, pause, burst, break).
BOSS_PHASES = {
    "MiniBoss": [("aimed", 3, 0.6, 0.7, 6, 1.0), ("ring", 10, 0.3, 1.3, 30, 1.0), ("spiral", 4, None, 0.16, 16, 1.2)],
    "MiniBossFan": [("burst", 3, 0.55, 0.12, 9, 1.4), ("fan", 5, 0.25, 1.0, 10, 1.2), ("ring", 12, None, 1.0, 24, 1.0)],
    # In mission 10 a boss's power shot (ten bullets) follows every volley pause, so the bosses of that
    # mission keep longer pauses and spin slower.
    "MiniBossGuard": [("aimed", 3, 0.5, 0.9, 6, 1.0), ("ring", 10, None, 1.3, 30, 1.0)],
    "MainBoss": [("fan", 5, 0.66, 1.8, 10, 1.2), ("spiral", 8, 0.33, 1.2, 32, 1.0), ("ring", 14, None, 1.8, 28, 1.0)],
}


def boss(name, sprite, size, collider, plane_type, power):
    """A boss: a turret that aims, its phase rigs (aimed ones on the turret), and ten power muzzles in a
    downward fan (the first m fire in mission m)."""
    phases = BOSS_PHASES[name]
    turret_rigs, body_rigs, rig_refs = [], [], []
    for i, (pattern, guns, _, _, _, _) in enumerate(phases):
        made = rig("Phase%d" % i, pattern, [0] * guns, 30 if pattern in ("aimed", "burst") else size * 0.42,
                   spin=(1.5 if plane_type == "MainBoss" else 4.0) if pattern == "spiral" else 0.0)
        if pattern in ("aimed", "burst"):
            turret_rigs.append(made)
            rig_refs.append("Turret/Phase%d" % i)
        else:
            body_rigs.append(made)
            rig_refs.append("Phase%d" % i)
    first = phases[0]
    origins, markers = rig_paths(rig_refs[0] + "/", first[1])
    children = [turret(turret_rigs)] + body_rigs
    power_origins, power_markers = [], []
    for i in range(10):
        angle = -60 + i * (120 / 9)
        dx, dy = math.sin(math.radians(angle)), -math.cos(math.radians(angle))
        power_origins.append("Power%d" % i)
        power_markers.append("PowerAim%d" % i)
        children += [obj("Power%d" % i, (dx * size * 0.4, dy * size * 0.4)),
                     obj("PowerAim%d" % i, (dx * size * 0.4 - dx * 16, dy * size * 0.4 - dy * 16))]
    children.append(health_bar(size, True))
    fields = dict(PlaneType=plane_type, BulletPrefab="BossBullet", BlastParticle="BigExplosion", AngleObj="Turret",
                  FireOrigins=origins, BulletDirectionObj=markers, FirePauseRate=first[3], BulletsNoInOneShot=first[4],
                  FireBreakTime=first[5], DamageScrollUI="HealthBar", PowerFireOrigins=power_origins,
                  PowerBulletDirectionObj=power_markers, BulletsNoInPowerShot=power)
    phase_fields = dict(PhaseGuns=rig_refs, PhaseHealth=[p[2] for p in phases if p[2] is not None],
                        PhasePauseRate=[p[3] for p in phases], PhaseBurst=[p[4] for p in phases],
                        PhaseBreakTime=[p[5] for p in phases])
    return enemy_body(name, sprite, size, collider, children,
                      [comp("EnemyPlane", **fields), comp("BossPhases", **phase_fields)])


# Shots and bursts made many times a second are pooled: the engine makes this many instances the first
# time one is needed and reuses them from then on (more are made if a fight ever needs them).
POOLS = {"EnemyBullet": 64, "EnemyOrb": 96, "BossBullet": 64, "WingmanBullet": 32, "HitSpark": 48,
         "Explosion": 8, "BigExplosion": 2}


def pooled(template, count):
    return {"name": template["name"], "pool": count, **{k: v for k, v in template.items() if k != "name"}}


def templates():
    made = dict(normal_enemy(kind, pattern) for kind in KIND_GUNS for pattern in PATTERNS)
    made.update({
        "MiniBoss": boss("MiniBoss", "boss_mini_c1", 220, 180, "MiniBoss", 20),
        "MiniBossFan": boss("MiniBossFan", "boss_mini_c1", 220, 180, "MiniBoss", 20),
        "MiniBossGuard": boss("MiniBossGuard", "boss_mini_c1", 220, 180, "MiniBoss", 20),
        "MainBoss": boss("MainBoss", "boss_main_c1", 300, 240, "MainBoss", 30),
        "EnemyBullet": shot("EnemyBullet", "bullet_enemy", "EnemyBullet", 3, 16, 7, round_shot=True),
        "EnemyOrb": shot("EnemyOrb", "bullet_enemy_orb", "EnemyBullet", 2, 16, 7, round_shot=True),
        # A boss's shot hits as hard as a plain enemy bullet: with the bosses waiting below the HUD, nearer
        # the plane, four made the last mission of campaign 5 a loss even for the fully upgraded plane.
        "BossBullet": shot("BossBullet", "bullet_boss_power", "EnemyBullet", 3, 22, 9, round_shot=True),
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
    })
    for name, count in POOLS.items():
        made[name] = pooled(made[name], count)
    return made


def main():
    for name, data in templates().items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
