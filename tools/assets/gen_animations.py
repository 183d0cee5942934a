#!/usr/bin/env python3
"""Generates the placeholder animation files of spriteBin/ and their sheet images from
tools/assets/design/animations.py and the shipped tables (Resources/CSV).

    gen_animations.py [--out DIR]    write spriteBin/*.bin and *.png (default: <repo>/Resources)
    gen_animations.py --check [DIR]  exit 1 when a shipped file differs from what the design gives

The output is deterministic: the same design and tables give the same bytes.
"""

import csv
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "design"))
sys.path.insert(0, HERE)

import animations as D  # noqa: E402
from gen_images import Canvas, write_or_check  # noqa: E402

DIRECTORY = "spriteBin/"
# Module x, y and size; 16-bit frame-module offsets and frame rectangles; frame rectangles;
# 16-bit animation-frame offsets.
FLAGS = 0x2 | 0x10 | 0x400 | 0x2000 | 0x40000
# Where the marker module sits around the body, by animation index (the eight compass points).
DIRECTIONS = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]


# --- the list and the tables -------------------------------------------------------------------

def sprite_data_list():
    """(animation file, sheet image) pairs in loading order."""
    pairs = []
    for name, count, image in D.FAMILIES:
        for i in range(1, count + 1):
            file = "%s_%02d.bin" % (name, i)
            pairs.append((file, D.IMAGE_EXCEPTIONS.get(file, image)))
    return pairs + list(D.SINGLES)


def read_table(name):
    """Rows of a shipped table as dicts; a level row's empty cells repeat the row above."""
    with open(os.path.join(REPO, "Resources", "CSV", name), encoding="latin-1", newline="") as f:
        lines = list(csv.reader(f))
    header, rows, previous = lines[0], [], None
    for line in lines[2:]:
        if len(line) < len(header):
            continue  # a comment line
        if previous is not None and line[0] == "":
            line = [c if c != "" else p for c, p in zip(line, previous)]
        previous = line
        rows.append(dict(zip(header, line)))
    return rows


def number(text, default=0):
    try:
        return int(text)
    except ValueError:
        return default


class Tables:
    def __init__(self):
        self.troops, self.heroes, self.footprints = {}, {}, {}
        for r in read_table("characters.csv"):
            self.troops.setdefault(r["Animation"], []).append(r)
        for r in read_table("hero.csv"):
            self.heroes.setdefault(r["Animation"], []).append(r)
        for table, column in (("buildings.csv", "Sprite"), ("obstacles.csv", "SpriteName"),
                              ("decoration.csv", "Sprite"), ("traps.csv", "Sprite")):
            for r in read_table(table):
                width = number(r.get("Width", ""), 1)
                self.footprints[r[column]] = max(width, self.footprints.get(r[column], 1))


# --- what each sheet holds -----------------------------------------------------------------------

def split_time(total, frames):
    """`frames` frame times (each at least 1) that add up to `total`."""
    if total < frames:
        raise ValueError("%d time units cannot fill %d frames" % (total, frames))
    base, extra = divmod(total, frames)
    return [base + 1 if i < extra else base for i in range(frames)]


def attack_units(milliseconds):
    return (milliseconds * D.TIME_UNITS_PER_SECOND + 500) // 1000


def attack_timing(base, rows, frames_of, name_column):
    """(frame count, total units) of an attack: rows striking on frames decide, else all rows."""
    framed = [r for r in rows if r[name_column] in frames_of]
    timed = [r for r in (framed or rows) if number(r["AttackSpeed"]) > 0]
    totals = {attack_units(number(r["AttackSpeed"])) for r in timed}
    if len(totals) > 1:
        raise ValueError("%s: its troops disagree on the attack time: %s" % (base, sorted(totals)))
    count = D.ATTACK_FRAMES_MIN
    for r in framed:
        count = max([count] + [f + 1 for f in frames_of[r[name_column]] if f is not None])
    return count, (totals.pop() if totals else D.ATTACK_TIME_DEFAULT)


def animations_of(base, tables):
    """Per animation index the list of frame times, and the body size (w, h)."""
    if base in tables.troops or base in tables.heroes:
        hero = base in tables.heroes
        rows = tables.heroes[base] if hero else tables.troops[base]
        frames, total = attack_timing(base, rows, D.HERO_FRAMES if hero else D.TROOP_FRAMES,
                                      "EnglishName" if hero else "English Name")
        anims = [split_time(total, frames)] * 3 + [[D.WALK[1]] * D.WALK[0]] * 3 + [[D.IDLE[1]] * D.IDLE[0]] * 3
        if hero:
            return anims, D.HERO_SIZE
        space = max(number(r["HouseingSpace"], 1) for r in rows)
        w = D.TROOP_BASE + 4 * min(max(space, 1), 8)
        return anims + [[D.IDLE[1]] * D.IDLE[0]] * 2, (w, w * 6 // 5)
    family = base.rsplit("_", 1)[0]
    anims = []
    for count, frames, time in D.BUILDING_ANIMATIONS.get(family, D.ONE_POSE):
        anims += [[time] * frames] * count
    tiles = tables.footprints.get(base)
    size = (D.TILE_WIDTH * tiles, D.TILE_HEIGHT * tiles) if tiles else D.DEFAULT_SIZE
    return anims, size


# --- the file format -----------------------------------------------------------------------------

def encode(anims, body, marker):
    """An animation file: module 0 the body, module 1 a marker; one frame per animation frame."""
    (w, h), (mx, my, mw, mh) = body, marker
    out = bytearray(struct.pack("<HI", 0, FLAGS))
    out += struct.pack("<H", 2)
    out += struct.pack("<BHHHH", 0, 0, 0, w, h)
    out += struct.pack("<BHHHH", 0, mx, my, mw, mh)
    steps = [(a, i, t) for a, times in enumerate(anims) for i, t in enumerate(times)]
    if len(steps) > 1024:
        raise ValueError("more than 1024 frames")
    # The body stands on the origin, centred; the marker points the animation's way.
    fmodules = bytearray()
    for a, i, _ in steps:
        dx, dy = DIRECTIONS[a % len(DIRECTIONS)]
        ox = dx * (w // 4) - mw // 2 + (i % 3) * 2
        oy = -h // 2 + dy * (h // 4) - mh // 2
        fmodules += struct.pack("<BhhB", 0, -(w // 2), -h, 0) + struct.pack("<BhhB", 1, ox, oy, 0)
    out += struct.pack("<H", 2 * len(steps)) + fmodules
    out += struct.pack("<H", len(steps))
    for k in range(len(steps)):
        out += struct.pack("<BBh", 2, 0, 2 * k)
    for _ in steps:
        out += struct.pack("<hhHH", -(w // 2), -h, w, h)
    out += bytes(8 * len(steps))
    out += struct.pack("<H", len(steps))
    for k, (a, i, t) in enumerate(steps):
        if not 1 <= t <= 255:
            raise ValueError("frame time %d out of 1..255" % t)
        out += struct.pack("<BBhhB", k & 0xFF, t, 0, 0, (k >> 8) << 6)
    out += struct.pack("<H", len(anims))
    first = 0
    for times in anims:
        out += struct.pack("<BBh", len(times), 0, first)
        first += len(times)
    return bytes(out)


def colour_of(name):
    c = zlib.crc32(name.encode("utf-8"))
    return (64 + (c & 0x7F), 64 + ((c >> 8) & 0x7F), 64 + ((c >> 16) & 0x7F))


def generate():
    """Relative path (with "/") -> bytes, for every generated file."""
    tables = Tables()
    sheets = {}  # image -> [(file, animations, body size)]
    for file, image in sprite_data_list():
        anims, body = animations_of(file[:-len(".bin")], tables)
        sheets.setdefault(image, []).append((file, anims, body))
    files = {}
    for image, members in sheets.items():
        width = max(b[0] for _, _, b in members)
        height = max(b[1] for _, _, b in members)
        marker = (width, 0, max(4, width // 4), max(4, height // 4))
        for file, anims, body in members:
            files[DIRECTORY + file] = encode(anims, body, marker)
        canvas = Canvas(width + marker[2], height)
        canvas.picture(0, 0, width, height, colour_of(image))
        canvas.picture(marker[0], marker[1], marker[2], marker[3], (240, 240, 240))
        files[DIRECTORY + image] = canvas.png()
    return files


def main(argv):
    return write_or_check(argv, generate(), "animation", "gen_animations.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
