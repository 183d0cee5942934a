"""Design of the game's numbers.  Every shipped CSV table is generated from this file by
tools/assets/gen_csv.py; change values here, never in Resources/CSV.

Each object is stated once with its level-1 values and a growth rule; the generator expands the
levels.  Chinese texts are real simplified Chinese (written to the files in GB2312).
"""

HALL_LEVELS = 10


def grow(base, factor, level, step=1):
    """base x factor^(level - 1), rounded to a multiple of step."""
    value = base * factor ** (level - 1)
    return int(round(value / step) * step)


# ---------------------------------------------------------------------------------------------
# Buildings: type -> description.  hall(l) gives the town-hall level that level l needs.
# ---------------------------------------------------------------------------------------------

def hall_from(first, per=1):
    return lambda l: min(HALL_LEVELS, first + (l - 1) // per) if first else 0


BUILDINGS = [
    # tid word, English, Chinese, class, levels, size, sprite family, resource, cost, hall rule, hp
    dict(tid="TID_BUILDING_TOWN_HALL", en="Town Hall", cn="大本营", cls="Town Hall", levels=10, size=4,
         sprite="Hall_%02d", res="Gold", cost=1000, growth=2.2, hall=lambda l: l - 1, hp=1500,
         gold=1000, elixir=1000),
    dict(tid="TID_BUILDING_WALL", en="Wall", cn="城墙", cls="Wall", levels=11, size=1,
         sprite="Wall_%02d", res="Gold", cost=50, growth=2.0, hall=hall_from(2), hp=300),
    dict(tid="TID_BUILDING_GOLD_MINE", en="Gold Mine", cn="金矿", cls="Resource", levels=11, size=3,
         sprite="GoldCollector_%02d", res="Elixir", cost=150, growth=1.9, hall=hall_from(1), hp=400,
         produces="Gold", collect="GoldCollect"),
    dict(tid="TID_BUILDING_GOLD_STORAGE", en="Gold Storage", cn="储金罐", cls="Resource", levels=11, size=3,
         sprite="GoldStorage_%02d", res="Elixir", cost=300, growth=1.9, hall=hall_from(1), hp=400,
         gold=1500),
    dict(tid="TID_BUILDING_ELIXIR_PUMP", en="Elixir Collector", cn="圣水收集器", cls="Resource", levels=11, size=3,
         sprite="ElixirCollector_%02d", res="Gold", cost=150, growth=1.9, hall=hall_from(1), hp=400,
         produces="Elixir", collect="ElixirCollect"),
    dict(tid="TID_BUILDING_ELIXIR_STORAGE", en="Elixir Storage", cn="圣水瓶", cls="Resource", levels=11, size=3,
         sprite="ElixirStorage_%02d", res="Gold", cost=300, growth=1.9, hall=hall_from(1), hp=400,
         elixir=1500),
    dict(tid="TID_BUILDING_BARRACK", en="Barracks", cn="训练营", cls="Army", levels=10, size=3,
         sprite="Barrack_%02d", res="Elixir", cost=200, growth=2.0, hall=hall_from(1), hp=250,
         production=20),
    dict(tid="TID_BUILDING_LABORATORY", en="Laboratory", cn="实验室", cls="Army", levels=8, size=4,
         sprite="Laboratory_%02d", res="Elixir", cost=25000, growth=2.0, hall=hall_from(3), hp=500,
         upgrades=True),
    dict(tid="TID_BUILDING_CANNON", en="Cannon", cn="加农炮", cls="Defense", levels=11, size=3,
         sprite="Cannon_%02d", res="Gold", cost=250, growth=1.9, hall=hall_from(1), hp=420,
         attack=dict(range=450, speed=800, damage=8, ground=True, projectile="CannonBall")),
    dict(tid="TID_BUILDING_ARCHER_TOWER", en="Archer Tower", cn="箭塔", cls="Defense", levels=11, size=3,
         sprite="ArcherTower_%02d", res="Gold", cost=1000, growth=1.9, hall=hall_from(2), hp=380,
         attack=dict(range=500, speed=1000, damage=11, ground=True, air=True, projectile="TowerArrow"),
         ontop=True),
    dict(tid="TID_BUILDING_HOUSING", en="Army Camp", cn="兵营", cls="Army", levels=8, size=5,
         sprite="ArmyCamp_%02d", res="Elixir", cost=250, growth=2.5, hall=hall_from(1), hp=250,
         housing=20, housing_step=5),
    dict(tid="TID_BUILDING_WIZARD_TOWER", en="Wizard Tower", cn="法师塔", cls="Defense", levels=7, size=3,
         sprite="WizardTower_%02d", res="Gold", cost=180000, growth=1.8, hall=hall_from(5), hp=620,
         attack=dict(range=350, speed=1300, damage=11, radius=100, ground=True, air=True,
                     projectile="WizardTowerShot"), ontop=True),
    dict(tid="TID_BUILDING_AIR_DEFENSE", en="Air Defense", cn="防空火箭", cls="Defense", levels=8, size=3,
         sprite="AirDefense_%02d", res="Gold", cost=22500, growth=1.9, hall=hall_from(4), hp=800,
         attack=dict(range=500, speed=1000, damage=80, air=True, projectile="AirRocket")),
    dict(tid="TID_BUILDING_MORTAR", en="Mortar", cn="迫击炮", cls="Defense", levels=8, size=3,
         sprite="Mortar_%02d", res="Gold", cost=8000, growth=1.9, hall=hall_from(3), hp=400,
         attack=dict(range=550, minrange=200, speed=5000, damage=20, radius=150, ground=True,
                     projectile="MortarShell")),
    dict(tid="TID_BUILDING_ALLIANCE_CASTLE", en="Clan Castle", cn="部落城堡", cls="Army", levels=5, size=3,
         sprite="ClanCastle_%02d", res="Gold", cost=40000, growth=2.5, hall=hall_from(3, 2), hp=1000,
         housing=10, housing_step=5, bunker=True),
    dict(tid="TID_BUILDING_SPELL_FORGE", en="Spell Factory", cn="法术工厂", cls="Army", levels=5, size=3,
         sprite="Laboratory_%02d", res="Elixir", cost=200000, growth=2.0, hall=hall_from(5), hp=425,
         production=2),
    dict(tid="TID_BUILDING_BOW", en="X-Bow", cn="连弩", cls="Defense", levels=4, size=3,
         sprite="XBow_%02d", res="Gold", cost=3000000, growth=1.5, hall=hall_from(9), hp=1500,
         attack=dict(range=700, speed=128, damage=14, ground=True, alt=True, projectile="XBowBolt"),
         ammo=1500),
    dict(tid="TID_BUILDING_TESLA_TOWER", en="Hidden Tesla", cn="隐形电磁塔", cls="Defense", levels=7, size=2,
         sprite="TeslaTower_%02d", res="Gold", cost=1000000, growth=1.4, hall=hall_from(7), hp=600,
         attack=dict(range=300, speed=600, damage=34, ground=True, air=True, hidden=True,
                     trigger=300, projectile="TeslaBolt")),
    dict(tid="TID_BUILDING_HERO_THRONE", en="Hero Throne", cn="英雄祭坛", cls="Army", levels=1, size=3,
         sprite="Hero", res="Gold", cost=5000, growth=1.0, hall=hall_from(2), hp=250),
    # The hut's core is its middle only: the builder sleeping inside walks out over the edge.
    dict(tid="TID_WORKER_BUILDING", en="Builder's Hut", cn="建筑工人小屋", cls="Worker", levels=1, size=2,
         core=1, sprite="Hut", res="Gem", cost=0, growth=1.0, hall=hall_from(1), hp=250),
]

# Counts allowed per town-hall level (index 0 is level 1).
HALL_COUNTS = {
    "Troop Housing":    [1, 2, 2, 3, 3, 3, 4, 4, 4, 4],
    "Gold Storage":     [1, 1, 2, 2, 2, 2, 2, 3, 4, 4],
    "Elixir Storage":   [1, 1, 2, 2, 2, 2, 2, 3, 4, 4],
    "Gold Collector":   [1, 2, 3, 4, 5, 6, 6, 6, 6, 7],
    "Elixir Collector": [1, 2, 3, 4, 5, 6, 6, 6, 6, 7],
    "Barrack":          [1, 2, 2, 3, 3, 3, 4, 4, 4, 4],
    "Cannon":           [2, 2, 2, 2, 3, 3, 5, 5, 5, 6],
    "Wall":             [0, 25, 50, 75, 100, 125, 175, 225, 250, 250],
    "Archer Tower":     [0, 1, 1, 2, 3, 3, 4, 5, 6, 7],
    "Wizard Tower":     [0, 0, 0, 0, 1, 2, 2, 3, 4, 4],
    "Air Defense":      [0, 0, 0, 1, 1, 1, 2, 3, 4, 4],
    "Mortar":           [0, 0, 1, 1, 1, 2, 3, 4, 4, 4],
    "Alliance Castle":  [0, 0, 1, 1, 1, 1, 1, 1, 1, 1],
    "Ejector":          [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    "Superbomb":        [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    "Worker Building":  [5, 5, 5, 5, 5, 5, 5, 5, 5, 5],
    "Laboratory":       [0, 0, 1, 1, 1, 1, 1, 1, 1, 1],
    "Tesla Tower":      [0, 0, 0, 0, 0, 0, 2, 3, 4, 4],
    "Spell Forge":      [0, 0, 0, 0, 1, 1, 1, 1, 1, 1],
    "Bow":              [0, 0, 0, 0, 0, 0, 0, 0, 2, 3],
    "Hero Throne":      [0, 1, 1, 1, 1, 1, 1, 1, 1, 1],
}
# Which hall-table column limits which building type.
HALL_COLUMN_OF = {
    "TID_BUILDING_HOUSING": "Troop Housing", "TID_BUILDING_GOLD_STORAGE": "Gold Storage",
    "TID_BUILDING_ELIXIR_STORAGE": "Elixir Storage", "TID_BUILDING_GOLD_MINE": "Gold Collector",
    "TID_BUILDING_ELIXIR_PUMP": "Elixir Collector", "TID_BUILDING_BARRACK": "Barrack",
    "TID_BUILDING_CANNON": "Cannon", "TID_BUILDING_WALL": "Wall", "TID_BUILDING_ARCHER_TOWER": "Archer Tower",
    "TID_BUILDING_WIZARD_TOWER": "Wizard Tower", "TID_BUILDING_AIR_DEFENSE": "Air Defense",
    "TID_BUILDING_MORTAR": "Mortar", "TID_BUILDING_ALLIANCE_CASTLE": "Alliance Castle",
    "TID_WORKER_BUILDING": "Worker Building", "TID_BUILDING_LABORATORY": "Laboratory",
    "TID_BUILDING_TESLA_TOWER": "Tesla Tower", "TID_BUILDING_SPELL_FORGE": "Spell Forge",
    "TID_BUILDING_BOW": "Bow", "TID_BUILDING_HERO_THRONE": "Hero Throne",
}
MATCH_COST = [10, 50, 75, 110, 170, 250, 380, 580, 750, 1000]


# ---------------------------------------------------------------------------------------------
# Troops (types 1-10 at levels 1-6) and the village figures (builder 11, farmer 12 at level 1).
# ---------------------------------------------------------------------------------------------

TROOP_LEVELS = 6
TROOPS = [
    # word, English, Chinese, family, housing, barrack level, speed, hp, damage, range, attack ms,
    # train s, train cost, preferred class, flags
    dict(tid="TID_BARBARIAN", en="Barbarian", cn="野蛮人", anim="Barbarian", housing=1, barrack=1, speed=150,
         hp=45, dmg=8, range=40, aspeed=1000, time=20, cost=25, attack="近战", sheets=4),
    dict(tid="TID_ARCHER", en="Archer", cn="弓箭手", anim="Archer", housing=1, barrack=2, speed=200,
         hp=20, dmg=7, range=350, aspeed=1000, time=25, cost=50, air=True, projectile="ArcherArrow",
         attack="远程", sheets=4),
    dict(tid="TID_GOBLIN", en="Goblin", cn="哥布林", anim="Goblin", housing=1, barrack=3, speed=300,
         hp=25, dmg=11, range=40, aspeed=1000, time=30, cost=25, prefer="Resource", prefmod=2,
         attack="近战", sheets=4),
    dict(tid="TID_GIANT", en="Giant", cn="巨人", anim="Giant", housing=5, barrack=4, speed=100,
         hp=300, dmg=11, range=100, aspeed=2000, time=120, cost=250, prefer="Defense", attack="近战",
         sheets=4),
    dict(tid="TID_WALL_BREAKER", en="Wall Breaker", cn="炸弹人", anim="WallBreaker", housing=2, barrack=5,
         speed=250, hp=20, dmg=6, range=100, aspeed=1000, time=60, cost=1000, prefer="Wall", prefmod=40,
         radius=150, selfaoe=True, attack="自爆", sheets=4),
    dict(tid="TID_GOBLIN_BALLOON", en="Balloon", cn="气球兵", anim="BalloonGoblin", housing=5, barrack=6,
         speed=100, hp=150, dmg=25, range=50, aspeed=3000, time=300, cost=2000, prefer="Defense",
         radius=120, flying=True, projectile="BalloonBomb", attack="空投", sheets=4),
    dict(tid="TID_WIZARD", en="Wizard", cn="法师", anim="Wizard", housing=4, barrack=7, speed=150,
         hp=75, dmg=50, range=300, aspeed=1500, time=300, cost=1500, radius=30, air=True,
         projectile="WizardBolt", attack="范围", sheets=4),
    dict(tid="TID_HEALER", en="Healer", cn="天使", anim="Healer", housing=14, barrack=8, speed=200,
         hp=500, dmg=-35, range=500, aspeed=700, time=600, cost=5000, radius=200, flying=True,
         ground=True, air=True, projectile="HealerOrb", attack="治疗", sheets=1),
    dict(tid="TID_TOLVAK", en="Tolvak", cn="托尔瓦克", anim="Tolvak", housing=6, barrack=9, speed=200,
         hp=400, dmg=60, range=60, aspeed=1700, time=450, cost=4000, attack="近战", sheets=4),
    dict(tid="TID_DRAGON", en="Dragon", cn="飞龙", anim="BalloonGoblin", housing=20, barrack=10, speed=200,
         hp=1900, dmg=140, range=300, aspeed=1500, time=1800, cost=25000, radius=50, flying=True, air=True,
         projectile="DragonBreath", attack="喷火", sheets=4),
]
FIGURES = [
    dict(tid="TID_BUILDER", en="Builder", cn="建筑工人", anim="Farmer_01", speed=200, hp=100),
    dict(tid="TID_FARMER", en="Farmer", cn="农夫", anim="Farmer_01", speed=120, hp=100),
]

# ---------------------------------------------------------------------------------------------
# Heroes (types 1-5, levels 1-10).
# ---------------------------------------------------------------------------------------------

HERO_LEVELS = 10
HEROES = [
    dict(id=1, en="PavoLoSet", cn="帕沃洛赛", anim="HeroPavoLoSet", hp=1500, dmg=100, range=60, aspeed=1200,
         speed=180, cost=2000, buy=("Gem", 200), attack="近战"),
    dict(id=2, en="NeBoDar", cn="奈博达", anim="HeroNeBoDar", hp=1200, dmg=90, range=80, aspeed=1000,
         speed=200, cost=2500, buy=("Gem", 300), attack="近战", prefer="TID_BUILDING_CANNON"),
    dict(id=3, en="DoRuVen", cn="多鲁文", anim="HeroDoRuVen", hp=900, dmg=120, range=400, aspeed=1500,
         speed=160, cost=3000, buy=("Gem", 400), attack="远程", projectile="DoruvenShot", radius=80),
    dict(id=4, en="KoTaMir", cn="柯塔米尔", anim="HeroKoTaMir", hp=800, dmg=80, range=450, aspeed=1100,
         speed=200, cost=3500, buy=("Gem", 500), attack="远程", projectile="KotamirShot", air=True),
    dict(id=5, en="FenTor", cn="芬托尔", anim="HeroFenTor", hp=2000, dmg=70, range=60, aspeed=1300,
         speed=150, cost=4000, buy=("Gem", 600), attack="近战"),
]

# ---------------------------------------------------------------------------------------------
# Spells (spells.csv, types 1-4 at levels 1-5) and hero spells (spell.csv).
# ---------------------------------------------------------------------------------------------

SPELL_LEVELS = 5
SPELLS = [
    dict(en="LightningStorm", cn="雷电法术", icon="spell_lightning.png", forge=1, cost=15000, time=1800,
         damage=150, radius=200, hits=6, rand=100, effect="Lightning", tips="召唤雷电轰击目标区域"),
    dict(en="HealingWave", cn="治疗法术", icon="spell_heal.png", forge=2, cost=15000, time=1800,
         damage=-15, radius=500, hits=40, effect="Heal", tips="持续治疗区域内的部队"),
    dict(en="Haste", cn="狂暴法术", icon="spell_haste.png", forge=3, cost=23000, time=2700,
         radius=500, boost=20, dboost=30, effect="Haste", tips="提升区域内部队的速度与伤害"),
    dict(en="Jump", cn="弹跳法术", icon="spell_jump.png", forge=4, cost=23000, time=2700,
         radius=350, jump=20, effect="Jump", tips="让部队越过城墙"),
]
HERO_SPELLS = [
    dict(id=1, cn="怒火", en="Fury", level=1, exp=100, cond=1, prop=1, dmg=10, move=0, att=5, radius=0),
    dict(id=2, cn="疾风", en="Gale", level=1, exp=150, cond=2, prop=2, dmg=0, move=15, att=0, radius=0),
    dict(id=3, cn="震荡", en="Quake", level=1, exp=200, cond=3, prop=3, dmg=20, move=0, att=0, radius=150),
]

# ---------------------------------------------------------------------------------------------
# Map things: obstacles, decorations, effects, projectiles, traps.
# ---------------------------------------------------------------------------------------------

OBSTACLES = (
    [dict(en="Tree %d" % i, cn="树木%d" % i, sprite="ObstacleTree_%02d" % ((i - 1) % 3 + 1),
          size=2 if i <= 6 else 3, res="Elixir", cost=100 * i, time=10 + 5 * i, loot=("Gem", 1 + i % 3))
     for i in range(1, 12)]
    + [dict(en="Stone %d" % i, cn="石头%d" % i, sprite="ObstacleStone_%02d" % i, size=i + 1, res="Gold",
            cost=1000 * i, time=20 * i, loot=("Gem", 2 + i)) for i in range(1, 4)]
)
HOLIDAYS = [
    # Decoration n: festival sheet, window (start month, day, end month, day)
    ("Christmas", "圣诞装饰", (12, 20, 1, 5)),
    ("Halloween", "万圣节装饰", (10, 25, 11, 2)),
    ("NationalDay", "国庆装饰", (10, 1, 10, 7)),
    ("SinglesDay", "光棍节装饰", (11, 10, 11, 12)),
    ("ThanksgivingDay", "感恩节装饰", (11, 20, 11, 30)),
    ("TheSpringFestival", "春节装饰", (1, 20, 2, 15)),
    ("Valentine'sDay", "情人节装饰", (2, 12, 2, 16)),
    ("DandelionBomb_01", "蒲公英", (4, 1, 4, 30)),
    ("PumpkinBombGroup_01", "南瓜堆", (10, 20, 10, 31)),
    ("PumpkinBombSingle_01", "南瓜", (10, 20, 10, 31)),
]
DECORATIONS = [
    dict(id=1, en="Flag", cn="旗帜", res="Gem", cost=50, hall=1, max=5, size=1, icon="deco_flag.png"),
    dict(id=2, en="Statue", cn="雕像", res="Gold", cost=50000, hall=3, max=2, size=2, icon="deco_statue.png"),
    dict(id=3, en="Torch", cn="火炬", res="Elixir", cost=10000, hall=2, max=4, size=1, icon="deco_torch.png"),
]
# Effect name -> (sprite, particle list, sound, looping)
EFFECTS = {
    "BuildingDestroyed": ("effectexplosion_01", "building_destroy_smoke;building_destroy_fire", "building_destroyed", False),
    "BuildingHit": ("", "building_hit", "", False),
    "BuildingFinish": ("", "building_finish_star", "building_finished", False),
    "GoldCollect": ("", "GoldCollect", "", False),
    "ElixirCollect": ("", "ElixirCollect", "", False),
    "TroopHit": ("", "troop_hit", "", False),
    "CannonHit": ("", "cannon_hit", "", False),
    "MortarHit": ("", "mortar_hit;mortar_smoke", "", False),
    "TeslaHit": ("", "tesla_hit", "", False),
    "ArrowHit": ("", "arrow_hit", "", False),
    "WizardHit": ("", "wizard_hit;wizard_hit_top", "", False),
    "HealerHit": ("effecthealer_01", "healer_hit_top", "", False),
    "BalloonHit": ("", "balloon_hit;balloon_smoke", "", False),
    "DragonHit": ("", "dragon_hit", "", False),
    "Lightning": ("", "lightning_bolt;lightning_ground", "", False),
    "Heal": ("", "heal_ring", "", True),
    "Haste": ("", "haste_ring", "", True),
    "Jump": ("", "jump_ring", "", True),
    "HeroAttack": ("", "hero_attack", "", False),
    "HeroHit": ("", "hero_hit;hero_hit_top", "", False),
    "HeroDeploy": ("", "hero_deploy", "", False),
    "HeroDie": ("", "hero_die", "", False),
    "ClanDeploy": ("effectclan", "clan_deploy", "", False),
}
# Projectile name -> (class word, level, picture, particle, speed, start height)
PROJECTILES = {
    "ArcherArrow": ("kProjectileTypeArcher", "archer_projectile.png", "", 800, 20),
    "TowerArrow": ("kProjectileTypeArcher", "archer_projectile.png", "", 900, 60),
    "CannonBall": ("kProjectileTypeCannon", "cannon_projectile.png", "cannon_smoke", 700, 0),
    "MortarShell": ("kProjectileTypeMortar", "mortar_projectile_1.png", "mortar_trailsmoke", 400, 10),
    "WizardBolt": ("kProjectileTypeWizardLightning", "wizard_projectile.png", "", 1000, 30),
    "WizardTowerShot": ("kProjectileTypeWizardLightning", "wizard_projectile.png", "", 1000, 80),
    "HealerOrb": ("kProjectileTypeHealer", "wizard_projectile.png", "healer_orb", 600, 60),
    # The healer's heal is looked up by its sheet's name (the troop row's Animation).
    "Healer_01": ("kProjectileTypeHealer", "wizard_projectile.png", "healer_orb", 600, 60),
    "BalloonBomb": ("kProjectileTypeBalloonGoblin", "balloon_projectile.png", "", 300, 60),
    "XBowBolt": ("kProjectileTypeXBow", "xbow_projectile.png", "ice_attack", 1200, 45),
    "AirRocket": ("kProjectileTypeRocket", "rocket_projectile2.png", "rocket_smoke", 900, 40),
    "TeslaBolt": ("kProjectileTypeTesla", "tesla_projectile_1.png", "tesla_spark", 2000, 50),
    "DragonBreath": ("kProjectileTypeWizardLightning", "wizard_projectile.png", "dragon_projectile1", 700, 60),
    "KotamirShot": ("kProjectileTypeArcher", "kotamir_projectile0.png", "", 900, 40),
    "DoruvenShot": ("kProjectileTypeWizardLightning", "doruven_projectile.png", "ruvenEffects", 800, 40),
    "AirTrap": ("kProjectileTypeAirTrap", "rocket_projectile3.png", "", 900, 0),
    "MegaAirTrap": ("kProjectileTypeMegaAirTrap", "rocket_projectile3.png", "", 900, 0),
}
TRAPS = [
    dict(tid="TID_TRAP_MINE", name="Bomb", cn="炸弹", sprite="VinesTrap_01", dmg=20, radius=150, trigger=100,
         size=1, cost=400, ground=True),
    dict(tid="TID_TRAP_EJECTOR", name="Spring Trap", cn="弹簧陷阱", sprite="VinesTrap_01", dmg=0, radius=0,
         trigger=50, size=1, cost=2000, ground=True, eject=True),
    dict(tid="TID_TRAP_SUPERBOMB", name="Giant Bomb", cn="巨型炸弹", sprite="DandelionBomb_01", dmg=175,
         radius=300, trigger=200, size=2, cost=12500, ground=True),
    dict(tid="TID_TRAP_AIR", name="Air Bomb", cn="空中炸弹", sprite="PumpkinBombSingle_01", dmg=100,
         radius=300, trigger=400, size=1, cost=4000, air=True),
]

# ---------------------------------------------------------------------------------------------
# Shop, rewards, VIP.
# ---------------------------------------------------------------------------------------------

CARDS = [
    # id, type, English, Chinese, bonus column, value, price
    (1, "pro", "Damage Book", "攻击之书", "ExtraDamage", 10, 500),
    (2, "pro", "Vitality Book", "生命之书", "ExtraHitPoint", 50, 500),
    (3, "pro", "Siege Book", "攻城之书", "ExtraDamageResource", 15, 800),
    (4, "pro", "Tower Book", "破塔之书", "ExtraDamageDefense", 15, 800),
    (5, "pro", "Duel Book", "决斗之书", "ExtraDamageHero", 15, 1000),
    (6, "exp", "Small Exp Card", "小经验卡", None, 100, 200),
    (7, "exp", "Exp Card", "经验卡", None, 500, 800),
    (8, "exp", "Big Exp Card", "大经验卡", None, 2000, 2500),
]
SHIELDS = [("Shield 1 Day", "一天护盾", 24, 100), ("Shield 2 Days", "两天护盾", 48, 150),
           ("Shield 1 Week", "一周护盾", 168, 250)]
TREASURE_PERCENTS = [10, 50, 100]
GEM_PACKS = [
    # money (cents), English, Chinese, gems
    (600, "Pile of Gems", "一堆宝石", 60),
    (3000, "Pouch of Gems", "一袋宝石", 330),
    (6800, "Bag of Gems", "一包宝石", 800),
    (12800, "Sack of Gems", "一麻袋宝石", 1600),
    (32800, "Box of Gems", "一箱宝石", 4500),
    (64800, "Chest of Gems", "一宝箱宝石", 10000),
]
VIP_LEVELS = 10
# The activity centre's offers of the fifth hero, sold for money and kept out of the shop:
# buy id, money (as the gem packs), English, Chinese, store identifier.
HERO_PACKS = [
    (13, 9800, "FenTor and Exp Cards", "芬托尔与经验卡", "village.hero.exp"),
    (15, 12800, "FenTor and a Hero Throne", "芬托尔与英雄王座", "village.hero.throne"),
]
LOTTERY = [
    # id, English, Chinese, reward id, type, star, number
    (1, "Gold", "金币", 0, "gold", 0, 5000),
    (2, "Lots of Gold", "大量金币", 0, "gold", 0, 20000),
    (3, "Elixir", "圣水", 0, "elixir", 0, 5000),
    (4, "Lots of Elixir", "大量圣水", 0, "elixir", 0, 20000),
    (5, "Gems", "宝石", 0, "gem", 0, 10),
    (6, "Pile of Gems", "一堆宝石", 0, "gem", 0, 50),
    (7, "Experience", "经验", 0, "exp", 0, 50),
    (8, "Barbarians", "野蛮人", 1, "troop", 1, 10),
    (9, "Archers", "弓箭手", 2, "troop", 1, 10),
    (10, "Giants", "巨人", 4, "troop", 2, 2),
    (11, "Wizards", "法师", 7, "troop", 2, 3),
    (12, "Dragon", "飞龙", 10, "troop", 1, 1),
    (13, "Damage Book", "攻击之书", 1, "card", 0, 1),
    (14, "Vitality Book", "生命之书", 2, "card", 0, 1),
    (15, "Exp Card", "经验卡", 7, "card", 0, 1),
    (16, "Big Exp Card", "大经验卡", 8, "card", 0, 1),
    (17, "Hero NeBoDar", "英雄奈博达", 2, "hero", 1, 1),
    (18, "Hero KoTaMir", "英雄柯塔米尔", 4, "hero", 1, 1),
    (19, "Lots of Gems", "大量宝石", 0, "gem", 0, 200),
    (20, "Small Exp Card", "小经验卡", 6, "card", 0, 1),
]
# Login rewards: seven days of lottery ids; higher halls get bigger prizes.
LOGIN_DAYS_LOW = [[1], [3], [1, 3], [7], [8, 9], [5], [6, 13]]
LOGIN_DAYS_HIGH = [[2], [4], [2, 4], [7, 20], [10, 11], [6], [19, 15, 16]]

QUEST_STEPS_NEWBIE = [
    # node, Chinese name, English name, condition, id, number, steps, story
    (1, "建造金矿", "Build a Gold Mine", "end_build_building", "gold_collector", 1,
     "ui_button_shop;shop_resource_kind;shop_goldcollector", 1),
    (2, "建造圣水收集器", "Build an Elixir Collector", "end_build_building", "elixir_collector", 1,
     "ui_button_shop;shop_resource_kind;shop_elixircollector", 0),
    (3, "建造箭塔", "Build an Archer Tower", "end_build_building", "archer_tower", 1,
     "ui_button_shop;shop_defence_kind;shop_archertower", 0),
    (4, "训练部队", "Train Troops", "begin_train_troop", "barbarian", 5,
     "ui_button_buildinfo;ui_button_train", 0),
    (5, "发起进攻", "Attack!", "battle", "", 1, "ui_button_attack", 2),
    (6, "召唤英雄", "Summon a Hero", "buy_hero", "pavoloset", 1,
     "ui_button_shop;shop_hero_kind;shop_throne;shop_hero_loset", 0),
]
STORIES = [
    # story id, steps: (left, right, speaker, text)
    (1, [("spirite", "pavoloset", "spirite", "欢迎来到你的村庄，首领！"),
         ("spirite", "pavoloset", "pavoloset", "我们需要金币来建设村庄。"),
         ("spirite", "pavoloset", "spirite", "先建造一座金矿吧。")]),
    (2, [("spirite", "kotamir", "kotamir", "敌人的村庄就在附近。"),
         ("spirite", "kotamir", "spirite", "带上你的部队出发吧！"),
         ("spirite", "kotamir", "kotamir", "祝你凯旋。")]),
]
SENSITIVE = ["fuck", "管理员", "客服"]
