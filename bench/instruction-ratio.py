#!/usr/bin/env python3
"""Instruction counts of a bench's measured loops under callgrind, and their same-run ratios.

A bench marks each measured loop with bench/InstructionCount.h, which writes one callgrind dump per
run of the loop labelled "<benchmark> frames=<n>". This runs the bench once under callgrind, adds up
the instructions and frames of every dump by benchmark, and prints instructions per frame and, for
each benchmark whose name starts with OURS, its ratio to the benchmark of the same arguments whose
name starts with FLOOR. Instruction counts do not depend on the machine's load, so the ratio is a
steady second figure beside the timed one (it weighs every instruction alike, cache misses and system
calls not included).

    python3 bench/instruction-ratio.py build/release/bench/boss_fight_bench EngineFrame BareBox2DStep

Extra arguments after the two names go to the bench (e.g. --benchmark_filter=phase:1).
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

LABEL = re.compile(r"^desc: Trigger: Client Request: (\S+) frames=(\d+)$")
SUMMARY = re.compile(r"^summary: (\d+)")


def read_dump(path):
    """(benchmark, frames, instructions) of one callgrind dump written at the end of a loop, or None."""
    label = None
    instructions = None
    with open(path, "rb") as dump:
        for raw in dump:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if label is None and (found := LABEL.match(line)):
                label = (found.group(1), int(found.group(2)))
            elif found := SUMMARY.match(line):
                instructions = int(found.group(1))
    if label is None or instructions is None:
        return None
    return label[0], label[1], instructions


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    bench, ours, floor = argv[1], argv[2], argv[3]
    extra = argv[4:]
    if shutil.which("valgrind") is None:
        print("instruction-ratio: valgrind is not installed (apt-get install valgrind)", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="skyward-callgrind-") as folder:
        out = os.path.join(folder, "callgrind.out")
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, bench] + extra,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            print(run.stderr, file=sys.stderr)
            print("instruction-ratio: the bench failed under callgrind", file=sys.stderr)
            return 1
        totals = {}
        for path in glob.glob(out + ".*"):
            dump = read_dump(path)
            if dump is not None:
                frames, instructions = totals.get(dump[0], (0, 0))
                totals[dump[0]] = (frames + dump[1], instructions + dump[2])
    if not totals:
        print("instruction-ratio: no marked loop ran (is the bench built with valgrind's headers?)",
              file=sys.stderr)
        return 1
    for name in sorted(totals):
        frames, instructions = totals[name]
        print("%-28s %8d frames %12.0f instructions per frame" % (name, frames, instructions / frames))
    failed = False
    for name in sorted(totals):
        if not name.startswith(ours + "/"):
            continue
        partner = floor + name[len(ours):]
        if partner not in totals:
            print("instruction-ratio: %s has no %s beside it" % (name, partner), file=sys.stderr)
            failed = True
            continue
        mine = totals[name][1] / totals[name][0]
        bare = totals[partner][1] / totals[partner][0]
        print("%s: instructions %s / %s = %.3f" % (name[len(ours) + 1:], ours, floor, mine / bare))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
