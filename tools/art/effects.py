"""Projectiles, particle sprites and the shield bubble."""
import math
import random

import shapes
from aircraft import Drawing
from canvas import Canvas, box_blur
from paint import linear, radial, rgb, shade, solid, with_alpha


def _glow_orb(size, core, edge):
    c = Canvas(size, size)
    h = size / 2
    c.fill([shapes.circle(h, h, h)], radial((h, h), h, [(0.0, (1, 1, 1, 1)), (0.3, rgb(core)),
                                                       (0.6, with_alpha(rgb(edge), 0.7)),
                                                       (1.0, with_alpha(rgb(edge), 0.0))]))
    return c


def _ringed_orb(size, core, edge, rim="#1a0610"):
    """An enemy shot: a white-hot centre and a coloured glow inside a dark rim, so it reads against sea,
    sand, forest, snow and streets alike."""
    c = Canvas(size, size)
    h = size / 2
    c.fill([shapes.circle(h, h, h)], solid(with_alpha(rgb(rim), 0.85)))
    inner = h * 0.78
    c.fill([shapes.circle(h, h, inner)], radial((h, h), inner, [(0.0, (1, 1, 1, 1)), (0.35, rgb(core)),
                                                               (1.0, rgb(edge))]))
    return c


def _tracer(width, height, core, edge):
    """An elongated bullet flying up: a hot white core inside a coloured glow."""
    c = Canvas(width, height)
    cx = width / 2
    c.fill([shapes.ellipse(cx, height / 2, cx, height / 2)], radial((cx, height * 0.4), height / 2, [
        (0.0, with_alpha(rgb(edge), 0.9)), (1.0, with_alpha(rgb(edge), 0.0))], squash=width / height * 1.2))
    c.fill([shapes.ellipse(cx, height * 0.45, cx * 0.45, height * 0.36)], linear((0, 0), (0, height), [
        (0.0, (1, 1, 1, 1)), (0.5, rgb(core)), (1.0, with_alpha(rgb(core), 0.2))]))
    return c


def player_bullet(level):
    looks = [(10, 26, "#fff07a", "#ffb020"), (12, 30, "#ffd07a", "#ff6a10"), (12, 32, "#c8ffff", "#20b8ff"),
             (14, 34, "#f0c8ff", "#a040ff")]
    return lambda: _tracer(*looks[level])


def bomb():
    d = Drawing(40, 1)
    body = rgb("#6a7480")
    d.fill([[(40, 78), (24, 96), (28, 98), (50, 88), (72, 98), (76, 96), (60, 78)]], solid(rgb("#d83a3a")))
    d.cylinder([shapes.smooth_profile(50, [(6, 0.5), (14, 8), (30, 10), (84, 10), (90, 7)])], body, 50, 10)
    d.fill([shapes.rect(40, 18, 60, 24)], solid(rgb("#f2c230")), mode="atop")
    d.fill([shapes.ellipse(50, 96, 7, 5)], radial(d.pt(50, 94), 8 * d.k, [(0.0, (1, 1, 0.8, 1)),
                                                                          (1.0, (1, 0.4, 0, 0))]))
    d.canvas.outline(1.0, rgb("#1a1e24"))
    # the drawing is square; keep only the slim middle so the sprite is 16 x 40
    return _crop(d.canvas, 12, 0, 16, 40)


def _crop(c, x0, y0, w, h):
    out = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            s, p = (y + y0) * c.width + x + x0, y * w + x
            out.r[p], out.g[p], out.b[p], out.a[p] = c.r[s], c.g[s], c.b[s], c.a[s]
    return out


def soft_circle():
    return _glow_orb(64, "#ffffff", "#ffffff")


def spark():
    c = Canvas(32, 32)
    c.fill([shapes.star(16, 16, 16, 2.6, tips=4, rotation=0)], radial((16, 16), 16, [
        (0.0, (1, 1, 1, 1)), (0.5, (1, 0.9, 0.6, 0.9)), (1.0, (1, 0.7, 0.3, 0.0))]))
    c.fill([shapes.circle(16, 16, 5)], radial((16, 16), 5, [(0.0, (1, 1, 1, 1)), (1.0, (1, 1, 1, 0))]))
    return c


def smoke():
    rng = random.Random(71)
    c = Canvas(64, 64)
    for _ in range(14):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0, 14)
        x, y, s = 32 + r * math.cos(a), 32 + r * math.sin(a), rng.uniform(8, 14)
        grey = rng.uniform(0.45, 0.7)
        c.fill([shapes.circle(x, y, s)], radial((x - s * 0.3, y - s * 0.3), s * 1.3, [
            (0.0, (grey + 0.2, grey + 0.2, grey + 0.2, 0.5)), (1.0, (grey, grey, grey, 0.25))]))
    for channel in (c.r, c.g, c.b, c.a):
        channel[:] = box_blur(channel, 64, 64, 2)
    return c


def shield_bubble():
    c = Canvas(160, 160)
    c.fill([shapes.circle(80, 80, 78)], radial((80, 80), 78, [
        (0.0, rgb("#60d8ff", 0.05)), (0.72, rgb("#60d8ff", 0.18)), (0.93, rgb("#a8f0ff", 0.75)),
        (1.0, rgb("#ffffff", 0.0))]))
    c.fill([shapes.ellipse(56, 48, 26, 14, rotation=-0.6)], solid((1, 1, 1, 0.35)))
    return c


def explosion(frame, frames=6, size=128):
    """One frame of a fireball that swells, cools from white to red and breaks into smoke."""
    rng = random.Random(90)
    t = frame / (frames - 1)
    c = Canvas(size, size)
    h = size / 2
    puffs = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.1, 0.55), rng.uniform(0.22, 0.38)) for _ in range(11)]
    heat = 1.0 - t
    for angle, reach, radius in puffs:
        spread = 0.35 + 0.65 * t
        x, y = h + math.cos(angle) * reach * spread * h, h + math.sin(angle) * reach * spread * h
        r = radius * h * (0.55 + 0.6 * t)
        hot = (1.0, 0.3 + 0.55 * heat, 0.05 + 0.5 * heat ** 3, 1.0)
        smoke = (0.25, 0.22, 0.2, 0.85)
        burning = min(1.0, heat * 1.7)
        body = tuple(s + (k - s) * burning for s, k in zip(smoke, hot))
        fade = 1.0 if t < 0.6 else max(0.0, 1.0 - (t - 0.6) / 0.55)
        c.fill([shapes.circle(x, y, r)], radial((x - r * 0.3, y - r * 0.3), r * 1.2, [
            (0.0, with_alpha(shade(body, 0.35), fade)), (0.7, with_alpha(body, fade * 0.9)),
            (1.0, with_alpha(shade(body, -0.3), 0.0))]))
    if t < 0.5:  # the white-hot core of the first frames
        core = h * (0.45 - 0.5 * t)
        c.fill([shapes.circle(h, h, core)], radial((h, h), core, [(0.0, (1, 1, 0.95, 1)), (1.0, (1, 0.9, 0.4, 0))]))
    for _ in range(14):  # flying sparks
        angle, speed = rng.uniform(0, 2 * math.pi), rng.uniform(0.5, 1.0)
        d = h * (0.2 + 0.75 * t) * speed
        if t < 0.85:
            x, y = h + math.cos(angle) * d, h + math.sin(angle) * d
            c.fill([shapes.circle(x, y, 1.8)], solid((1, 0.85, 0.4, 1 - t)))
    return c


def hit_glow():
    """A red vignette over the whole screen: clear in the middle, strong at the edges."""
    c = Canvas(540, 960)
    c.fill([shapes.rect(0, 0, 540, 960)], radial((270, 480), 560, [
        (0.0, rgb("#ff0000", 0.0)), (0.62, rgb("#ff1010", 0.0)), (0.85, rgb("#e00000", 0.35)),
        (1.0, rgb("#b00000", 0.7))], squash=540 / 960))
    return c


def turret():
    d = Drawing(48, 2)
    metal = rgb("#5a626e")
    for dx in (-9, 9):
        d.fill([shapes.rect(50 + dx - 4, 50, 50 + dx + 4, 98)], solid(rgb("#2a2e34")))
    d.fill([shapes.circle(50, 50, 30)], radial(d.pt(40, 40), 40 * d.k, [(0.0, shade(metal, 0.5)),
                                                                      (1.0, shade(metal, -0.4))]))
    d.fill([shapes.circle(50, 50, 12)], solid(shade(metal, -0.5)))
    d.canvas.outline(1.0, rgb("#14161c"))
    return d.canvas


def jobs():
    out = [("bullet_player_%d" % (i + 1), player_bullet(i), (), "player bullet look %d (fire-power level), nose up"
            % (i + 1)) for i in range(4)]
    out += [
        ("bullet_enemy", lambda: _ringed_orb(22, "#ffb07a", "#ff3a10"), (),
         "enemy bullet, orange-red orb in a dark rim 22x22"),
        ("bullet_enemy_orb", lambda: _ringed_orb(22, "#ff9cf0", "#d01aa8"), (),
         "enemy pattern bullet (fans, rings, spirals), pink orb in a dark rim 22x22"),
        ("bullet_wingman", lambda: _tracer(10, 24, "#d0ffd0", "#30e060"), (), "wingman bullet, green tracer 10x24"),
        ("bullet_boss_power", lambda: _ringed_orb(36, "#fff07a", "#ff8a00"), (),
         "boss shot, yellow-orange orb in a dark rim 36x36"),
        ("bomb", bomb, (), "homing bomb, nose up, 16x40"),
        ("turret", turret, (), "boss gun turret that turns toward the player, barrels down, 48x48"),
        ("particle_soft", soft_circle, (), "soft white circle particle 64x64 (tinted by emitters)"),
        ("particle_spark", spark, (), "four-point spark particle 32x32"),
        ("particle_smoke", smoke, (), "smoke puff particle 64x64"),
        ("shield_bubble", shield_bubble, (), "translucent shield bubble 160x160"),
        ("hit_glow", hit_glow, (), "red low-health glow over the whole screen, 540x960"),
    ]
    out += [("explosion_%d" % i, explosion, (i,), "explosion frame %d of 6 (0.1 s apart), 128x128" % i)
            for i in range(6)]
    return out
