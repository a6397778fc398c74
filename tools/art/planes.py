"""The aircraft of the game: six player planes, the wingman, four enemy kinds in each campaign's
colours, a mini boss and a main boss per campaign, and the turret that bosses turn toward the player."""
import math

from aircraft import draw_airframe, drop_shadow, palette

FRAMES = 3  # animation frames: propeller blades or jet flames


def _elliptic_wing(root_x, root_le, root_te, span, sweep=0.0, steps=10):
    """Right half of an elliptical wing from the root leading edge round the tip to the trailing edge."""
    mid = (root_le + root_te) / 2.0
    half = (root_te - root_le) / 2.0
    front, back = [], []
    for i in range(steps + 1):
        t = i / steps
        x = root_x + span * math.sin(t * math.pi / 2)
        h = half * math.cos(t * math.pi / 2) ** 0.8 + 0.8
        front.append((x, mid - h + sweep * t))
        back.append((x, mid + h + sweep * t))
    return front + list(reversed(back))


PLAYER_AIRFRAMES = {
    # classic single-engine fighter with an elliptical wing
    "falcon": {"body": [(4, 3), (10, 6.5), (34, 7.5), (62, 5.5), (86, 3.2), (95, 2)],
               "wing": _elliptic_wing(55, 32, 56, 43, sweep=3), "tail": [(52, 78), (68, 84), (68, 89), (52, 92)],
               "canopy": (50, 38, 3.6, 8), "props": [(50, 4, 15)], "roundels": [(78, 44, 6)],
               "stripe": (70, 74)},
    # twin-boom fighter: two engines in the booms, a short central pod
    "viper": {"body": [(10, 3), (18, 7), (44, 7.5), (56, 4)],
              "booms": [(70, [(8, 3.5), (14, 6), (40, 6), (74, 4.5), (90, 3)])],
              "wing": [(55, 34), (97, 38), (97, 47), (55, 50)], "tail": [(52, 82), (76, 82), (76, 89), (52, 89)],
              "canopy": (50, 24, 4, 8), "props": [(70, 7, 13)], "roundels": [(88, 42, 4.2)]},
    # delta-wing jet
    "hornet": {"body": [(1, 1.5), (14, 6), (48, 8.5), (88, 7.5), (95, 5.5)],
               "wing": [(57, 30), (96, 80), (96, 88), (57, 90)], "canopy": (50, 26, 4, 10),
               "jets": [(50, 96, 5)], "roundels": [(80, 74, 5)], "stripe": (58, 61)},
    # swept-wing jet with twin tails and two engines
    "raptor": {"body": [(1, 1.5), (18, 7), (46, 11), (86, 11), (95, 9)],
               "wing": [(59, 38), (95, 64), (95, 71), (59, 72)], "tail": [(58, 80), (80, 93), (80, 98), (58, 96)],
               "canopy": (50, 24, 4.2, 10), "jets": [(45.5, 97, 4)], "roundels": [(82, 64, 4.5)]},
    # forward-swept wing with canards
    "phantom": {"body": [(1, 1.5), (16, 6), (50, 8.5), (88, 8.5), (95, 6.5)],
                "wing": [(57, 62), (93, 42), (97, 48), (57, 80)], "tail": [(56, 28), (76, 33), (76, 37), (56, 39)],
                "canopy": (50, 20, 3.8, 8), "jets": [(50, 96, 5.5)], "roundels": [(84, 52, 4.5)],
                "stripe": (84, 87)},
    # heavy four-engine gunship
    "titan": {"body": [(4, 4), (12, 9), (62, 9.5), (93, 4)],
              "wing": [(58, 36), (99, 42), (99, 49), (58, 53)], "tail": [(54, 82), (76, 86), (76, 92), (54, 94)],
              "engines": [(68, 38, 4, 9), (85, 40, 3.6, 8)], "props": [(68, 29, 10), (85, 32, 8)],
              "canopy": (50, 14, 4.5, 5), "roundels": [(92, 45, 3.2)], "stripe": (76, 80)},
}

PLAYER_COLOURS = [("#2f7fd8", "#f2c230"), ("#3f9a48", "#f5f0e0"), ("#8f9aa8", "#ff7a1a"),
                  ("#d23a32", "#f5f0e0"), ("#7a4cc8", "#3fe0ff"), ("#e0a020", "#303848")]

WINGMAN = {"body": [(4, 2.5), (12, 6), (40, 7), (70, 5), (92, 2.5)], "wing": _elliptic_wing(54, 36, 56, 40),
           "tail": [(52, 80), (66, 85), (66, 89), (52, 91)], "canopy": (50, 36, 3.4, 7), "props": [(50, 4, 13)],
           "roundels": [(76, 46, 5)]}

ENEMY_AIRFRAMES = {
    "scout": {"body": [(4, 2), (18, 5), (60, 5.5), (92, 3)], "wing": [(54, 36), (90, 70), (88, 77), (54, 66)],
              "tail": [(53, 82), (66, 92), (66, 95), (53, 94)], "canopy": (50, 26, 3, 8), "jets": [(50, 93, 3.6)]},
    "fighter": {"body": [(6, 4), (16, 7.5), (48, 7.5), (72, 5), (92, 3)],
                "wing": [(56, 30), (97, 37), (95, 46), (56, 50)], "tail": [(53, 80), (70, 84), (70, 89), (53, 91)],
                "canopy": (50, 34, 3.6, 7), "props": [(50, 6, 15)], "roundels": [(82, 40, 5)]},
    "gunship": {"body": [(4, 5), (14, 9.5), (74, 8.5), (94, 4)], "wing": [(56, 34), (98, 40), (98, 50), (56, 50)],
                "tail": [(53, 82), (74, 86), (74, 92), (53, 93)], "engines": [(76, 36, 5, 11)],
                "props": [(76, 25, 12)], "canopy": (50, 16, 4, 5)},
    "bomber": {"body": [(8, 5), (20, 8), (56, 8), (70, 5)],
               "wing": [(54, 18), (99, 58), (97, 66), (82, 62), (72, 72), (54, 66)],
               "canopy": (50, 16, 3.5, 5), "jets": [(62, 71, 3.4), (78, 64, 3.4)]},
}

# Enemy colours per campaign (sea, desert, forest, arctic, city): contrast with that campaign's ground.
CAMPAIGN_ENEMY_COLOURS = [("#7d8b99", "#d03030"), ("#8c4a32", "#f0d040"), ("#a4a4b0", "#e07020"),
                          ("#3c4a66", "#e04848"), ("#6a3a7a", "#60e0ff")]

MINI_BOSS = {"body": [(2, 6), (12, 13), (60, 13), (92, 7)],
             "wing": [(58, 22), (99, 52), (99, 62), (80, 62), (70, 70), (58, 70)],
             "engines": [(74, 44, 5, 12)], "jets": [(74, 58, 4.4), (58, 72, 4)],
             "turrets": [(50, 36, 6), (86, 56, 3.6)], "canopy": (50, 12, 5, 4), "stripe": (40, 43)}

MAIN_BOSS = {"body": [(2, 8), (12, 15), (72, 15), (96, 9)],
             "wing": [(60, 26), (99, 36), (99, 52), (60, 60)], "tail": [(56, 84), (82, 88), (82, 96), (56, 97)],
             "engines": [(70, 30, 5, 11), (84, 32, 4.6, 10)], "props": [(70, 18, 11), (84, 21, 9)],
             "turrets": [(50, 40, 7), (50, 70, 5.5), (78, 46, 4.2)], "canopy": (50, 10, 6, 4),
             "stripe": (54, 57), "roundels": [(93, 44, 3.5)]}


def player_jobs(size=96):
    jobs = []
    for number, (name, airframe) in enumerate(PLAYER_AIRFRAMES.items(), start=1):
        main, accent = PLAYER_COLOURS[number - 1]
        for frame in range(FRAMES):
            jobs.append(("player_plane_%d_%d" % (number, frame), _plane, (frame, size, airframe, main, accent, False),
                         "player plane %d '%s', nose up, frame %d" % (number, name, frame)))
        jobs.append(("hangar_plane_%d" % number, _plane, (0, 256, airframe, main, accent, False),
                     "player plane %d '%s' drawn large for the hangar, nose up" % (number, name)))
    for frame in range(FRAMES):
        jobs.append(("wingman_%d" % frame, _plane, (frame, 72, WINGMAN, "#4aa8a0", "#f5f0e0", False),
                     "air-support wingman, nose up, frame %d" % frame))
    return jobs


def enemy_jobs(size=80):
    jobs = []
    for campaign, (main, accent) in enumerate(CAMPAIGN_ENEMY_COLOURS, start=1):
        for kind, airframe in ENEMY_AIRFRAMES.items():
            for frame in range(FRAMES):
                jobs.append(("enemy_%s_c%d_%d" % (kind, campaign, frame), _plane,
                             (frame, size, airframe, main, accent, True),
                             "enemy %s, campaign %d colours, nose down, frame %d" % (kind, campaign, frame)))
        jobs.append(("boss_mini_c%d" % campaign, _plane, (0, 220, MINI_BOSS, main, accent, True),
                     "mini boss of campaign %d, nose down" % campaign))
        jobs.append(("boss_main_c%d" % campaign, _plane, (0, 300, MAIN_BOSS, main, accent, True),
                     "main boss of campaign %d, nose down" % campaign))
    return jobs


def _plane(frame, size, airframe, main, accent, nose_down):
    canvas = draw_airframe(frame, size, airframe, palette(main, accent))
    return drop_shadow(canvas.flipped_vertically() if nose_down else canvas)
