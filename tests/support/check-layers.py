#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own. The layers, from the bottom:
engine; the marketplace client and the game state; missions; game screens; marketplace screens and ads;
marketplace accounts; the app. Folders of one layer may include each other."""
import pathlib
import re
import sys

LAYERS = [
    ["engine"],
    ["marketplace/client", "game/state"],
    ["game/mission"],
    ["game/screens"],
    ["marketplace/screens", "ads"],
    ["marketplace/accounts"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}


def layer_of(path):
    for folder in sorted(RANK, key=len, reverse=True):
        if path.startswith(folder + "/"):
            return folder
    return None


def main(root):
    root = pathlib.Path(root)
    upward = []
    # Only the layers' own folders are read: walking the whole tree would also walk the build folders,
    # where tests running beside this one create and delete files.
    sources = {path for folder in RANK for path in (root / folder).rglob("*") if path.suffix in (".h", ".cpp")}
    for source in sorted(sources):
        relative = source.relative_to(root).as_posix()
        own = layer_of(relative)
        for included in re.findall(r'#include "([^"]+)"', source.read_text(encoding="utf-8")):
            target = layer_of(included)
            if target is not None and RANK[target] > RANK[own]:
                upward.append("%s includes %s (a layer above %s)" % (relative, included, own))
    for line in upward:
        print(line)
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
