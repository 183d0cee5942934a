"""The placeholder animation sheets of spriteBin/: which files exist, what each holds.

Sizes and timings come from the table rows (Resources/CSV); this file says only how the views
use a sheet (which animation indexes exist, which frame of an attack strikes) and how big a
picture is per footprint. The view code fixes the indexes:

- a troop sheet holds 11 animations: 0-2 attack, 3-5 walk, 6-8 idle (y-direction 2, 1, 0), 9 and
  10 the army-camp poses; a hero sheet the first 9;
- the cannon 24 barrel directions and their 24 shots, the mortar 8 poses and 4 shots, the air
  defense idle and attack, a storage 4 fill levels, a wall 4 shapes; any other sheet one pose.

A troop's or hero's attack animations last its AttackSpeed (rounded to whole 1/24 s units), so
a strike on a fire frame comes as often as the tables say.
"""

# Families of numbered files ("<name>_01.bin" upward) with their sheet image, in loading order.
FAMILIES = [
    ("AirDefense", 8, "Giant1.png"), ("ArcherTower", 11, "TeslaTower_01.png"),
    ("Archer", 4, "Archer_01.png"), ("ArmyCamp", 8, "ArmyCamp_01.png"),
    ("BalloonGoblin", 4, "BalloonGoblin.png"), ("Barbarian", 4, "Barbarian.png"),
    ("Barrack", 10, "Barrack_01.png"), ("Cannon", 11, "Cannon_01.png"),
    ("ClanCastle", 5, "TeslaTower_01.png"), ("ElixirCollector", 11, "ElixirCollector_01.png"),
    ("ElixirStorage", 11, "ElixirStorage.png"), ("GoldCollector", 11, "GoldCollector_01.png"),
    ("GoldStorage", 11, "GoldStorage_01.png"), ("Hall", 10, "Hall_01.png"),
    ("Laboratory", 8, "Giant1.png"), ("Mortar", 8, "Mortar_01.png"),
    ("TeslaTower", 7, "TeslaTower_01.png"), ("Wall", 11, "Wall.png"),
    ("WizardTower", 7, "WizardTower_01.png"), ("XBow", 4, "XBow_01.png"),
    ("Giant", 4, "Giant.png"), ("Goblin", 4, "Goblin.png"),
    ("Tolvak", 4, "Tolvak_01.png"), ("WallBreaker", 4, "WallBreaker.png"),
    ("Wizard", 4, "Wizard.png"),
]
# Files of a family that use another sheet.
IMAGE_EXCEPTIONS = {"Laboratory_07.bin": "Giant.png"}

SINGLES = [
    ("Healer_01.bin", "Healer_01.png"), ("Farmer_01.bin", "Farmer_01.png"),
    ("Spirite_01.bin", "Spirite_01.png"), ("Hero.bin", "Giant1.png"),
    ("HeroDoRuVen.bin", "HeroKDN.png"), ("HeroNeBoDar.bin", "HeroKDN.png"),
    ("HeroFenTor.bin", "HeroFenTor.png"), ("HeroKoTaMir.bin", "HeroKoTaMir.png"),
    ("HeroPavoLoSet.bin", "HeroPavoLoSet.png"),
    ("ObstacleStone_01.bin", "tree.png"), ("ObstacleStone_02.bin", "tree.png"),
    ("ObstacleStone_03.bin", "tree.png"), ("ObstacleTree_01.bin", "tree.png"),
    ("ObstacleTree_02.bin", "tree.png"), ("ObstacleTree_03.bin", "tree.png"),
    ("DandelionBomb_01.bin", "BombTrap.png"), ("PumpkinBombGroup_01.bin", "BombTrap.png"),
    ("PumpkinBombSingle_01.bin", "BombTrap.png"), ("VinesTrap_01.bin", "BombTrap.png"),
    ("Christmas.bin", "Thefestival.png"), ("Halloween.bin", "Thefestival.png"),
    ("NationalDay.bin", "Thefestival.png"), ("SinglesDay.bin", "Thefestival.png"),
    ("ThanksgivingDay.bin", "Thefestival.png"), ("TheSpringFestival.bin", "Thefestival.png"),
    ("Valentine'sDay.bin", "Thefestival.png"),
    ("Falsework.bin", "GoldCollector_01.png"), ("ghost.bin", "GoldCollector_01.png"),
    ("Hut.bin", "GoldCollector_01.png"), ("Relic.bin", "GoldCollector_01.png"),
    ("tombstone.bin", "GoldCollector_01.png"),
]

# Frames of the attack animation the views strike and re-arm on (and a hero readies on), by the
# row's "English Name"/"EnglishName". A troop without an entry strikes without its frames; a
# sheet shared with one that has an entry takes that one's timing.
TROOP_FRAMES = {
    "Barbarian": (2, 3), "Archer": (3, 0), "Giant": (2, 3), "Wizard": (4, 0),
    "Healer": (5, 6), "Tolvak": (3, 4), "Dragon": (4, 5),
}
HERO_FRAMES = {
    "PavoLoSet": (5, 6, 2), "NeBoDar": (7, 8, 1), "DoRuVen": (7, 0, None),
    "KoTaMir": (4, 5, None), "FenTor": (5, 6, 2),
}
# Frames of an attack without a table timing (builders, farmers, troops without fire frames).
ATTACK_FRAMES_MIN = 4
ATTACK_TIME_DEFAULT = 24          # 1 s in time units
WALK = (4, 3)                     # frames, time units each
IDLE = (2, 6)
TIME_UNITS_PER_SECOND = 24

# Building sheets other than one pose: animation kinds in index order, as (count, frames, time).
BUILDING_ANIMATIONS = {
    "Cannon": [(24, 1, 1), (24, 3, 2)],
    "Mortar": [(8, 1, 1), (4, 4, 3)],
    "AirDefense": [(1, 1, 1), (1, 4, 3)],
    "GoldStorage": [(4, 1, 1)],
    "ElixirStorage": [(4, 1, 1)],
    "Wall": [(4, 1, 1)],
}
ONE_POSE = [(1, 1, 1)]

# Picture sizes: a footprint of n tiles spans 104 n points across on the map.
TILE_WIDTH = 104
TILE_HEIGHT = 90
TROOP_BASE = 36                   # + 4 per housing space, up to 8
HERO_SIZE = (80, 96)
DEFAULT_SIZE = (104, 90)          # files no table row names

# --- the pictures (legend in tools/assets/README.md) ---------------------------------------------

# One colour per building type, by sheet family (the spell forge shares the laboratory's sheets,
# the hero throne is "Hero"). Buildings are raised isometric blocks with one pip per level.
BUILDING_COLOURS = {
    "Hall": (200, 60, 50), "Wall": (150, 150, 160), "GoldCollector": (230, 190, 40),
    "GoldStorage": (250, 220, 90), "ElixirCollector": (190, 60, 200), "ElixirStorage": (230, 120, 240),
    "Barrack": (150, 90, 40), "Laboratory": (60, 170, 190), "Cannon": (70, 70, 80),
    "ArcherTower": (60, 150, 60), "ArmyCamp": (180, 150, 100), "WizardTower": (90, 70, 200),
    "AirDefense": (40, 110, 200), "Mortar": (110, 60, 30), "ClanCastle": (210, 120, 40),
    "XBow": (120, 30, 90), "TeslaTower": (90, 200, 230), "Hero": (240, 150, 160), "Hut": (120, 180, 90),
}
SCAFFOLD_COLOUR = (180, 140, 90)  # hatched
# One colour per troop type; heroes are larger figures with a crown.
TROOP_COLOURS = {
    "Barbarian": (230, 160, 40), "Archer": (230, 80, 160), "Goblin": (60, 200, 60),
    "Giant": (190, 120, 70), "WallBreaker": (120, 120, 200), "BalloonGoblin": (200, 200, 60),
    "Wizard": (60, 90, 230), "Healer_01": (250, 240, 200), "Healer": (250, 240, 200),
    "Tolvak": (150, 40, 40), "Farmer": (160, 200, 120), "Spirite": (200, 230, 250),
    "HeroPavoLoSet": (220, 60, 60), "HeroNeBoDar": (60, 160, 220), "HeroDoRuVen": (100, 200, 100),
    "HeroKoTaMir": (180, 100, 220), "HeroFenTor": (230, 170, 60),
}
# Sheets whose animations show different pictures: a wall's 4 shapes, a storage's 4 fill levels;
# the cannon and the mortar aim (0) and shoot (1, a muzzle flash on the lid), the air defense
# waits (0) and launches (1, a rocket up).
POSES = {"Wall": 4, "GoldStorage": 4, "ElixirStorage": 4, "Cannon": 2, "Mortar": 2, "AirDefense": 2}
# The animation index from which a sheet's animations are its shots.
SHOTS_FROM = {"Cannon": 24, "Mortar": 8}
# The cannon's barrel (its marker) points in 24 directions of 15 degrees, clockwise from the
# screen's right, the way the model measures its angle to the target.
CANNON_DIRECTIONS = 24
# The facing mark drawn into the picture: a figure's blade and hilt, a gun's muzzle (this shade
# of the body, far lighter than any face of it), a door on anything else.
BLADE_COLOUR = (225, 225, 235)
HILT_COLOUR = (110, 70, 35)
MUZZLE_SHADE = 2.0
OBSTACLE_COLOURS = {"ObstacleTree": (50, 155, 60), "ObstacleStone": (128, 128, 136)}
FLASH_COLOUR = (255, 230, 90)
ROCKET_COLOUR = (230, 230, 240)
BOW_COLOUR = (240, 220, 200)
# Regions of the files sharing an image: rows at most this wide, this far apart.
SHEET_MAX_WIDTH = 2048
REGION_PADDING = 2
