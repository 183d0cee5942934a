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
    if name in ("closeButton", "updateControlButton", "backButton"):
        return "button"
    if name == "scrollView":
        return "scroll-view"
    if name == "sun_collect_node":
        return "node"
    if name.endswith("LabelTTF") or name.startswith("desctribe") or name in (
            "titleLabel", "contentTitle", "disableUpdateNotice", "disableUpdateContent", "otherDesctribe"):
        return "text-label"
    return "sprite"


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pos(x, y):
    return "%s,%s" % (fmt(x), fmt(y))


def label(name, x, y, size, anchor="0.5,0.5", text=""):
    return ('<text-label name="%s" text="%s" font="main.ttf" font-size="%d" position="%s" anchor="%s"/>'
            % (name, text, size, pos(x, y), anchor))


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
        return label(name, ROW_X, y + 14, 16, "0,0.5")
    if part == "UpdateSprite":
        return sprite(name, D.BAR_NEXT, ROW_X, y - 8, "0,0.5", z=1)
    if part == "Sprite":
        return sprite(name, D.BAR_NOW, ROW_X, y - 8, "0,0.5", z=1)
    if part == "ValueLabelTTF":
        return label(name, ROW_X + 8, y - 8, 16, "0,0.5")
    raise ValueError(name)


def element(window, name, w, h):
    rows = sum(1 for p in ROW_PREFIXES if any(m.startswith(p) for m in window["members"]))
    below_rows = h - ROW_TOP - ROW_STEP * rows
    if any(name.startswith(p) for p in ROW_PREFIXES):
        return row_element(window, name, w, h, rows)
    if name == "titleLabel":
        return label(name, w / 2, h - 36, 28)
    if name == "sun_collect_node":
        return '<node name="sun_collect_node" position="%s" z="1"/>' % pos(140, h - 190)
    if name == "baseSprite":
        return sprite(name, D.BASE, 140, h - 200, z=0)
    if name == "closeButton":
        return ('<button name="closeButton" position="%s" zoom="false" adjust-background="false" '
                'on-touch-up-inside="onClose"><background state="normal" frame="%s"/></button>'
                % (pos(w - 34, h - 34), D.CLOSE_BUTTON))
    if name == "updateTimeSignLabelTTF":
        return label(name, 140, 132, 18)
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
        # Drawn without an outline: dark on the panel.
        return label(name, ROW_X - 40 + (i % 2) * 150, y, 15, "0,0.5", text).replace("/>", ' color="70,50,30"/>')
    if name == "unlockBarrackLabelTTF":
        return label(name, ROW_X + 60, below_rows + 6, 16)
    if name == "unlockBarrackSprite":
        return sprite(name, D.UNLOCK_CELL, ROW_X + 60, below_rows - 50)
    if name == "backButton":
        return ('<button name="backButton" position="%s" zoom="false" adjust-background="false" '
                'on-touch-up-inside="onBack"><background state="normal" frame="%s"/></button>'
                % (pos(34, h - 44), D.BACK_BUTTON))
    if name == "otherDesctribe":
        # The troop's or spell's description under its picture, drawn dark on the panel.
        return label(name, 140, h - 300, 14).replace("/>", ' dimensions="240,80" color="70,50,30"/>')
    if name.startswith("desctribe"):
        i = int(name[len("desctribe")])
        y = below_rows - 6 - 24 * (i - 1)
        x = ROW_X - 40 + (150 if name.endswith("Value") else 0)
        return label(name, x, y, 15, "0,0.5").replace("/>", ' color="70,50,30"/>')
    if name == "contentTitle":
        return label(name, w / 2, 252, 18)
    if name == "scrollView":
        return ('<scroll-view name="scrollView" view-size="%s" direction="horizontal" clip="true" '
                'position="%s"/>' % (pos(w - 80, 90), pos(40, 140)))
    raise ValueError("no place for %s" % name)


def layout(base, window):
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
        assert kind_of(name) in element(window, name, w, h).split()[0], name
        out.append("      " + element(window, name, w, h))
    out += ["    </sprite>", "  </color-layer>", "</layout>", ""]
    return "\n".join(out)


def generate():
    windows = dict(D.UPGRADE_WINDOWS, **D.INFO_WINDOWS)
    return {"layouts/%s.layout" % base: layout(base, window).encode() for base, window in sorted(windows.items())}


def main(argv):
    return write_or_check(argv, generate(), "layout", "gen_layouts.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
