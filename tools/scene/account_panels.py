#!/usr/bin/env python3
"""Writes the change-password panel of the marketplace root (content/templates/HalvornMarketplace.json)
and the wires to it: the panel `Screens/ChangePassword` (account panel 9 of UIManager.PopupBG: the
current and the new password, masked, a message line, a submit button and a way back to the tabbed
screen), the "CHANGE PASSWORD" button beside "SIGN OUT" on the marketplace's Home tab, and the UserAuth
fields that point into the panel; and on every account form (sign-in, sign-up, forgot and reset
password, change password) the FormReset that makes it open clean. The rest of the template is kept by hand; this tool replaces only
what it owns, in place, so running it again changes nothing. It then runs key_buttons.py, which marks
the panel's Enter and Escape buttons. Run it after editing: `python3 tools/scene/account_panels.py`.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import key_buttons  # noqa: E402
from scene_objects import comp, obj  # noqa: E402

TEMPLATE = os.path.join(key_buttons.CONTENT, "templates", "HalvornMarketplace.json")

# The shell's account panels are its PopupBG entries; the change-password panel is the next free one
# (UserAuth.OpenChangePasswordPanel shows it by this index).
PANEL_INDEX = 9
PANEL = "ChangePassword"
PANEL_PATH = "Screens/" + PANEL
HOME_INFO = ["Screens", "Tabbed", "HomeTab", "Selected", "HomeInfo"]

WHITE = "#ffffff"
HINT = "#cfe3ff"
LINK = "#ffd27a"
RED = "#ff6b6b"
INK = "#10233a"
PLACEHOLDER = "#7b8794"


def label(value, size, color, box, bold=False, wrap=None):
    fields = {"Text": value, "FontSize": size, "Color": color, "Size": list(box), "Alignment": "Center"}
    if bold:
        fields["Bold"] = True
    if wrap:
        fields["WrapWidth"] = wrap
    return comp("TextLabel", **fields)


def text(name, y, value, size=24, color=WHITE, box=(440, 36), **extra):
    return obj(name, (0, y), [label(value, size, color, box, **extra)])


def password_field(name, y, placeholder):
    """A masked text field: what is typed shows as dots, the placeholder while it is empty."""
    path = PANEL_PATH + "/" + name
    return obj(name, (0, y), [
        comp("Image", Size=[400, 64], Sprite="input_field", Border=16),
        comp("TextInput", ContentType="Password", CharacterLimit=64, TextComponent=path + "/Text",
             Placeholder=path + "/Placeholder"),
    ], [
        text("Text", 0, "", size=26, color=INK, box=(370, 40)),
        text("Placeholder", 0, placeholder, size=26, color=PLACEHOLDER, box=(370, 40)),
    ])


def button(name, y, caption, action, size=(300, 80), sprite="button_primary", font=30):
    return obj(name, (0, y), [
        comp("Image", Size=list(size), Sprite=sprite, Border=26),
        comp("Button", OnClick=[action]),
    ], [text("Caption", 0, caption, size=font, box=(size[0] - 20, 40), bold=True)])


def link(name, y, caption, action):
    return obj(name, (0, y), [
        comp("Image", Size=[360, 44], Color="#00000000"),
        comp("Button", OnClick=[action]),
    ], [text("Caption", 0, caption, size=24, color=LINK, box=(360, 36))])


def change_password_panel():
    return obj(PANEL, (0, 0), [comp("Image", Size=[540, 960], Sprite="menu_background")], [
        obj("Box", (0, 30), [comp("Image", Size=[480, 620], Sprite="panel_dark", Border=32)]),
        text("Title", 300, "Change password", size=40, box=(440, 56), bold=True),
        text("Hint", 215, "At least 8 characters, with upper and lower case letters and a digit.", size=22,
             color=HINT, box=(440, 64), wrap=420),
        password_field("Password", 125, "Current password"),
        password_field("NewPassword", 35, "New password"),
        obj("Message", (0, -40), [label("", 24, RED, (440, 36))], active=False),
        button("ChangeButton", -120, "CHANGE PASSWORD", "UserAuth.ChangePasswordClick", size=(360, 80), font=28),
        link("BackLink", -215, "Back to the marketplace", "UIManager.OpenTabPanel"),
    ], active=False, oid="panel%d" % PANEL_INDEX)


def change_password_button():
    return button("ChangePasswordButton", -215, "CHANGE PASSWORD", "UserAuth.OpenChangePasswordPanel",
                  size=(320, 72), sprite="button_secondary", font=26)


# The account forms: each opens clean (FormReset empties its fields and hides its message line each time
# the panel is shown), keeping only the fields listed here: the sign-in e-mail stays for the player's
# next try (a password never stays). What a flow carries into a form (the e-mail from forgot-password to
# the reset panel) is written by UserAuth after the panel is shown.
FORMS = {"SignIn": ["Email"], "SignUp": [], "ForgotPassword": [], "ResetPassword": [], PANEL: []}


def form_reset(panel, kept):
    fields = {"Messages": ["Screens/%s/Message" % panel]}
    if kept:
        fields["Keep"] = ["Screens/%s/%s" % (panel, name) for name in kept]
    return comp("FormReset", **fields)


# The UserAuth members that point into the panel.
USER_AUTH_FIELDS = {
    "ChangePasswordErrorTextObj": PANEL_PATH + "/Message",
    "ChangePasswordErrorText": PANEL_PATH + "/Message",
    "PasswordInputField": PANEL_PATH + "/Password",
    "NewPasswordInputField": PANEL_PATH + "/NewPassword",
}


def child(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
    sys.exit("HalvornMarketplace has no %s under %s" % (name, node["name"]))


def place(parent, new, after=None, before=None):
    """Puts `new` among the children of `parent` in place of a child of the same name, or else after the
    child named `after` / before the child named `before`."""
    children = parent.setdefault("children", [])
    names = [c["name"] for c in children]
    if new["name"] in names:
        children[names.index(new["name"])] = new
    elif after is not None:
        children.insert(names.index(after) + 1, new)
    else:
        children.insert(names.index(before), new)


def component(node, kind):
    for c in node.get("components", []):
        if c["type"] == kind:
            return c.setdefault("fields", {})
    sys.exit("HalvornMarketplace has no %s component" % kind)


def set_component(node, new):
    """Puts component `new` on `node` in place of one of its kind, or else last."""
    components = node.setdefault("components", [])
    kinds = [c["type"] for c in components]
    if new["type"] in kinds:
        components[kinds.index(new["type"])] = new
    else:
        components.append(new)


def build(template):
    screens = child(template, "Screens")
    place(screens, change_password_panel(), after="ResetPassword")
    for panel, kept in FORMS.items():
        set_component(child(screens, panel), form_reset(panel, kept))
    home = template
    for name in HOME_INFO:
        home = child(home, name)
    place(home, change_password_button(), before="SignOutButton")
    child(home, "SignOutButton")["position"] = [0, -305]
    popups = component(template, "UIManager")["PopupBG"]
    popups[PANEL_INDEX:PANEL_INDEX + 1] = ["#panel%d" % PANEL_INDEX]
    if popups != ["#panel%d" % i for i in range(PANEL_INDEX + 1)]:
        sys.exit("UIManager.PopupBG is not panel0..panel%d: %s" % (PANEL_INDEX, popups))
    component(template, "UserAuth").update(USER_AUTH_FIELDS)
    return template


def main():
    key_buttons.rewrite_and_mark(TEMPLATE, build)


if __name__ == "__main__":
    main()
