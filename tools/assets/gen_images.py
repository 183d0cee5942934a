#!/usr/bin/env python3
"""Generates the placeholder sprite sheets and images from tools/assets/design/images.py.

    gen_images.py [--out DIR]    write the sheets (.plist + .png) and images (default: <repo>/Resources)
    gen_images.py --check [DIR]  exit 1 when a shipped file differs from what the design gives

The output is deterministic: the same design gives the same bytes.
"""

import os
import math
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "design"))

import images as D  # noqa: E402
import tables as T  # noqa: E402


# --- PNG ---------------------------------------------------------------------------------------

def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode_png(width, height, rows):
    """An 8-bit RGBA PNG of `rows` (height byte strings of width * 4 bytes)."""
    assert len(rows) == height and all(len(r) == width * 4 for r in rows)
    raw = bytearray()
    previous = bytes(width * 4)
    for row in rows:
        # Filter "Up": repeated rows become zeros, so flat pictures pack to almost nothing.
        raw.append(2)
        raw.extend(bytes((a - b) & 0xFF for a, b in zip(row, previous)) if row != previous else bytes(len(row)))
        previous = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            _chunk(b"IEND", b""))


def rgba(colour):
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)


def border_of(colour):
    r, g, b, a = rgba(colour)
    return (int(r * D.BORDER_FACTOR), int(g * D.BORDER_FACTOR), int(b * D.BORDER_FACTOR), a)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [bytearray(width * 4) for _ in range(height)]  # transparent

    def fill(self, x, y, w, h, colour):
        px = bytes(rgba(colour)) * w
        for row in self.pixels[y:y + h]:
            row[x * 4:(x + w) * 4] = px

    def picture(self, x, y, w, h, colour):
        """A flat picture with a 1-pixel darker border."""
        self.fill(x, y, w, h, border_of(colour))
        if w > 2 and h > 2:
            self.fill(x + 1, y + 1, w - 2, h - 2, colour)

    def shape(self, x, y, w, h, colour, shape):
        """A shape filling the w x h box, without a border; pixels outside it stay transparent."""
        px = bytes(rgba(colour))
        cx, cy = w / 2.0, h / 2.0
        edge = D.OUTLINE_EDGE_WIDTH
        for row in range(h):
            for col in range(w):
                dx, dy = (col + 0.5 - cx) / cx, (row + 0.5 - cy) / cy  # dy > 0 is down
                d = abs(dx) + abs(dy)
                r = (dx * dx + dy * dy) ** 0.5
                if shape == "diamond":
                    inside = d <= 1
                elif shape.startswith("edge_"):
                    up, right = shape[5] == "u", shape[6] == "r"
                    inside = 1 - edge <= d <= 1 and (dy <= 0) == up and (dx >= 0) == right
                elif shape == "disc":
                    inside = r <= 1
                elif shape == "ring":
                    inside = 0.7 <= r <= 1
                elif shape in ("cloud_l", "cloud_r"):
                    # A cloud bank whose inner side (right for the left bank) is scalloped.
                    inner = col if shape == "cloud_l" else w - 1 - col
                    bulge = abs(math.sin(math.pi * row / (h / 5.0)))
                    inside = inner < w * (0.82 + 0.18 * bulge)
                elif shape in ("tri_l", "tri_r"):
                    # A triangle pointing left or right, its base on the other side.
                    inside = abs(dy) <= ((1 + dx) if shape == "tri_l" else (1 - dx)) / 2
                elif shape == "hand":
                    # A pointing finger down the left, the palm below it.
                    inside = (col < w * 0.35 and row < h * 0.6) or (row >= h * 0.45 and col < w * 0.9)
                else:
                    raise ValueError("unknown shape %s" % shape)
                if inside:
                    self.pixels[y + row][(x + col) * 4:(x + col + 1) * 4] = px

    def png(self):
        return encode_png(self.width, self.height, [bytes(r) for r in self.pixels])


# --- sheets -------------------------------------------------------------------------------------

def pack(frames):
    """Shelf packing in design order: (name, x, y, w, h, colour) and the texture size."""
    pad, limit = D.SHEET_PADDING, D.SHEET_MAX_WIDTH
    placed, x, y, shelf, width = [], 0, 0, 0, 0
    for name, w, h, colour, *shape in frames:
        if w > limit:
            raise ValueError("frame %s is wider than a sheet row" % name)
        if x and x + w > limit:
            x, y, shelf = 0, y + shelf + pad, 0
        placed.append((name, x, y, w, h, colour, shape[0] if shape else None))
        width = max(width, x + w)
        shelf = max(shelf, h)
        x += w + pad
    return placed, width, y + shelf


def plist_text(texture, placed):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Generated by tools/assets/gen_images.py from tools/assets/design/images.py; do not edit. -->',
           '<plist version="1.0">', "<dict>",
           "  <key>texture</key><string>%s</string>" % texture,
           "  <key>frames</key>", "  <dict>"]
    for name, x, y, w, h, _, _ in placed:
        out += ["    <key>%s</key>" % name, "    <dict>",
                "      <key>rect</key><string>%d,%d,%d,%d</string>" % (x, y, w, h),
                "      <key>rotated</key><false/>",
                "      <key>offset</key><string>0,0</string>",
                "      <key>original</key><string>%d,%d</string>" % (w, h),
                "    </dict>"]
    out += ["  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out).encode("utf-8")


def numbers_font():
    """The bitmap font: its .fnt text and its texture, glyphs side by side in design order."""
    cell, pad = D.NUMBERS_CELL, D.SHEET_PADDING
    gw, gh = 5 * cell, 7 * cell
    drawn = [c for c, rows in D.NUMBERS_GLYPHS.items() if rows]
    canvas = Canvas(len(drawn) * (gw + pad), gh)
    line_height, base = gh + 2 * cell, gh + cell
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Generated by tools/assets/gen_images.py from tools/assets/design/images.py; do not edit. -->',
           '<bitmap-font line-height="%d" base="%d" texture="%s">' % (line_height, base, D.NUMBERS_TEXTURE)]
    x = 0
    for char, rows in D.NUMBERS_GLYPHS.items():
        if not rows:
            out.append('  <glyph code="%d" advance="%d"/>' % (ord(char), (gw + cell) // 2))
            continue
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == "1":
                    canvas.fill(x + c * cell, r * cell, cell, cell, D.NUMBERS_COLOUR)
        out.append('  <glyph code="%d" rect="%d,0,%d,%d" offset="%d,%d" advance="%d"/>' %
                   (ord(char), x, gw, gh, cell // 2, cell, gw + cell))
        x += gw + pad
    out += ["</bitmap-font>", ""]
    return "\n".join(out).encode("utf-8"), canvas.png()


def background():
    """Grass with the lattice of the tile grid, as the village layer shows it scaled up."""
    w, h = D.BACKGROUND_SIZE
    ox, oy = D.BACKGROUND_ORIGIN
    k, line, half = D.BACKGROUND_SCALE, D.BACKGROUND_LINE, 2200
    colours = {name: bytes(rgba(c)) for name, c in D.BACKGROUND_COLOURS.items()}
    rows = []
    for py in range(h):
        sy = (h - py - 0.5 - oy) * k
        row = bytearray()
        for px in range(w):
            sx = (px + 0.5 - ox) * k
            mx = (sx / 0.52 - sy / 0.39) / 2
            my = (sx / 0.52 + sy / 0.39) / 2
            if abs(mx) > half + line or abs(my) > half + line:
                row += colours["outside"]
            elif abs(mx - round(mx / 100) * 100) <= line or abs(my - round(my / 100) * 100) <= line:
                row += colours["lattice"]
            else:
                row += colours["grass"]
        rows.append(bytes(row))
    return encode_png(w, h, rows)


def generate():
    """Relative path (with "/") -> bytes, for every generated file."""
    files = {}
    names = set()
    for sheet, (texture, frames) in D.SHEETS.items():
        for f in frames:
            if f[0] in names:
                raise ValueError("frame %s is in two sheets" % f[0])
            names.add(f[0])
        placed, w, h = pack(frames)
        canvas = Canvas(w, h)
        for _, x, y, fw, fh, colour, shape in placed:
            if shape:
                canvas.shape(x, y, fw, fh, colour, shape)
            else:
                canvas.picture(x, y, fw, fh, colour)
        directory = sheet.rsplit("/", 1)[0] + "/" if "/" in sheet else ""
        files[sheet] = plist_text(texture, placed)
        files[directory + texture] = canvas.png()
    for name, w, h, colour in D.IMAGES:
        canvas = Canvas(w, h)
        canvas.picture(0, 0, w, h, colour)
        files[name] = canvas.png()
    files[D.NUMBERS_FONT], files[D.NUMBERS_TEXTURE] = numbers_font()
    files[D.BACKGROUND] = background()
    files.update(particles())
    files.update(spell_layouts())
    return files


def spell_layout(colour, level):
    r, g, b = colour
    size = 0.6 + 0.15 * level
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<!-- Generated by tools/assets/gen_images.py: a spell's area at level %d. -->
<layout version="1">
  <node class="MagicProjectileEffectSprite">
    <sprite name="area" bind="none" file="bubble.png" anchor="0.5,0.5" scale="%.2f" color="%d,%d,%d"/>
  </node>
  <timeline name="SpellAnimation" length="1">
    <track node="area" property="opacity">
      <key t="0" value="0"/>
      <key t="0.2" value="200"/>
      <key t="1" value="160"/>
    </track>
  </timeline>
</layout>
""" % (level, size, r, g, b)).encode()


def spell_layouts():
    """One layout per spell and level of the spell table."""
    return {"layouts/%s.layout" % (pattern % level): spell_layout(colour, level)
            for pattern, colour in D.SPELL_LAYOUTS for level in range(1, T.SPELL_LEVELS + 1)}


def particle_names():
    """Every particle file the tables name, the glows and the views' own bursts; in a fixed order."""
    names = []
    for _, particles, _, _ in T.EFFECTS.values():
        names += [n for n in particles.split(";") if n]
    for _, _, particle, _, _ in T.PROJECTILES.values():
        names += [n for n in particle.split(";") if n]
    for b in T.BUILDINGS:
        if b.get("collect"):
            base = [n for n in T.EFFECTS[b["collect"]][1].split(";") if n]
            names += [n + suffix for n in base for suffix in D.COLLECT_PARTICLE_SUFFIXES]
    names += sorted(D.PARTICLE_GLOWS)
    names += sorted(D.PARTICLE_VIEW_EFFECTS)
    return sorted(set(names))


def particle_plist(name):
    glow = name in D.PARTICLE_GLOWS or name in D.PARTICLE_STREAMS or name in D.PARTICLE_LOOPING_VIEW_EFFECTS
    colours = dict(D.PARTICLE_VIEW_EFFECTS, **D.PARTICLE_STREAMS, **D.PARTICLE_GLOWS)
    r, g, b = colours.get(name, D.PARTICLE_DEFAULT_COLOUR)
    keys = [("capacity", "integer", 40 if glow else 24), ("texture", "string", D.PARTICLE_TEXTURE.split("/")[-1]),
            ("mode", "string", "gravity"), ("positionType", "string", "grouped" if glow else "free"),
            ("blend", "string", "additive"), ("duration", "real", -1 if glow else 0.3),
            ("emissionRate", "real", 20 if glow else 80), ("life", "real", 1.0 if glow else 0.5),
            ("lifeVar", "real", 0.2), ("angle", "real", 90), ("angleVar", "real", 180 if not glow else 30),
            ("speed", "real", 20 if glow else 60), ("speedVar", "real", 10), ("startSize", "real", 12),
            ("endSize", "real", 4), ("startColor.r", "real", r / 255), ("startColor.g", "real", g / 255),
            ("startColor.b", "real", b / 255), ("startColor.a", "real", 1), ("endColor.r", "real", r / 255),
            ("endColor.g", "real", g / 255), ("endColor.b", "real", b / 255), ("endColor.a", "real", 0)]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, kind, value in keys:
        if kind == "real":
            value = ("%.4f" % value).rstrip("0").rstrip(".")
        lines.append("    <key>%s</key><%s>%s</%s>" % (key, kind, value, kind))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode()


def particles():
    files = {"particle/%s.plist" % n: particle_plist(n) for n in particle_names()}
    canvas = Canvas(16, 16)
    canvas.shape(0, 0, 16, 16, (255, 255, 255), "ring")
    files[D.PARTICLE_TEXTURE] = canvas.png()
    return files


def write_or_check(argv, files, what, script):
    """Writes `files` below <repo>/Resources (or --out DIR), or with --check [DIR] compares them
    with what is there; the exit status."""
    repo = os.path.dirname(os.path.dirname(HERE))
    if argv[:1] == ["--check"]:
        target = argv[1] if len(argv) > 1 else os.path.join(repo, "Resources")
        bad = []
        for name, data in sorted(files.items()):
            try:
                with open(os.path.join(target, name), "rb") as f:
                    if f.read() != data:
                        bad.append(name)
            except OSError:
                bad.append(name)
        if bad:
            print("%ss differ from the design (run tools/assets/%s): %s" % (what, script, " ".join(bad)))
            return 1
        print("all %d %s files match the design" % (len(files), what))
        return 0
    target = os.path.join(repo, "Resources")
    if argv[:1] == ["--out"]:
        target = argv[1]
    for name, data in sorted(files.items()):
        path = os.path.join(target, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("wrote %d %s files (%d bytes) to %s" % (len(files), what, sum(len(d) for d in files.values()), target))
    return 0


def main(argv):
    return write_or_check(argv, generate(), "image", "gen_images.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
