#!/usr/bin/env python3
"""Writes the head of the item-description popup (content/templates/HalvornPopupItemDesc.json): the item's
picture and name in a row at the top of the box, the description below them, and the ItemDescPopup
fields that point at them. The rest of the template (box, price chart, close button) is kept by hand;
this tool replaces only what it owns, in place, so running it again changes nothing. It then runs
key_buttons.py. Run it after editing: `python3 tools/scene/item_desc_popup.py`.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import key_buttons  # noqa: E402
from scene_objects import comp, obj  # noqa: E402

TEMPLATE = os.path.join(key_buttons.CONTENT, "templates", "HalvornPopupItemDesc.json")

# The box is 460 x 540 around the popup's centre: its top edge is at y 270. The head row sits 70 below it.
HEAD_Y = 200
PICTURE = obj("Picture", (-163, HEAD_Y), [
    comp("Image", Size=[84, 84], Sprite="icon_info", RaycastTarget=False),
])
NAME = obj("Name", (47, HEAD_Y), [
    comp("TextLabel", Text="", FontSize=30, Color="#ffffff", Size=[316, 44], Alignment="Left", Bold=True,
         Ellipsis=True),
])
DESCRIPTION = obj("Description", (0, 100), [
    comp("TextLabel", Text="", FontSize=22, Color="#ffffff", Size=[420, 100], Alignment="Center",
         WrapWidth=420),
])
OWNED = {"Picture": PICTURE, "Name": NAME, "Description": DESCRIPTION}


def build(template):
    children = [c for c in template["children"] if c["name"] not in OWNED]
    box = next(i for i, c in enumerate(children) if c["name"] == "Box")
    template["children"] = children[:box + 1] + [PICTURE, NAME, DESCRIPTION] + children[box + 1:]
    for component in template["components"]:
        if component["type"] == "ItemDescPopup":
            fields = component.setdefault("fields", {})
            fields["nameText"] = "Name"
            fields["itemImage"] = "Picture"
            fields["descriptionText"] = "Description"
    return template


def main():
    key_buttons.rewrite_and_mark(TEMPLATE, build)


if __name__ == "__main__":
    main()
