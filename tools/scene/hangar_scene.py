"""The hangar's panels of the game scene: the plane list (panel 2), a plane's details with its six
upgrade rows (panel 9), the upgrade cost popup (panel 10) and the purchase popup (panel 11), and the
GameSceneUIManager fields that point into them. build_scene.py places these panels in the scene.
"""
from build_scene import (GOLD, RESOURCES, back_home, button, card, comp, dim, icon, image, obj, panel, round_button,
                         text, title, ui)

PLANE_COUNT = 6
STATISTICS = [("FIRE POWER", "icon_fire_power"), ("FIRE RATE", "icon_fire_rate"),
              ("FIRE POSITIONS", "icon_fire_positions"), ("DEFENCE", "icon_defence"),
              ("BOMB RATE", "icon_bomb_rate"), ("BOMB DAMAGE", "icon_bomb_damage")]
RED = "#ff8a80"
BLUE = "#9fc3e6"
LIST = "UI/Hangar/List"
DETAILS = "UI/PlaneDetails/Box"
COST = "UI/UpgradeCost/Box"
BUY = "UI/PlanePurchase/Box"


def gauge(name, position, size, fill_id=None, next_id=None):
    """A bar with two fills: the value after one more step (pale) under the current value."""
    children = [obj("Frame", (0, 0), [image("progress_frame", list(size), raycast=False)])]
    if next_id:
        children.append(obj("Next", (0, 0), [image("progress_fill", list(size), raycast=False, Type="Filled",
                                                   Color="#ffffff66", FillAmount=0)], oid=next_id))
    children.append(obj("Fill", (0, 0), [image("progress_fill", list(size), raycast=False, Type="Filled",
                                               FillAmount=0)], oid=fill_id))
    return obj(name, position, children=children)


# ---- panel 2: the plane list ----

def list_entry(i):
    column, row = i % 2, i // 2
    position = (-130 if column == 0 else 130, 215 - row * 205)
    return obj("Entry%d" % i, position, [
        image("panel_dark", [250, 195]),
        comp("Button", OnClick=[ui("PlaneClick", i)]),
        comp("Plane", SelectedImg="#entry%dSelected" % i, LockObj="#entry%dLock" % i,
             UnlockObj="#entry%dOpen" % i, StateObj="#entry%dState" % i, LevelTxt="#entry%dLevel" % i),
    ], [
        obj("Open", (0, 0), children=[
            obj("Picture", (0, 12), [image("hangar_plane_%d" % (i + 1), [128, 128], raycast=False)]),
        ], oid="entry%dOpen" % i),
        text("LevelCaption", (-92, 72), "LV", size=16, color=BLUE, box=(30, 22)),
        text("Level", (-62, 72), "0", size=20, bold=True, color=GOLD, box=(40, 26), align="Left",
             outline=2) | {"id": "entry%dLevel" % i},
        obj("Selected", (94, 70), [image("button_round", [46, 46], raycast=False)],
            [icon("Icon", (0, 0), "icon_check", 28)], active=False, oid="entry%dSelected" % i),
        obj("State", (94, 70), [image("icon_buy", [46, 46]), comp("Button", OnClick=[ui("PlaneBuyButtonClick", i)])],
            oid="entry%dState" % i),
        obj("Lock", (0, 0), [image("", [250, 195], color="#000000a0", raycast=False)],
            [icon("Icon", (0, 10), "icon_lock", 64)], active=False, oid="entry%dLock" % i),
    ])


def list_panel():
    return panel("Hangar", 2, [
        back_home(),
        title("HANGAR", 395),
        text("Subtitle", (0, 345), "Tap a plane for its details and upgrades", size=20, box=(500, 30),
             outline=2),
        obj("List", (0, 0), children=[list_entry(i) for i in range(PLANE_COUNT)]),
    ])


# ---- panel 9: a plane's details ----

def upgrade_row(r):
    caption, glyph = STATISTICS[r]
    return obj("Row%d" % r, (0, 130 - r * 86), [image("list_row", [470, 82], raycast=False)], [
        icon("Icon", (-200, 0), glyph, 48),
        text("Title", (-30, 22), caption, size=16, bold=True, box=(250, 22), align="Left"),
        text("Value", (-30, 0), "0 + 0", size=16, bold=True, color=GOLD, box=(250, 22), align="Left",
             outline=1) | {"id": "rowText%d" % r},
        gauge("Gauge", (-30, -24), (250, 14), fill_id="rowFill%d" % r, next_id="rowNext%d" % r),
        obj("Upgrade", (170, 0), [image("button_primary", [112, 58]),
                                  comp("Button", OnClick=[ui("PlanUpgradeButtonClick", r)],
                                       DisabledSprite="button_disabled")],
            [text("Caption", (0, 0), "UPGRADE", size=16, bold=True, box=(104, 30), outline=2)],
            oid="rowUpgrade%d" % r),
    ])


def details_panel():
    cover = obj("Cover", (0, -85), [image("", [480, 530], color="#0a1a2cd8")], [
        icon("Lock", (0, 120), "icon_lock", 72),
        text("Caption", (0, 50), "Buy this plane to upgrade it", size=22, bold=True, box=(440, 30), outline=2),
        button("BuyButton", (0, -40), "BUY", [ui("PlaneBuyClickInUpgrade")], size=(220, 78), glyph="icon_buy"),
    ], active=False, oid="upgradeCover")
    return panel("PlaneDetails", 9, [
        dim(),
        card("Box", (0, 40), (500, 800), [
            obj("Picture", (-150, 300), [image("hangar_plane_1", [150, 150], raycast=False)], oid="detailPicture"),
            text("Name", (70, 355), "", size=30, bold=True, color=GOLD, box=(260, 40), align="Left",
                 outline=2) | {"id": "detailName"},
            text("LevelCaption", (-5, 315), "LEVEL", size=16, color=BLUE, box=(110, 22), align="Left"),
            text("Level", (55, 315), "0", size=20, bold=True, color=GOLD, box=(80, 26), align="Left",
                 outline=1) | {"id": "detailLevel"},
            obj("Desc", (70, 250), [comp("TextLabel", Text="", FontSize=16, Color="#ffffff", Size=[260, 80],
                                         Alignment="Left", WrapWidth=260)], oid="detailDesc"),
        ] + [upgrade_row(r) for r in range(6)] + [
            cover,
            round_button("Close", (215, 365), "icon_close", [ui("HangerButtonClick")],
                         sprite="button_round_secondary", size=64),
        ]),
    ])


# ---- panels 10 and 11: a price, resource by resource ----

def price_rows(prefix):
    """22 rows stacked by a layout, each shown only while its resource is needed: icon, name, a gauge of
    held / required and the counts held and required ("4 / 20")."""
    rows = []
    for k, (name, sprite) in enumerate(RESOURCES):
        rows.append(obj("Row%d" % k, (0, 0), [image("list_row", [420, 50], raycast=False)], [
            icon("Icon", (-180, 0), sprite, 40),
            text("Name", (-68, 10), name, size=16, box=(170, 22), align="Left"),
            gauge("Gauge", (-43, -12), (150, 12), fill_id="%sFill%d" % (prefix, k)),
            text("Count", (140, 0), "0 / 0", size=20, bold=True, color=GOLD, box=(120, 30), align="Right",
                 outline=1) | {"id": "%sCount%d" % (prefix, k)},
        ], active=False, oid="%sRow%d" % (prefix, k)))
    return obj("Price", (0, 120), [comp("VerticalLayout", Spacing=6)], rows)


def close_button(name, position, caption="CLOSE"):
    return button(name, position, caption, [ui("HangarPopupCloseClick")], sprite="button_secondary",
                  size=(200, 76), glyph="icon_close", font=24)


def cost_panel():
    return panel("UpgradeCost", 10, [
        dim(),
        card("Box", (0, 30), (480, 760), [
            text("Title", (0, 330), "UPGRADE", size=32, bold=True, color=GOLD, box=(440, 44), outline=2)
            | {"id": "costTitle"},
            text("Value", (0, 280), "0 + 0", size=22, bold=True, box=(300, 30), outline=1) | {"id": "costText"},
            gauge("Gauge", (0, 245), (300, 18), fill_id="costFill", next_id="costNext"),
            text("Needed", (0, 180), "Resources needed", size=20, color=BLUE, box=(440, 28)),
            price_rows("cost"),
            obj("Enough", (0, -300), children=[
                button("Confirm", (-110, 0), "UPGRADE", [ui("PlaneUpgradeAndSubtractResources")], size=(200, 76),
                       glyph="icon_check", font=22),
                close_button("Cancel", (110, 0), "CANCEL"),
            ], active=False, oid="costEnough"),
            obj("NotEnough", (0, -300), children=[
                text("Message", (0, 70), "Not enough resources", size=22, bold=True, color=RED, box=(440, 30),
                     outline=2),
                close_button("Close", (0, 0)),
            ], active=False, oid="costNotEnough"),
        ]),
    ])


def purchase_panel():
    return panel("PlanePurchase", 11, [
        dim(),
        card("Box", (0, 30), (480, 760), [
            text("Title", (0, 330), "NOT ENOUGH RESOURCES", size=28, bold=True, color=RED, box=(440, 40),
                 outline=2),
            text("Needed", (0, 180), "This plane costs", size=20, color=BLUE, box=(440, 28)),
            price_rows("buy"),
            obj("Enough", (0, -300), children=[
                button("Buy", (0, 0), "BUY", [ui("PlaneBuyClickInUpgrade")], size=(200, 76), glyph="icon_buy"),
            ], active=False, oid="buyEnough"),
            obj("NotEnough", (0, -300), children=[close_button("Close", (0, 0))], oid="buyNotEnough"),
        ]),
    ])


def manager_fields():
    count = len(RESOURCES)
    return dict(
        AllPlanes=["%s/Entry%d" % (LIST, i) for i in range(PLANE_COUNT)],
        BuyStateImg="icon_buy", SelectStateImg="icon_play",
        PlaneSprites=["hangar_plane_%d" % (i + 1) for i in range(PLANE_COUNT)],
        UpgradePlaneImage="#detailPicture", UpgradePlaneName="#detailName", UpgradePlaneDesc="#detailDesc",
        UpgradePlaneLevel="#detailLevel", LockPlaneUpgradeScene="#upgradeCover",
        UpgradePowerupText=["#rowText%d" % r for r in range(6)],
        UpgradeDarkFillImage=["#rowNext%d" % r for r in range(6)],
        UpgradeFillImage=["#rowFill%d" % r for r in range(6)],
        UpgradeButtons=["#rowUpgrade%d" % r for r in range(6)],
        UpgradeText="UPGRADE", UpgradeMaxText="MAX LEVEL",
        ResourcesPopupPowerUpName="#costTitle", ResourcesPopupPowerUpText="#costText",
        ResourcesPopupPowerUpDarkFillImage="#costNext", ResourcesPopupPowerUpFillImage="#costFill",
        ResourcesUpgradePopupReqResourcesTxt=["#costCount%d" % k for k in range(count)],
        ResourcesUpgradePopupFillImage=["#costFill%d" % k for k in range(count)],
        EnoghResourceDownBtns="#costEnough", NotEnoghResourceDownBtns="#costNotEnough",
        PlaneBuyPopupResourcesObj=["#buyRow%d" % k for k in range(count)],
        PlaneBuyPopupReqResourcesTxt=["#buyCount%d" % k for k in range(count)],
        PlaneBuyPopupFillImage=["#buyFill%d" % k for k in range(count)],
        BuyEnoghResourceDownBtns="#buyEnough", BuyNotEnoghResourceDownBtns="#buyNotEnough",
    )
