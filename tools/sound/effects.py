"""The sound effects: each function returns the samples of one clip."""
from synth import (add, concat, envelope, highpass, lowpass, noise, note, scale, silence, tone)


def click(pitch):
    body = envelope(tone(pitch, 0.06, "sine", sweep_to=pitch * 0.7), 0.001, 0.02)
    tick = envelope(highpass(noise(0.01, 1), 2000), 0.0005, 0.003)
    return add(body, scale(tick, 0.5))


def blast(seed, length):
    rumble = envelope(lowpass(noise(length, seed), 2400, 180), 0.004, length * 0.3, curve=3.0)
    thump = envelope(tone(90, 0.35, "sine", sweep_to=35), 0.002, 0.12)
    crack = envelope(highpass(noise(0.08, seed + 1), 1500), 0.001, 0.02)
    return add(scale(rumble, 1.2), thump, scale(crack, 0.5))


def gun_fire(seed):
    shot = envelope(lowpass(noise(0.12, seed), 5000, 900), 0.001, 0.03)
    body = envelope(tone(180, 0.08, "square", sweep_to=90), 0.001, 0.02)
    return add(shot, scale(body, 0.4))


def missile_launch():
    whoosh = envelope(lowpass(noise(0.7, 7), 400, 3200), 0.03, 0.35, curve=2.5)
    motor = envelope(tone(110, 0.7, "saw", sweep_to=330), 0.02, 0.4, curve=2.0)
    return add(whoosh, scale(lowpass(motor, 1200), 0.35))


def game_over():
    """Four falling notes, the last held: a sad cadence."""
    parts = []
    for name, length in (("G4", 0.28), ("F4", 0.28), ("D#4", 0.28), ("C4", 1.0)):
        voice = add(tone(note(name), length, "triangle", vibrato=0.006),
                    scale(tone(note(name) / 2, length, "sine"), 0.5))
        parts.append(envelope(voice, 0.01, length * 0.9, sustain=0.3, release=0.06, curve=2.0))
    return concat(*parts)


def game_win():
    """A rising arpeggio into a bright major chord."""
    parts = [envelope(add(tone(note(n), 0.12, "square"), tone(note(n) * 2, 0.12, "sine")), 0.004, 0.1,
                      sustain=0.5, release=0.02) for n in ("C5", "E5", "G5")]
    chord = add(*[tone(note(n), 1.1, "triangle", vibrato=0.004) for n in ("C5", "E5", "G5", "C6")],
                scale(tone(note("C3"), 1.1, "sine"), 1.5))
    return concat(*[scale(lowpass(p, 5000), 0.8) for p in parts], envelope(chord, 0.01, 0.9, sustain=0.25,
                                                                           release=0.2, curve=2.0))


def negative():
    """Two low buzzes, the second lower: not allowed."""
    return concat(*[envelope(lowpass(tone(note(n), 0.14, "square"), 1500), 0.003, 0.12, sustain=0.6,
                             release=0.02) for n in ("A3", "F3")])


def purchase():
    """A cash-register ring: two bell tones with bright partials and a shimmer."""
    def bell(freq, length):
        return envelope(add(tone(freq, length), scale(tone(freq * 2.76, length), 0.4),
                            scale(tone(freq * 5.4, length), 0.2)), 0.002, length * 0.5, curve=3.0)
    shimmer = envelope(highpass(noise(0.3, 9), 6000), 0.01, 0.12)
    return add(concat(bell(note("E6"), 0.12), bell(note("B6"), 0.5)), scale(shimmer, 0.2))


def resource_collect(start, end):
    sweep = envelope(tone(start, 0.16, "sine", sweep_to=end), 0.004, 0.08, sustain=0.2, release=0.03)
    sparkle = envelope(tone(end * 2, 0.12, "sine"), 0.002, 0.04)
    return add(sweep, scale(concat(silence(0.05), sparkle), 0.35))


def warning():
    """An alarm: three two-tone beeps."""
    beeps = []
    for _ in range(3):
        for n in ("A5", "E5"):
            beeps.append(envelope(lowpass(tone(note(n), 0.1, "square"), 3000), 0.004, 0.1, sustain=0.8,
                                  release=0.01))
    return concat(*beeps)


CLIPS = [
    ("button_click_1", lambda: click(1800), "short bright click"),
    ("button_click_2", lambda: click(1400), "short softer click"),
    ("blast_1", lambda: blast(21, 0.9), "explosion"),
    ("blast_2", lambda: blast(22, 1.1), "bigger explosion"),
    ("blast_3", lambda: blast(23, 0.7), "short explosion"),
    ("game_over", game_over, "falling four-note cadence"),
    ("game_win", game_win, "rising arpeggio and major chord"),
    ("gun_fire_1", lambda: gun_fire(31), "gun shot"),
    ("gun_fire_2", lambda: gun_fire(32), "gun shot, other grain"),
    ("missile_launch", missile_launch, "rising whoosh"),
    ("negative_click", negative, "two low buzzes"),
    ("purchase", purchase, "cash-register ring"),
    ("resource_collect_1", lambda: resource_collect(600, 1400), "rising blip"),
    ("resource_collect_2", lambda: resource_collect(800, 1800), "higher rising blip"),
    ("warning", warning, "two-tone alarm, three beeps"),
]
