"""Top-down aircraft drawn from an airframe description: wings, fuselage, booms, engines, tail,
canopy, propellers or jet flames, markings and panel lines, then a dark outline and a soft shadow.

Airframes are described nose up in a 100 x 100 box with the centre line at x = 50; parts given for
the right side are mirrored. Enemy sprites are the same drawings turned nose down.
"""
import math

import shapes
from canvas import Canvas
from paint import linear, mix, radial, rgb, shade, solid, with_alpha


def bounds(contours):
    xs = [x for c in contours for x, _ in c]
    ys = [y for c in contours for _, y in c]
    return min(xs), min(ys), max(xs), max(ys)


class Drawing:
    """Maps the 100-unit design box onto a square canvas, leaving room for the outline."""

    def __init__(self, size, margin):
        self.canvas = Canvas(size, size)
        self.k = (size - 2 * margin) / 100.0
        self.m = margin

    def pt(self, x, y):
        return (self.m + x * self.k, self.m + y * self.k)

    def shape(self, contour):
        return [self.pt(x, y) for x, y in contour]

    def fill(self, contours, paint, **kw):
        self.canvas.fill([self.shape(c) for c in contours], paint, **kw)

    def stroke(self, points, width, paint, **kw):
        self.canvas.stroke([self.pt(x, y) for x, y in points], width * self.k, paint, **kw)

    def surface(self, contours, colour, light=0.35, dark=-0.35):
        """Fills with a top-left to bottom-right gradient: a surface lit from the upper left."""
        mapped = [self.shape(c) for c in contours]
        x0, y0, x1, y1 = bounds(mapped)
        self.canvas.fill(mapped, linear((x0, y0), (x1, y1), [(0.0, shade(colour, light)), (0.55, colour),
                                                               (1.0, shade(colour, dark))]))

    def cylinder(self, contours, colour, axis_x, half_width):
        """Fills with shading across the x axis: a round body lit from the left."""
        mapped = [self.shape(c) for c in contours]
        ax, w = self.m + axis_x * self.k, half_width * self.k
        self.canvas.fill(mapped, linear((ax - w, 0), (ax + w, 0), [
            (0.0, shade(colour, -0.45)), (0.28, shade(colour, 0.45)), (0.55, colour), (1.0, shade(colour, -0.5))]))


def _wing_lines(d, wing, palette):
    """Two panel lines from the wing root toward the tip, on both wings, inside the silhouette."""
    line = solid(with_alpha(shade(palette["main"], -0.6), 0.45))
    root_le, root_te = wing[0], wing[-1]
    tip = max(wing, key=lambda p: p[0])
    for t in (0.45, 0.75):
        a = (root_le[0] + 1.5, root_le[1] + (root_te[1] - root_le[1]) * t)
        b = (tip[0] - (tip[0] - a[0]) * 0.15, a[1] + (tip[1] - a[1]) * 0.85)
        for line_points in ([a, b], [(100 - a[0], a[1]), (100 - b[0], b[1])]):
            d.stroke(line_points, 0.6, line, mode="atop")


def _propeller(d, x, y, r, frame):
    """A spinning propeller seen from above: a thin blurred disc and the blades at this frame."""
    d.fill([shapes.ellipse(x, y, r, r * 0.16)], radial(d.pt(x, y), r * d.k, [
        (0.0, (1, 1, 1, 0.15)), (0.85, (0.9, 0.95, 1.0, 0.35)), (1.0, (1, 1, 1, 0.0))], squash=5.0))
    blade = solid((0.12, 0.12, 0.14, 0.85))
    for b in range(3):
        reach = r * math.cos(frame * 0.7 + b * 2 * math.pi / 3)
        d.stroke([(x, y), (x + reach, y)], 1.6, blade)
    d.fill([shapes.circle(x, y, max(1.4, r * 0.16))], radial(d.pt(x - 0.5, y - 0.5), r * 0.2 * d.k, [
        (0.0, rgb("#f0f0f0")), (1.0, rgb("#707070"))]))


def _flame(d, x, y, r, frame):
    length = r * (2.2 + 0.5 * ((frame * 37) % 3))
    d.fill([shapes.ellipse(x, y + length * 0.45, r, length * 0.55)], radial(d.pt(x, y), length * d.k, [
        (0.0, (1.0, 1.0, 0.85, 1.0)), (0.3, (1.0, 0.8, 0.25, 0.95)), (0.7, (1.0, 0.35, 0.05, 0.5)),
        (1.0, (1.0, 0.2, 0.0, 0.0))], squash=0.6))


def _roundel(d, x, y, r, palette):
    for radius, colour in ((r, palette["light"]), (r * 0.68, palette["accent"]), (r * 0.32, palette["light"])):
        d.fill([shapes.circle(x, y, radius)], solid(colour), mode="atop")


def _turret(d, x, y, r, palette):
    barrel = solid(rgb("#2a2a30"))
    for dx in (-r * 0.35, r * 0.35):
        d.fill([shapes.rect(x + dx - r * 0.14, y - r * 1.7, x + dx + r * 0.14, y)], barrel)
    d.fill([shapes.circle(x, y, r)], radial(d.pt(x - r * 0.3, y - r * 0.3), r * 1.3 * d.k, [
        (0.0, shade(palette["dark"], 0.5)), (1.0, shade(palette["dark"], -0.4))]))
    d.fill([shapes.circle(x, y, r * 0.45)], solid(shade(palette["dark"], -0.5)))


def draw_airframe(frame, size, airframe, palette):
    """Draws one animation frame of the aircraft, nose up, without its shadow."""
    margin = max(2, size // 40) + 1
    d = Drawing(size, margin)
    main, dark = palette["main"], palette["dark"]
    wing = airframe["wing"]
    for x, y, rx, ry in airframe.get("nacelles_under", []):
        for sx in {x, 100 - x}:
            d.cylinder([shapes.ellipse(sx, y, rx, ry)], dark, sx, rx)
    d.surface(shapes.both_sides(wing, 50), main)
    _wing_lines(d, wing, palette)
    if "tail" in airframe:
        d.surface(shapes.both_sides(airframe["tail"], 50), shade(main, -0.08))
    for x, keys in airframe.get("booms", []):
        for sx in {x, 100 - x}:
            half = max(w for _, w in keys)
            d.cylinder([shapes.smooth_profile(sx, keys)], main, sx, half)
    body = airframe["body"]
    d.cylinder([shapes.smooth_profile(50, body)], main, 50, max(w for _, w in body))
    for x, y, rx, ry in airframe.get("engines", []):
        for sx in {x, 100 - x}:
            d.cylinder([shapes.ellipse(sx, y, rx, ry)], shade(main, -0.15), sx, rx)
            d.fill([shapes.ellipse(sx, y - ry * 0.75, rx * 0.7, ry * 0.22)], solid(shade(dark, -0.4)), mode="atop")
    if "stripe" in airframe:
        y0, y1 = airframe["stripe"]
        d.fill([shapes.rect(0, y0, 100, y1)], solid(palette["accent"]), mode="atop")
    for x, y, r in airframe.get("roundels", []):
        for sx in {x, 100 - x}:
            _roundel(d, sx, y, r, palette)
    d.stroke([(50, body[1][0]), (50, body[-1][0] - 4)], 0.5, solid(with_alpha(shade(main, -0.6), 0.35)),
             mode="atop")
    cx, cy, crx, cry = airframe["canopy"]
    d.fill([shapes.ellipse(cx, cy, crx, cry)], linear(d.pt(cx - crx, cy - cry), d.pt(cx + crx, cy + cry), [
        (0.0, rgb("#bfe8ff")), (0.4, palette["glass"]), (1.0, shade(palette["glass"], -0.6))]))
    d.fill([shapes.ellipse(cx - crx * 0.35, cy - cry * 0.35, crx * 0.28, cry * 0.35)], solid((1, 1, 1, 0.7)))
    for x, y, r in airframe.get("turrets", []):
        for sx in {x, 100 - x}:
            _turret(d, sx, y, r, palette)
    canvas = d.canvas
    canvas.outline(max(1.2, size / 48.0), with_alpha(shade(dark, -0.7), 1.0))
    for x, y, r in airframe.get("props", []):
        for sx in {x, 100 - x}:
            _propeller(d, sx, y, r, frame)
    for x, y, r in airframe.get("jets", []):
        for sx in {x, 100 - x}:
            _flame(d, sx, y, r, frame)
    return canvas


def drop_shadow(canvas):
    """The soft shadow under a flying aircraft, down and to the right (light from the upper left)."""
    size = canvas.width
    canvas.shadow(max(1, size // 40), max(2, size // 24), max(1, size // 40), 0.35)
    return canvas


def palette(main, accent, glass="#2b5d8a", light="#f4f4f0"):
    m = rgb(main)
    return {"main": m, "dark": mix(m, (0.1, 0.1, 0.12, 1.0), 0.45), "accent": rgb(accent), "glass": rgb(glass),
            "light": rgb(light)}
