"""The drawing surface: premultiplied float RGBA pixels, anti-aliased shape fills and silhouette effects.

Coverage is computed analytically along each row (exact horizontal overlap) on several sub-rows per
pixel, which gives the same smooth edges as supersampling then downscaling, at a fraction of the cost.
Shapes are lists of closed contours (lists of (x, y) points in pixel units); the even-odd rule applies,
so a contour inside another cuts a hole.
"""
import math

from shapes import capsule

SUB_ROWS = 5


class Coverage:
    """Fractional coverage 0..1 of the pixels inside a box (x0, y0, width, height)."""

    def __init__(self, x0, y0, width, height):
        self.x0, self.y0, self.width, self.height = x0, y0, width, height
        self.values = [0.0] * (width * height)

    def union(self, other):
        """Per-pixel maximum of two coverages, over the box that holds both."""
        x0, y0 = min(self.x0, other.x0), min(self.y0, other.y0)
        x1 = max(self.x0 + self.width, other.x0 + other.width)
        y1 = max(self.y0 + self.height, other.y0 + other.height)
        merged = Coverage(x0, y0, x1 - x0, y1 - y0)
        for part in (self, other):
            for row in range(part.height):
                src = row * part.width
                dst = (part.y0 + row - y0) * merged.width + (part.x0 - x0)
                for i in range(part.width):
                    v = part.values[src + i]
                    if v > merged.values[dst + i]:
                        merged.values[dst + i] = v
        return merged


def rasterize(contours, width, height):
    """Coverage of the even-odd filled `contours`, clipped to a width x height surface."""
    edges = []
    for contour in contours:
        for i in range(len(contour)):
            xa, ya = contour[i]
            xb, yb = contour[(i + 1) % len(contour)]
            if ya != yb:
                edges.append((xa, ya, xb, yb) if ya < yb else (xb, yb, xa, ya))
    if not edges:
        return Coverage(0, 0, 0, 0)
    x0 = max(0, int(math.floor(min(min(e[0], e[2]) for e in edges))))
    x1 = min(width, int(math.ceil(max(max(e[0], e[2]) for e in edges))) + 1)
    y0 = max(0, int(math.floor(min(e[1] for e in edges))))
    y1 = min(height, int(math.ceil(max(e[3] for e in edges))))
    if x1 <= x0 or y1 <= y0:
        return Coverage(0, 0, 0, 0)
    cov = Coverage(x0, y0, x1 - x0, y1 - y0)
    w = cov.width
    weight = 1.0 / SUB_ROWS
    edges.sort(key=lambda e: e[1])
    for py in range(y0, y1):
        row_edges = [e for e in edges if e[1] < py + 1 and e[3] > py]
        if not row_edges:
            continue
        acc = [0.0] * (w + 1)
        run = [0.0] * (w + 1)
        for k in range(SUB_ROWS):
            sy = py + (k + 0.5) * weight
            xs = sorted(xa + (sy - ya) * (xb - xa) / (yb - ya) for xa, ya, xb, yb in row_edges
                        if ya <= sy < yb)
            for j in range(0, len(xs) - 1, 2):
                left = min(max(xs[j] - x0, 0.0), float(w))
                right = min(max(xs[j + 1] - x0, 0.0), float(w))
                if right <= left:
                    continue
                il, ir = int(left), int(right)
                if il == ir:
                    acc[il] += (right - left) * weight
                    continue
                acc[il] += (il + 1 - left) * weight
                run[il + 1] += weight
                run[ir] -= weight
                if ir < w:
                    acc[ir] += (right - ir) * weight
        base = (py - y0) * w
        total = 0.0
        values = cov.values
        for i in range(w):
            total += run[i]
            v = acc[i] + total
            if v > 0.0:
                values[base + i] = 1.0 if v > 1.0 else v
    return cov


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        n = width * height
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    # ---- filling -------------------------------------------------------------------------------
    def fill(self, contours, paint, mode="over", opacity=1.0):
        """Fills the shape with `paint`. Modes: over (normal), atop (only where the surface already
        has paint: shading and markings stay inside the silhouette), erase (cuts the surface)."""
        self.apply(rasterize(contours, self.width, self.height), paint, mode, opacity)

    def apply(self, cov, paint, mode="over", opacity=1.0):
        R, G, B, A = self.r, self.g, self.b, self.a
        for row in range(cov.height):
            py = cov.y0 + row
            src = row * cov.width
            dst = py * self.width + cov.x0
            for i in range(cov.width):
                c = cov.values[src + i]
                if c <= 0.0:
                    continue
                p = dst + i
                r, g, b, a = paint(cov.x0 + i + 0.5, py + 0.5)
                sa = a * c * opacity
                if sa <= 0.0:
                    continue
                keep = 1.0 - sa
                if mode == "over":
                    R[p] = r * sa + R[p] * keep
                    G[p] = g * sa + G[p] * keep
                    B[p] = b * sa + B[p] * keep
                    A[p] = sa + A[p] * keep
                elif mode == "atop":
                    da = A[p]
                    R[p] = r * sa * da + R[p] * keep
                    G[p] = g * sa * da + G[p] * keep
                    B[p] = b * sa * da + B[p] * keep
                else:
                    R[p] *= keep
                    G[p] *= keep
                    B[p] *= keep
                    A[p] *= keep

    def stroke(self, points, width, paint, closed=False, mode="over", opacity=1.0):
        """A line of `width` through `points` with round ends and joins."""
        pairs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
        cov = None
        for a, b in pairs:
            part = rasterize([capsule(a, b, width / 2.0)], self.width, self.height)
            cov = part if cov is None else cov.union(part)
        if cov is not None:
            self.apply(cov, paint, mode, opacity)

    # ---- whole-surface effects -----------------------------------------------------------------
    def outline(self, radius, colour):
        """Puts a solid border of `radius` pixels around everything drawn so far."""
        offsets = []
        reach = int(math.ceil(radius + 0.5))
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                w = min(1.0, max(0.0, radius + 0.5 - math.hypot(dx, dy)))
                if w > 0.0:
                    offsets.append((dx, dy, w))
        src = self.a
        grown = [0.0] * len(src)
        W, H = self.width, self.height
        for y in range(H):
            for x in range(W):
                best = 0.0
                for dx, dy, w in offsets:
                    sx, sy = x + dx, y + dy
                    if 0 <= sx < W and 0 <= sy < H:
                        v = src[sy * W + sx] * w
                        if v > best:
                            best = v
                            if best >= 1.0:
                                break
                grown[y * W + x] = best
        self._under(grown, colour)

    def shadow(self, dx, dy, blur, opacity):
        """A soft dark copy of the silhouette, offset by (dx, dy), under everything drawn so far."""
        W, H = self.width, self.height
        moved = [0.0] * (W * H)
        for y in range(H):
            sy = y - dy
            if 0 <= sy < H:
                for x in range(W):
                    sx = x - dx
                    if 0 <= sx < W:
                        moved[y * W + x] = self.a[sy * W + sx] * opacity
        self._under(box_blur(moved, W, H, blur), (0.0, 0.0, 0.0, 1.0))

    def _under(self, alpha, colour):
        r, g, b, ca = colour
        for p in range(len(alpha)):
            ua = alpha[p] * ca
            if ua <= 0.0:
                continue
            keep = 1.0 - self.a[p]
            self.r[p] += r * ua * keep
            self.g[p] += g * ua * keep
            self.b[p] += b * ua * keep
            self.a[p] += ua * keep

    def draw(self, other, x0, y0, opacity=1.0):
        """Composites canvas `other` with its top-left corner at (x0, y0)."""
        for y in range(other.height):
            ty = y + y0
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = x + x0
                if not 0 <= tx < self.width:
                    continue
                s = y * other.width + x
                sa = other.a[s] * opacity
                if sa <= 0.0:
                    continue
                p = ty * self.width + tx
                keep = 1.0 - sa
                self.r[p] = other.r[s] * opacity + self.r[p] * keep
                self.g[p] = other.g[s] * opacity + self.g[p] * keep
                self.b[p] = other.b[s] * opacity + self.b[p] * keep
                self.a[p] = sa + self.a[p] * keep

    def flipped_vertically(self):
        out = Canvas(self.width, self.height)
        W = self.width
        for y in range(self.height):
            src, dst = y * W, (self.height - 1 - y) * W
            for ch_out, ch_in in ((out.r, self.r), (out.g, self.g), (out.b, self.b), (out.a, self.a)):
                ch_out[dst:dst + W] = ch_in[src:src + W]
        return out

    def pixels(self, channels=4):
        """8-bit straight-alpha bytes for the PNG writer."""
        out = bytearray()
        for p in range(self.width * self.height):
            a = self.a[p]
            if a > 0.0:
                inv = 1.0 / a
                px = (self.r[p] * inv, self.g[p] * inv, self.b[p] * inv)
            else:
                px = (0.0, 0.0, 0.0)
            for v in px:
                out.append(max(0, min(255, int(v * 255.0 + 0.5))))
            if channels == 4:
                out.append(max(0, min(255, int(a * 255.0 + 0.5))))
        return bytes(out)


def box_blur(values, width, height, radius):
    """Three passes of a box blur in each direction: close to a Gaussian of the same radius."""
    radius = int(radius)
    if radius <= 0:
        return list(values)
    out = list(values)
    for _ in range(3):
        out = _blur_pass(out, width, height, radius, horizontal=True)
        out = _blur_pass(out, width, height, radius, horizontal=False)
    return out


def _blur_pass(values, width, height, radius, horizontal):
    out = [0.0] * len(values)
    lines, length = (height, width) if horizontal else (width, height)
    span = 2 * radius + 1
    for line in range(lines):
        idx = (lambda i: line * width + i) if horizontal else (lambda i: i * width + line)
        total = 0.0
        for i in range(-radius, radius + 1):
            if 0 <= i < length:
                total += values[idx(i)]
        for i in range(length):
            out[idx(i)] = total / span
            add, sub = i + radius + 1, i - radius
            if add < length:
                total += values[idx(add)]
            if 0 <= sub < length:
                total -= values[idx(sub)]
    return out
