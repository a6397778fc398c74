"""Resource pickups, one recognisable icon per resource kind on a coloured badge, and the coin."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import resource_kinds  # noqa: E402
import shapes  # noqa: E402
from aircraft import Drawing  # noqa: E402
from font import Font  # noqa: E402
from paint import linear, radial, rgb, shade, solid, with_alpha  # noqa: E402

_font = None


def _label(d, text, x, y, size, colour):
    global _font
    _font = _font or Font()
    w = _font.width(text, size)
    contours = _font.text(text, size, x - w / 2, y + size * 0.36)
    d.fill(contours, solid(colour))


def _metal(d, contours, colour):
    d.surface(contours, colour, light=0.55, dark=-0.45)


def _badge(d, colour):
    c = rgb(colour)
    d.fill([shapes.circle(50, 50, 47)], radial(d.pt(42, 38), 58 * d.k, [(0.0, shade(c, 0.35)), (0.7, c),
                                                                       (1.0, shade(c, -0.45))]))
    d.fill([shapes.circle(50, 50, 47), shapes.circle(50, 50, 42)], solid(with_alpha(shade(c, 0.6), 0.8)))


def _barrel(d, colour, symbol):
    c = rgb(colour)
    d.cylinder([shapes.rounded_rect(30, 20, 70, 82, 6)], c, 50, 20)
    for y in (31, 51, 71):
        d.fill([shapes.rect(30, y - 2, 70, y + 2)], solid(shade(c, -0.45)), mode="atop")
    d.fill([shapes.ellipse(50, 20, 20, 4)], solid(shade(c, 0.3)))
    symbol(d, 50, 51, 9)


def _drop(d, x, y, r, colour):
    points = [(x, y - r * 1.7)] + [(x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a)))
                                    for a in range(-30, 211, 12)]
    d.fill([points], solid(rgb(colour)))


def _flame(d, x, y, r, colour="#ff5a1a"):
    outer = [(x, y - r * 1.8), (x + r * 0.6, y - r * 0.7), (x + r, y + r * 0.1)] + \
            [(x + r * math.cos(math.radians(a)), y + r * 0.2 + r * 0.8 * math.sin(math.radians(a)))
             for a in range(0, 181, 15)] + [(x - r, y + r * 0.1), (x - r * 0.3, y - r * 0.9)]
    d.fill([outer], linear(d.pt(x, y - r * 1.8), d.pt(x, y + r), [(0.0, rgb("#ffe04a")), (1.0, rgb(colour))]))
    d.fill([shapes.ellipse(x, y + r * 0.35, r * 0.42, r * 0.55)], solid(rgb("#fff2a0")))


def _crate(d, symbol):
    wood = rgb("#b07a3e")
    d.surface([shapes.rect(22, 24, 78, 80)], wood, light=0.3, dark=-0.3)
    dark = solid(shade(wood, -0.45))
    for x0, y0, x1, y1 in ((22, 24, 78, 30), (22, 74, 78, 80), (22, 24, 28, 80), (72, 24, 78, 80)):
        d.fill([shapes.rect(x0, y0, x1, y1)], dark)
    d.stroke([(28, 30), (72, 74)], 4, dark)
    d.fill([shapes.circle(50, 52, 15)], solid(rgb("#f1e3c2")))
    symbol(d, 50, 55, 9)


def _ingot(d, colour, text):
    c = rgb(colour)
    top = [(30, 34), (70, 34), (80, 48), (20, 48)]
    front = [(20, 48), (80, 48), (76, 72), (24, 72)]
    d.fill([top], solid(shade(c, 0.45)))
    _metal(d, [front], c)
    _label(d, text, 50, 60, 18, shade(c, -0.55))


def _bullets(d, tip, band=None):
    for i, x in enumerate((34, 50, 66)):
        y = 26 + (i % 2) * 6
        d.surface([shapes.rect(x - 6, y + 14, x + 6, y + 50)], rgb("#d9a93a"), light=0.5, dark=-0.4)
        d.fill([[(x - 6, y + 14), (x - 5, y + 4), (x, y - 6), (x + 5, y + 4), (x + 6, y + 14)]], solid(rgb(tip)))
        if band:
            d.fill([shapes.rect(x - 6, y + 12, x + 6, y + 16)], solid(rgb(band)))
        d.fill([shapes.rect(x - 7, y + 48, x + 7, y + 52)], solid(rgb("#9a7224")))


def _chip(d, body, pins, glow=None):
    if glow:
        d.fill([shapes.circle(50, 50, 34)], radial(d.pt(50, 50), 34 * d.k, [(0.0, with_alpha(rgb(glow), 0.9)),
                                                                             (1.0, with_alpha(rgb(glow), 0.0))]))
    for i in range(5):
        o = 30 + i * 10
        for x0, y0, x1, y1 in ((o - 2, 18, o + 2, 30), (o - 2, 70, o + 2, 82), (18, o - 2, 30, o + 2),
                               (70, o - 2, 82, o + 2)):
            d.fill([shapes.rect(x0, y0, x1, y1)], solid(rgb(pins)))
    _metal(d, [shapes.rounded_rect(27, 27, 73, 73, 4)], rgb(body))
    d.fill([shapes.rounded_rect(38, 38, 62, 62, 3)], solid(shade(rgb(body), -0.4)))


def _blade(d, a, b, width, colour):
    d.stroke([a, b], width, solid(rgb(colour)))


def _broken(d, points, colour):
    _metal(d, [points], rgb(colour))


def plane_engine(d):
    for i in range(7):
        t = 2 * math.pi * i / 7
        tip = (50 + 30 * math.cos(t), 50 + 30 * math.sin(t))
        d.stroke([(50, 50), tip], 11, solid(rgb("#5a5e66")))
        d.stroke([(50 + 18 * math.cos(t), 50 + 18 * math.sin(t)), tip], 7, solid(rgb("#9aa0aa")))
    _metal(d, [shapes.circle(50, 50, 15)], rgb("#c0c4cc"))
    d.fill([shapes.circle(50, 50, 6)], solid(rgb("#404248")))


def helicopter_engine(d):
    _metal(d, [shapes.rounded_rect(18, 44, 82, 74, 12)], rgb("#8a949e"))
    for x in (32, 44, 56, 68):
        d.fill([shapes.rect(x - 1.5, 44, x + 1.5, 74)], solid(rgb("#4c545c")), mode="atop")
    d.fill([shapes.ellipse(18, 59, 6, 15)], solid(rgb("#2c3036")))
    d.fill([shapes.rect(46, 20, 54, 44)], solid(rgb("#5a626a")))
    d.stroke([(22, 22), (78, 22)], 5, solid(rgb("#30343a")))
    d.fill([shapes.circle(50, 22, 6)], solid(rgb("#c0c8d0")))


def wood(d):
    bark, core = rgb("#7a4a22"), rgb("#e3b676")
    for x, y in ((34, 62), (66, 62), (50, 36)):
        d.fill([shapes.circle(x, y, 16)], solid(bark))
        d.fill([shapes.circle(x, y, 13)], radial(d.pt(x, y), 13 * d.k, [(0.0, shade(core, 0.2)), (1.0, core)]))
        for r in (4, 8, 11):
            d.stroke(shapes.arc(x, y, r, 0, 360, 24), 0.8, solid(with_alpha(shade(core, -0.5), 0.8)))


def plane_parts(d):
    _metal(d, [[(20, 58), (80, 46), (82, 56), (24, 70)]], rgb("#7fa6c8"))
    for t in (0, 120, 240):
        a = math.radians(t - 90)
        _blade(d, (50, 40), (50 + 24 * math.cos(a), 40 + 24 * math.sin(a)), 8, "#3a3e44")
    d.fill([shapes.circle(50, 40, 6)], solid(rgb("#e0c040")))


def shield(d):
    outline = [(50, 18), (78, 28), (76, 54), (50, 84), (24, 54), (22, 28)]
    _metal(d, [outline], rgb("#2f7fd8"))
    d.fill([[(50, 24), (72, 32), (70, 53), (50, 76)]], solid(with_alpha(rgb("#ffffff"), 0.25)), mode="atop")
    d.fill([shapes.star(50, 48, 15, 6.5)], solid(rgb("#f2d040")))


def broken_plane_parts(d):
    _broken(d, [(16, 44), (62, 32), (66, 38), (58, 44), (68, 50), (60, 56), (70, 62), (22, 66)], "#8c96a0")
    _broken(d, [(74, 38), (86, 34), (88, 58), (78, 62), (72, 56), (80, 50)], "#6c767f")
    d.fill([shapes.circle(30, 55, 4)], solid(rgb("#d03030")), mode="atop")
    for x, y in ((40, 48), (46, 58)):
        d.fill([shapes.circle(x, y, 2)], solid(rgb("#3a3e44")), mode="atop")


def broken_helicopter_parts(d):
    _broken(d, [(14, 40), (52, 34), (56, 40), (50, 44), (56, 48), (16, 50)], "#6f7a5a")
    _broken(d, [(60, 52), (86, 46), (88, 56), (62, 62), (66, 56)], "#6f7a5a")
    d.fill([shapes.circle(40, 70, 9)], solid(rgb("#3a3e44")))
    d.fill([shapes.regular(40, 70, 5, 6)], solid(rgb("#a0a6ae")))


def helicopter_parts(d):
    for t in (45, 135, 225, 315):
        a = math.radians(t)
        _blade(d, (50, 50), (50 + 34 * math.cos(a), 50 + 34 * math.sin(a)), 9, "#4a5a3a")
        _blade(d, (50 + 10 * math.cos(a), 50 + 10 * math.sin(a)), (50 + 30 * math.cos(a), 50 + 30 * math.sin(a)),
               3, "#7f9460")
    _metal(d, [shapes.circle(50, 50, 10)], rgb("#b8bec6"))


def weapon(d):
    dark = rgb("#3a3f46")
    _metal(d, [shapes.rect(14, 40, 84, 48)], rgb("#5c636c"))
    _metal(d, [shapes.rounded_rect(40, 36, 74, 56, 3)], dark)
    d.fill([[(46, 54), (56, 54), (52, 74), (42, 74)]], solid(shade(dark, -0.2)))
    d.fill([[(70, 44), (90, 46), (90, 62), (82, 62), (72, 54)]], solid(rgb("#7a4a22")))
    d.fill([shapes.rect(20, 36, 24, 40)], solid(dark))


def plasma(d):
    d.fill([shapes.circle(50, 50, 30)], radial(d.pt(50, 50), 30 * d.k, [
        (0.0, (1, 1, 1, 1)), (0.35, rgb("#e07aff")), (0.8, with_alpha(rgb("#8a2be2"), 0.8)),
        (1.0, with_alpha(rgb("#8a2be2"), 0.0))]))
    for a in range(0, 360, 60):
        t = math.radians(a)
        d.stroke([(50 + 10 * math.cos(t), 50 + 10 * math.sin(t)),
                  (50 + 20 * math.cos(t + 0.5), 50 + 20 * math.sin(t + 0.5)),
                  (50 + 27 * math.cos(t + 0.2), 50 + 27 * math.sin(t + 0.2))], 1.6, solid(rgb("#ffffff", 0.8)))


def steel(d):
    c = rgb("#7f93a8")
    _metal(d, [[(20, 24), (80, 24), (80, 34), (56, 34), (56, 66), (80, 66), (80, 76), (20, 76), (20, 66),
                (44, 66), (44, 34), (20, 34)]], c)


def aluminium(d):
    c = rgb("#d4dde6")
    for i in range(3):
        y = 60 - i * 9
        d.fill([[(22, y), (70, y - 4), (80, y + 4), (32, y + 8)]], solid(shade(c, 0.1 - 0.15 * i)))
        d.fill([[(32, y + 8), (80, y + 4), (80, y + 7), (32, y + 11)]], solid(shade(c, -0.4)))
    _label(d, "Al", 52, 78, 18, rgb("#3c4a5a"))


def electronics(d):
    _chip(d, "#2f8a3f", "#d8c070")
    for x0, y0, x1, y1 in ((30, 34, 44, 34), (56, 66, 70, 66)):
        d.stroke([(x0, y0), (x1, y1)], 1.5, solid(rgb("#b0f0a0")))


def advanced_electronics(d):
    _chip(d, "#2456b0", "#f0c040", glow="#5ad8ff")
    d.fill([shapes.rounded_rect(42, 42, 58, 58, 2)], radial(d.pt(50, 50), 9 * d.k, [(0.0, rgb("#e8ffff")),
                                                                                     (1.0, rgb("#3ac0ff"))]))


ICONS = [  # resource-vector order
    ("PlaneEngine", "#3a6ec0", plane_engine, "radial plane engine"),
    ("BarrelOfOil", "#d89a2a", lambda d: _barrel(d, "#2b2d33", lambda d, x, y, r: _drop(d, x, y, r, "#f0f0f0")),
     "black barrel with an oil drop"),
    ("BrokenHelicopterParts", "#a04a3a", broken_helicopter_parts, "snapped rotor blade and a nut"),
    ("HelicopterEngine", "#2a9a8a", helicopter_engine, "turbine with a rotor mast"),
    ("Wood", "#4a9a3a", wood, "three stacked logs"),
    ("CrateOfGas", "#e07a2a", lambda d: _crate(d, _flame), "wooden crate with a flame"),
    ("CrateOfOil", "#d0b030", lambda d: _crate(d, lambda d, x, y, r: _drop(d, x, y, r, "#1c1c20")),
     "wooden crate with an oil drop"),
    ("PlaneParts", "#4aa0e0", plane_parts, "propeller and a wing panel"),
    ("Shield", "#2ac0d8", shield, "shield with a star"),
    ("Iron", "#6a6e78", lambda d: _ingot(d, "#8a8e96", "Fe"), "dark ingot marked Fe"),
    ("BrokenPlaneParts", "#8a5a3a", broken_plane_parts, "torn wing panel"),
    ("Ammunition", "#7a8a3a", lambda d: _bullets(d, "#b87333"), "three brass cartridges"),
    ("Electronics", "#6ab03a", electronics, "green circuit chip"),
    ("Weapon", "#4a5a6a", weapon, "machine gun"),
    ("Plasma", "#7a3ac0", plasma, "glowing plasma orb"),
    ("BarrelOfGas", "#c03a3a", lambda d: _barrel(d, "#d83a2a", _flame), "red barrel with a flame"),
    ("HelicopterParts", "#3a8a6a", helicopter_parts, "four-blade rotor"),
    ("Steel", "#3a6a9a", steel, "steel I-beam"),
    ("Titanium", "#4a4ab0", lambda d: _ingot(d, "#c8d0e0", "Ti"), "silver ingot marked Ti"),
    ("ArmorPiercingRounds", "#b02a3a", lambda d: _bullets(d, "#1c1c20", band="#e02a2a"),
     "cartridges with black tips and red bands"),
    ("AdvancedElectronics", "#1a3a8a", advanced_electronics, "glowing blue processor"),
    ("Aluminium", "#8aa0b8", aluminium, "light metal sheets marked Al"),
]

assert [icon[0] for icon in ICONS] == resource_kinds.CODE_NAMES, "ICONS must follow the catalogue's resource kinds"


def resource_icon(index, size):
    _, badge, draw, _ = ICONS[index]
    d = Drawing(size, 3)
    _badge(d, badge)
    draw(d)
    d.canvas.outline(1.4, rgb("#14161c"))
    return d.canvas


def coin(size):
    d = Drawing(size, 2)
    gold = rgb("#f2c230")
    d.fill([shapes.circle(50, 50, 48)], solid(shade(gold, -0.45)))
    d.fill([shapes.circle(50, 48, 45)], radial(d.pt(38, 34), 60 * d.k, [(0.0, rgb("#fff3b0")), (0.5, gold),
                                                                       (1.0, shade(gold, -0.3))]))
    d.fill([shapes.circle(50, 48, 34), shapes.circle(50, 48, 30)], solid(shade(gold, -0.3)))
    d.fill([shapes.star(50, 49, 22, 9)], solid(shade(gold, -0.35)))
    d.fill([shapes.star(50, 47, 21, 8.5)], linear(d.pt(50, 26), d.pt(50, 70), [(0.0, rgb("#fff6c8")),
                                                                                  (1.0, rgb("#f7b81a"))]))
    d.canvas.outline(1.0, rgb("#5a3a08"))
    return d.canvas


def jobs():
    out = [(sprite, resource_icon, (i, 64), "pickup %s (resource %d): %s" % (ICONS[i][0], i, ICONS[i][3]))
           for i, sprite in enumerate(resource_kinds.SPRITES)]
    out.append(("coin", coin, (48,), "gold coin of the ad-reward burst"))
    out.append(("icon_coin", coin, (64,), "coin icon for balances and prices"))
    return out
