"""Scrolling ground for the five campaigns (540 wide, repeating every 960 pixels down), and clouds.

The ground colour is a function of position evaluated at half resolution and smoothly enlarged; crisp
details (trees, buildings, rocks) are then drawn as shapes, repeated across the tile seam."""
import math
import random

import shapes
from canvas import Canvas, box_blur
from noise import Fractal, smoothstep, wave
from paint import linear, mix, radial, rgb, shade, solid

W, H = 540, 960


def ground(colour_at, step=2):
    """Evaluates colour_at(u, v) on a coarse grid and fills a W x H canvas by bilinear enlargement."""
    gw, gh = W // step + 1, H // step
    grid = [[colour_at(gx * step / W, gy * step / H) for gx in range(gw)] for gy in range(gh)]
    c = Canvas(W, H)
    for y in range(H):
        fy = (y / step)
        iy = int(fy)
        ty = fy - iy
        row0, row1 = grid[iy % gh], grid[(iy + 1) % gh]
        for x in range(W):
            fx = x / step
            ix = min(int(fx), gw - 2)
            tx = fx - ix
            a, b, cc, d = row0[ix], row0[ix + 1], row1[ix], row1[ix + 1]
            p = y * W + x
            top = [a[i] + (b[i] - a[i]) * tx for i in range(3)]
            bottom = [cc[i] + (d[i] - cc[i]) * tx for i in range(3)]
            c.r[p], c.g[p], c.b[p] = (top[i] + (bottom[i] - top[i]) * ty for i in range(3))
            c.a[p] = 1.0
    return c


def wrapped(canvas, y, reach, draw):
    """Calls draw(dy) once, and again shifted by a tile height when the shape crosses the seam."""
    draw(0)
    if y - reach < 0:
        draw(H)
    if y + reach > H:
        draw(-H)


def _palette_blend(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, smoothstep(t0, t1, t))
    return stops[-1][1]


def _trees(canvas, rng, count, area, colours, radius=(7, 13)):
    """Round tree crowns lit from the upper left, each with a soft shadow."""
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if not area(x / W, y / H):
            continue
        r = rng.uniform(*radius)
        base = rgb(rng.choice(colours))

        def draw(dy, x=x, y=y, r=r, base=base):
            canvas.fill([shapes.circle(x + r * 0.35, y + dy + r * 0.45, r)], solid((0, 0, 0, 0.28)))
            canvas.fill([shapes.circle(x, y + dy, r)], radial((x - r * 0.4, y + dy - r * 0.4), r * 1.5, [
                (0.0, shade(base, 0.35)), (0.6, base), (1.0, shade(base, -0.4))]))

        wrapped(canvas, y, r * 2, draw)


def sea():
    land = Fractal(11, 3, 5)
    detail = Fractal(12, 12, 20, octaves=3)
    deep, mid, shallow = rgb("#0d3f78"), rgb("#1766a8"), rgb("#2fb6c8")
    stops = [(0.0, deep), (0.52, mid), (0.585, rgb("#1f86b8")), (0.61, shallow), (0.628, rgb("#e9d9a0")),
             (0.645, rgb("#d8c48a")), (0.67, rgb("#5e9a3c")), (1.0, rgb("#2f6a28"))]

    def height(u, v):
        return land.at(u, v) * 0.85 + detail.at(u, v) * 0.15 + 0.06 * math.sin(u * 9 + wave(v) * 2)

    def colour(u, v):
        h = height(u, v)
        c = _palette_blend(stops, h)
        ripple = 0.025 * math.sin(u * 140 + 22 * detail.at(u, v) + wave(v * 30))
        return shade(c, ripple) if h < 0.61 else shade(c, (detail.at(u, v) - 0.5) * 0.25)

    c = ground(colour)
    rng = random.Random(13)
    _trees(c, rng, 2400, lambda u, v: height(u, v) > 0.69,
           ["#2f7a2a", "#3f8a32", "#276a24"], (5, 9))
    for _ in range(160):  # foam flecks on the open water
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        if land.at(x / W, y / H) < 0.55:
            c.fill([shapes.ellipse(x, y, rng.uniform(3, 7), 1.2)], solid((1, 1, 1, 0.35)))
    return c


def desert():
    dunes = Fractal(21, 4, 6)
    grit = Fractal(22, 30, 50, octaves=2)
    sand, light, dark = rgb("#d9b26a"), rgb("#f0d594"), rgb("#a57a3e")

    def colour(u, v):
        n = dunes.at(u, v)
        ridge = math.sin(2 * math.pi * (v * 6 + n * 1.8 + u * 0.8))  # wavy dune crests
        c = mix(sand, light if ridge > 0 else dark, min(1.0, abs(ridge) ** 1.5) * 0.55)
        road = abs(u - 0.5 - 0.22 * wave(v) - 0.05 * wave(v * 3, 1.0))
        if road < 0.035:
            c = mix(c, rgb("#8a6a44"), smoothstep(0.035, 0.025, road) * 0.8)
        return shade(c, (grit.at(u, v) - 0.5) * 0.12)

    c = ground(colour)
    rng = random.Random(23)
    for _ in range(26):  # rocks and boulders
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(6, 18)
        points = [(x + r * (0.75 + 0.25 * rng.random()) * math.cos(a * math.pi / 5),
                   y + r * (0.6 + 0.25 * rng.random()) * math.sin(a * math.pi / 5)) for a in range(10)]

        def draw(dy, points=points, x=x, y=y, r=r):
            moved = [(px, py + dy) for px, py in points]
            c.fill([[(px + r * 0.3, py + r * 0.4) for px, py in moved]], solid((0.2, 0.1, 0.0, 0.3)))
            c.fill([moved], linear((x - r, y + dy - r), (x + r, y + dy + r), [
                (0.0, rgb("#b58a5a")), (1.0, rgb("#6a4a2e"))]))

        wrapped(c, y, r * 2, draw)
    _trees(c, rng, 70, lambda u, v: True, ["#7a8a3a", "#6a7a32"], (3, 5))
    return c


def _river_distance(u, v):
    """Horizontal distance (in tile widths) from the forest river's winding centre line."""
    return abs(u - 0.42 - 0.25 * wave(v) - 0.08 * wave(v * 2, 2.0))


def forest():
    canopy = Fractal(31, 5, 8)
    leaves = Fractal(32, 24, 40, octaves=3)

    def colour(u, v):
        n = canopy.at(u, v)
        c = mix(rgb("#1f4a1e"), rgb("#4a8a34"), n)
        river = _river_distance(u, v)
        if river < 0.07:
            c = mix(c, rgb("#7a6a3e"), smoothstep(0.07, 0.06, river))
            c = mix(c, mix(rgb("#2a6a8a"), rgb("#3a8aa8"), leaves.at(u, v)), smoothstep(0.06, 0.045, river))
        return shade(c, (leaves.at(u, v) - 0.5) * 0.3)

    c = ground(colour)
    rng = random.Random(33)

    _trees(c, rng, 1100, lambda u, v: _river_distance(u, v) > 0.08, ["#2a6a24", "#357a2a", "#1f5a1e", "#4a8a30", "#5a7a28"], (7, 14))
    return c


def arctic():
    ice = Fractal(41, 4, 7)
    cracks = Fractal(42, 10, 18, octaves=3)

    def colour(u, v):
        n = ice.at(u, v)
        c = mix(rgb("#cfe3f2"), rgb("#f8fcff"), n)
        crack = abs(cracks.at(u, v) - 0.5)
        if crack < 0.012:
            c = mix(c, rgb("#8ab0cc"), smoothstep(0.012, 0.004, crack))
        lead = abs(n - 0.42)
        if lead < 0.03:
            c = mix(c, mix(rgb("#123a5a"), rgb("#1e5a80"), cracks.at(u, v)), smoothstep(0.03, 0.018, lead))
        return c

    c = ground(colour)
    rng = random.Random(43)
    for _ in range(40):  # snow-covered ridges: soft bright blobs with a blue shadow side
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(8, 22)

        def draw(dy, x=x, y=y, r=r):
            c.fill([shapes.ellipse(x + r * 0.3, y + dy + r * 0.25, r, r * 0.55)], solid(rgb("#9ab8d0", 0.5)))
            c.fill([shapes.ellipse(x, y + dy, r, r * 0.55)], solid(rgb("#ffffff", 0.85)))

        wrapped(c, y, r, draw)
    _trees(c, rng, 90, lambda u, v: ice.at(u, v) > 0.55, ["#2a4a3a", "#36584a"], (3, 6))
    return c


def city():
    grime = Fractal(51, 20, 36, octaves=3)
    c = ground(lambda u, v: shade(rgb("#5a5e66"), (grime.at(u, v) - 0.5) * 0.2))
    rng = random.Random(53)
    block = 160  # 960 / 160: whole blocks per tile, so the street grid repeats exactly
    columns = [0, 190, 370, W]
    asphalt, line = rgb("#3a3c42"), rgb("#e8d070")
    for x in columns[1:-1]:
        c.fill([shapes.rect(x - 14, 0, x + 14, H)], solid(asphalt))
        for y in range(0, H, 40):
            c.fill([shapes.rect(x - 1.5, y, x + 1.5, y + 20)], solid(line))
    for y in range(0, H, block):
        c.fill([shapes.rect(0, y, W, y + 26)], solid(asphalt))
        for x in range(0, W, 40):
            c.fill([shapes.rect(x, y + 11.5, x + 20, y + 14.5)], solid(line))
    roofs = ["#8a8e96", "#a0a4aa", "#6a6e78", "#9a7a62", "#7a8a9a", "#b0aaa0"]
    for y in range(0, H, block):
        for x0, x1 in zip(columns, columns[1:]):
            left, right = x0 + (16 if x0 else 6), x1 - (16 if x1 < W else 6)
            top, bottom = y + 34, y + block - 8
            if rng.random() < 0.18:  # a park
                c.fill([shapes.rounded_rect(left, top, right, bottom, 6)], solid(rgb("#4a7a3a")))
                _trees_in(c, rng, left, top, right, bottom)
                continue
            cx = left
            while cx < right - 20:
                bw = min(right - cx, rng.uniform(40, 90))
                bh_top = top + rng.uniform(0, 12)
                bh_bottom = bottom - rng.uniform(0, 12)
                _building(c, rng, cx, bh_top, cx + bw - 6, bh_bottom, rgb(rng.choice(roofs)))
                cx += bw
    return c


def _trees_in(c, rng, x0, y0, x1, y1):
    for _ in range(int((x1 - x0) * (y1 - y0) / 500)):
        x, y, r = rng.uniform(x0 + 8, x1 - 8), rng.uniform(y0 + 8, y1 - 8), rng.uniform(5, 9)
        base = rgb(rng.choice(["#2f6a2a", "#3f7a32"]))
        c.fill([shapes.circle(x + 2, y + 3, r)], solid((0, 0, 0, 0.3)))
        c.fill([shapes.circle(x, y, r)], radial((x - r * 0.4, y - r * 0.4), r * 1.5, [
            (0.0, shade(base, 0.3)), (1.0, shade(base, -0.35))]))


def _building(c, rng, x0, y0, x1, y1, roof):
    height = rng.uniform(6, 14)  # seen from above: a shadow falls down and to the right
    c.fill([[(x1, y0), (x1 + height, y0 + height), (x1 + height, y1 + height), (x0 + height, y1 + height),
             (x0, y1)]], solid((0, 0, 0, 0.35)))
    c.fill([shapes.rect(x0, y0, x1, y1)], linear((x0, y0), (x1, y1), [(0.0, shade(roof, 0.2)),
                                                                    (1.0, shade(roof, -0.15))]))
    c.fill([shapes.rect(x0, y0, x1, y1), shapes.rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3)], solid(shade(roof, -0.3)))
    for _ in range(rng.randint(0, 3)):  # air-conditioning units and roof hatches
        w, h = rng.uniform(6, 12), rng.uniform(6, 12)
        ux, uy = rng.uniform(x0 + 5, max(x0 + 6, x1 - w - 5)), rng.uniform(y0 + 5, max(y0 + 6, y1 - h - 5))
        c.fill([shapes.rect(ux + 2, uy + 2, ux + w + 2, uy + h + 2)], solid((0, 0, 0, 0.3)))
        c.fill([shapes.rect(ux, uy, ux + w, uy + h)], solid(shade(roof, 0.3)))


def cloud(seed, width, height):
    """A soft cloud: overlapping puffs, blurred, white on top and blue-grey underneath."""
    rng = random.Random(seed)
    c = Canvas(width, height)
    puffs = []
    for i in range(7):  # a flat-bottomed row of puffs, the middle ones tallest
        t = (i + 0.5) / 7
        r = height * (0.14 + 0.2 * math.sin(t * math.pi)) * rng.uniform(0.8, 1.2)
        puffs.append((width * (0.14 + 0.72 * t), height * 0.7 - r, r))
    for _ in range(3):  # crowning puffs
        t = rng.uniform(0.3, 0.7)
        puffs.append((width * t, height * rng.uniform(0.36, 0.45), height * rng.uniform(0.2, 0.27)))
    for x, y, r in puffs:
        c.fill([shapes.circle(x, y, r)], linear((0, height * 0.2), (0, height * 0.85), [
            (0.0, (1, 1, 1, 1)), (0.6, rgb("#eef4fa")), (1.0, rgb("#b8c8da"))]))
    for channel in (c.r, c.g, c.b, c.a):
        channel[:] = box_blur(channel, width, height, 3)
    for p in range(width * height):
        c.r[p] *= 0.9
        c.g[p] *= 0.9
        c.b[p] *= 0.9
        c.a[p] *= 0.9
    return c


CAMPAIGNS = [("sea", "ISLANDS"), ("desert", "DESERT"), ("forest", "FOREST"), ("arctic", "ARCTIC"), ("city", "CITY")]


def campaign_card(index, width=270, height=150):
    """A campaign's ground, reduced by half inside a rounded frame, with its title along the bottom."""
    from font import Font
    from ui import frame_card

    name, title = CAMPAIGNS[index]
    ground_canvas = globals()[name]()
    top = (H - height * 2) // 2

    def sample(x, y):  # the mean of the 2x2 ground pixels under a card pixel
        sx, sy = int(x) * 2, top + int(y) * 2
        ps = [sy * W + sx, sy * W + sx + 1, (sy + 1) * W + sx, (sy + 1) * W + sx + 1]
        return (sum(ground_canvas.r[p] for p in ps) / 4, sum(ground_canvas.g[p] for p in ps) / 4,
                sum(ground_canvas.b[p] for p in ps) / 4, 1.0)

    return frame_card(width, height, sample, title, Font())


def jobs():
    out = [("background_c%d_%s" % (i + 1, name), fn, (), "campaign %d ground, %s, 540x960, tiles vertically" %
            (i + 1, text)) for i, (name, fn, text) in enumerate([
                ("sea", sea, "sea with islands"), ("desert", desert, "desert dunes, rocks and a track"),
                ("forest", forest, "forest with a winding river"), ("arctic", arctic, "sea ice and snow"),
                ("city", city, "city blocks and streets")])]
    out += [("campaign_card_c%d" % (i + 1), campaign_card, (i,), "campaign %d selection card '%s', 270x150" %
             (i + 1, title)) for i, (_, title) in enumerate(CAMPAIGNS)]
    out += [("cloud_%d" % i, cloud, (60 + i, w, h), "soft cloud %dx%d" % (w, h))
            for i, (w, h) in enumerate([(256, 144), (200, 112), (320, 160)], start=1)]
    return out
