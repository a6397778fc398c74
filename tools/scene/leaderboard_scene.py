"""The leaderboard of all pilots (panel 13) and the small profile of one of them (panel 15), and the
GameSceneUIManager fields that point into them. Both open from the marketplace (its trophy button loads
the scores), so build_scene.py places them over the marketplace root rather than among the game panels.
"""
# build_scene imports this module while it is still loading (hangar_scene takes the names first), so the
# building blocks are reached through the module when the panels are built.
import build_scene as kit
from scene_objects import comp, obj

SLOT_COUNT = 20  # the best 20 scores; slots left over stay hidden
BLUE = "#9fc3e6"
# Tints of the trophy in front of the first three places: gold, silver, bronze.
PODIUM = ["#ffd34d", "#d8dde6", "#d9905a"]
ROW = (460, 64)
PROFILE_STATS = [("Lots bought", "icon_buy", "ProfileUserBuyCount"),
                 ("Coins spent", "icon_coin", "ProfileUserBuyAmount"),
                 ("Lots sold", "icon_sell", "ProfileUserSoldCount"),
                 ("Coins earned", "icon_coin", "ProfileUserSoldAmount")]


def close_button(position, action):
    return kit.button("Close", position, "CLOSE", [action], sprite="button_secondary", size=(220, 76),
                      glyph="icon_close", font=24)


# ---- panel 13: the leaderboard ----

def rank(i):
    if i < len(PODIUM):
        return obj("Rank", (-195, 0), [kit.image("icon_trophy", [40, 40], color=PODIUM[i], raycast=False)])
    return kit.text("Rank", (-195, 0), str(i + 1), size=22, bold=True, color=BLUE, box=(50, 30))


def slot(i):
    """Place i of the list: rank, the pilot's name and title on a button that opens the small profile,
    and the score. The UserData fills the three texts."""
    name = kit.text("Name", (0, 11), "", size=20, bold=True, box=(224, 26), align="Left")
    title = kit.text("Title", (0, -14), "", size=15, color=BLUE, box=(224, 20), align="Left")
    name_button = obj("NameButton", (-10, 0), [
        kit.image("", [230, 58], color="#00000000"),
        comp("Button", OnClick=["UserData.UserNameBtnClick(%d)" % i]),
    ], [name | {"id": "lbName%d" % i}, title | {"id": "lbTitle%d" % i}])
    score = kit.text("Score", (180, 0), "0", size=22, bold=True, color=kit.GOLD, box=(86, 30), align="Right",
                     outline=1)
    return obj("Slot%d" % i, (0, 0), [
        kit.image("list_row", list(ROW), raycast=False),
        comp("UserData", UserName="#lbName%d" % i, UserTitle="#lbTitle%d" % i, UserHighScore="#lbScore%d" % i),
    ], [
        rank(i),
        kit.icon("Avatar", (-145, 0), "icon_user", 34),
        name_button,
        kit.icon("Star", (122, 0), "icon_star", 26),
        score | {"id": "lbScore%d" % i},
    ], active=False)


def leaderboard_panel():
    columns = obj("Columns", (0, 282), children=[
        kit.text("Rank", (-195, 0), "RANK", size=14, color=BLUE, box=(60, 20)),
        kit.text("Pilot", (-62, 0), "PILOT", size=14, color=BLUE, box=(120, 20), align="Left"),
        kit.text("Score", (180, 0), "SCORE", size=14, color=BLUE, box=(86, 20), align="Right"),
    ])
    slots = obj("Slots", (0, 0), [comp("VerticalLayout", Spacing=6)], [slot(i) for i in range(SLOT_COUNT)],
                oid="leaderboardSlots")
    return kit.panel("Leaderboard", 13, [
        kit.dim(),
        kit.card("Box", (0, 10), (500, 880), [
            kit.icon("TrophyLeft", (-190, 385), "icon_trophy", 48),
            kit.icon("TrophyRight", (190, 385), "icon_trophy", 48),
            kit.title("LEADERBOARD", 385),
            kit.text("Subtitle", (0, 330), "Best scores of all pilots. Tap a name for the profile", size=17,
                     box=(470, 26)),
            columns,
            obj("List", (0, -20), [kit.image("", [470, 580], color="#00000030"),
                                   comp("ScrollView", Content="#leaderboardSlots")], [slots]),
            # Back to the marketplace, which stayed open under the leaderboard.
            close_button((0, -370), kit.ui("AuctionButtonClick")),
        ]),
    ])


# ---- panel 15: the small profile of a pilot on the leaderboard ----

def stat_row(k, caption, glyph, oid):
    return obj("Stat%d" % k, (0, 40 - k * 66), [kit.image("list_row", [400, 60], raycast=False)], [
        kit.icon("Icon", (-165, 0), glyph, 40),
        kit.text("Caption", (-30, 0), caption, size=20, box=(200, 28), align="Left"),
        kit.text("Value", (130, 0), "0", size=24, bold=True, color=kit.GOLD, box=(120, 32), align="Right",
                 outline=1) | {"id": oid},
    ])


def profile_panel():
    stats = [stat_row(k, caption, glyph, "profileStat%d" % k) for k, (caption, glyph, _) in enumerate(PROFILE_STATS)]
    return kit.panel("Profile", 15, [
        kit.dim(),
        kit.card("Box", (0, 30), (460, 640), [
            obj("Avatar", (0, 230), [kit.image("avatar", [96, 96], raycast=False)]),
            kit.text("Name", (0, 152), "", size=30, bold=True, color=kit.GOLD, box=(430, 40), outline=2)
            | {"id": "profileName"},
            kit.text("Title", (0, 115), "", size=20, color=BLUE, box=(430, 28)) | {"id": "profileTitle"},
        ] + stats + [
            # Back to the leaderboard, which keeps its slots.
            close_button((0, -250), kit.ui("PopupOnOff", 13)),
        ]),
    ])


def overlays():
    """The root drawn over the marketplace: the leaderboard, then the profile on top of it."""
    return obj("GameOverlays", children=[leaderboard_panel(), profile_panel()])


def manager_fields():
    fields = dict(LeaderBoardObj="#leaderboardSlots", ProfileUserName="#profileName",
                  ProfileUserTitle="#profileTitle")
    for k, (_, _, field) in enumerate(PROFILE_STATS):
        fields[field] = "#profileStat%d" % k
    return fields
