"""Interface art: panels and buttons (9-slice friendly), icons, toggles, bars, banners and the logo."""
import math

import shapes
from aircraft import Drawing
from canvas import Canvas
from font import Font
from paint import linear, radial, rgb, shade, solid

_font = None


def font():
    global _font
    _font = _font or Font()
    return _font


def _rounded_box(width, height, radius, top, bottom, border, border_width=3, gloss=True):
    """A rounded box: vertical gradient body, a border, and a soft gloss on the upper half."""
    c = Canvas(width, height)
    c.fill([shapes.rounded_rect(0.5, 0.5, width - 0.5, height - 0.5, radius)], solid(border))
    b = border_width
    c.fill([shapes.rounded_rect(b, b, width - b, height - b, radius - b)],
           linear((0, b), (0, height - b), [(0.0, top), (1.0, bottom)]))
    if gloss:
        c.fill([shapes.rounded_rect(b + 3, b + 2, width - b - 3, height * 0.48, radius - b - 2)],
               linear((0, b), (0, height * 0.48), [(0.0, (1, 1, 1, 0.35)), (1.0, (1, 1, 1, 0.05))]))
    return c


def panel(top, bottom, border):
    return lambda: _rounded_box(128, 128, 28, rgb(top), rgb(bottom), rgb(border), 4, gloss=False)


def button(width, height, colour):
    base = rgb(colour)
    return lambda: _shadowed(_rounded_box(width, height - 6, 22, shade(base, 0.3), shade(base, -0.2),
                                          shade(base, -0.55), 3), width, height)


def _shadowed(box, width, height):
    c = Canvas(width, height)
    c.fill([shapes.rounded_rect(1, 6, width - 1, height - 0.5, 22)], solid((0, 0, 0, 0.35)))
    c.draw(box, 0, 0)
    return c


def round_button(colour, size=96):
    base = rgb(colour)

    def draw():
        c = Canvas(size, size)
        r = size / 2 - 4
        c.fill([shapes.circle(size / 2, size / 2 + 3, r)], solid((0, 0, 0, 0.35)))
        c.fill([shapes.circle(size / 2, size / 2, r)], solid(shade(base, -0.55)))
        c.fill([shapes.circle(size / 2, size / 2, r - 3)], radial((size * 0.4, size * 0.35), r * 1.4, [
            (0.0, shade(base, 0.35)), (1.0, shade(base, -0.25))]))
        c.fill([shapes.ellipse(size / 2, size * 0.32, r * 0.62, r * 0.34)], solid((1, 1, 1, 0.25)))
        return c

    return draw


def _disc(size, colour):
    c = Canvas(size, size)
    c.fill([shapes.circle(size / 2, size / 2, size / 2 - 4)], solid(colour))
    return c


# ---- icons: white glyphs in a 100-unit box, outlined dark so they read on any button --------------
WHITE = solid(rgb("#ffffff"))


def _speaker(d):
    d.fill([[(14, 38), (30, 38), (50, 20), (50, 80), (30, 62), (14, 62)]], WHITE)


def _bars(d, points, width=9):
    d.stroke(points, width, WHITE)


def _gear(d):
    teeth = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 40 if i % 2 == 0 else 31
        for s in (-0.1, 0.1):
            teeth.append((50 + r * math.cos(a + s), 50 + r * math.sin(a + s)))
    d.fill([teeth, shapes.circle(50, 50, 13)], WHITE)


def _vibration(d):
    d.fill([shapes.rounded_rect(34, 16, 66, 84, 7), shapes.rounded_rect(39, 24, 61, 72, 3)], WHITE)
    for side in (-1, 1):
        for k, reach in ((0, 22), (1, 32)):
            x = 50 + side * reach
            _bars(d, [(x, 34), (x + side * 5, 42), (x, 50), (x + side * 5, 58), (x, 66)], 5)


def _plane_glyph(d, scale=1.0, dx=0.0, dy=0.0):
    half = [(50, 10), (55, 18), (56, 40), (90, 56), (90, 64), (56, 58), (55, 76), (68, 86), (68, 92), (50, 88)]
    d.fill([shapes.transform(shapes.symmetric(half, 50), scale, dx, dy, origin=(50, 50))], WHITE)


def _lock(d):
    d.stroke(shapes.arc(50, 40, 17, 180, 360, 20), 9, WHITE)
    d.fill([shapes.rounded_rect(24, 42, 76, 86, 8), shapes.circle(50, 60, 6)], WHITE)


def _user(d):
    d.fill([shapes.circle(50, 34, 18)], WHITE)
    d.fill([shapes.arc(50, 92, 36, 180, 360, 30)], WHITE)


def _shop(d):
    d.fill([[(14, 24), (26, 24), (34, 62), (78, 62), (86, 34), (30, 34), (28, 28)]], WHITE)
    d.fill([shapes.circle(40, 76, 7), shapes.circle(72, 76, 7)], WHITE)


def _hangar(d):
    d.fill([[(10, 82), (10, 46)] + shapes.arc(50, 46, 40, 180, 360, 24) + [(90, 82), (78, 82), (78, 52), (22, 52),
                                                                          (22, 82)]], WHITE)
    _plane_glyph(d, 0.36, 0, 20)


def _restart(d):
    d.stroke(shapes.arc(50, 52, 28, -60, 220, 30), 10, WHITE)
    d.fill([[(64, 14), (82, 34), (56, 38)]], WHITE)


def _air_support(d):
    _plane_glyph(d, 0.62, -16, 8)
    _plane_glyph(d, 0.62, 16, -8)


def _shield(d):
    d.fill([[(50, 10), (84, 22), (80, 56), (50, 90), (20, 56), (16, 22)],
            [(50, 22), (72, 30), (70, 54), (50, 78)]], WHITE)


def _trophy(d):
    d.fill([[(28, 14), (72, 14), (70, 40)] + shapes.arc(50, 40, 20, 0, 180, 16)[1:] + [(30, 40)]], WHITE)
    d.stroke(shapes.arc(28, 30, 12, 90, 270, 12), 5, WHITE)
    d.stroke(shapes.arc(72, 30, 12, -90, 90, 12), 5, WHITE)
    d.fill([shapes.rect(45, 58, 55, 74), shapes.rounded_rect(30, 74, 70, 86, 3)], WHITE)


def _search(d):
    d.stroke(shapes.arc(42, 42, 22, 0, 360, 40), 9, WHITE)
    d.stroke([(58, 58), (82, 82)], 12, WHITE)


def _video(d):
    d.fill([shapes.rounded_rect(12, 26, 70, 74, 8)], WHITE)
    d.fill([[(74, 44), (90, 32), (90, 68), (74, 56)]], WHITE)


def _list(d):
    for y in (28, 50, 72):
        d.fill([shapes.circle(20, y, 6)], WHITE)
        _bars(d, [(36, y), (84, y)], 10)


def _tag(d):
    d.fill([[(50, 12), (88, 12), (88, 50), (48, 90), (10, 52)], shapes.circle(72, 28, 7)], WHITE)


def _fire_rate(d):
    for x in (30, 50, 70):
        d.fill([[(x - 6, 80), (x - 6, 36), (x, 20), (x + 6, 36), (x + 6, 80)]], WHITE)


def _fire_positions(d):
    for a in (-30, 0, 30):
        t = math.radians(a - 90)
        _bars(d, [(50 + 14 * math.cos(t), 74 + 14 * math.sin(t)), (50 + 58 * math.cos(t), 74 + 58 * math.sin(t))], 8)
    d.fill([shapes.circle(50, 78, 9)], WHITE)


def _bomb(d):
    d.fill([[(44, 14), (56, 14), (60, 24), (60, 64), (50, 78), (40, 64), (40, 24)]], WHITE)
    d.fill([[(40, 64), (30, 86), (44, 78)], [(60, 64), (70, 86), (56, 78)]], WHITE)


def _bomb_damage(d):
    d.fill([shapes.star(50, 50, 42, 20, tips=8)], WHITE)


def _bomb_rate(d):
    _bomb(d)
    d.stroke(shapes.arc(50, 50, 42, 200, 330, 20), 6, WHITE)


def _gavel(d):
    d.fill([shapes.transform(shapes.rounded_rect(30, 14, 70, 38, 5), rotation=-0.6, origin=(50, 26))], WHITE)
    d.stroke([(52, 36), (80, 74)], 9, WHITE)
    d.fill([shapes.rounded_rect(14, 76, 62, 88, 4)], WHITE)


def _mail(d):
    d.fill([shapes.rounded_rect(12, 24, 88, 76, 8), [(18, 30), (82, 30), (50, 56)]], WHITE)


def _key(d):
    d.fill([shapes.circle(32, 50, 20), shapes.circle(32, 50, 8)], WHITE)
    d.fill([[(50, 44), (90, 44), (90, 56), (82, 56), (82, 66), (72, 66), (72, 56), (50, 56)]], WHITE)


def _warning(d):
    d.fill([[(50, 10), (92, 86), (8, 86)], shapes.rounded_rect(46, 34, 54, 64, 3), shapes.circle(50, 74, 5)], WHITE)


def _info(d):
    d.fill([shapes.circle(50, 50, 40), shapes.circle(50, 28, 6), shapes.rounded_rect(44, 40, 56, 76, 3)], WHITE)


ICONS = {
    "pause": lambda d: d.fill([shapes.rounded_rect(24, 18, 42, 82, 4), shapes.rounded_rect(58, 18, 76, 82, 4)], WHITE),
    "play": lambda d: d.fill([[(30, 16), (82, 50), (30, 84)]], WHITE),
    "home": lambda d: d.fill([[(50, 12), (90, 48), (78, 48), (78, 86), (58, 86), (58, 62), (42, 62), (42, 86),
                               (22, 86), (22, 48), (10, 48)]], WHITE),
    "restart": _restart,
    "next": lambda d: d.fill([[(16, 18), (52, 50), (16, 82)], [(48, 18), (84, 50), (48, 82)]], WHITE),
    "settings": _gear,
    "sound_on": lambda d: (_speaker(d), d.stroke(shapes.arc(52, 50, 16, -50, 50, 12), 6, WHITE),
                           d.stroke(shapes.arc(52, 50, 30, -50, 50, 16), 6, WHITE)),
    "sound_off": lambda d: (_speaker(d), _bars(d, [(60, 36), (84, 64)], 7), _bars(d, [(84, 36), (60, 64)], 7)),
    "vibration_on": _vibration,
    "vibration_off": lambda d: (_vibration(d), d.stroke([(14, 86), (86, 14)], 8, solid(rgb("#ff4a3a")))),
    "shield": _shield,
    "air_support": _air_support,
    "hangar": _hangar,
    "shop": _shop,
    "lock": _lock,
    "star": lambda d: d.fill([shapes.star(50, 53, 44, 19)], solid(rgb("#ffd23a"))),
    "back": lambda d: d.fill([[(12, 50), (46, 16), (46, 36), (88, 36), (88, 64), (46, 64), (46, 84)]], WHITE),
    "close": lambda d: (_bars(d, [(22, 22), (78, 78)], 14), _bars(d, [(78, 22), (22, 78)], 14)),
    "user": _user,
    "trophy": _trophy,
    "search": _search,
    "check": lambda d: _bars(d, [(16, 52), (40, 76), (86, 26)], 14),
    "video": _video,
    "list": _list,
    "sell": _tag,
    "buy": _shop,
    "fire_power": lambda d: d.fill([[(40, 86), (40, 30), (50, 10), (60, 30), (60, 86)]], WHITE),
    "fire_rate": _fire_rate,
    "fire_positions": _fire_positions,
    "defence": _shield,
    "bomb_rate": _bomb_rate,
    "bomb_damage": _bomb_damage,
    "auction": _gavel,
    "plus": lambda d: (d.fill([shapes.rounded_rect(42, 14, 58, 86, 4)], WHITE),
                       d.fill([shapes.rounded_rect(14, 42, 86, 58, 4)], WHITE)),
    "minus": lambda d: d.fill([shapes.rounded_rect(14, 42, 86, 58, 4)], WHITE),
    "mail": _mail,
    "key": _key,
    "warning": _warning,
    "info": _info,
}


def icon(name, size=64):
    def draw():
        d = Drawing(size, 4)
        ICONS[name](d)
        d.canvas.outline(max(1.5, size / 32), rgb("#1c2233"))
        d.canvas.shadow(0, 2, 1, 0.4)
        return d.canvas

    return draw


def toggle(on):
    def draw():
        c = Canvas(96, 48)
        track = rgb("#3cc45a") if on else rgb("#7a808c")
        c.fill([shapes.rounded_rect(1, 3, 95, 45, 21)], solid(shade(track, -0.5)))
        c.fill([shapes.rounded_rect(3, 5, 93, 43, 19)], linear((0, 5), (0, 43), [(0.0, shade(track, -0.2)),
                                                                                (1.0, shade(track, 0.2))]))
        x = 71 if on else 25
        c.fill([shapes.circle(x, 25, 18)], solid((0, 0, 0, 0.3)))
        c.fill([shapes.circle(x, 23, 17)], radial((x - 5, 17), 24, [(0.0, rgb("#ffffff")), (1.0, rgb("#cfd6e0"))]))
        return c

    return draw


def checkbox(on):
    def draw():
        c = Canvas(48, 48)
        c.fill([shapes.rounded_rect(2, 2, 46, 46, 9)], solid(rgb("#1c2233")))
        c.fill([shapes.rounded_rect(5, 5, 43, 43, 7)], solid(rgb("#3cc45a") if on else rgb("#f2f4f8")))
        if on:
            c.stroke([(13, 25), (21, 33), (36, 15)], 6, solid(rgb("#ffffff")))
        return c

    return draw


def bar(width, height, top, bottom, frame=False):
    def draw():
        if frame:
            c = Canvas(width, height)
            r = height / 2
            c.fill([shapes.rounded_rect(0.5, 0.5, width - 0.5, height - 0.5, r)], solid(rgb("#0e1220")))
            c.fill([shapes.rounded_rect(3, 3, width - 3, height - 3, r - 3)], solid(rgb("#2a3146")))
            c.fill([shapes.rounded_rect(0.5, 0.5, width - 0.5, height - 0.5, r),
                    shapes.rounded_rect(2.5, 2.5, width - 2.5, height - 2.5, r - 2)], solid(rgb("#c8d2e6")))
            return c
        return _rounded_box(width, height, height / 2 - 3, rgb(top), rgb(bottom), shade(rgb(bottom), -0.4), 1)

    return draw


def banner(text):
    def draw():
        c = Canvas(540, 96)
        c.fill([shapes.rect(0, 8, 540, 88)], solid((0.55, 0.04, 0.04, 0.88)))
        for x in range(-40, 560, 40):  # hazard stripes along both edges
            for y0, y1 in ((8, 20), (76, 88)):
                c.fill([[(x, y1), (x + 20, y0), (x + 40, y0), (x + 20, y1)]], solid(rgb("#ffd23a")))
        c.fill([shapes.rect(0, 8, 540, 10), shapes.rect(0, 86, 540, 88)], solid(rgb("#1c1010")))
        if text:
            size = 40
            w = font().width(text, size, 2)
            letters = font().text(text, size, 270 - w / 2, 62, 2)
            c.fill(letters, solid(rgb("#ffffff")))
        return c

    return draw


def logo():
    c = Canvas(480, 240)
    f = font()
    wing = [(240, 40), (300, 52), (460, 64), (440, 78), (300, 84), (240, 92)]
    c.fill([shapes.symmetric(wing, 240)], linear((0, 40), (0, 92), [(0.0, rgb("#bfe4ff")), (1.0, rgb("#3a7ad0"))]))
    c.fill([shapes.star(240, 66, 34, 14)], linear((0, 30), (0, 100), [(0.0, rgb("#fff2a0")), (1.0, rgb("#f0a020"))]))
    for text, size, baseline, top, bottom in (("SKYWARD", 70, 160, "#fff3b0", "#f59a1a"),
                                               ("SALVAGE", 52, 222, "#e8f4ff", "#6ab0ff")):
        w = f.width(text, size, 3)
        c.fill(f.text(text, size, 240 - w / 2, baseline, 3), linear((0, baseline - size * 0.75), (0, baseline), [
            (0.0, rgb(top)), (1.0, rgb(bottom))]))
    c.outline(4, rgb("#1a1e34"))
    c.shadow(0, 5, 3, 0.5)
    return c


def menu_background():
    """The sky behind the menu panels: a deep gradient with faint light rays."""
    c = Canvas(540, 960)
    c.fill([shapes.rect(0, 0, 540, 960)], linear((0, 0), (0, 960), [
        (0.0, rgb("#0d1a3a")), (0.55, rgb("#1f4f8f")), (1.0, rgb("#5aa0d8"))]))
    for i in range(7):
        a = math.radians(60 + i * 10)
        tip = (270 + 1400 * math.cos(a), -200 + 1400 * math.sin(a))
        side = (270 + 1400 * math.cos(a + 0.05), -200 + 1400 * math.sin(a + 0.05))
        c.fill([[(270, -200), tip, side]], solid((1, 1, 1, 0.035)))
    return c


def spinner():
    """The busy indicator: a ring of twelve dots fading round twice, so that it looks the same after half a
    turn (the spinners ease half a turn and start again)."""
    c = Canvas(64, 64)
    for i in range(12):
        a = 2 * math.pi * i / 12 - math.pi / 2
        k = i % 6
        c.fill([shapes.circle(32 + 24 * math.cos(a), 32 + 24 * math.sin(a), 3 + 2.5 * k / 5)],
               solid((1, 1, 1, 0.2 + 0.8 * k / 5)))
    return c


def frame_card(width, height, picture, title, title_font):
    """A rounded card showing `picture` (a paint) with a dark title strip along its bottom edge."""
    c = Canvas(width, height)
    c.fill([shapes.rounded_rect(0.5, 0.5, width - 0.5, height - 0.5, 18)], solid(rgb("#1c2233")))
    c.fill([shapes.rounded_rect(4, 4, width - 4, height - 4, 15)], picture)
    c.fill([shapes.rect(4, height - 40, width - 4, height - 4)], solid((0.05, 0.07, 0.12, 0.6)), mode="atop")
    size = 24
    w = title_font.width(title, size, 2)
    c.fill(title_font.text(title, size, width / 2 - w / 2, height - 13, 2), solid(rgb("#ffffff")))
    c.fill([shapes.rounded_rect(0.5, 0.5, width - 0.5, height - 0.5, 18),
            shapes.rounded_rect(3, 3, width - 3, height - 3, 16)], solid(rgb("#c8d2e6")))
    return c


def level_slot(kind):
    colours = {"unlocked": "#3a8ae0", "locked": "#5a606c", "selected": "#f0a020"}

    def draw():
        border, width = (rgb("#fff2a0"), 6) if kind == "selected" else (rgb("#1c2233"), 3)
        return _rounded_box(96, 96, 20, shade(rgb(colours[kind]), 0.3), shade(rgb(colours[kind]), -0.2), border,
                            width)

    return draw


def avatar():
    c = Canvas(96, 96)
    c.fill([shapes.circle(48, 48, 46)], linear((0, 0), (0, 96), [(0.0, rgb("#5a7ab0")), (1.0, rgb("#2a3a60"))]))
    d = Drawing(96, 14)
    _user(d)
    c.draw(d.canvas, 0, 4)
    c.fill([shapes.circle(48, 48, 47), shapes.circle(48, 48, 44)], solid(rgb("#c8d2e6")))
    return c


def jobs():
    out = [
        ("panel_dark", panel("#26324f", "#161d33", "#8fa6d8"), (), "dark rounded panel 128x128, 9-slice border 32"),
        ("panel_light", panel("#fdf8ec", "#e8dcc0", "#8a6a3a"), (), "light rounded panel 128x128, 9-slice 32"),
        ("input_field", lambda: _rounded_box(128, 56, 14, rgb("#ffffff"), rgb("#eef1f6"), rgb("#8a94aa"), 2,
                                             gloss=False), (), "text input field 128x56, 9-slice 16"),
        ("button_primary", button(192, 78, "#f59a1a"), (), "primary button 192x78 (orange), 9-slice 26"),
        ("button_secondary", button(192, 78, "#3a7ad0"), (), "secondary button 192x78 (blue), 9-slice 26"),
        ("button_danger", button(192, 78, "#d83a3a"), (), "red button 192x78, 9-slice 26"),
        ("button_disabled", button(192, 78, "#7a808c"), (), "disabled button 192x78 (grey), 9-slice 26"),
        ("button_round", round_button("#3cc45a"), (), "round button 96x96 (green)"),
        ("button_round_secondary", round_button("#3a7ad0"), (), "round button 96x96 (blue)"),
        ("support_gauge", lambda: _disc(96, (0.05, 0.07, 0.12, 0.6)), (),
         "dark disc 96x96 laid over a support button and filled radially while it recharges"),
        ("nav_button", lambda: _rounded_box(128, 96, 18, rgb("#33415f"), rgb("#1e2740"), rgb("#0e1220"), 3), (),
         "bottom bar button, normal, 128x96"),
        ("nav_button_selected", lambda: _rounded_box(128, 96, 18, rgb("#ffc04a"), rgb("#e07a10"), rgb("#5a2a00"),
                                                     3), (), "bottom bar button, selected, 128x96"),
        ("tab", lambda: _rounded_box(160, 64, 16, rgb("#33415f"), rgb("#232d48"), rgb("#0e1220"), 2), (),
         "marketplace tab, normal, 160x64, 9-slice 20"),
        ("tab_selected", lambda: _rounded_box(160, 64, 16, rgb("#5aa8ff"), rgb("#2a6ad0"), rgb("#0e1a40"), 2), (),
         "marketplace tab, selected, 160x64, 9-slice 20"),
        ("list_row", lambda: _rounded_box(128, 96, 16, rgb("#2e3a5a"), rgb("#253049"), rgb("#4a5a82"), 2,
                                          gloss=False), (), "list row background 128x96, 9-slice 24"),
        ("toggle_on", toggle(True), (), "on/off switch, on, 96x48"),
        ("toggle_off", toggle(False), (), "on/off switch, off, 96x48"),
        ("checkbox_on", checkbox(True), (), "check box, ticked, 48x48"),
        ("checkbox_off", checkbox(False), (), "check box, empty, 48x48"),
        ("progress_frame", bar(320, 32, None, None, frame=True), (), "progress bar frame 320x32, 9-slice 16"),
        ("progress_fill", bar(320, 32, "#ffe070", "#f0a020"), (), "progress bar fill 320x32 (gold)"),
        ("health_frame", bar(200, 20, None, None, frame=True), (), "health bar frame 200x20, 9-slice 10"),
        ("health_fill", bar(200, 20, "#8af07a", "#2aa04a"), (), "health bar fill 200x20 (green)"),
        ("boss_health_fill", bar(200, 20, "#ff8a7a", "#c0202a"), (), "boss health bar fill 200x20 (red)"),
        ("banner_warning", banner(""), (), "warning banner 540x96 with hazard stripes, no text"),
        ("banner_mini_boss", banner("MINI BOSS INCOMING"), (), "warning banner: mini boss arriving"),
        ("banner_main_boss", banner("BOSS INCOMING"), (), "warning banner: main boss arriving"),
        ("banner_low_health", banner("LOW HEALTH"), (), "warning banner: low health"),
        ("logo", logo, (), "title logo 'Skyward Salvage' 480x240"),
        ("level_slot_unlocked", level_slot("unlocked"), (), "mission slot, unlocked, 96x96"),
        ("level_slot_locked", level_slot("locked"), (), "mission slot, locked, 96x96"),
        ("level_slot_selected", level_slot("selected"), (), "mission slot, next to play, 96x96"),
        ("avatar", avatar, (), "player picture placeholder 96x96"),
        ("menu_background", menu_background, (), "sky gradient behind the menu panels, 540x960"),
        ("spinner", spinner, (), "busy indicator ring of dots fading round twice 64x64, rotated while waiting"),
    ]
    out += [("icon_" + name, icon(name), (), "icon '%s', white glyph 64x64" % name.replace("_", " "))
            for name in ICONS]
    return out
