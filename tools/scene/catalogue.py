#!/usr/bin/env python3
"""Sets the prices of the plane catalogue, content/catalogue/Planes.json, from the economy model stated
in content/catalogue/README.md: what a plane costs to buy and what each upgrade step costs, in the
resources the campaign where the plane is bought drops. Names, descriptions and statistic ranges stay
as authored in the file. Run it again after changing the model: `python3 tools/scene/catalogue.py`.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import resource_kinds  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CATALOGUE = os.path.join(ROOT, "content", "catalogue", "Planes.json")
KINDS = resource_kinds.CODE_NAMES
STATISTICS = ["FirePower", "FireRate", "FirePositions", "Defence", "BombRate", "BombDamage"]

# The first two planes are flown in campaign 1, whose enemies drop mostly iron, wood and plane parts.
# Every upgrade step costs iron (the pace of upgrades: one about every second mission) and a little of
# the statistic's own resource; the second plane costs wood, plane parts and plane engines, which no
# upgrade of the first plane needs, so saving for it never competes with upgrading.
FAMILY = {"FirePower": "Ammunition", "FireRate": "BarrelOfOil", "FirePositions": "CrateOfGas",
          "Defence": "CrateOfOil", "BombRate": "BarrelOfOil", "BombDamage": "Ammunition"}
UPGRADE_IRON = {0: [4, 6, 8, 10, 12], 1: [6, 7, 9, 11, 13, 15]}
UPGRADE_FAMILY = {0: [1, 1, 2, 2, 3], 1: [1, 2, 2, 3, 3, 4]}

# The later planes follow the same curve in the resources of the campaign where they are bought (and
# flown): every step costs a pace resource that the campaign drops and the purchase does not need, plus
# a little of the statistic's own kind from the same drops. Campaigns 4 and 5 drop only the four rare
# kinds, all four in the purchase, so there each statistic is paid in one rare kind alone, two
# statistics sharing each kind.
LATER_UPGRADES = {
    # Falcon, campaign 2: broken helicopter parts (about 3 a mission, also 2.6 in campaign 3).
    2: ("BrokenHelicopterParts", [5, 6, 8, 10, 12, 14, 16], [1, 1, 2, 2, 3, 3, 4],
        {"FirePower": "Weapon", "FireRate": "Electronics", "FirePositions": "BarrelOfGas",
         "Defence": "HelicopterEngine", "BombRate": "CrateOfGas", "BombDamage": "BarrelOfOil"}),
    # Thunderbolt, campaign 3: helicopter engines (about 3 a mission).
    3: ("HelicopterEngine", [6, 7, 9, 11, 13, 15, 17, 19], [1, 2, 2, 3, 3, 4, 4, 5],
        {"FirePower": "Weapon", "FireRate": "Electronics", "FirePositions": "BrokenHelicopterParts",
         "Defence": "Shield", "BombRate": "Steel", "BombDamage": "Plasma"}),
    # Nighthawk and Phoenix, campaigns 4 and 5: about 5 of each rare kind a mission.
    4: (None, [3, 4, 5, 6, 8, 9, 10, 12, 13], None,
        {"FirePower": "ArmorPiercingRounds", "FireRate": "AdvancedElectronics", "FirePositions": "Aluminium",
         "Defence": "Titanium", "BombRate": "AdvancedElectronics", "BombDamage": "ArmorPiercingRounds"}),
    5: (None, [4, 5, 6, 7, 8, 10, 11, 12, 14, 15], None,
        {"FirePower": "ArmorPiercingRounds", "FireRate": "AdvancedElectronics", "FirePositions": "Aluminium",
         "Defence": "Titanium", "BombRate": "AdvancedElectronics", "BombDamage": "ArmorPiercingRounds"}),
}
# Purchase prices: the second plane after about five missions of campaign 1; each later plane in the
# campaign that drops its resources (campaigns 2 and 3 their own lists, 4 and 5 the four rare kinds).
PLANE_BUY = {
    1: {"Wood": 7, "PlaneParts": 7, "PlaneEngine": 2},
    # the Falcon: broken plane parts fall least often in campaign 2 (about 2 a mission for a pilot who
    # wins, 1 for one who loses some), so 8 of them, about four missions there
    2: {"BrokenPlaneParts": 8, "Electronics": 8, "Weapon": 6, "HelicopterEngine": 3},
    3: {"Shield": 10, "Plasma": 8, "HelicopterParts": 8, "Steel": 8},
    4: {"Titanium": 14, "ArmorPiercingRounds": 12, "AdvancedElectronics": 10, "Aluminium": 14},
    5: {"Titanium": 24, "ArmorPiercingRounds": 20, "AdvancedElectronics": 18, "Aluminium": 24},
}


def price(counts):
    return {kind: counts.get(kind, 0) for kind in KINDS}


def set_prices(catalogue):
    for number, plane in enumerate(catalogue["Plane"]):
        table = plane["Upgrade"]["PlaneUpgradeType"]
        if number in PLANE_BUY:
            table["PlaneBuy"] = price(PLANE_BUY[number])
        if number in UPGRADE_IRON:
            for statistic in STATISTICS:
                table["Plane%sUpgrade" % statistic] = [
                    price({"Iron": iron, FAMILY[statistic]: family})
                    for iron, family in zip(UPGRADE_IRON[number], UPGRADE_FAMILY[number])]
        if number in LATER_UPGRADES:
            pace, steps, family_steps, family = LATER_UPGRADES[number]
            for statistic in STATISTICS:
                if pace is None:
                    table["Plane%sUpgrade" % statistic] = [price({family[statistic]: step}) for step in steps]
                else:
                    table["Plane%sUpgrade" % statistic] = [
                        price({pace: step, family[statistic]: own}) for step, own in zip(steps, family_steps)]


def dump(value, indent=0):
    """The file's own layout: nested objects indented, each price on one line."""
    pad = "  " * indent
    if isinstance(value, dict) and set(value) == set(KINDS):
        return "{" + ",".join("%s:%d" % (json.dumps(k), value[k]) for k in KINDS) + "}"
    if isinstance(value, dict):
        inner = ",\n".join("%s  %s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(value, list):
        inner = ",\n".join("%s  %s" % (pad, dump(v, indent + 1)) for v in value)
        return "[\n" + inner + "\n" + pad + "]"
    return json.dumps(value)


def main():
    with open(CATALOGUE) as f:
        catalogue = json.load(f)
    set_prices(catalogue)
    with open(CATALOGUE, "w") as f:
        f.write(dump(catalogue) + "\n")


if __name__ == "__main__":
    main()
