"""The background music: a 24-second loop at 120 beats a minute (twelve bars of Am F C G), with lead,
bass, pad and drums. Note tails wrap round to the start, so the loop repeats seamlessly."""
import random

from synth import RATE, add, envelope, highpass, lowpass, mix_into, noise, note, scale, tone

BEAT = 0.5
BARS = 12
PROGRESSION = [("A2", ["A4", "C5", "E5"]), ("F2", ["F4", "A4", "C5"]), ("C3", ["C4", "E4", "G4"]),
               ("G2", ["G4", "B4", "D5"])]
SCALE = ["A4", "C5", "D5", "E5", "G5", "A5"]  # A minor pentatonic


def _kick():
    return envelope(tone(120, 0.25, "sine", sweep_to=40), 0.001, 0.08)


def _snare(seed):
    return add(envelope(highpass(noise(0.18, seed), 900), 0.001, 0.05), scale(envelope(tone(190, 0.1), 0.001, 0.03),
                                                                             0.5))


def _hat(seed):
    return envelope(highpass(noise(0.05, seed), 6000), 0.0005, 0.012)


def _pluck(freq, length, shape="square"):
    return envelope(lowpass(tone(freq, length, shape), 2600), 0.005, length * 0.5, sustain=0.25, release=0.03,
                    curve=3.0)


def _melody(rng):
    """Two-bar phrases of chord tones and passing notes, the fourth phrase answering the first."""
    phrases = []
    for _ in range(3):
        phrase, beat = [], 0.0
        while beat < 8:
            length = rng.choice([0.5, 0.5, 1.0, 1.0, 1.5]) if beat < 7 else 8 - beat
            phrase.append((beat, rng.choice(SCALE), min(length, 8 - beat)))
            beat += length
        phrases.append(phrase)
    return phrases


def track():
    length = BARS * 4 * BEAT
    out = [0.0] * int(length * RATE)
    rng = random.Random(2026)
    phrases = _melody(rng)
    kick, hats = _kick(), [_hat(100 + i) for i in range(4)]
    snare = _snare(7)
    for bar in range(BARS):
        root, chord = PROGRESSION[bar % 4]
        start = bar * 4 * BEAT
        for step in range(8):  # bass on eighths, octave jump on the off-beats
            f = note(root) * (2 if step % 2 else 1)
            mix_into(out, _pluck(f, BEAT / 2, "triangle"), start + step * BEAT / 2, 0.5, wrap=True)
        pad = add(*[tone(note(n) / 2, 4 * BEAT, "saw") for n in chord])
        mix_into(out, envelope(lowpass(pad, 900), 0.3, 2.0, sustain=0.6, release=0.3), start, 0.08, wrap=True)
        for beat in range(4):
            t = start + beat * BEAT
            mix_into(out, kick if beat % 2 == 0 else snare, t, 0.7 if beat % 2 == 0 else 0.35, wrap=True)
            for half in range(2):
                mix_into(out, hats[(beat * 2 + half) % 4], t + half * BEAT / 2, 0.18, wrap=True)
    order = [0, 1, 0, 2, 0, 1]  # phrase per two bars: A B A C A B
    for section, phrase_number in enumerate(order):
        for beat, name, beats in phrases[phrase_number]:
            t = section * 8 * BEAT + beat * BEAT
            mix_into(out, _pluck(note(name), beats * BEAT * 0.95), t, 0.32, wrap=True)
    return out
