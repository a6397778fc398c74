"""The 22 resource kinds, in the resource-vector order, as the art and scene generators use them.

The one table of the kinds is this game's item list in the marketplace's catalogue
(services/marketplace/catalogue.json): its order is the vector order, its item names are the kinds'
names, and its item identifiers are the ones the game sends. The game's own constants are checked
against it by a test; the generators read it here.
"""
import json
import os
import re

_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def _game_id():
    with open(os.path.join(_ROOT, "content", "settings", "marketplace.json")) as f:
        return json.load(f)["marketplace.gameId"]


def _catalogue_items():
    with open(os.path.join(_ROOT, "services", "marketplace", "catalogue.json")) as f:
        games = json.load(f)["games"]
    (game,) = [g for g in games if g["id"] == _game_id()]
    return game["items"]


def _snake(code_name):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", code_name).lower()


# Code names as the game writes them ("BarrelOfOil"), from the catalogue's item names ("Barrel Of Oil").
CODE_NAMES = [item["itemName"].replace(" ", "") for item in _catalogue_items()]
assert len(CODE_NAMES) == 22, "the catalogue lists %d resource kinds, not 22" % len(CODE_NAMES)

# The sprite of each kind's icon: resource_NN_snake_name.
SPRITES = ["resource_%02d_%s" % (k, _snake(name)) for k, name in enumerate(CODE_NAMES)]

# Labels on the game's screens: the item name, shortened or in sentence case where the rows are narrow.
_SCREEN_LABELS = {
    "BarrelOfOil": "Barrel of Oil", "BrokenHelicopterParts": "Broken Heli Parts",
    "HelicopterEngine": "Heli Engine", "CrateOfGas": "Crate of Gas", "CrateOfOil": "Crate of Oil",
    "BarrelOfGas": "Barrel of Gas", "HelicopterParts": "Heli Parts", "ArmorPiercingRounds": "AP Rounds",
    "AdvancedElectronics": "Adv. Electronics",
}
SCREEN_LABELS = [_SCREEN_LABELS.get(name, item["itemName"]) for name, item in zip(CODE_NAMES, _catalogue_items())]
