"""Deterministic value noise that repeats vertically, so scrolling backgrounds tile seamlessly."""
import math
import random


class TiledNoise:
    def __init__(self, seed, cells_x, cells_y):
        rng = random.Random(seed)
        self.cx, self.cy = cells_x, cells_y
        self.grid = [[rng.random() for _ in range(cells_x + 1)] for _ in range(cells_y)]

    def at(self, u, v):
        """u in 0..1 across, v in 0..1 down (wraps); returns 0..1."""
        x = u * self.cx
        y = (v % 1.0) * self.cy
        ix, iy = min(int(x), self.cx - 1), int(y) % self.cy
        fx, fy = x - ix, y - int(y)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        row0, row1 = self.grid[iy], self.grid[(iy + 1) % self.cy]
        top = row0[ix] + (row0[ix + 1] - row0[ix]) * fx
        bottom = row1[ix] + (row1[ix + 1] - row1[ix]) * fx
        return top + (bottom - top) * fy


class Fractal:
    """Sum of octaves of tiled noise; every octave repeats over the same height."""

    def __init__(self, seed, cells_x, cells_y, octaves=4):
        self.layers = [TiledNoise(seed * 31 + o, cells_x * 2 ** o, cells_y * 2 ** o) for o in range(octaves)]

    def at(self, u, v):
        total, weight, norm = 0.0, 1.0, 0.0
        for layer in self.layers:
            total += layer.at(u, v) * weight
            norm += weight
            weight *= 0.5
        return total / norm


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def wave(v, phase=0.0):
    """A sine that completes whole periods over the tile height."""
    return math.sin(2 * math.pi * v + phase)
