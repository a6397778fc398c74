"""Reads glyph outlines from a TrueType font (the system's DejaVu fonts) and lays out a line of text
as contours, so titles and labels can be drawn with the same anti-aliased fills as every other shape."""
import struct

BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


class Font:
    def __init__(self, path=BOLD_FONT):
        with open(path, "rb") as f:
            self.data = f.read()
        count = struct.unpack_from(">H", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack_from(">4sIII", self.data, 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        head = self.tables["head"][0]
        self.units = struct.unpack_from(">H", self.data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", self.data, head + 50)[0] == 1
        self.metric_count = struct.unpack_from(">H", self.data, self.tables["hhea"][0] + 34)[0]
        self.cmap = self._read_cmap()

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = struct.unpack_from(">H", self.data, base + 2)[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, base + 4 + 8 * i)
            sub = base + offset
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", self.data, sub)[0] == 4:
                return self._format4(sub)
        raise ValueError("font has no Unicode BMP character map")

    def _format4(self, sub):
        segs = struct.unpack_from(">H", self.data, sub + 6)[0] // 2
        ends = struct.unpack_from(">%dH" % segs, self.data, sub + 14)
        starts = struct.unpack_from(">%dH" % segs, self.data, sub + 16 + 2 * segs)
        deltas = struct.unpack_from(">%dh" % segs, self.data, sub + 16 + 4 * segs)
        range_base = sub + 16 + 6 * segs
        ranges = struct.unpack_from(">%dH" % segs, self.data, range_base)
        table = {}
        for s in range(segs):
            for code in range(starts[s], min(ends[s], 0x24F) + 1):
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    at = range_base + 2 * s + ranges[s] + 2 * (code - starts[s])
                    glyph = struct.unpack_from(">H", self.data, at)[0]
                    glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                table[code] = glyph
        return table

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        index = min(glyph, self.metric_count - 1)
        return struct.unpack_from(">H", self.data, hmtx + 4 * index)[0]

    def _glyph_offset(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack_from(">II", self.data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", self.data, loca + 2 * glyph))
        return self.tables["glyf"][0] + start, end - start

    def outline(self, glyph):
        """Contours of `glyph` in font units (y up), curves flattened."""
        at, length = self._glyph_offset(glyph)
        if length == 0:
            return []
        contours_count = struct.unpack_from(">h", self.data, at)[0]
        if contours_count < 0:
            return self._composite(at + 10)
        return self._simple(at + 10, contours_count)

    def _composite(self, at):
        contours = []
        while True:
            flags, glyph = struct.unpack_from(">HH", self.data, at)
            at += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", self.data, at)
                at += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, at)
                at += 2
            at += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
            contours += [[(x + dx, y + dy) for x, y in c] for c in self.outline(glyph)]
            if not flags & 0x20:
                return contours

    def _simple(self, at, count):
        ends = struct.unpack_from(">%dH" % count, self.data, at)
        at += 2 * count
        at += 2 + struct.unpack_from(">H", self.data, at)[0]
        total = ends[-1] + 1 if count else 0
        flags = []
        while len(flags) < total:
            flag = self.data[at]
            at += 1
            repeat = 0
            if flag & 8:
                repeat = self.data[at]
                at += 1
            flags += [flag] * (repeat + 1)
        xs, at = self._coords(flags, at, 2, 16)
        ys, at = self._coords(flags, at, 4, 32)
        contours, start = [], 0
        for end in ends:
            points = [(xs[i], ys[i], flags[i] & 1) for i in range(start, end + 1)]
            contours.append(_flatten(points))
            start = end + 1
        return contours

    def _coords(self, flags, at, short_bit, same_bit):
        values, value = [], 0
        for flag in flags:
            if flag & short_bit:
                delta = self.data[at]
                at += 1
                value += delta if flag & same_bit else -delta
            elif not flag & same_bit:
                value += struct.unpack_from(">h", self.data, at)[0]
                at += 2
            values.append(value)
        return values, at

    def text(self, text, size, x, baseline, tracking=0.0):
        """Contours of `text` at pixel `size`, starting at x on the given baseline (y down)."""
        scale = size / self.units
        contours = []
        pen = x
        for ch in text:
            glyph = self.cmap.get(ord(ch), 0)
            for c in self.outline(glyph):
                contours.append([(pen + px * scale, baseline - py * scale) for px, py in c])
            pen += self.advance(glyph) * scale + tracking
        return contours

    def width(self, text, size, tracking=0.0):
        scale = size / self.units
        return sum(self.advance(self.cmap.get(ord(ch), 0)) * scale + tracking for ch in text) - tracking


def _flatten(points, steps=6):
    """Quadratic TrueType contour -> polygon. Two off-curve points in a row imply an on-curve midpoint."""
    n = len(points)
    if n == 0:
        return []
    start = next((i for i, p in enumerate(points) if p[2]), None)
    if start is None:
        a, b = points[0], points[1]
        points = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 1)] + points
        start, n = 0, n + 1
    ordered = points[start:] + points[:start]
    out = [(ordered[0][0], ordered[0][1])]
    i = 1
    current = ordered[0]
    while i <= n:
        p = ordered[i % n]
        if p[2]:
            out.append((p[0], p[1]))
            current = p
            i += 1
            continue
        nxt = ordered[(i + 1) % n]
        end = nxt if nxt[2] else ((p[0] + nxt[0]) / 2, (p[1] + nxt[1]) / 2, 1)
        for k in range(1, steps + 1):
            t = k / steps
            u = 1 - t
            out.append((u * u * current[0] + 2 * u * t * p[0] + t * t * end[0],
                        u * u * current[1] + 2 * u * t * p[1] + t * t * end[1]))
        current = end
        i += 2 if nxt[2] else 1
    return out
