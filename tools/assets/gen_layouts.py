#!/usr/bin/env python3
"""Writes the row-family window layouts of Resources/layouts from tools/assets/design/layouts.py.

    gen_layouts.py [--out DIR]    write the layouts (default: <repo>/Resources)
    gen_layouts.py --check [DIR]  exit 1 when a shipped layout differs from what the design gives

A window is its panel ("backgroundSprite", centred) holding every other member, placed by its
name: the title on top, the next level's picture on the left, the compared rows on the right,
the time and the upgrade button at the bottom. The output is deterministic.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "design"))

import layouts as D  # noqa: E402
from gen_images import write_or_check  # noqa: E402

ROW_PREFIXES = ("first", "second", "third")
ROW_TOP = 110  # the first row's centre below the panel's top
ROW_STEP = 58
ROW_X = 300  # where the bars start
BAR_WIDTH = 260


def kind_of(name):
    if name.endswith("Button"):
        return "button"
    if name.endswith("crollView"):
        return "scroll-view"
    if name in ("sun_collect_node", "buildingSprite"):
        return "node"
    if name.endswith("LabelTTF") or name.endswith("Label") or name.endswith("Label1") or name in (
            "titleLabel", "contentTitle", "disableUpdateNotice", "disableUpdateContent", "curSpellNum",
            "detailDesctribe", "otherDesctribe") or name.startswith("desctribe"):
        return "text-label"
    return "sprite"


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pos(x, y):
    return "%s,%s" % (fmt(x), fmt(y))


# Texts drawn without an outline straight on the light panel are dark; outlined ones (title,
# values, time) stay white.
DARK = "70,50,30"


def label(name, x, y, size, anchor="0.5,0.5", text="", color=None):
    colour = ' color="%s"' % color if color else ""
    return ('<text-label name="%s" text="%s" font="main.ttf" font-size="%d" position="%s" anchor="%s"%s/>'
            % (name, text, size, pos(x, y), anchor, colour))


def sprite(name, frame, x, y, anchor="0.5,0.5", z=None, extra=""):
    zs = ' z="%d"' % z if z is not None else ""
    return '<sprite name="%s" frame="%s" position="%s" anchor="%s"%s%s/>' % (name, frame, pos(x, y), anchor, zs, extra)


def row_element(window, name, w, h, description_rows):
    prefix = next(p for p in ROW_PREFIXES if name.startswith(p))
    part = name[len(prefix):]
    y = h - ROW_TOP - ROW_STEP * ROW_PREFIXES.index(prefix)
    if part in ("BgSprite", "BackSprite", "SpriteBg"):
        return sprite(name, D.ROW_BACK, ROW_X - 40, y, "0,0.5", z=0)
    if part == "IconSprite":
        return sprite(name, window["icons"].get(prefix, D.HITPOINT_ICON), ROW_X - 22, y, z=2)
    if part == "TagLabelTTF":
        # Over the row's back, which a layout may list after it.
        return label(name, ROW_X, y + 14, 16, "0,0.5", color=DARK).replace("/>", ' z="1"/>')
    if part == "UpdateSprite":
        return sprite(name, D.BAR_NEXT, ROW_X, y - 8, "0,0.5", z=1)
    if part == "Sprite":
        return sprite(name, D.BAR_NOW, ROW_X, y - 8, "0,0.5", z=1)
    if part == "ValueLabelTTF":
        return label(name, ROW_X + 8, y - 8, 18, "0,0.5")
    raise ValueError(name)


def element(window, name, w, h):
    rows = sum(1 for p in ROW_PREFIXES if any(m.startswith(p) for m in window["members"]))
    below_rows = h - ROW_TOP - ROW_STEP * rows
    if any(name.startswith(p) for p in ROW_PREFIXES):
        return row_element(window, name, w, h, rows)
    if name == "titleLabel":
        return label(name, w / 2, h - 36, 28)
    if name == "sun_collect_node":
        # At the ground diamond's lower corner: a picture stands on its footprint's lower corner.
        return '<node name="sun_collect_node" position="%s" z="1"/>' % pos(140, h - 252)
    if name == "baseSprite":
        return sprite(name, D.BASE, 140, h - 200, z=0)
    if name == "closeButton":
        return ('<button name="closeButton" position="%s" zoom="false" adjust-background="false" '
                'on-touch-up-inside="onClose"><background state="normal" frame="%s"/></button>'
                % (pos(w - 34, h - 34), D.CLOSE_BUTTON))
    if name == "updateTimeSignLabelTTF":
        return label(name, 140, 132, 18, color=DARK)
    if name == "updateTimeLabelTTF":
        return label(name, 140, 106, 20)
    if name == "updateControlButton":
        return ('<button name="updateControlButton" position="%s" preferred-size="180,60" zoom="true" '
                'adjust-background="false" on-touch-up-inside="onUpdate">'
                '<background state="normal" frame="%s"/></button>' % (pos(w - 130, 56), D.UPGRADE_BUTTON))
    if name == "updateBtnBg":
        return sprite(name, D.NOTICE_BACK, 200, 56, z=2)
    if name == "disableUpdateNotice":
        return label(name, 200, 68, 16).replace("/>", ' z="3"/>')
    if name == "disableUpdateContent":
        return label(name, 200, 46, 14).replace("/>", ' z="3"/>')
    if name in D.DESCRIPTION:
        i = D.DESCRIPTION.index(name)
        y = below_rows - 6 - 24 * (i // 2)
        text = window.get("texts", {}).get(name, "")
        return label(name, ROW_X - 40 + (i % 2) * 150, y, 15, "0,0.5", text, DARK)
    if name == "unlockBarrackLabelTTF":
        return label(name, ROW_X + 60, below_rows + 6, 16, color=DARK)
    if name == "unlockBarrackSprite":
        return sprite(name, D.UNLOCK_CELL, ROW_X + 60, below_rows - 50)
    if name == "backButton":
        return ('<button name="backButton" position="%s" zoom="false" adjust-background="false" '
                'on-touch-up-inside="onBack"><background state="normal" frame="%s"/></button>'
                % (pos(34, h - 44), D.BACK_BUTTON))
    if name == "otherDesctribe":
        # The troop's or spell's description under its picture.
        return label(name, 140, h - 300, 14, color=DARK).replace("/>", ' dimensions="240,80"/>')
    if name.startswith("desctribe"):
        i = int(name[len("desctribe")])
        y = below_rows - 6 - 24 * (i - 1)
        x = ROW_X - 40 + (150 if name.endswith("Value") else 0)
        return label(name, x, y, 15, "0,0.5", color=DARK)
    if name == "contentTitle":
        return label(name, w / 2, 252, 18, color=DARK)
    if name == "scrollView":
        return ('<scroll-view name="scrollView" view-size="%s" direction="horizontal" clip="true" '
                'position="%s"/>' % (pos(w - 80, 90), pos(40, 140)))
    raise ValueError("no place for %s" % name)


def button(name, x, y, callback, size=None):
    preferred = ' preferred-size="%s"' % pos(*size) if size else ""
    frame = D.CLOSE_BUTTON if name == "closeButton" else D.UPGRADE_BUTTON
    return ('<button name="%s" position="%s"%s zoom="%s" adjust-background="false" on-touch-up-inside="%s">'
            '<background state="normal" frame="%s"/></button>'
            % (name, pos(x, y), preferred, "false" if name == "closeButton" else "true", callback, frame))


def scroll(name, x, y, w, h):
    return ('<scroll-view name="%s" view-size="%s" direction="horizontal" clip="true" position="%s"/>'
            % (name, pos(w, h), pos(x, y)))


# The information windows: the castle's, spell forge's and army camp's value bars sit right of
# the picture, their slot rows below; the other three share the upgrade windows' rows.
STOCK_ROWS = ("population", "hitpoint")


def info_element(window, name, w, h):
    if any(name.startswith(p) for p in ROW_PREFIXES):
        return row_element(window, name, w, h, 0)
    camp = window["class"] == "UICampInfoLayer"
    for i, prefix in enumerate(STOCK_ROWS):
        y = h - ROW_TOP - ROW_STEP * i
        if name == prefix + "Label":
            return label(name, ROW_X, y + 14, 16, "0,0.5", color=DARK)
        if name == prefix + "Progress":
            return sprite(name, D.BAR_NOW, ROW_X, y - 8, "0,0.5", z=1)
        if name == prefix + "ProgressLabel":
            return label(name, ROW_X + 8, y - 8, 18, "0,0.5")
    if name == "titleLabel":
        return label(name, w / 2, h - 36, 28)
    if name in ("sun_collect_node", "buildingSprite"):
        # The camp's picture is drawn at half size with no ground: it stands higher.
        return '<node name="%s" position="%s" z="1"/>' % (name, pos(140, h - (270 if camp else 252)))
    if name == "baseSprite":
        return sprite(name, D.BASE, 140, h - 200, z=0)
    if name == "closeButton":
        return button(name, w - 34, h - 34, "onClose")
    if name == "updateButton":
        return button(name, w - 130, 56, "onUpdate", (180, 60))
    if name == "saveTroopButton":
        return button(name, w - 130, 56, "onSaveTroop", (180, 60))
    if name in ("contentLabelTTF", "detailDesctribe", "instructionLabel"):
        y = {"contentLabelTTF": 40, "detailDesctribe": h - 250}.get(name, 90 if camp else 40)
        return label(name, 40 if camp else w / 2, y, 15, "0,0.5" if camp else "0.5,0.5", color=DARK)
    if name == "instructionLabel1":
        return label(name, 40, 66, 15, "0,0.5", color=DARK)
    if name in D.DESCRIPTION:
        i = D.DESCRIPTION.index(name)
        y = h - ROW_TOP - ROW_STEP * 3 - 6 - 24 * (i // 2)
        text = window.get("texts", {}).get(name, "")
        return label(name, ROW_X - 40 + (i % 2) * 150, y, 15, "0,0.5", text, DARK)
    # The slot rows: the current one (castle, spell forge, camp) and the camp's saved one.
    if name in ("troopDonatedLabel", "curSpellNum", "curTroopLabel"):
        return label(name, 70, 282 if camp else 224, 16, "0,0.5", color=DARK)
    if name in ("troopBackground", "spellBackground", "troopbackground"):
        return sprite(name, D.SLOT_BACK, w / 2, 192 if camp else 140, z=0)
    if name in ("troopScrollView", "curSpellScrollView", "curTroopScrollView"):
        return scroll(name, w / 2 - 240, 206 if camp else 106, 480, 68)
    if name == "savedTroopLabel":
        return label(name, 70, 186, 16, "0,0.5", color=DARK)
    if name == "savedTroopScrollView":
        return scroll(name, w / 2 - 240, 118, 480, 52)
    raise ValueError("no place for %s" % name)


def layout(base, window, place=element):
    w, h = window["panel"]
    members = window["members"]
    assert members[0] == "backgroundSprite", base
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/assets/gen_layouts.py from design/layouts.py: do not edit. -->",
           '<layout version="1">',
           '  <color-layer class="%s" size="100%%,100%%" color="0,0,0" opacity="0">' % window["class"],
           '    <sprite name="backgroundSprite" size="%s" position="50%%,50%%" anchor="0.5,0.5">' % pos(w, h)]
    if window.get("own_panel"):
        out.append('      <nine-slice frame="info_background9.png" insets="25,80,25,55" preferred-size="%s" '
                   'position="%s" anchor="0.5,0.5" z="-1"/>' % (pos(w, h), pos(w / 2, h / 2)))
    for name in members[1:]:
        text = place(window, name, w, h)
        assert kind_of(name) in text.split()[0], name
        out.append("      " + text)
    out += ["    </sprite>", "  </color-layer>", "</layout>", ""]
    return "\n".join(out)


def generate():
    windows = dict(D.UPGRADE_WINDOWS, **D.UNIT_INFO_WINDOWS)
    out = {"layouts/%s.layout" % base: layout(base, window).encode() for base, window in sorted(windows.items())}
    out.update({"layouts/%s.layout" % base: layout(base, window, info_element).encode()
                for base, window in sorted(D.INFO_WINDOWS.items())})
    return out


def main(argv):
    return write_or_check(argv, generate(), "layout", "gen_layouts.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
