"""Paints: functions from a pixel centre (x, y) to a straight-alpha colour (r, g, b, a) in 0..1."""
import math


def rgb(text, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a)."""
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, alpha)


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def shade(colour, amount):
    """amount > 0 lightens toward white, < 0 darkens toward black; alpha is kept."""
    target = (1.0, 1.0, 1.0) if amount > 0 else (0.0, 0.0, 0.0)
    t = abs(amount)
    return tuple(c + (g - c) * t for c, g in zip(colour[:3], target)) + (colour[3],)


def with_alpha(colour, alpha):
    return colour[:3] + (alpha,)


def _stops_at(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
    return stops[-1][1]


def solid(colour):
    return lambda x, y: colour


def linear(p0, p1, stops):
    """Gradient along the line p0 -> p1; `stops` is [(t, colour), ...] with t rising from 0 to 1."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length2 = dx * dx + dy * dy or 1.0

    def paint(x, y):
        return _stops_at(stops, ((x - p0[0]) * dx + (y - p0[1]) * dy) / length2)

    return paint


def radial(centre, radius, stops, squash=1.0):
    """Gradient by distance from `centre`; `squash` scales the vertical distance (ellipses)."""
    cx, cy = centre

    def paint(x, y):
        return _stops_at(stops, math.hypot(x - cx, (y - cy) * squash) / radius)

    return paint
