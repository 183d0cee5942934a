#!/usr/bin/env python3
"""Generates the placeholder animation files of spriteBin/ and their sheet images from
tools/assets/design/animations.py and the shipped tables (Resources/CSV).

    gen_animations.py [--out DIR]    write spriteBin/*.bin and *.png (default: <repo>/Resources)
    gen_animations.py --check [DIR]  exit 1 when a shipped file differs from what the design gives

The output is deterministic: the same design and tables give the same bytes.
"""

import csv
import math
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

def encode(anims, body, region, poses, pose_of, marker_of):
    """An animation file over its own region of the sheet image: modules 0..n-1 the poses (side
    by side), module n the marker; one frame per animation frame: the animation's pose standing
    on the origin, centred, and the marker where `marker_of(anim, frame)` puts it."""
    (w, h), (rx, ry) = body, region
    mw, mh = marker_size(body)
    out = bytearray(struct.pack("<HI", 0, FLAGS))
    out += struct.pack("<H", poses + 1)
    for p in range(poses):
        out += struct.pack("<BHHHH", 0, rx + p * w, ry, w, h)
    out += struct.pack("<BHHHH", 0, rx + poses * w, ry, mw, mh)
    steps = [(a, i, t) for a, times in enumerate(anims) for i, t in enumerate(times)]
    if len(steps) > 1024:
        raise ValueError("more than 1024 frames")
    fmodules = bytearray()
    for a, i, _ in steps:
        ox, oy = marker_of(a, i)
        # Every other frame of a moving animation lifts the body a little.
        bob = -2 * (i % 2) if len(anims[a]) > 1 else 0
        fmodules += struct.pack("<BhhB", pose_of(a), -(w // 2), -h + bob, 0)
        fmodules += struct.pack("<BhhB", poses, ox, oy + bob, 0)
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


def marker_size(body):
    w, h = body
    return max(4, w // 6) & ~1, max(4, h // 6) & ~1


# --- the pictures ------------------------------------------------------------------------------

def colour_of(name):
    c = zlib.crc32(name.encode("utf-8"))
    return (64 + (c & 0x7F), 64 + ((c >> 8) & 0x7F), 64 + ((c >> 16) & 0x7F))


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


class Picture:
    """Drawing into one w x h box of a canvas (rows of RGBA bytes), y down."""

    def __init__(self, canvas, x, y, w, h):
        self.rows, self.x, self.y, self.w, self.h = canvas.pixels, x, y, w, h

    def span(self, y, x0, x1, colour):
        y, x0, x1 = int(y), max(0, int(x0)), min(self.w, int(x1))
        if 0 <= y < self.h and x0 < x1:
            row = self.rows[self.y + y]
            row[(self.x + x0) * 4:(self.x + x1) * 4] = bytes(shade(colour, 1)) * (x1 - x0)

    def rect(self, x, y, w, h, colour, border=None):
        for yy in range(int(y), int(y + h)):
            self.span(yy, x, x + w, colour)
        if border is not None and w > 2 and h > 2:
            for yy in (int(y), int(y + h) - 1):
                self.span(yy, x, x + w, border)
            for yy in range(int(y), int(y + h)):
                self.span(yy, x, x + 1, border)
                self.span(yy, x + w - 1, x + w, border)

    def ellipse(self, cx, cy, rx, ry, colour):
        for yy in range(int(cy - ry), int(cy + ry) + 1):
            d = (yy + 0.5 - cy) / ry
            if abs(d) < 1:
                half = rx * (1 - d * d) ** 0.5
                self.span(yy, cx - half, cx + half, colour)

    def block(self, x, y, w, h, colour, hatch=False):
        """A raised isometric block filling (x, y, w, h): a top diamond w wide and w / 2 high,
        a lit left face and a shaded right face below it."""
        top, raise_ = w // 4, h - w // 2
        left, right, lid = shade(colour, 1.0), shade(colour, 0.7), shade(colour, 1.25)
        for yy in range(h):
            # Faces: the columns whose face (from y = top + c / 2 down by raise_) covers yy.
            a, b = max(0, 2 * (yy - top - raise_)), min(w // 2, 2 * (yy - top) + 2)
            if a < b:
                self.span(y + yy, x + a, x + b, left)
                self.span(y + yy, x + w - b, x + w - a, right)
            d = abs(yy + 0.5 - top)
            if d < top:
                half = (w / 2) * (1 - d / top)
                self.span(y + yy, x + w / 2 - half, x + w / 2 + half, lid)
        if hatch:
            dark = shade(colour, 0.35)
            for yy in range(h):
                row = self.rows[self.y + y + yy]
                for xx in range(w):
                    o = (self.x + x + xx) * 4
                    if row[o + 3] and (xx + yy) % 8 < 2:
                        row[o:o + 4] = bytes(dark)

    def pips(self, cx, cy, count, colour):
        """The level mark: `count` small squares in a row centred on (cx, cy)."""
        size, gap = 4, 2
        x = cx - (count * (size + gap) - gap) / 2
        for _ in range(count):
            self.rect(x, cy - size / 2, size, size, colour, shade(colour, 0.4))
            x += size + gap


def draw_building(pic, w, h, colour, level, pose, family):
    if family == "Wall":
        # A post; shape bit 0 joins it toward map +x (down-right), bit 1 toward +y (up-right).
        cx, cy = w // 2, h - w // 4
        for bit, (dx, dy) in ((1, (1, 0.5)), (2, (1, -0.5))):
            if pose & bit:
                for t in range(0, w // 2, 2):
                    pic.block(int(cx + dx * t) - 8, int(cy + dy * t) - 26, 16, 24, shade(colour, 0.85))
        pic.block(cx - 12, cy - 40, 24, 40, colour)
        # The level mark: one short stripe per level down the post's lit face.
        for k in range(level):
            pic.rect(cx - 10, cy - 40 + 9 + 3 * k, 8, 2, (250, 250, 250))
        return
    pic.block(0, 0, w, h, colour, hatch=family == "Falsework")
    if family in D.SHOTS_FROM and pose == 1:
        pic.ellipse(w / 2, w / 4, w / 5, w / 10, D.FLASH_COLOUR)
    if family == "AirDefense" and pose == 1:
        pic.rect(w // 2 - w // 16, 0, w // 8, w // 4, D.ROCKET_COLOUR, shade(D.ROCKET_COLOUR, 0.5))
    if family == "XBow":
        # The bow across the lid.
        for t in range(-w // 4, w // 4):
            pic.rect(w // 2 + t, w // 4 + t // 2 - 1, 2, 3, D.BOW_COLOUR)
            pic.rect(w // 2 + t, w // 4 - t // 2 - 1, 2, 3, D.BOW_COLOUR)
    if family in ("GoldStorage", "ElixirStorage"):
        # Fill level: a band on the lid per quarter.
        for q in range(pose):
            pic.rect(w // 2 - w // 6, w // 8 + 4 * q, w // 3, 3, shade(colour, 0.5))
    if level:
        pic.pips(w // 2, w // 4, level, (250, 250, 250))


def draw_figure(pic, w, h, colour, hero):
    """A small standing figure: legs, a body and a head; a hero wears a crown."""
    pic.rect(w * 3 // 8, h * 3 // 4, w // 10 + 1, h // 4, shade(colour, 0.6))
    pic.rect(w * 5 // 8 - w // 10 - 1, h * 3 // 4, w // 10 + 1, h // 4, shade(colour, 0.6))
    pic.ellipse(w / 2, h * 0.56, w * 0.3, h * 0.24, colour)
    pic.ellipse(w / 2, h * 0.22, w * 0.18, h * 0.15, shade(colour, 1.3))
    if hero:
        pic.rect(w * 0.36, h * 0.02, w * 0.28, h * 0.08, (240, 200, 40), (150, 110, 10))


def draw_obstacle(pic, w, h, family, level):
    if family == "ObstacleTree":
        pic.rect(w // 2 - w // 16, h // 2, w // 8, h // 2, (110, 70, 40))
        pic.ellipse(w / 2, h * 0.38, w * (0.26 + 0.04 * level), h * 0.34, (50, 140 + 15 * level, 60))
    else:
        pic.ellipse(w / 2, h * 0.64, w * (0.3 + 0.05 * level), h * 0.3, (128, 128, 136))
        pic.ellipse(w * 0.44, h * 0.56, w * 0.16, h * 0.12, (168, 168, 176))


def draw_marker(pic, w, h, kind, colour):
    """The facing mark as part of the picture, filling its w x h module only where it shows:
    a figure's steel blade, a gun's muzzle (a light shade of the body round its dark bore),
    anything else's door (a dark shade of the body in a darker frame)."""
    if kind == "weapon":
        blade = max(2, w // 3)
        pic.rect((w - blade) // 2, 0, blade, h * 3 // 4, D.BLADE_COLOUR)
        pic.rect(0, h * 3 // 4 - 1, w, 2, D.HILT_COLOUR)
        pic.rect((w - blade) // 2, h * 3 // 4 + 1, blade, h - h * 3 // 4 - 1, D.HILT_COLOUR)
    elif kind == "barrel":
        pic.ellipse(w / 2, h / 2, w / 2, h / 2, shade(colour, D.MUZZLE_SHADE))
        pic.ellipse(w / 2, h / 2, w / 5, h / 5, shade(colour, 0.3))
    else:
        frame, door = shade(colour, 0.3), shade(colour, 0.5)
        pic.ellipse(w / 2, w / 2, w / 2, w / 2, frame)
        pic.rect(0, w // 2, w, h - w // 2, frame)
        inner = max(1, w // 8)
        pic.ellipse(w / 2, w / 2, w / 2 - inner, w / 2 - inner, door)
        pic.rect(inner, w // 2, w - 2 * inner, h - w // 2, door)


class Sheet:
    """What one animation file shows: its poses and where its marker sits."""

    def __init__(self, base, tables):
        self.base = base
        self.family, _, suffix = base.rpartition("_")
        if not self.family or not suffix.isdigit():
            self.family, suffix = base, ""
        self.level = int(suffix) if suffix else 0
        self.anims, self.body = animations_of(base, tables)
        self.figure = base in tables.troops or base in tables.heroes
        self.hero = base in tables.heroes
        self.poses = D.POSES.get(self.family, 1)

    def pose_of(self, anim):
        if self.family in D.SHOTS_FROM:
            return 1 if anim >= D.SHOTS_FROM[self.family] else 0
        return anim % self.poses

    def marker_of(self, anim, frame):
        w, h = self.body
        mw, mh = marker_size(self.body)
        if self.family == "Cannon":
            # The barrel: direction d at d x 15 degrees clockwise from the right (y down).
            a = math.radians(360.0 / D.CANNON_DIRECTIONS * (anim % D.CANNON_DIRECTIONS))
            r = w // 3
            return int(round(r * math.cos(a))) - mw // 2, -h // 2 + int(round(r * math.sin(a))) - mh // 2
        if self.figure:
            # Faces right as drawn (x-direction 1); the row of the animation tilts the mark.
            dx, dy = 1, (-1, 0, 1)[anim % 3] if anim < 9 else 0
        elif self.family == "Mortar" and anim >= D.SHOTS_FROM["Mortar"]:
            # Shot k is in aim direction 2 k.
            dx, dy = DIRECTIONS[2 * (anim - D.SHOTS_FROM["Mortar"]) % len(DIRECTIONS)]
        else:
            dx, dy = DIRECTIONS[anim % len(DIRECTIONS)]
        return dx * (w // 3) - mw // 2 + 3 * (frame % 3), -h // 2 + dy * (h // 4) - mh // 2

    def draw(self, canvas, x, y):
        w, h = self.body
        for p in range(self.poses):
            pic = Picture(canvas, x + p * w, y, w, h)
            if self.figure:
                draw_figure(pic, w, h, D.TROOP_COLOURS.get(self.family, colour_of(self.family)), self.hero)
            elif self.family in ("ObstacleTree", "ObstacleStone"):
                draw_obstacle(pic, w, h, self.family, self.level)
            elif self.family in D.BUILDING_COLOURS or self.family == "Falsework":
                colour = D.BUILDING_COLOURS.get(self.family, D.SCAFFOLD_COLOUR)
                draw_building(pic, w, h, colour, self.level, p, self.family)
            else:
                pic.block(0, 0, w, h, colour_of(self.family))
        mw, mh = marker_size(self.body)
        draw_marker(Picture(canvas, x + self.poses * w, y, mw, mh), mw, mh, self.marker_kind(), self.colour())

    def colour(self):
        if self.figure:
            return D.TROOP_COLOURS.get(self.family, colour_of(self.family))
        if self.family in ("ObstacleTree", "ObstacleStone"):
            return D.OBSTACLE_COLOURS[self.family]
        if self.family in D.BUILDING_COLOURS:
            return D.BUILDING_COLOURS[self.family]
        return D.SCAFFOLD_COLOUR if self.family == "Falsework" else colour_of(self.family)

    def marker_kind(self):
        if self.figure:
            return "weapon"
        return "barrel" if self.family in D.SHOTS_FROM else "door"

    def region_size(self):
        w, h = self.body
        mw, mh = marker_size(self.body)
        return self.poses * w + mw, max(h, mh)


def pack(sizes, limit):
    """Shelf packing in list order: the corner of each region and the canvas size."""
    placed, x, y, shelf, width = [], 0, 0, 0, 0
    for w, h in sizes:
        if x and x + w > limit:
            x, y, shelf = 0, y + shelf + D.REGION_PADDING, 0
        placed.append((x, y))
        width, shelf = max(width, x + w), max(shelf, h)
        x += w + D.REGION_PADDING
    return placed, width, y + shelf


def png(canvas):
    """8-bit RGBA, rows unfiltered: the art is flat, so zlib packs it well, and fast."""
    raw = b"".join(b"\x00" + bytes(r) for r in canvas.pixels)
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def generate():
    """Relative path (with "/") -> bytes, for every generated file."""
    tables = Tables()
    sheets = {}  # image -> [(file, Sheet)], in list order
    for file, image in sprite_data_list():
        sheets.setdefault(image, []).append((file, Sheet(file[:-len(".bin")], tables)))
    files = {}
    for image, members in sheets.items():
        # Every file of the image gets a region of its own.
        placed, width, height = pack([m.region_size() for _, m in members], D.SHEET_MAX_WIDTH)
        canvas = Canvas(width, height)
        for (file, sheet), (x, y) in zip(members, placed):
            sheet.draw(canvas, x, y)
            files[DIRECTORY + file] = encode(sheet.anims, sheet.body, (x, y), sheet.poses, sheet.pose_of,
                                             sheet.marker_of)
        files[DIRECTORY + image] = png(canvas)
    return files


def main(argv):
    return write_or_check(argv, generate(), "animation", "gen_animations.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
