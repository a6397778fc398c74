#!/usr/bin/env python3
"""Writes the game scene and its level content: content/scene/Main.json (every game panel, the bottom
bar, the HUD, the player's plane and the five campaign levels), content/levels/Campaign1..5.json (the
waves of each mission), the enemy templates in content/templates/ and the animator
controllers in content/animations/. Layout is for the 540x960 portrait logical screen, y up, origin in
the centre. Run it again after changing it: `python3 tools/scene/build_scene.py`.
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import combat_scene  # noqa: E402
import hangar_scene  # noqa: E402
import key_buttons  # noqa: E402
import leaderboard_scene  # noqa: E402
import resource_kinds  # noqa: E402
from scene_objects import comp, obj  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = json.load(open(os.path.join(CONTENT, "art", "index.json")))["sprites"]

CAMPAIGNS = [
    ("ISLANDS", "background_c1_sea"),
    ("DESERT", "background_c2_desert"),
    ("FOREST", "background_c3_forest"),
    ("ARCTIC", "background_c4_arctic"),
    ("CITY", "background_c5_city"),
]
RESOURCES = list(zip(resource_kinds.SCREEN_LABELS, resource_kinds.SPRITES))  # (label, icon sprite)
PLANE_COUNT = 6
# The result panels: won, lost with salvage kept (and repairs), lost with nothing kept.
RESULT_PANELS = ["MissionWon", "MissionLostRepair", "MissionLost"]
MISSIONS = 10
GOLD = "#ffd34d"
WHITE = "#ffffff"
OUTLINE = "#10233a"

# The loading spinners ease a half turn, covering this fraction of the remaining angle each frame (about
# 1.4 s a half turn at 60 frames a second); their ring looks the same after half a turn.
SPINNER_SPEED = 0.06

# Per campaign: the clouds' tint, how many and how far apart.
CLOUD_LOOKS = [("#ffffff90", 9, 640), ("#f3d9a070", 7, 820), ("#d8f0dc80", 11, 520), ("#f4fbffc0", 12, 480),
               ("#a8a8b490", 9, 640)]

# Level geometry: each level starts at local y 0 and scrolls down to LEVEL_END at LEVEL_SPEED per frame.
LEVEL_END = -5400
LEVEL_SPEED = 1.5
TILE = 960


# ---- building blocks ----

def image(sprite="", size=None, color=None, raycast=True, **extra):
    fields = dict(extra)
    if sprite:
        fields["Sprite"] = sprite
        if ART[sprite].get("slice"):
            fields.setdefault("Border", ART[sprite]["slice"])
    if size:
        fields["Size"] = size
    if color:
        fields["Color"] = color
    if not raycast:
        fields["RaycastTarget"] = False
    return comp("Image", **fields)


def label(text, size=24, color=WHITE, box=(480, 40), bold=False, align="Center", outline=0):
    fields = {"Text": text, "FontSize": size, "Color": color, "Size": list(box), "Alignment": align}
    if bold:
        fields["Bold"] = True
    if outline:
        fields["OutlineWidth"] = outline
        fields["OutlineColor"] = OUTLINE
    return comp("TextLabel", **fields)


def text(name, position, value, **kw):
    return obj(name, position, [label(value, **kw)])


def icon(name, position, sprite, size=48):
    return obj(name, position, [image(sprite, [size, size], raycast=False)])


def button(name, position, caption, actions, sprite="button_primary", size=(220, 78), glyph=None, font=28,
           oid=None):
    children = []
    if glyph:
        children.append(icon("Icon", (-size[0] / 2 + 40, 0), glyph, 44))
        children.append(text("Caption", (22, 0), caption, size=font, bold=True, box=(size[0] - 70, 44),
                             outline=2))
    elif caption:
        children.append(text("Caption", (0, 0), caption, size=font, bold=True, box=(size[0] - 20, 44), outline=2))
    return obj(name, position, [image(sprite, list(size)), comp("Button", OnClick=actions)], children, oid=oid)


def round_button(name, position, glyph, actions, sprite="button_round", size=96, oid=None, children=()):
    inner = [icon("Icon", (0, 0), glyph, int(size * 0.55))] + list(children)
    return obj(name, position, [image(sprite, [size, size]), comp("Button", OnClick=actions)], inner, oid=oid)


def ui(action, arg=None):
    return "GameSceneUIManager." + action + ("" if arg is None else "(%d)" % arg)


def card(name, position, size, children, sprite="panel_dark"):
    return obj(name, position, [image(sprite, list(size), raycast=False)], children)


def title(value, y=400):
    return text("Title", (0, y), value, size=40, bold=True, color=GOLD, box=(520, 60), outline=3)


def dim(name="Dim"):
    return obj(name, (0, 0), [image("", [540, 960], color="#000000b0")])


def panel(name, index, children):
    return obj(name, (0, 0), children=children, active=False, oid="panel%d" % index)


def back_home():
    """The back arrow in the top left corner of a screen reached from the bottom bar: it goes home, as the
    phone's back button and Escape do."""
    return round_button("BackButton", (-215, 400), "icon_back", [ui("GameHomeButtonClick")],
                        sprite="button_round_secondary", size=72)


# ---- panels ----

def home_panel():
    return panel("Home", 0, [
        obj("Logo", (0, 285), [image("logo", [440, 220], raycast=False)]),
        obj("Plane", (0, 40), [image("hangar_plane_1", [220, 220], raycast=False)]),
        button("StartButton", (0, -170), "PLAY", [ui("HomeStartButtonClick")], size=(300, 96), glyph="icon_play",
               font=36),
        round_button("SettingsButton", (215, 420), "icon_settings", [ui("SettingButtonClick")],
                     sprite="button_round_secondary", size=80),
        text("Hint", (0, -275), "Fly the newest mission of your last campaign", size=20, box=(500, 30),
             outline=2),
    ])


def campaigns_panel():
    spots = [(-132, 240), (132, 240), (-132, 35), (132, 35), (0, -170)]
    cards = []
    for c, (name, _) in enumerate(CAMPAIGNS):
        cards.append(obj("Card%d" % c, spots[c],
                         [image("campaign_card_c%d" % (c + 1), [256, 142]), comp("Button", OnClick=[ui("CampaignLevelClick", c)])],
                         [obj("Strip", (0, -90), [image("panel_dark", [200, 40], raycast=False, Border=16)]),
                          text("Progress", (0, -90), "1 / 10", size=24, bold=True, color=GOLD, box=(190, 34),
                               outline=2)]))
    return panel("Campaigns", 1, [back_home(), title("CAMPAIGNS", 395), text("Subtitle", (0, 345), "Choose where to fly",
                                                                   size=22, box=(500, 30), outline=2)] + cards)


def resources_panel():
    rows = []
    for k, (name, sprite) in enumerate(RESOURCES):
        column, row = k % 2, k // 2
        x, y = (-134 if column == 0 else 134), 300 - row * 60
        rows.append(obj("Row%d" % k, (x, y), [image("list_row", [258, 54], raycast=False)], [
            icon("Icon", (-100, 0), sprite, 44),
            text("Name", (-8, 0), name, size=15, box=(140, 30), align="Left"),
            text("Count", (92, 0), "000", size=22, bold=True, color=GOLD, box=(70, 30), align="Right"),
        ]))
    return panel("Resources", 3, [back_home(), title("RESOURCES", 395)] + rows)


# The mission HUD leaves the playfield between its top band (top bar, progress, boss bar: down to
# world y HUD_TOP_EDGE) and the support buttons in the bottom corners; the plane, the bosses and the
# patrolling planes keep inside it (PLANE_BOUNDS, BOSS_*, the patrol wave).
PROGRESS_Y = BOSS_BAR_Y = 391
HUD_TOP_EDGE = BOSS_BAR_Y - 12
SUPPORT_X, SUPPORT_Y, SUPPORT_SIZE = 226, -442, 72
PLANE_ABOVE = 48  # the player's plane reaches this far above its centre (its 96-high sprite)
# The plane flies as low as it always did between the support buttons; over a button the plane itself
# rises to just above it (PlaneKeepOutObjs).
PLANE_BOUNDS = ((-250, HUD_TOP_EDGE - PLANE_ABOVE), (250, -440))


def support_button(name, position, glyph, action, gauge_id, size):
    gauge = obj("Gauge", (0, 0), [image("support_gauge", [size, size], raycast=False, Type="Filled",
                                        FillMethod="Radial360", FillAmount=0)], oid=gauge_id)
    return round_button(name, position, glyph, [ui(action)], size=size, children=[gauge])


def boss_bar(name, oid, caption, fill_id):
    # In the progress bar's place (the level is flown to its end by the time a boss is in play), its
    # caption written on the bar itself, so the HUD band stays thin.
    return obj(name, (0, BOSS_BAR_Y), children=[
        obj("Frame", (0, 0), [image("health_frame", [330, 24], raycast=False)]),
        obj("Fill", (0, 0), [image("boss_health_fill", [330, 24], raycast=False, Type="Filled")], oid=fill_id),
        text("Caption", (0, 0), caption, size=16, bold=True, color="#ffffff", box=(330, 22), outline=2),
    ], active=False, oid=oid)


def hud_panel():
    return panel("MissionHud", 4, [
        obj("TopBar", (0, 440), [image("panel_dark", [540, 80], raycast=False)], [
            round_button("PauseButton", (-220, 0), "icon_pause", [ui("PauseBtnClick")],
                         sprite="button_round_secondary", size=72),
            text("MissionCaption", (-120, 18), "MISSION", size=16, color="#9fc3e6", box=(100, 22)),
            text("MissionNo", (-120, -12), "1", size=30, bold=True, color=GOLD, box=(100, 36), outline=2),
            text("PlayerName", (-10, -12), "", size=18, box=(130, 26), align="Center"),
            text("PilotCaption", (-10, 18), "PILOT", size=16, color="#9fc3e6", box=(130, 22)),
            text("ScoreCaption", (115, 18), "SCORE", size=16, color="#9fc3e6", box=(110, 22)),
            text("Score", (115, -12), "0", size=28, bold=True, box=(120, 36), outline=2),
            text("BestCaption", (215, 18), "BEST", size=16, color="#9fc3e6", box=(80, 22)),
            text("Best", (215, -12), "0", size=22, bold=True, color=GOLD, box=(90, 30), outline=2),
        ]),
        obj("Progress", (0, PROGRESS_Y), children=[
            obj("Frame", (0, 0), [image("progress_frame", [320, 12], raycast=False)]),
            obj("Fill", (0, 0), [image("progress_fill", [320, 12], raycast=False, Type="Filled", FillAmount=0)],
                oid="progress"),
        ]),
        boss_bar("MiniBossHealth", "miniBossBar", "MINI BOSS", "miniBossFill"),
        boss_bar("MainBossHealth", "mainBossBar", "MAIN BOSS", "mainBossFill"),
        # The support buttons sit in the bottom corners, below the lowest the plane flies (PLANE_BOUNDS).
        support_button("ShieldButton", (-SUPPORT_X, SUPPORT_Y), "icon_shield", "ShieldObjOnOff", "shieldGauge",
                       SUPPORT_SIZE),
        support_button("AirSupportButton", (SUPPORT_X, SUPPORT_Y), "icon_air_support", "AirSupportObjOnOff",
                       "airGauge", SUPPORT_SIZE),
    ])


def toggle_row(name, y, caption, glyph, action, oid):
    return obj(name, (0, y), [image("list_row", [420, 84], raycast=False)], [
        icon("Icon", (-165, 0), glyph, 48),
        text("Caption", (-40, 0), caption, size=28, bold=True, box=(200, 40), align="Left"),
        obj("Toggle", (140, 0), [image("toggle_on", [96, 48]), comp("Button", OnClick=[ui(action)])], oid=oid),
    ])


def settings_panel():
    return panel("Settings", 5, [
        title("SETTINGS", 395),
        card("Box", (0, 120), (460, 330), [
            toggle_row("Sound", 70, "Sound", "icon_sound_on", "SoundButtonClick", "soundToggle"),
            toggle_row("Vibration", -40, "Vibration", "icon_vibration_on", "VibrateButtonClick", "vibrateToggle"),
        ]),
        button("HomeButton", (0, -150), "HOME", [ui("GameHomeButtonClick")], sprite="button_secondary",
               glyph="icon_home"),
    ])


def salvage_list(name, top, prefix, repairs=False):
    """The resources a mission brought home: one cell per kind (picture, name, count; on a loss also the
    amount spent on repairs), shown only for the kinds gained and packed two to a row by the layout, so
    kinds not gained leave no holes."""
    cells = []
    for k, (title, sprite) in enumerate(RESOURCES):
        if repairs:
            counts = [text("Kept", (44, 0), "000", size=15, bold=True, color=GOLD, box=(38, 24), align="Right",
                           outline=1),
                      text("Repair", (86, 0), "000", size=15, bold=True, color="#ff8a80", box=(38, 24),
                           align="Right", outline=1)]
            name_box = 84
        else:
            counts = [text("Count", (90, 0), "000", size=18, bold=True, color=GOLD, box=(48, 24), align="Right",
                           outline=1)]
            name_box = 112
        cells.append(obj("%s%d" % (prefix, k), (0, 0), [image("list_row", [228, 30], raycast=False)], [
            icon("Icon", (-98, 0), sprite, 26),
            text("Name", (-82 + name_box / 2, 0), title, size=13, box=(name_box, 22), align="Left"),
        ] + counts))
    return obj(name, (0, top), [comp("VerticalLayout", Columns=2, ColumnWidth=234, Spacing=4)], cells)


def result_stats(y, kept=True):
    """The mission's score, its best score and (after a flight that kept salvage) the share kept."""
    columns = [("Score", "SCORE", WHITE), ("Best", "BEST", GOLD)] + ([("Kept", "KEPT", GOLD)] if kept else [])
    xs = {1: [0], 2: [-80, 80], 3: [-150, 0, 150]}[len(columns)]
    children = []
    for x, (field, caption, color) in zip(xs, columns):
        children.append(text(field + "Caption", (x, 14), caption, size=16, color="#9fc3e6", box=(140, 22)))
        children.append(text(field, (x, -14), "0", size=26, bold=True, color=color, box=(140, 34), outline=2))
    return obj("Stats", (0, y), children=children)


def result_buttons(next_button):
    buttons = []
    if next_button:
        buttons.append(button("NextButton", (0, -230), "NEXT", [ui("NextLevelButtonClick")], size=(300, 86),
                              glyph="icon_next", font=32))
    buttons.append(button("RestartButton", (-110, -330), "RETRY", [ui("LevelRestartButtonClick")],
                          sprite="button_secondary", size=(200, 76), glyph="icon_restart", font=24))
    buttons.append(button("HomeButton", (110, -330), "HOME", [ui("GameHomeButtonClick")],
                          sprite="button_secondary", size=(200, 76), glyph="icon_home", font=24))
    return buttons


def won_panel():
    return panel("MissionWon", 6, [
        dim(),
        card("Box", (0, 40), (500, 640), [
            icon("Trophy", (0, 270), "icon_trophy", 64),
            text("Title", (0, 210), "MISSION COMPLETE", size=34, bold=True, color=GOLD, box=(480, 48), outline=3),
            result_stats(150),
            text("Subtitle", (0, 100), "Salvage brought home", size=20, box=(460, 28)),
            salvage_list("Salvage", 80, "Win"),
        ]),
    ] + result_buttons(True))


def lost_repair_panel():
    return panel("MissionLostRepair", 7, [
        dim(),
        card("Box", (0, 60), (500, 700), [
            text("Title", (0, 305), "MISSION FAILED", size=34, bold=True, color="#ff8a80", box=(480, 48), outline=3),
            result_stats(245),
            text("KeptCaption", (-75, 195), "Salvage kept", size=20, color=GOLD, box=(200, 28), align="Right"),
            text("RepairCaption", (135, 195), "/ spent on repairs", size=20, color="#ff8a80", box=(200, 28),
                 align="Left"),
            salvage_list("Salvage", 175, "Lose", repairs=True),
            obj("RepairBar", (0, -250), children=[
                obj("Frame", (0, 0), [image("progress_frame", [320, 26], raycast=False)]),
                obj("Fill", (0, 0), [image("progress_fill", [320, 26], raycast=False, Type="Filled", FillAmount=0)],
                    oid="repairFill"),
                text("Label", (0, 34), "Repairing...", size=22, bold=True, box=(320, 30), outline=2,
                     ) | {"id": "repairLabel"},
            ]),
        ]),
    ] + result_buttons(False))


def lost_panel():
    return panel("MissionLost", 8, [
        dim(),
        card("Box", (0, 60), (480, 420), [
            icon("Warning", (0, 135), "icon_warning", 72),
            text("Title", (0, 65), "MISSION FAILED", size=38, bold=True, color="#ff8a80", box=(460, 50), outline=3),
            text("Subtitle", (0, 15), "Nothing was salvaged", size=24, box=(440, 34)),
            result_stats(-60, kept=False),
        ]),
    ] + result_buttons(False))


def simple_overlay(name, index, caption, close_action):
    return panel(name, index, [
        dim(),
        card("Box", (0, 40), (460, 360), [
            text("Title", (0, 110), caption, size=32, bold=True, color=GOLD, box=(440, 44), outline=2),
            button("Close", (0, -100), "CLOSE", [close_action], sprite="button_secondary", glyph="icon_close"),
        ]),
    ])


def pause_panel():
    return panel("Pause", 12, [
        dim(),
        card("Box", (0, 30), (460, 560), [
            text("Title", (0, 220), "PAUSED", size=44, bold=True, color=GOLD, box=(440, 56), outline=3),
            button("ResumeButton", (0, 120), "RESUME", [ui("ResumeGameBtnClick")], size=(300, 86),
                   glyph="icon_play", font=32),
            toggle_row("Sound", 10, "Sound", "icon_sound_on", "SoundButtonClick", "pauseSoundToggle"),
            toggle_row("Vibration", -85, "Vibration", "icon_vibration_on", "VibrateButtonClick",
                       "pauseVibrateToggle"),
            button("HomeButton", (0, -200), "HOME", [ui("GameHomeButtonClick")], sprite="button_secondary",
                   glyph="icon_home"),
        ]),
    ])


def mission_selection_panel():
    slots = []
    for i in range(MISSIONS):
        x = -200 + (i % 5) * 100
        y = 170 - (i // 5) * 190
        slots.append(obj("Slot%d" % i, (x, y),
                         [image("", [96, 96], color="#00000000"), comp("Button", OnClick=[ui("LevelButtonClick", i + 1)])], [
            obj("Unlocked", (0, 0), [image("level_slot_unlocked", [96, 96], raycast=False)], oid="slotOpen%d" % i),
            obj("Selected", (0, 0), [image("level_slot_selected", [96, 96], raycast=False)], oid="slotNext%d" % i,
                active=False),
            obj("Locked", (0, 0), [image("level_slot_locked", [96, 96], raycast=False)],
                [icon("Lock", (30, 30), "icon_lock", 30)], oid="slotLock%d" % i, active=False),
            text("Number", (0, 4), str(i + 1), size=34, bold=True, box=(90, 44), outline=3),
            icon("Star", (-30, -68), "icon_star", 26),
            text("Best", (10, -68), "0", size=18, bold=True, color=GOLD, box=(64, 26), align="Left", outline=2),
        ]))
    return panel("MissionSelection", 14, [
        title("SELECT MISSION", 395),
        text("Subtitle", (0, 345), "Best score under each mission", size=20, box=(500, 30), outline=2),
    ] + slots + [
        button("BackButton", (0, -250), "CAMPAIGNS", [ui("CampaignButtonClick")], sprite="button_secondary",
               size=(280, 78), glyph="icon_back", font=26),
    ])


def bottom_bar():
    items = [("Hangar", "icon_hangar", ui("HangerButtonClick")),
             ("Campaigns", "icon_list", ui("CampaignButtonClick")),
             # The resources screen shows the marketplace inventory: fetched first, behind the loading overlay.
             ("Resources", "icon_star", "GamePlayManager.ShowPlayerResources"),
             ("Market", "icon_auction", ui("AuctionButtonClick"))]
    buttons = []
    for i, (caption, glyph, action) in enumerate(items):
        buttons.append(obj("Button%d" % i, (-202.5 + i * 135, 0),
                           [image("nav_button", [131, 96]), comp("Button", OnClick=[action])], [
            icon("Icon", (0, 14), glyph, 44),
            text("Caption", (0, -28), caption, size=17, bold=True, box=(128, 24), outline=1),
        ], oid="nav%d" % i))
    return obj("BottomBar", (0, -432), [image("", [540, 96], color="#0a1a2ce0")], buttons, oid="bottomBar",
               active=False)


def loading_popup():
    """The overlay shown while the resource totals are fetched from the marketplace; it takes every touch."""
    return obj("Loading", (0, 0), [image("", [540, 960], color="#000000b0")], [
        card("Box", (0, 0), (220, 170), [
            obj("Spinner", (0, 20), [image("spinner", [72, 72], raycast=False),
                                     comp("LoadingSpinner", speed=SPINNER_SPEED)]),
            text("Caption", (0, -50), "Loading...", size=24, bold=True, box=(200, 34), outline=2),
        ]),
    ], active=False, oid="loadingPopup")


def banners():
    sprites = ["banner_mini_boss", "banner_main_boss", "banner_warning", "banner_low_health"]
    return [obj("Banner%d" % i, (0, 160), [image(s, [540, 96], raycast=False)], active=False, oid="banner%d" % i)
            for i, s in enumerate(sprites)]


# ---- world ----

def level(c):
    name, ground = CAMPAIGNS[c]
    tiles = [obj("Ground%d" % t, (0, t * TILE), [comp("SpriteRenderer", Sprite=ground, Size=[540, TILE],
                                                      SortingOrder=-10)])
             for t in range((-LEVEL_END) // TILE + 2)]
    # Clouds drift under the planes (sorting below enemies and the player's plane, so they never hide
    # the plane or a shot), each campaign with its own sky: sea haze, dust, mist, snow cloud, smog.
    tint, count, spacing = CLOUD_LOOKS[c]
    clouds = []
    for n in range(count):
        y = 500 + n * spacing + (c * 97) % 200
        x = (-150, 160, -40, 90)[n % 4]
        clouds.append(obj("Cloud%d" % n, (x, y), [comp("SpriteRenderer", Sprite="cloud_%d" % (n % 3 + 1),
                                                       Color=tint, SortingOrder=1)]))
    return obj("Level%d" % c, (0, 0),
               [comp("LevelScrolling", DownLimit=0, UpperLimit=LEVEL_END, Speed=LEVEL_SPEED,
                     LevelFile="levels/Campaign%d.json" % (c + 1))],
               tiles + ground_props(c) + clouds, active=False, oid="level%d" % c)


# Per campaign: its two ground props (tools/art/props.py) and the size each is drawn at.
PROP_LOOKS = [[("boat", (54, 96)), ("lighthouse", (120, 120))], [("oasis", (150, 130)), ("camp", (140, 110))],
              [("cabin", (140, 140)), ("jetty", (150, 120))], [("iceberg", (140, 120)), ("station", (150, 110))],
              [("helipad", (112, 112)), ("plaza", (112, 112))]]
PROPS_PER_LEVEL = 13


def ground_props(c):
    """The campaign's landmarks along its level, over the ground and under everything that flies: on the
    city's roofs they sit square in its blocks, elsewhere they are scattered (a fixed scatter)."""
    rng = random.Random(300 + c)
    props = []
    for n in range(PROPS_PER_LEVEL):
        name, size = PROP_LOOKS[c][n % 2]
        if CAMPAIGNS[c][1].endswith("city"):
            tile, block = divmod(2 + n * 3, 6)  # six blocks of 160 down each tile
            x = rng.choice([-180, 10, 190])  # the middle of a column of blocks
            y = tile * TILE + 387 - 160 * block
        else:
            x = rng.choice([-1, 1]) * rng.uniform(60, 200)
            y = 360 + n * ((-LEVEL_END) // PROPS_PER_LEVEL) + rng.uniform(-80, 80)
        props.append(obj("Prop%d" % n, (round(x), round(y)), [
            comp("SpriteRenderer", Sprite="prop_c%d_%s" % (c + 1, name), Size=list(size), SortingOrder=-9)]))
    return props


def plane(p):
    """Plane p of the catalogue: the object the player flies, with its muzzles and its health bar."""
    muzzles = [obj("Muzzle%d" % m, pos) for m, pos in enumerate([(0, 46), (-24, 34), (24, 34), (-40, 20), (40, 20)])]
    aims = [obj("Aim%d" % m, pos) for m, pos in enumerate([(0, -14), (-20, -26), (20, -26), (-32, -40), (32, -40)])]
    health = obj("Health", (0, -58), [comp("SpriteRenderer", Sprite="health_fill", Size=[70, 8], SortingOrder=4)],
                 oid="planeHealth%d" % p)
    return obj("Plane%d" % p, (0, 0), [
        comp("SpriteRenderer", Sprite="player_plane_%d_0" % (p + 1), Size=[96, 96], SortingOrder=3),
        comp("Rigidbody2D", BodyType="Kinematic", GravityScale=0),
        comp("BoxCollider2D", Size=[70, 70], IsTrigger=True),
        comp("PlayerPlane", PlaneNo=p, DamageScrollUI="#planeHealth%d" % p, BlastParticle="BigExplosion",
             FireOrigins=["Player/Plane%d/Muzzle%d" % (p, m) for m in range(5)],
             FireDirection=["Player/Plane%d/Aim%d" % (p, m) for m in range(5)]),
        comp("PlaneAnimation", PlaneSprites=["player_plane_%d_%d" % (p + 1, f) for f in range(3)]),
    ], muzzles + aims + [health] + combat_scene.plane_support(p), active=(p == 0), oid="plane%d" % p, tag="Player")


def player():
    """The player's plane: the animated carrier of the six catalogue planes, their shields and wingmen."""
    planes = [plane(p) for p in range(PLANE_COUNT)]
    return obj("Player", (0, -320), [comp("Animator", Controller="PlayerPlane")], planes, oid="player")


def zones():
    return obj("Play Area", children=[
        obj("Start Screen", (0, 500), [comp("BoxCollider2D", Size=[540, 40], IsTrigger=True),
                                       comp("EnemyManageWithScreen")], tag="StartScreen"),
        obj("End Screen", (0, -500), [comp("BoxCollider2D", Size=[540, 40], IsTrigger=True),
                                      comp("EnemyManageWithScreen")], tag="EndScreen"),
        obj("Left Top", PLANE_BOUNDS[0], oid="leftTop"),
        obj("Right Bottom", PLANE_BOUNDS[1], oid="rightBottom"),
    ])


def fireworks():
    colours = [("#ffd34d", "#ff6a0000"), ("#7fe3ff", "#2060ff00"), ("#ff7fbf", "#ff206000")]
    bursts = [obj("Burst%d" % i, ((-140, 150, 0)[i], (220, 120, 320)[i]),
                  [comp("ParticleSystem", Sprite="particle_spark", PlayOnAwake=False, Looping=False, Burst=60,
                        Lifetime=1.2, Speed=260, SpeedVariation=120, Spread=360, StartColor=a, EndColor=b,
                        StartSize=22, EndSize=4, UnscaledTime=True, Seed=7 + i)])
              for i, (a, b) in enumerate(colours)]
    return obj("Fireworks", (0, 0), children=bursts, active=False, oid="fireworks")


def sound():
    clips = {
        "BtnClickSound": ["button_click_1", "button_click_2"], "BlastSound": ["blast_1", "blast_2", "blast_3"],
        "GameOverSound": ["game_over"], "GameWinSound": ["game_win"], "GunFireSound": ["gun_fire_1", "gun_fire_2"],
        "MissileLaunchSound": ["missile_launch"], "NegativeClickSound": ["negative_click"],
        "PurchaseSound": ["purchase"], "ResourceCollectingSound": ["resource_collect_1", "resource_collect_2"],
        "WarningSound": ["warning"],
    }
    return obj("Sound", children=[
        obj("Music", components=[comp("AudioSource", Clip="music_loop", Loop=True, Volume=0.6)], oid="music"),
        obj("Effects", components=[comp("AudioSource")], oid="sfx"),
    ], components=[comp("SoundManager", Music="#music", SfxSound="#sfx", **clips)])


def ad_coins():
    """The coin burst shown after a rewarded ad: each coin is flung out from the centre and falls away
    (CoinParticleEffect). A root of its own after the marketplace's, so it is drawn over the marketplace
    screens the ad is watched from (under the UI root the marketplace covered it)."""
    coins = [obj("Coin%d" % k, (0, 0), [image("coin", [40, 40], raycast=False),
                                       comp("Rigidbody2D", BodyType="Dynamic", GravityScale=0),
                                       comp("CoinParticleEffect")]) for k in range(12)]
    return obj("AdCoins", (0, 0), children=coins, active=False, oid="adCoins")


def scene():
    panels = [home_panel(), campaigns_panel(), hangar_scene.list_panel(), resources_panel(), hud_panel(),
              settings_panel(), won_panel(), lost_repair_panel(), lost_panel(),
              hangar_scene.details_panel(), hangar_scene.cost_panel(), hangar_scene.purchase_panel(),
              pause_panel(), mission_selection_panel(),
              simple_overlay("AdReward", 16, "REWARD RECEIVED", ui("GameHomeButtonClick"))]
    by_index = {int(p["id"][5:]): p for p in panels}
    # Draw order: the HUD under everything, result and pause overlays over it, the bar on top. The
    # leaderboard (13) and the profile (15) are drawn over the marketplace (leaderboard_scene.overlays).
    order = [4, 0, 1, 2, 3, 5, 14, 9, 10, 11, 6, 7, 8, 12, 16]
    manager = comp(
        "GameSceneUIManager",
        BackGroundObj="#menuBackground", DownButtonsObj="#bottomBar",
        PopupBG=["#panel%d" % i for i in range(17)],
        GamePlayDownBtns=["#nav%d" % i for i in range(4)],
        GamePlayDownBtnSprites=["nav_button", "nav_button_selected"],
        SoundButton="#soundToggle", PauseSoundButton="#pauseSoundToggle",
        VibrateButton="#vibrateToggle", PauseVibrateButton="#pauseVibrateToggle",
        SettingOnImg="toggle_on", SettingOffImg="toggle_off",
        CampgainMissionNoTxts=["UI/Campaigns/Card%d/Progress" % c for c in range(5)],
        LevelScreenLockObj=["#slotLock%d" % i for i in range(MISSIONS)],
        LevelScreenUnlockObj=["#slotOpen%d" % i for i in range(MISSIONS)],
        LevelScreenSelectObj=["#slotNext%d" % i for i in range(MISSIONS)],
        LevelScreenHighScoreTxt=["UI/MissionSelection/Slot%d/Best" % i for i in range(MISSIONS)],
        ResourcesTxts=["UI/Resources/Row%d/Count" % k for k in range(len(RESOURCES))],
        MissionNoTxt="UI/MissionHud/TopBar/MissionNo", GamePlayUserName="UI/MissionHud/TopBar/PlayerName",
        GamePlayScoreTxt="UI/MissionHud/TopBar/Score", GamePlayHighScoreTxt="UI/MissionHud/TopBar/Best",
        PlayerObj="#player", MiniBossHealthObj="#miniBossBar", MainBossHealthObj="#mainBossBar",
        HitBGGlowObj="#hitGlow", AdCoinsEffectObj="#adCoins", ShieldPowerupFillImg="#shieldGauge", AirSupportFillImg="#airGauge",
        ShieldParticleObj=["#shield%d" % p for p in range(PLANE_COUNT)],
        AirSupportObj=["#wingman%d" % p for p in range(PLANE_COUNT)],
        TemperObjs=["#banner%d" % i for i in range(4)],
        AllPlayerPlanesObj=["#plane%d" % p for p in range(PLANE_COUNT)],
        RepairingFillObj="#repairFill", RepairingLoadingTxt="#repairLabel",
        LevelCompleteFillImage="#progress", LeftTopObj="#leftTop", RightBottomObj="#rightBottom",
        PlaneKeepOutObjs=["UI/MissionHud/ShieldButton", "UI/MissionHud/AirSupportButton"],
        AllBulletsSprites=["bullet_player_%d" % n for n in range(1, 5)],
        AlreadyPuttedPlayerBulletParent="#bulletPool", AlreadyPuttedPlayerBombParent="#bombPool",
        # The marketplace root's sign-in opens the home screen (and does so by itself with remembered
        # credentials); the game does not open it on its own at start-up.
        HomeWithoutSignIn=False,
        **hangar_scene.manager_fields(),
        **leaderboard_scene.manager_fields(),
    )
    ui_root = obj("UI", components=[manager], oid="ui", children=[
        obj("MenuBackground", (0, 0), [image("menu_background", [540, 960]),
                                       comp("Animator", Controller="MenuBackground")], oid="menuBackground"),
        obj("HitGlow", (0, 0), [image("hit_glow", [540, 960], raycast=False)], active=False, oid="hitGlow"),
    ] + [by_index[i] for i in order] + banners() + [bottom_bar(), loading_popup()])

    game = obj("Game Manager", components=[
        comp("GamePlayManager", CatalogueFile="catalogue/Planes.json", Adtype="Admob",
             CampaignsMissionObj=["#level%d" % c for c in range(5)], ScreenFlow="#ui",
             FireWorkPaticleObj="#fireworks", LoadingPopup="#loadingPopup",
             WinScreenResourcesTxts=["UI/MissionWon/Box/Salvage/Win%d/Count" % k for k in range(22)],
             LoseScreenResourcesTxts=["UI/MissionLostRepair/Box/Salvage/Lose%d/Kept" % k for k in range(22)],
             LoseRepairingScreenResourcesTxts=["UI/MissionLostRepair/Box/Salvage/Lose%d/Repair" % k
                                               for k in range(22)],
             ResultScoreTxts=["UI/%s/Box/Stats/Score" % p for p in RESULT_PANELS],
             ResultBestScoreTxts=["UI/%s/Box/Stats/Best" % p for p in RESULT_PANELS],
             ResultKeptShareTxts=["UI/%s/Box/Stats/Kept" % p for p in RESULT_PANELS[:2]]),
        comp("SaveLoadData"),
    ], oid="game")
    camera = obj("Main Camera", components=[comp("Camera", BackgroundColor="#1b3a5c")], oid="camera")
    levels = obj("Levels", children=[level(c) for c in range(5)])
    pools = combat_scene.pools()
    return {"name": "Main", "objects": [game, camera, sound(), levels, zones(), player()] + pools +
            [fireworks(), ui_root, MARKETPLACE, leaderboard_scene.overlays(), trade_notices(), ad_coins(), ADS]}


def trade_notices():
    """The trade notifier: polls the player's log and shows outbid, sold, won and expired toasts over
    every screen (held during a mission until its result panel) and a count on the Logs tab."""
    toast = obj("Toast", (0, 300), [image("panel_dark", [500, 76], raycast=False)],
                [text("Text", (0, 0), "", size=24, bold=True, color=GOLD, box=(470, 60), outline=2)], active=False)
    return obj("TradeNotices", components=[
        comp("TradeNotifier", toastPanel="TradeNotices/Toast", toastText="TradeNotices/Toast/Text",
             logsBadge="Halvorn/Screens/Tabbed/LogsTab/Badge",
             logsBadgeText="Halvorn/Screens/Tabbed/LogsTab/Badge/Count",
             pollSeconds=30, maxPollSeconds=300, toastSeconds=4),
    ], children=[toast])


# The marketplace root (shell, account panels, service desk); drawn over the game screens.
MARKETPLACE = {"name": "Halvorn", "template": "HalvornMarketplace"}

# The ad stage (banner, interstitial, rewarded views) and both ad network managers; drawn over everything.
ADS = {"name": "Ads", "template": "AdSystems"}


# ---- levels and templates ----

KINDS = ["scout", "fighter", "gunship", "bomber"]

# ---- missions: waves from a small vocabulary ----
#
# Every mission of a campaign has its own waves. A mission's tier t = m + 2c (m the mission 1 to 10, c
# the campaign 0 to 4) unlocks wave kinds and fire patterns in this order, so a later mission brings
# something new and more of it; each campaign leans on two wave kinds of its own.
WAVE_UNLOCK = [("line", 1), ("column", 1), ("vee", 2), ("stragglers", 3), ("sweep", 4), ("patrol", 5),
               ("ground", 6)]
PATTERN_UNLOCK = [("straight", 1), ("aimed", 2), ("fan", 3), ("burst", 4), ("ring", 6), ("spiral", 8)]
# The enemy kinds that fly each fire pattern.
PATTERN_KINDS = {"straight": ["scout", "fighter", "bomber"], "aimed": ["gunship", "scout"], "fan": ["fighter"],
                 "burst": ["gunship"], "ring": ["bomber"], "spiral": ["bomber", "gunship"]}
CAMPAIGN_WAVES = [("vee", "line"), ("sweep", "ground"), ("patrol", "stragglers"), ("column", "vee"),
                  ("ground", "patrol")]
WAVES_FROM, WAVES_TO = 900, 5000
# Where the bosses wait and patrol (screen positions), each low enough that its top stays below the
# HUD's top band: the mini boss reaches 110 above its centre, the main boss 150.
MINI_BOSS_Y, MAIN_BOSS_Y = 264, 225
MINI_BOSS_PATROL = [[-140, MINI_BOSS_Y], [140, MINI_BOSS_Y], [0, MINI_BOSS_Y]]
MAIN_BOSS_PATROL = [[-120, MAIN_BOSS_Y], [120, MAIN_BOSS_Y], [0, MAIN_BOSS_Y]]
# A patrolling plane (80 high, its bar to 48 above its centre) turns below the HUD too.
PATROL_POINTS = [[-190, 325], [0, 325], [190, 325], [-120, 200], [120, 200]]


def wave(kind, template, sprite, y, count, rng, c):
    w = {"wave": kind, "template": template, "sprite": sprite, "y": y, "count": count}
    side = rng.choice(["left", "right"])
    if kind == "line":
        w.update(spacing=min(110, 420 // max(1, count - 1)) if count > 1 else 110, x=rng.choice([-40, 0, 40]))
    elif kind == "vee":
        w.update(spacing=rng.choice([60, 70, 80]), depth=rng.choice([50, 70]), x=rng.choice([-60, 0, 60]))
    elif kind == "column":
        w.update(x=rng.choice([-170, -90, 0, 90, 170]), spacing=rng.choice([80, 100]))
    elif kind in ("sweep", "ground"):
        w.update({"from": side, "spacing": 90 if kind == "sweep" else 70})
    elif kind == "patrol":
        w.update(spacing=120, patrol=PATROL_POINTS)
    elif kind == "stragglers":
        w.update(height=300, seed=rng.randrange(1000))
    return w


def mission_waves(c, m):
    rng = random.Random(1000 * c + m)
    tier = m + 2 * c
    kinds = [k for k, t in WAVE_UNLOCK if t <= tier]
    favourite = [k for k in CAMPAIGN_WAVES[c] if k in kinds] or kinds
    patterns = [p for p, t in PATTERN_UNLOCK if t <= tier]
    newest = patterns[-1]
    # The last mission flies two waves fewer: its two bosses are the fight.
    count = 6 + m // 2 + min(c, 2) - (2 if m == MISSIONS else 0)
    waves = []
    for i in range(count):
        y = WAVES_FROM + (WAVES_TO - WAVES_FROM) * i // (count - 1)
        kind = rng.choice(favourite) if i % 2 == 0 else rng.choice(kinds)
        # The newest pattern flies in the middle and the last waves, older ones elsewhere.
        pattern = newest if i in (count // 2, count - 1) else rng.choice(patterns)
        enemy = rng.choice(PATTERN_KINDS[pattern])
        template = "Enemy" + enemy.capitalize() + ("" if pattern == "straight" else pattern.capitalize())
        size = {"line": 3, "vee": 5, "column": 3, "sweep": 4, "patrol": 3, "ground": 5, "stragglers": 4}[kind]
        size = min(size + tier // 15 + (1 if pattern == "straight" else 0), 7)
        if pattern in ("ring", "spiral"):
            size = min(size, 2 + tier // 15)
        waves.append(wave(kind, template, "enemy_%s_c%d_0" % (enemy, c + 1), y, size, rng, c))
    if tier >= 3:
        # Gun turrets along one edge, out of the line of a plane that never moves.
        waves.insert(count // 2, {"wave": "ground", "template": "EnemyGunshipAimed", "from": rng.choice(["left", "right"]),
                                  "sprite": "enemy_gunship_c%d_0" % (c + 1), "y": (WAVES_FROM + WAVES_TO) // 2 + 150,
                                  "count": min(2 + tier // 10, 4), "spacing": 70})
    mission = {"waves": waves}
    # The mini boss: the fan-and-burst one in even missions, the guard of the main boss in the last;
    # from tier 3 on it patrols the top of the
    # screen, so a plane that only sits and fires no longer wins.
    template = "MiniBossGuard" if m == MISSIONS else "MiniBossFan" if m % 2 == 0 else "MiniBoss"
    boss = {"template": template, "sprite": "boss_mini_c%d" % (c + 1),
            "position": [0, -LEVEL_END + MINI_BOSS_Y]}
    if tier >= 3:
        boss["patrol"] = MINI_BOSS_PATROL
    mission["miniBoss"] = boss
    if m == MISSIONS:
        mission["mainBoss"] = {"template": "MainBoss", "sprite": "boss_main_c%d" % (c + 1),
                               "position": [0, -LEVEL_END + MAIN_BOSS_Y], "patrol": MAIN_BOSS_PATROL}
    return mission


def level_data(c):
    """The campaign's ten missions of waves, the mini boss that ends missions 1 to 9 and the main boss of
    mission 10."""
    return {
        "missions": [mission_waves(c, m) for m in range(1, MISSIONS + 1)],
        # The bosses wait at the level's end, where the scrolling stops with them on screen: a boss that
        # scrolled past before it was destroyed would leave the mission without an end.
        "miniBoss": {"template": "MiniBoss", "sprite": "boss_mini_c%d" % (c + 1),
                     "position": [0, -LEVEL_END + MINI_BOSS_Y]},
        "mainBoss": {"template": "MainBoss", "sprite": "boss_main_c%d" % (c + 1),
                     "position": [0, -LEVEL_END + MAIN_BOSS_Y]},
    }


def enemy_template(name, sprite, size, collider, plane_type):
    return obj(name, tag="Enemy", components=[
        comp("SpriteRenderer", Sprite=sprite, Size=[size, size], SortingOrder=2),
        comp("Rigidbody2D", BodyType="Kinematic", GravityScale=0),
        comp("BoxCollider2D", Size=[collider, collider], IsTrigger=True),
        comp("EnemyPlane", PlaneType=plane_type),
    ])


def templates():
    made = {"Enemy" + k.capitalize(): enemy_template("Enemy" + k.capitalize(), "enemy_%s_c1_0" % k, 80, 64,
                                                     "NormalPlane") for k in KINDS}
    made["MiniBoss"] = enemy_template("MiniBoss", "boss_mini_c1", 220, 180, "MiniBoss")
    made["MainBoss"] = enemy_template("MainBoss", "boss_main_c1", 300, 240, "MainBoss")
    return made


ANIMATIONS = {
    "MenuBackground": {"states": [
        {"name": "HalvornBGAnim", "loop": True, "scale": [[0, [1, 1]], [6, [1.06, 1.06]], [12, [1, 1]]]},
        {"name": "HalvornUIScreensBG", "loop": False, "scale": [[0, [1.06, 1.06]], [0.4, [1, 1]]]},
    ]},
    "PlayerPlane": {"states": [
        {"name": "PlayerPlaneCome", "loop": False, "position": [[0, [0, -620]], [1.2, [0, -320]]]},
        {"name": "MissionCompletePlane", "loop": False, "relative": True,
         "position": [[0, [0, 0]], [1.5, [0, 1100]]]},
    ]},
}


def write(path, data, keep_existing=False):
    full = os.path.join(CONTENT, path)
    if keep_existing and os.path.exists(full):
        return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# Desktop keys: Escape presses the back, close, pause or resume button of what is on top; Enter confirms
# a purchase popup. The UI presses only a button nothing is drawn over (key_buttons.py marks them).
KEY_BUTTONS = {
    "UI/Campaigns/BackButton": "escape",
    "UI/Hangar/BackButton": "escape",
    "UI/Resources/BackButton": "escape",
    "UI/MissionHud/TopBar/PauseButton": "escape",
    "UI/Pause/Box/ResumeButton": "escape",
    "UI/Settings/HomeButton": "escape",
    "UI/MissionSelection/BackButton": "escape",
    "UI/PlaneDetails/Box/Close": "escape",
    "UI/UpgradeCost/Box/Enough/Confirm": "enter",
    "UI/UpgradeCost/Box/Enough/Cancel": "escape",
    "UI/UpgradeCost/Box/NotEnough/Close": "both",
    "UI/PlanePurchase/Box/Enough/Buy": "enter",
    "UI/PlanePurchase/Box/NotEnough/Close": "both",
    "UI/AdReward/Box/Close": "both",
    "GameOverlays/Leaderboard/Box/Close": "escape",
    "GameOverlays/Profile/Box/Close": "escape",
}


def main():
    scene_data = scene()
    key_buttons.mark(scene_data["objects"], KEY_BUTTONS)
    write("scene/Main.json", scene_data)
    for c in range(5):
        write("levels/Campaign%d.json" % (c + 1), level_data(c))
    for name, data in templates().items():
        write("templates/%s.json" % name, data, keep_existing=True)
    for name, data in ANIMATIONS.items():
        write("animations/%s.json" % name, data)


if __name__ == "__main__":
    main()
