#!/usr/bin/env python3
"""Marks the buttons desktop keys press: Enter presses a form's submit or a dialog's confirm button,
Escape its back, close or cancel button (PressedByEnter / PressedByEscape on the Button). The game scene
gets its marks from build_scene.py (KEY_BUTTONS there); this tool marks the marketplace templates, which
are kept by hand, in place. Run it again after editing them; it changes nothing when the marks are set.
A path that names no button stops the tool, so a renamed button cannot silently lose its key."""
import json
import os
import sys

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

TEMPLATE_KEYS = {
    "HalvornMarketplace": {
        "Halvorn/Screens/Splash/ContinueButton": "enter",
        "Halvorn/Screens/SignIn/SignInButton": "enter",
        "Halvorn/Screens/SignUp/SignUpButton": "enter",
        "Halvorn/Screens/SignUp/SignInLink": "escape",
        "Halvorn/Screens/SignUpSuccess/OkayButton": "both",
        "Halvorn/Screens/PasswordChanged/OkayButton": "both",
        "Halvorn/Screens/ForgotPassword/SendButton": "enter",
        "Halvorn/Screens/ForgotPassword/BackLink": "escape",
        "Halvorn/Screens/ResetPassword/ResetButton": "enter",
        "Halvorn/Screens/ResetPassword/BackLink": "escape",
        "Halvorn/Screens/ChangePassword/ChangeButton": "enter",
        "Halvorn/Screens/ChangePassword/BackLink": "escape",
        "Halvorn/Screens/WatchAds/NoThanks": "escape",
        "Halvorn/Screens/ProfilePopup/Close": "escape",
        "Halvorn/Screens/Tabbed/Header/CloseButton": "escape",
        "Halvorn/Screens/Tabbed/Search/SearchButton": "enter",
        "Halvorn/Screens/Tabbed/SellItemPanel/ConfirmPanel/Confirm": "enter",
        "Halvorn/Screens/Tabbed/SellItemPanel/ConfirmPanel/Back": "escape",
        "Halvorn/ErrorDialog/OkayButton": "both",
    },
    "HalvornPopupBid": {"BidPopup/Confirm": "enter", "BidPopup/Close": "escape"},
    "HalvornPopupBuyout": {"BuyoutPopup/Confirm": "enter", "BuyoutPopup/Close": "escape"},
    "HalvornPopupCancel": {"CancelPopup/Confirm": "enter", "CancelPopup/Close": "escape"},
    "HalvornPopupItemDesc": {"ItemDescPopup/Close": "escape"},
}


def mark(roots, table):
    """Marks the buttons of `table` (path -> "enter", "escape" or "both") under the objects `roots`."""
    found = set()

    def walk(node, path):
        here = path + "/" + node["name"] if path else node["name"]
        if here in table:
            for component in node.get("components", []):
                if component["type"] == "Button":
                    fields = component.setdefault("fields", {})
                    if table[here] in ("enter", "both"):
                        fields["PressedByEnter"] = True
                    if table[here] in ("escape", "both"):
                        fields["PressedByEscape"] = True
                    found.add(here)
        for child in node.get("children", []):
            walk(child, here)

    for root in roots:
        walk(root, "")
    missing = sorted(set(table) - found)
    if missing:
        sys.exit("no button at " + ", ".join(missing))


def rewrite(path, build):
    """Reads the template at `path`, writes back what `build` makes of it (in the templates' layout)."""
    with open(path) as f:
        data = json.load(f)
    data = build(data)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rewrite_and_mark(path, build):
    """A template tool's run: the template at `path` rewritten by `build`, then the key marks set again."""
    rewrite(path, build)
    main()


def main():
    for name, table in TEMPLATE_KEYS.items():
        def marked(data, table=table):
            mark([data], table)
            return data
        rewrite(os.path.join(CONTENT, "templates", name + ".json"), marked)


if __name__ == "__main__":
    main()
