#!/usr/bin/env python3
"""Generates the game's sound effects and music into content/sounds/ as 22050 Hz mono 16-bit WAV files,
with index.json (clip name -> file, length, description). Deterministic: the same bytes every run.
Usage: tools/sound/generate.py [output-directory]"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

import effects  # noqa: E402
import music  # noqa: E402
from synth import RATE, write_wav  # noqa: E402

# Square-wave clips sound louder than their peak suggests; they are written at a lower peak.
PEAKS = {"music_loop": 0.7, "negative_click": 0.45, "warning": 0.45, "game_over": 0.7}
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    index = {}
    clips = effects.CLIPS + [("music_loop", music.track, "background music, 24 s seamless loop")]
    for name, make, about in clips:
        samples = make()
        write_wav(os.path.join(out_dir, name + ".wav"), samples, PEAKS.get(name, 0.85),
                  fade_out=not name.startswith("music"))
        index[name] = {"file": name + ".wav", "seconds": round(len(samples) / RATE, 3), "about": about}
        print("%-22s %.2f s" % (name, len(samples) / RATE), flush=True)
    with open(os.path.join(out_dir, "index.json"), "w") as f:
        json.dump({"clips": index}, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
