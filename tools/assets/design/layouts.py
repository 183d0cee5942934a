"""The windows whose layouts gen_layouts.py writes: per layout its root class, the panel's size,
the members its class binds (in the order the class checks them; the kind follows from the name)
and what dresses them. Positions follow from the member's name and the panel (see gen_layouts.py).
"""

# The rows a window compares; each row is a background (some windows), an icon, a caption, the
# next level's bar, the current bar and the value text.
def row(prefix, background=None):
    names = []
    if background == "front":
        names.append(prefix + "BgSprite")
    names += [prefix + "IconSprite", prefix + "TagLabelTTF", prefix + "UpdateSprite"]
    if background == "back":
        names.append(prefix + "BackSprite")
    names += [prefix + "Sprite", prefix + "ValueLabelTTF"]
    return names


HEADER = ["backgroundSprite", "titleLabel", "sun_collect_node", "baseSprite"]
HEADER_BASE_FIRST = ["backgroundSprite", "baseSprite", "titleLabel", "sun_collect_node"]
FOOTER = ["closeButton", "updateTimeSignLabelTTF", "updateTimeLabelTTF", "updateControlButton"]
LIMIT = ["updateBtnBg", "disableUpdateNotice", "disableUpdateContent"]
UNLOCK = ["unlockBarrackLabelTTF", "unlockBarrackSprite"]
SECOND_NO_ICON = ["secondTagLabelTTF", "secondUpdateSprite", "secondSprite", "secondValueLabelTTF"]
DESCRIPTION = ["rangeLabelTTF", "rangeValueLabelTTF", "damageLabelTTF", "damageValueLabelTTF",
               "targetLabelTTF", "targetValueLabelTTF", "preferenceLabelTTF", "preferenceValueLabelTTF"]

HITPOINT_ICON = "camp_info_hitpoint.png"

# Layout base name -> window. "icons": the frame each row's icon shows in the layout (the code
# changes some); "own_panel": the background is drawn by the layout (the class adds no panel).
UPGRADE_WINDOWS = {
    "BarrackUpgrade": {
        "class": "UIBarrackUpgradeLayer",
        "panel": (640, 420),
        "members": HEADER_BASE_FIRST + row("first") + FOOTER + UNLOCK + LIMIT,
        "icons": {"first": HITPOINT_ICON},
    },
    "CampUpgradeLayer": {
        "class": "UICampUpgradeLayer",
        "panel": (640, 420),
        "members": HEADER_BASE_FIRST + row("first") + SECOND_NO_ICON + FOOTER + LIMIT,
        "icons": {"first": "icon_troop_capacity.png"},
    },
    "ClanUpgradeLayer": {
        "class": "UIClanUpgradeLayer",
        "panel": (640, 420),
        "members": HEADER_BASE_FIRST + row("first") + SECOND_NO_ICON + FOOTER + LIMIT,
        "icons": {"first": "icon_troop_capacity.png"},
    },
    "SpellFactoryUpgradeLayer": {
        "class": "UISpellFactoryUpgradeLayer",
        "panel": (640, 420),
        "members": HEADER + row("first") + SECOND_NO_ICON + FOOTER + UNLOCK + LIMIT,
        "icons": {"first": "icon_spell_capacity.png"},
        "own_panel": True,
    },
    "WallUpgradeLayer": {
        "class": "UIWallUpgradeLayer",
        "panel": (640, 380),
        "members": HEADER + row("first") + FOOTER + LIMIT,
        "icons": {"first": HITPOINT_ICON},
    },
    "SunCollectorUpdateLayer": {
        "class": "UIGoldCollectorUpdateLayer",
        "panel": (640, 440),
        "members": HEADER + row("first", "front") + row("second", "front") + row("third", "front") +
        FOOTER + LIMIT,
        "icons": {"first": "icon_gold_capacity.png", "second": "icon_gold_produce_speed.png",
                  "third": HITPOINT_ICON},
    },
    "TowerUpdateLayer": {
        "class": "UITowerUpgradeLayer",
        "panel": (640, 500),
        "members": HEADER_BASE_FIRST + row("first") + row("second") + [
            "thirdIconSprite", "thirdTagLabelTTF", "thirdUpdateSprite", "thirdBackSprite", "thirdSprite",
            "thirdValueLabelTTF", "closeButton"] + DESCRIPTION + FOOTER[1:] + LIMIT,
        "icons": {"first": "icon_damage.png", "second": HITPOINT_ICON, "third": "icon_bullet.png"},
        "texts": {"targetValueLabelTTF": "-"},
    },
    "TownHallUpgradeLayer": {
        "class": "UITownHallUpgradeLayer",
        "panel": (640, 540),
        "members": HEADER + row("first") + row("second") + row("third") + FOOTER +
        ["contentTitle", "scrollView"],
        "icons": {"first": "icon_gold_capacity.png", "second": "icon_elixir_capacity.png",
                  "third": HITPOINT_ICON},
    },
}

# Frames the layouts draw with (the sheets' design holds them).
ROW_BACK = "upgrade_row_back.png"
BAR_NOW = "upgrade_bar_now.png"
BAR_NEXT = "upgrade_bar_next.png"
BASE = "upgrade_base.png"
NOTICE_BACK = "upgrade_notice_back.png"
UPGRADE_BUTTON = "dialogue_confirm.png"
CLOSE_BUTTON = "button_close.png"
UNLOCK_CELL = "unlock_bg.png"

# The information windows: the header, value rows (a tag above a bar and its value) and, for the
# castle, the spell forge and the army camp, rows of slots in scroll views.
INFO_HEADER = ["backgroundSprite", "titleLabel", "sun_collect_node", "baseSprite"]
INFO_HEADER_BASE_FIRST = ["backgroundSprite", "baseSprite", "titleLabel", "sun_collect_node"]
STOCK_HEADER = ["backgroundSprite", "titleLabel", "closeButton", "baseSprite", "buildingSprite"]
STOCK_BARS = ["populationLabel", "populationProgressLabel", "populationProgress",
              "hitpointLabel", "hitpointProgressLabel", "hitpointProgress"]


def info_row(prefix, background=None):
    names = [prefix + "BgSprite"] if background == "front" else []
    names += [prefix + "IconSprite", prefix + "TagLabelTTF"]
    if background == "back":
        names.append(prefix + "BackSprite")
    return names + [prefix + "Sprite", prefix + "ValueLabelTTF"]


INFO_WINDOWS = {
    "CastleInfoLayer": {
        "class": "UICastleInfoLayer",
        "panel": (640, 500),
        "members": STOCK_HEADER + STOCK_BARS + ["troopDonatedLabel", "troopBackground", "troopScrollView",
                                                "instructionLabel"],
    },
    "SpellFactoryInfoLayer": {
        "class": "UISpellFactoryInfoLayer",
        "panel": (640, 500),
        "members": STOCK_HEADER + STOCK_BARS + ["curSpellNum", "spellBackground", "curSpellScrollView",
                                                "instructionLabel"],
    },
    "SunCollectorInfoLayer": {
        "class": "UICollectorInfoLayer",
        "panel": (640, 440),
        "members": INFO_HEADER + info_row("first") + info_row("second", "front") + info_row("third", "front") +
        ["closeButton", "contentLabelTTF"],
        "icons": {"first": "icon_gold_capacity.png", "second": "icon_gold_produce_speed.png",
                  "third": HITPOINT_ICON},
    },
    "TowerInfoLayer": {
        "class": "UITowerInfoLayer",
        "panel": (640, 500),
        "members": INFO_HEADER_BASE_FIRST + info_row("first") + info_row("second") + info_row("third", "back") +
        ["closeButton", "contentLabelTTF"] + DESCRIPTION,
        "icons": {"first": "icon_damage.png", "second": HITPOINT_ICON, "third": "icon_bullet.png"},
        "texts": {"targetValueLabelTTF": "-"},
    },
    "WallInfoLayer": {
        "class": "UIWallInfoLayer",
        "panel": (640, 400),
        "members": INFO_HEADER_BASE_FIRST + info_row("first") + ["closeButton", "detailDesctribe", "updateButton"],
        "icons": {"first": HITPOINT_ICON},
    },
    # The close button first: the window copies its place for its own close button.
    "CampInfoLayer": {
        "class": "UICampInfoLayer",
        "panel": (680, 560),
        "members": ["backgroundSprite", "closeButton", "troopbackground", "titleLabel", "buildingSprite"] +
        STOCK_BARS + ["instructionLabel", "instructionLabel1", "saveTroopButton", "curTroopLabel",
                      "savedTroopLabel", "curTroopScrollView", "savedTroopScrollView"],
    },
}

# The slot rows' back.
SLOT_BACK = "info_troop_back.png"

# The troop and spell information windows: three rows (icon, caption, bar, value) against the
# type's top level, the picture on the left with the description under it, pairs of description
# captions and values under the rows, a back button at the top left.
def unit_info_row(prefix, background=False):
    names = [prefix + "IconSprite", prefix + "TagLabelTTF", prefix + "Sprite", prefix + "ValueLabelTTF"]
    return names + [prefix + "SpriteBg"] if background else names


def descriptions(count):
    return [name for i in range(1, count + 1) for name in ("desctribe%d" % i, "desctribe%dValue" % i)]


UNIT_INFO_HEADER = ["backgroundSprite", "titleLabel", "sun_collect_node"]
UNIT_INFO_FOOTER = ["closeButton", "backButton", "otherDesctribe"]

UNIT_INFO_WINDOWS = {
    "TroopInfoLayer": {
        "class": "UITroopInfoLayer",
        "panel": (640, 480),
        "members": UNIT_INFO_HEADER + unit_info_row("first") + unit_info_row("second") + unit_info_row("third") +
        UNIT_INFO_FOOTER + descriptions(6),
        "icons": {"first": "icon_damage.png", "second": "icon_hitpoint.png",
                  "third": "icon_elixir_produce_speed.png"},
    },
    "SpellInfoLayer": {
        "class": "UISpellInfoLayer",
        "panel": (640, 440),
        "members": UNIT_INFO_HEADER + unit_info_row("first") + unit_info_row("second") +
        unit_info_row("third", True) + UNIT_INFO_FOOTER + descriptions(3),
        "icons": {"first": "spell_capacity.png", "second": "icon_elixir_produce_speed.png",
                  "third": "icon_elixir_produce_speed.png"},
    },
}
BACK_BUTTON = "button_leftarrow.png"
