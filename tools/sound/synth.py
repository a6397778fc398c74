"""Small synthesiser: oscillators, envelopes, noise and filters on lists of float samples."""
import math
import random
import struct
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buffer, clip, start_seconds, gain=1.0, wrap=False):
    """Adds `clip` into `buffer` at a time; with `wrap`, what runs past the end continues at the start
    (a loop's tails then sound over its first beats, so the loop repeats without a click)."""
    start = int(start_seconds * RATE)
    n = len(buffer)
    for i, v in enumerate(clip):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += v * gain


def tone(freq, seconds, shape="sine", sweep_to=None, vibrato=0.0):
    """An oscillator; `sweep_to` glides the pitch exponentially to that frequency over the length."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq * (sweep_to / freq) ** t if sweep_to else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        else:  # saw
            v = 2 * p - 1
        out[i] = v
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def envelope(samples, attack, decay_time, sustain=0.0, release=0.0, curve=4.0):
    """Attack ramp, then an exponential-like fall toward `sustain`, and a final release to silence."""
    n = len(samples)
    a, r = int(attack * RATE), int(release * RATE)
    out = [0.0] * n
    for i, v in enumerate(samples):
        if i < a:
            g = i / a
        else:
            t = (i - a) / max(1.0, decay_time * RATE)
            g = sustain + (1 - sustain) * math.exp(-curve * t)
        if r and i > n - r:
            g *= (n - i) / r
        out[i] = v * g
    return out


def lowpass(samples, cutoff, cutoff_end=None):
    """One-pole low-pass; the cutoff may glide to `cutoff_end` over the length."""
    out, y, n = [], 0.0, len(samples)
    for i, v in enumerate(samples):
        c = cutoff * (cutoff_end / cutoff) ** (i / n) if cutoff_end else cutoff
        k = 1.0 - math.exp(-2 * math.pi * c / RATE)
        y += (v - y) * k
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [v - l for v, l in zip(samples, low)]


def add(*clips):
    n = max(len(c) for c in clips)
    out = [0.0] * n
    for c in clips:
        for i, v in enumerate(c):
            out[i] += v
    return out


def scale(samples, gain):
    return [v * gain for v in samples]


def concat(*clips):
    out = []
    for c in clips:
        out += c
    return out


def note(name):
    """'A4' -> frequency in Hz (equal temperament, A4 = 440)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def write_wav(path, samples, peak=0.8, fade_out=True):
    """Normalises to `peak`, softly limits and writes 16-bit mono PCM. The fade-out over the last 5 ms
    keeps a clip that is cut mid-wave from ending in a click (loops must not fade)."""
    top = max(1e-9, max(abs(v) for v in samples))
    gain = peak / top
    fade = int(0.005 * RATE) if fade_out else 0
    n = len(samples)
    frames = bytearray()
    for i, v in enumerate(samples):
        if n - i <= fade:
            v *= (n - i - 1) / fade
        s = math.tanh(v * gain * 1.1) / math.tanh(1.1)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
