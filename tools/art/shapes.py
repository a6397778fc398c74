"""Contour builders and transforms. A contour is a list of (x, y) points, closed implicitly."""
import math


def ellipse(cx, cy, rx, ry, segments=None, rotation=0.0):
    n = segments or max(24, int(math.sqrt(max(rx, ry)) * 12))
    c, s = math.cos(rotation), math.sin(rotation)
    points = []
    for i in range(n):
        t = 2.0 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        points.append((cx + x * c - y * s, cy + x * s + y * c))
    return points


def circle(cx, cy, r, segments=None):
    return ellipse(cx, cy, r, r, segments)


def rounded_rect(x0, y0, x1, y1, radius):
    radius = max(0.0, min(radius, (x1 - x0) / 2.0, (y1 - y0) / 2.0))
    if radius == 0.0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    points = []
    steps = max(4, int(radius))
    for cx, cy, start in ((x1 - radius, y0 + radius, -90), (x1 - radius, y1 - radius, 0),
                          (x0 + radius, y1 - radius, 90), (x0 + radius, y0 + radius, 180)):
        for i in range(steps + 1):
            t = math.radians(start + 90.0 * i / steps)
            points.append((cx + radius * math.cos(t), cy + radius * math.sin(t)))
    return points


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def capsule(a, b, r):
    """A segment from a to b widened by r with round ends."""
    ang = math.atan2(b[1] - a[1], b[0] - a[0])
    points = []
    steps = max(6, int(r * 2))
    for end, base in ((b, ang - math.pi / 2), (a, ang + math.pi / 2)):
        for i in range(steps + 1):
            t = base + math.pi * i / steps
            points.append((end[0] + r * math.cos(t), end[1] + r * math.sin(t)))
    return points


def star(cx, cy, outer, inner, tips=5, rotation=-math.pi / 2):
    points = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        t = rotation + math.pi * i / tips
        points.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return points


def regular(cx, cy, r, sides, rotation=-math.pi / 2):
    return [(cx + r * math.cos(rotation + 2 * math.pi * i / sides),
             cy + r * math.sin(rotation + 2 * math.pi * i / sides)) for i in range(sides)]


def arc(cx, cy, r, start_deg, end_deg, steps=32):
    """Points along an arc (for strokes)."""
    return [(cx + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
             cy + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
            for i in range(steps + 1)]


def symmetric(half, axis_x):
    """A shape mirrored about x = axis_x; `half` runs from the top of the axis down the right side."""
    mirrored = [(2 * axis_x - x, y) for x, y in reversed(half)]
    return half + mirrored


def profile(axis_x, samples):
    """A body of revolution seen from above: `samples` are (y, half_width) from nose to tail."""
    right = [(axis_x + w, y) for y, w in samples]
    left = [(axis_x - w, y) for y, w in reversed(samples)]
    return right + left


def smooth_profile(axis_x, keys, steps=48):
    """Like profile, with the half widths interpolated smoothly (cosine) between the key samples."""
    samples = []
    for (y0, w0), (y1, w1) in zip(keys, keys[1:]):
        n = max(2, int(steps * abs(y1 - y0) / max(1.0, abs(keys[-1][0] - keys[0][0]))))
        for i in range(n):
            t = i / n
            k = (1 - math.cos(math.pi * t)) / 2
            samples.append((y0 + (y1 - y0) * t, w0 + (w1 - w0) * k))
    samples.append(keys[-1])
    return profile(axis_x, samples)


def mirror_x(contour, axis_x):
    return [(2 * axis_x - x, y) for x, y in reversed(contour)]


def transform(contour, scale=1.0, dx=0.0, dy=0.0, rotation=0.0, origin=(0.0, 0.0)):
    c, s = math.cos(rotation), math.sin(rotation)
    ox, oy = origin
    out = []
    for x, y in contour:
        x, y = (x - ox) * scale, (y - oy) * scale
        out.append((ox + x * c - y * s + dx, oy + x * s + y * c + dy))
    return out


def both_sides(contour, axis_x):
    """The contour and its mirror image, as two contours of one shape."""
    return [contour, mirror_x(contour, axis_x)]
