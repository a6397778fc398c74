"""Ground props, two for each campaign, seen from straight above and lit from the upper left like the
ground: the level places them along its length over the tiles, so each campaign's flight passes its
own landmarks (boats and a lighthouse rock at sea, an oasis and a nomad camp in the desert, a cabin
clearing and a lake jetty in the forest, an iceberg and a research station on the ice, a helipad
roof and a fountain plaza in the city)."""
import math
import random

import shapes
from canvas import Canvas
from paint import linear, radial, rgb, shade, solid

SHADOW = (0.0, 0.0, 0.0, 0.32)


def _soft_shadow(c, contours, dx=4, dy=5, blur=2):
    """A drop shadow of `contours`, down and to the right, with a fainter rim for a soft edge."""
    for k in range(blur, -1, -1):
        grow = 1 + k * 0.04
        c.fill([[(x + dx + (x - contour[0][0]) * (grow - 1), y + dy + (y - contour[0][1]) * (grow - 1))
                 for x, y in contour] for contour in contours], solid((0.0, 0.0, 0.0, 0.32 / (blur + 1))))


def _rough_outline(cx, cy, rx, ry, points, least, spread, rng):
    """A closed outline of `points` (an even number) corners round (cx, cy): each corner's radius is rx (across) or ry
    (down) times least plus a random part of spread, so rocks and ice come out irregular."""
    half = points // 2
    return [(cx + rx * (least + spread * rng.random()) * math.cos(a * math.pi / half),
             cy + ry * (least + spread * rng.random()) * math.sin(a * math.pi / half)) for a in range(points)]


def _palm(c, x, y, r, rng):
    """A palm crown: fronds radiating from the centre."""
    for k in range(7):
        angle = k * 2 * math.pi / 7 + rng.uniform(-0.2, 0.2)
        tip = (x + r * math.cos(angle), y + r * math.sin(angle))
        side = (math.cos(angle + math.pi / 2) * r * 0.22, math.sin(angle + math.pi / 2) * r * 0.22)
        mid = (x + r * 0.5 * math.cos(angle), y + r * 0.5 * math.sin(angle))
        c.fill([[(x, y), (mid[0] + side[0], mid[1] + side[1]), tip, (mid[0] - side[0], mid[1] - side[1])]],
               linear((x, y), tip, [(0.0, rgb("#4f8a2a")), (1.0, rgb("#2f5a1a"))]))
    c.fill([shapes.circle(x, y, r * 0.15)], solid(rgb("#6a4a22")))


def _crown(c, x, y, r, base):
    c.fill([shapes.circle(x + 2, y + 3, r)], solid(SHADOW))
    c.fill([shapes.circle(x, y, r)], radial((x - r * 0.4, y - r * 0.4), r * 1.5, [
        (0.0, shade(base, 0.3)), (1.0, shade(base, -0.35))]))


# ---- sea ----

def boat():
    c = Canvas(72, 128)
    # the wake: a pale V widening behind the hull
    c.fill([[(36, 70), (8, 128), (20, 128), (36, 86), (52, 128), (64, 128)]], solid((1, 1, 1, 0.45)))
    hull = [(36, 8), (50, 30), (52, 78), (46, 92), (26, 92), (20, 78), (22, 30)]
    _soft_shadow(c, [hull], 3, 4, 2)
    c.fill([hull], linear((20, 0), (52, 0), [(0.0, rgb("#f4f4f0")), (1.0, rgb("#b8bcc4"))]))
    c.fill([shapes.rounded_rect(28, 40, 44, 70, 4)], linear((28, 40), (44, 70), [
        (0.0, rgb("#4a7ab0")), (1.0, rgb("#2a4a7a"))]))
    c.fill([shapes.rect(30, 76, 42, 86)], solid(rgb("#c8553a")))
    return c


def lighthouse_rock():
    c = Canvas(132, 132)
    rng = random.Random(71)
    rock = _rough_outline(66, 66, 52, 46, 16, 0.8, 0.2, rng)
    c.fill([[(x + 6, y + 6) for x, y in rock]], solid((1, 1, 1, 0.35)))  # surf
    c.fill([rock], linear((14, 14), (118, 118), [(0.0, rgb("#a09a8a")), (1.0, rgb("#5a5448"))]))
    c.fill([shapes.circle(70, 62, 20)], solid(SHADOW))
    c.fill([shapes.circle(66, 58, 17)], radial((60, 52), 24, [(0.0, rgb("#ffffff")), (1.0, rgb("#d0d0d0"))]))
    c.fill([shapes.circle(66, 58, 11)], solid(rgb("#c8403a")))
    c.fill([shapes.circle(66, 58, 5)], solid(rgb("#ffe680")))
    return c


# ---- desert ----

def oasis():
    c = Canvas(150, 130)
    rng = random.Random(72)
    pool = shapes.ellipse(75, 66, 40, 28)
    c.fill([shapes.ellipse(75, 66, 50, 37)], solid(rgb("#9a8a4a", 0.7)))  # damp sand
    c.fill([pool], radial((66, 58), 50, [(0.0, rgb("#5ac0c8")), (1.0, rgb("#2a7a8a"))]))
    for k in range(6):
        angle = k * 2 * math.pi / 6 + 0.3
        _palm(c, 75 + 52 * math.cos(angle), 66 + 40 * math.sin(angle), 17, rng)
    return c


def camp():
    c = Canvas(140, 110)
    tents = [(36, 38, "#c8553a"), (92, 30, "#e0c070"), (70, 78, "#7a4a8a")]
    for x, y, colour in tents:
        base = rgb(colour)
        square = [(x - 20, y - 16), (x + 20, y - 16), (x + 20, y + 16), (x - 20, y + 16)]
        _soft_shadow(c, [square], 5, 5, 2)
        c.fill([[(x - 20, y - 16), (x, y), (x - 20, y + 16)]], solid(shade(base, 0.15)))
        c.fill([[(x - 20, y - 16), (x + 20, y - 16), (x, y)]], solid(shade(base, 0.3)))
        c.fill([[(x + 20, y - 16), (x + 20, y + 16), (x, y)]], solid(shade(base, -0.25)))
        c.fill([[(x - 20, y + 16), (x + 20, y + 16), (x, y)]], solid(shade(base, -0.4)))
    c.fill([shapes.circle(62, 52, 6)], radial((62, 52), 8, [(0.0, rgb("#ffd060")), (1.0, rgb("#c04010"))]))
    return c


# ---- forest ----

def cabin():
    c = Canvas(140, 140)
    rng = random.Random(73)
    c.fill([shapes.ellipse(70, 70, 62, 56)], radial((60, 60), 70, [
        (0.0, rgb("#8ab85a")), (1.0, rgb("#5a8a3a"))]))  # the clearing
    for _ in range(30):
        angle, d = rng.uniform(0, 2 * math.pi), rng.uniform(50, 62)
        _crown(c, 70 + d * math.cos(angle), 70 + d * 0.9 * math.sin(angle), rng.uniform(7, 11), rgb("#2f6a2a"))
    roof = [(44, 50), (96, 50), (96, 92), (44, 92)]
    _soft_shadow(c, [roof], 6, 6, 2)
    c.fill([[(44, 50), (96, 50), (96, 71), (44, 71)]], solid(rgb("#8a4a2a")))
    c.fill([[(44, 71), (96, 71), (96, 92), (44, 92)]], solid(rgb("#5a2e1a")))
    for y in range(54, 92, 6):
        c.fill([shapes.rect(44, y, 96, y + 1.2)], solid((0, 0, 0, 0.25)))
    c.fill([shapes.rect(84, 54, 90, 62)], solid(rgb("#5a5a5a")))  # the chimney
    return c


def lake_jetty():
    c = Canvas(150, 120)
    c.fill([shapes.ellipse(75, 64, 66, 46)], solid(rgb("#4a6a3a")))  # reeds around the shore
    c.fill([shapes.ellipse(75, 64, 58, 39)], radial((62, 52), 70, [(0.0, rgb("#6ab0d0")), (1.0, rgb("#2a5a7a"))]))
    c.fill([shapes.rect(12, 58, 70, 66)], solid(rgb("#a07a4a")))  # the jetty
    for x in range(14, 70, 7):
        c.fill([shapes.rect(x, 58, x + 1.2, 66)], solid((0, 0, 0, 0.3)))
    c.fill([shapes.ellipse(88, 44, 10, 5, rotation=0.4)], solid(rgb("#c8553a")))  # a rowing boat
    return c


# ---- arctic ----

def iceberg():
    c = Canvas(140, 120)
    rng = random.Random(74)
    berg = _rough_outline(70, 60, 58, 48, 14, 0.7, 0.3, rng)
    c.fill([[(x * 1.06 - 4, y * 1.08 - 5) for x, y in berg]], solid(rgb("#7ab8d8", 0.6)))  # under water
    _soft_shadow(c, [berg], 5, 6, 3)
    c.fill([berg], linear((12, 12), (128, 108), [(0.0, rgb("#ffffff")), (0.6, rgb("#d8eef8")),
                                                 (1.0, rgb("#9ac8e0"))]))
    c.fill([[(70, 60), (berg[2][0], berg[2][1]), (berg[4][0], berg[4][1])]], solid((1, 1, 1, 0.5)))
    return c


def station():
    c = Canvas(150, 110)
    huts = [(40, 40, 44, 26), (100, 36, 36, 24), (72, 80, 52, 22)]
    for x, y, w, h in huts:
        body = shapes.rounded_rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 6)
        _soft_shadow(c, [body], 5, 6, 2)
        c.fill([body], linear((x, y - h / 2), (x, y + h / 2), [(0.0, rgb("#f07040")), (1.0, rgb("#a83a1a"))]))
        c.fill([shapes.rect(x - w / 2 + 4, y - 1, x + w / 2 - 4, y + 1)], solid((1, 1, 1, 0.5)))
    c.fill([shapes.rect(60, 40, 80, 42)], solid(rgb("#404040")))  # walkways
    c.fill([shapes.rect(70, 42, 72, 70)], solid(rgb("#404040")))
    c.fill([shapes.circle(124, 84, 10)], solid(rgb("#e0e0e0")))  # a radar dish
    c.fill([shapes.circle(124, 84, 4)], solid(rgb("#707070")))
    return c


# ---- city ----

def helipad():
    c = Canvas(120, 120)
    roof = [(10, 10), (110, 10), (110, 110), (10, 110)]
    _soft_shadow(c, [roof], 8, 8, 2)
    c.fill([roof], linear((10, 10), (110, 110), [(0.0, rgb("#8a8e96")), (1.0, rgb("#5a5e66"))]))
    c.fill([shapes.circle(60, 60, 40)], solid(rgb("#3a3c42")))
    c.fill([shapes.circle(60, 60, 40), shapes.circle(60, 60, 36)], solid(rgb("#e8d070")))
    for x0, y0, x1, y1 in ((44, 40, 52, 80), (68, 40, 76, 80), (52, 56, 68, 64)):  # the H
        c.fill([shapes.rect(x0, y0, x1, y1)], solid(rgb("#f4f4f4")))
    return c


def plaza():
    c = Canvas(130, 130)
    c.fill([shapes.circle(65, 65, 60)], solid(rgb("#b0a898")))
    for k in range(12):  # paving rings
        c.fill([shapes.circle(65, 65, 60 - k * 4), shapes.circle(65, 65, 59 - k * 4)], solid((0, 0, 0, 0.08)))
    c.fill([shapes.circle(65, 65, 24)], solid(rgb("#8a8478")))
    c.fill([shapes.circle(65, 65, 21)], radial((58, 58), 28, [(0.0, rgb("#8ad0e8")), (1.0, rgb("#3a7aa0"))]))
    c.fill([shapes.circle(65, 65, 5)], solid((1, 1, 1, 0.8)))
    for k in range(4):
        angle = k * math.pi / 2 + math.pi / 4
        _crown(c, 65 + 44 * math.cos(angle), 65 + 44 * math.sin(angle), 9, rgb("#3f7a32"))
    return c


# Per campaign (in campaign order), its two props: (sprite suffix, drawing, what it is).
CAMPAIGN_PROPS = [
    [("boat", boat, "a boat and its wake"), ("lighthouse", lighthouse_rock, "a lighthouse on a rock")],
    [("oasis", oasis, "an oasis pool ringed with palms"), ("camp", camp, "a nomad camp of three tents")],
    [("cabin", cabin, "a log cabin in a clearing"), ("jetty", lake_jetty, "a lake with a jetty and a boat")],
    [("iceberg", iceberg, "an iceberg"), ("station", station, "a research station of three huts")],
    [("helipad", helipad, "a helipad roof"), ("plaza", plaza, "a fountain plaza with trees")],
]


def jobs():
    return [("prop_c%d_%s" % (c + 1, suffix), draw, (), "campaign %d ground prop, %s" % (c + 1, about))
            for c, props in enumerate(CAMPAIGN_PROPS) for suffix, draw, about in props]
