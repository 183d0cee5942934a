#!/usr/bin/env python3
"""Generates Resources/CSV/*.csv from tools/assets/design/tables.py.

    gen_csv.py [--out DIR]    write the tables (default: <repo>/Resources/CSV)
    gen_csv.py --check [DIR]  exit 1 when a shipped table differs from what the design gives
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "design"))

from csvgen import Table, cols  # noqa: E402
import tables as D  # noqa: E402


def buildings():
    t = Table("buildings.csv", cols([
        "TID:string", "English Name:string", "Name:string:gb", "BuildingClass:string", "Level:int",
        "BuildCost:int", "Exp:int", "DestructionXP:int", "ShopIcon:string", "BuildTimeD:int", "BuildTimeH:int",
        "BuildTimeM:int", "BuildTimeS:int", "BuildResource:string", "TownHallLevel:int", "Width:int",
        "Height:int", "MaxStoredGold:int", "MaxStoredElixir:int", "Bunker:boolean", "HouseingSpace:int",
        "ProducesResource:string", "ResourcePerHour:int", "ResourceMax:int", "ResourceIconLimit:int",
        "UnitProduction:int", "UpgradesUnits:boolean", "HitPoints:int", "AttackRange:int",
        "AltAttackMode:boolean", "AltAttackRange:int", "AttackSpeed:int", "Damage:int",
        "PreferredTargetDamageMod:int", "PreferredTarget:string", "AttackEffect:string",
        "DestroyEffect:string", "HitEffect:string", "CollectResourceEffect:string",
        "BuildingFinishEffect:string", "BuildingW:int", "BuildingH:int", "AirTargets:boolean",
        "GroundTargets:boolean", "AltAirTargets:boolean", "AltGroundTargets:boolean", "MinAttackRange:int",
        "DamageRadius:int", "PushBack:boolean", "Hidden:boolean", "TriggerRadius:int", "Description:string:gb",
        "Sprite:string", "Relic:string", "Shadow:string", "ShadowScale:float", "AmmoCount:int",
        "AmmoResource:string", "AmmoCost:int", "UnitOnTopLevel:int", "RepairResource:string", "RepairCost:int",
        "Projectile:string", "Tips1:string:gb", "Tips2:string", "BaseScale:float", "BuildingScale:float",
    ]), "one building type per group; level rows fill only what changes")
    for b in D.BUILDINGS:
        rows = []
        for l in range(1, b["levels"] + 1):
            secs = 10 * 60 * l * l if b["cost"] else 0
            if b["tid"] == "TID_BUILDING_WALL":
                secs = 0
            r = {
                "TID": b["tid"], "English Name": b["en"], "Name": b["cn"], "BuildingClass": b["cls"], "Level": l,
                "BuildCost": D.grow(b["cost"], b["growth"], l, 10) if b["cost"] else 0,
                "Exp": l * 10 if b["cost"] else 0, "DestructionXP": l * 5,
                "ShopIcon": "shop_%s.png" % b["tid"][4:].lower(),
                "BuildTimeD": secs // 86400, "BuildTimeH": secs % 86400 // 3600, "BuildTimeM": secs % 3600 // 60,
                "BuildTimeS": secs % 60, "BuildResource": b["res"], "TownHallLevel": b["hall"](l),
                "Width": b["size"], "Height": b["size"],
                "MaxStoredGold": D.grow(b["gold"], 2.0, l, 100) if "gold" in b else 0,
                "MaxStoredElixir": D.grow(b["elixir"], 2.0, l, 100) if "elixir" in b else 0,
                "Bunker": b.get("bunker", False),
                "HouseingSpace": b["housing"] + b["housing_step"] * (l - 1) if "housing" in b else 0,
                "ProducesResource": b.get("produces", ""),
                "ResourcePerHour": 200 * l if "produces" in b else 0,
                "ResourceMax": D.grow(500, 1.6, l, 100) if "produces" in b else 0,
                "ResourceIconLimit": 10 * l if "produces" in b else 0,
                "UnitProduction": b["production"] + 5 * (l - 1) if b.get("production", 0) > 2 else b.get("production", 0) + (l - 1 if "production" in b else 0),
                "UpgradesUnits": b.get("upgrades", False),
                "HitPoints": min(65000, D.grow(b["hp"], 1.25, l, 10)),
                "DestroyEffect": "BuildingDestroyed", "HitEffect": "BuildingHit",
                "CollectResourceEffect": b.get("collect", ""), "BuildingFinishEffect": "BuildingFinish",
                "BuildingW": b.get("core", b["size"]), "BuildingH": b.get("core", b["size"]),
                "Description": "%s，第%d级。" % (b["cn"], l),
                "Sprite": b["sprite"] % l if "%" in b["sprite"] else b["sprite"],
                "Relic": "Relic", "Shadow": "shadow_%d.png" % b["size"], "ShadowScale": 1.0,
                "RepairResource": "", "RepairCost": 0,
                "Tips1": "%s" % b["cn"], "Tips2": b["en"], "BaseScale": 1.0,
                # The window picture's footprint about as wide as its ground (a tile's art is ~104 wide).
                "BuildingScale": round(1.9 / b["size"], 2),
            }
            a = b.get("attack")
            if a:
                r.update({
                    "AttackRange": a["range"], "AttackSpeed": a["speed"],
                    "Damage": D.grow(a["damage"], 1.3, l), "MinAttackRange": a.get("minrange", 0),
                    "DamageRadius": a.get("radius", 0), "AirTargets": a.get("air", False),
                    "GroundTargets": a.get("ground", False), "Hidden": a.get("hidden", False),
                    "TriggerRadius": a.get("trigger", 0), "Projectile": a["projectile"],
                    "HitEffect": "BuildingHit",
                })
                if a.get("alt"):
                    r.update({"AltAttackMode": True, "AltAttackRange": 1100, "AltAirTargets": True,
                              "AltGroundTargets": False})
            if "ammo" in b:
                r.update({"AmmoCount": b["ammo"], "AmmoResource": "Elixir", "AmmoCost": 10 * l})
            if b.get("ontop"):
                r["UnitOnTopLevel"] = min(l, 6)
            rows.append(r)
        t.group(rows)
    return t


def townhall():
    names = list(D.HALL_COUNTS)
    t = Table("townhall_levels.csv", cols(["Level:int", "Match Cost:int"] + ["%s:int" % n for n in names]),
              "what each town-hall level allows")
    prev = None
    for h in range(1, D.HALL_LEVELS + 1):
        r = {"Level": h, "Match Cost": D.MATCH_COST[h - 1]}
        r.update({n: D.HALL_COUNTS[n][h - 1] for n in names})
        # Every row starts as a copy of the row above: write only what changes.
        if prev is not None:
            r = {k: v for k, v in r.items() if k == "Level" or prev.get(k) != v}
            merged = dict(prev)
            merged.update(r)
            prev = merged
        else:
            prev = r
        t.row(r)
    return t


def experience():
    t = Table("experience_levels.csv", cols(["Name:string", "ExpPoints:int"]), "player level, experience needed")
    for l in range(1, 101):
        t.row({"Name": str(l), "ExpPoints": 30 + 20 * (l - 1) + 5 * (l - 1) ** 2})
    return t


def battle_points():
    t = Table("battle_point.csv", cols(["RangeBottom:int", "RangeTop:int", "ConquerPoint:int", "DefeatPoint:int"]),
              "trophy difference (defender - attacker) in [RangeBottom, RangeTop)")
    edges = [-100000] + list(range(-3000, 3001, 250)) + [100000]
    for lo, hi in zip(edges, edges[1:]):
        mid = (lo + hi) / 2 if abs(lo) < 100000 and abs(hi) < 100000 else (3000 if hi > 0 else -3000)
        conquer = max(1, min(59, int(round(30 + mid / 100))))
        defeat = max(1, min(59, int(round(20 - mid / 150))))
        t.row({"RangeBottom": lo, "RangeTop": hi, "ConquerPoint": conquer, "DefeatPoint": defeat})
    return t


def characters():
    t = Table("characters.csv", cols([
        "TID:string", "English Name:string", "Name:string:gb", "TitleIcon:string", "Level:int", "SWF:string",
        "IconExportName:string", "BigPicture:string", "HouseingSpace:int", "BarrackLevel:int",
        "LaboratoryLevel:int", "Speed:int", "Hitpoints:int", "TrainingTime:int", "TrainingResource:string",
        "TrainingCost:int", "UpgradeTimeH:int", "UpgradeResource:string", "UpgradeCost:int", "AttackRange:int",
        "AttackSpeed:int", "Damage:int", "PreferedTargetDamageMod:int", "DamageRadius:int",
        "SelfAsAoeCenter:boolean", "IconSWF:string", "PreferedTargetBuildingClass:string", "IsFlying:boolean",
        "AirTargets:boolean", "GroundTargets:boolean", "ShadowSize:float", "Animation:string",
        "Projectile:string", "Chinese Tips:string:gb", "English Tips:string", "HitEffect:string",
        "AttackType:string:gb",
    ]), "one troop per group; level rows fill only what changes")
    for u in D.TROOPS:
        rows = []
        for l in range(1, D.TROOP_LEVELS + 1):
            key = u["tid"][4:].lower()
            hit = {"TID_ARCHER": "ArrowHit", "TID_WIZARD": "WizardHit", "TID_HEALER": "HealerHit",
                   "TID_GOBLIN_BALLOON": "BalloonHit", "TID_DRAGON": "DragonHit"}.get(u["tid"], "TroopHit")
            rows.append({
                "TID": u["tid"], "English Name": u["en"], "Name": u["cn"], "TitleIcon": "title_%s.png" % key,
                "Level": l, "SWF": u["anim"], "IconExportName": "icon_%s.png" % key,
                "BigPicture": "big_%s.png" % key, "HouseingSpace": u["housing"], "BarrackLevel": u["barrack"],
                "LaboratoryLevel": 0 if l == 1 else min(8, l - 1 + u["barrack"] // 4),
                "Speed": u["speed"], "Hitpoints": D.grow(u["hp"], 1.15, l), "TrainingTime": u["time"],
                "TrainingResource": "Elixir", "TrainingCost": D.grow(u["cost"], 1.25, l, 5),
                "UpgradeTimeH": 0 if l == 1 else 12 * (l - 1), "UpgradeResource": "Elixir",
                "UpgradeCost": 0 if l == 1 else D.grow(50000, 2.0, l - 1, 1000),
                "AttackRange": u["range"], "AttackSpeed": u["aspeed"],
                "Damage": -D.grow(-u["dmg"], 1.2, l) if u["dmg"] < 0 else D.grow(u["dmg"], 1.2, l),
                "PreferedTargetDamageMod": u.get("prefmod", 1), "DamageRadius": u.get("radius", 0),
                "SelfAsAoeCenter": u.get("selfaoe", False), "IconSWF": "icon_%s.png" % key,
                "PreferedTargetBuildingClass": u.get("prefer", ""), "IsFlying": u.get("flying", False),
                "AirTargets": u.get("air", False), "GroundTargets": u.get("ground", True),
                "ShadowSize": 1.0 if u["housing"] < 5 else 2.0,
                "Animation": "%s_%02d" % (u["anim"], min(l, u["sheets"])), "Projectile": u.get("projectile", ""),
                "Chinese Tips": "%s：%s单位。" % (u["cn"], u["attack"]), "English Tips": u["en"],
                "HitEffect": hit, "AttackType": u["attack"],
            })
        t.group(rows)
    for f in D.FIGURES:
        key = f["tid"][4:].lower()
        t.group([{"TID": f["tid"], "English Name": f["en"], "Name": f["cn"], "Level": 1, "SWF": f["anim"],
                  "IconExportName": "icon_%s.png" % key, "Speed": f["speed"], "Hitpoints": f["hp"],
                  "GroundTargets": False, "ShadowSize": 1.0, "Animation": f["anim"],
                  "Chinese Tips": f["cn"], "English Tips": f["en"], "AttackType": "无"}])
    return t


def heroes():
    t = Table("hero.csv", cols([
        "Id:int", "ChineseName:string:gb", "EnglishName:string", "Level:int", "Maxhp:int", "UpgradeResType:string",
        "UpgradeCost:int", "AttackRange:int", "AttackSpeed:int", "Damage:int", "MoveSpeed:int", "DamageRadius:int",
        "RegenerationTimeMinute:int", "PatrolRadius:int", "SearchRadius:int", "PreferredTargetDamage:int",
        "PreferedTargetBuildingType:string", "IsFlying:boolean", "AttackAirTargets:boolean",
        "AttackGroundTargets:boolean", "Icon:string:always", "IconExportName:string:always",
        "BigPicture:string:always", "Animation:string:always", "Projectile:string:always",
        "AttackEffect:string:always", "HitEffect:string:always", "DeployEffect:string:always",
        "DieEffect:string:always", "ShadowSize:float:always", "ExtraDamageLimit:int:always",
        "ExtraHitPointLimit:int:always", "ExtraDamageResourceLimit:int:always",
        "ExtraDamageDefenseLimit:int:always", "ExtraDamageHeroLimit:int:always", "BuyResource:string",
        "BuyCost:int", "AttackType:string:gb",
    ]), "one hero per group; Icon to ExtraDamageHeroLimit are repeated on every row")
    for h in D.HEROES:
        key = h["en"].lower()
        rows = []
        for l in range(1, D.HERO_LEVELS + 1):
            rows.append({
                "Id": h["id"], "ChineseName": h["cn"], "EnglishName": h["en"], "Level": l,
                "Maxhp": D.grow(h["hp"], 1.12, l), "UpgradeResType": "Exp",
                "UpgradeCost": 0 if l == 1 else D.grow(h["cost"], 1.4, l - 1, 10),
                "AttackRange": h["range"], "AttackSpeed": h["aspeed"], "Damage": D.grow(h["dmg"], 1.1, l),
                "MoveSpeed": h["speed"], "DamageRadius": h.get("radius", 0), "RegenerationTimeMinute": 10 + 2 * l,
                "PatrolRadius": 400, "SearchRadius": 600,
                "PreferredTargetDamage": 2 if "prefer" in h else 1,
                "PreferedTargetBuildingType": h.get("prefer", ""), "IsFlying": False,
                "AttackAirTargets": h.get("air", False), "AttackGroundTargets": True,
                "Icon": "hero_icon_%s.png" % key, "IconExportName": "hero_%s.png" % key,
                "BigPicture": "hero_big_%s.png" % key,
                "Animation": h["anim"], "Projectile": h.get("projectile", ""), "AttackEffect": "HeroAttack",
                "HitEffect": "HeroHit", "DeployEffect": "HeroDeploy", "DieEffect": "HeroDie", "ShadowSize": 2.0,
                "ExtraDamageLimit": 10 * l, "ExtraHitPointLimit": 50 * l, "ExtraDamageResourceLimit": 15 * l,
                "ExtraDamageDefenseLimit": 15 * l, "ExtraDamageHeroLimit": 15 * l,
                "BuyResource": h["buy"][0], "BuyCost": h["buy"][1], "AttackType": h["attack"],
            })
        t.group(rows)
    return t


def spells():
    t = Table("spells.csv", cols([
        "English Name:string", "Name:string:gb", "Icon Name:string", "InfoTID:string", "Level:int",
        "SpellForgeLevel:int", "LaboratoryLevel:int", "TrainingResource:string", "TrainingCost:int",
        "TrainingTime:int", "DeployTimeMS:int", "ChargingTimeMS:int", "HitTimeMS:int", "UpgradeTimeH:int",
        "UpgradeResource:string", "UpgradeCost:int", "BoostTimeMS:int", "SpeedBoost:int", "JumpHousingLimit:int",
        "JumpBoostMS:int", "DamageBoostPercent:int", "Damage:int", "Radius:int", "NumberOfHits:int",
        "RandomRadious:int", "BigPicture:string", "DeployEffect:string", "ChargingEffect:string",
        "HitEffect:string", "Tips1:string:gb", "Tips2:string",
    ]), "one spell per group; level rows fill only what changes")
    for s in D.SPELLS:
        rows = []
        for l in range(1, D.SPELL_LEVELS + 1):
            rows.append({
                "English Name": s["en"], "Name": s["cn"], "Icon Name": s["icon"],
                "InfoTID": "TID_SPELL_%s_INFO" % s["en"].upper(), "Level": l, "SpellForgeLevel": s["forge"],
                "LaboratoryLevel": 0 if l == 1 else l + 2, "TrainingResource": "Elixir",
                "TrainingCost": min(65000, D.grow(s["cost"], 1.1, l, 100)), "TrainingTime": s["time"],
                "DeployTimeMS": 500, "ChargingTimeMS": 1000, "HitTimeMS": 300,
                "UpgradeTimeH": 0 if l == 1 else 24 * (l - 1), "UpgradeResource": "Elixir",
                "UpgradeCost": 0 if l == 1 else D.grow(200000, 2.0, l - 1, 1000),
                "BoostTimeMS": 1000 if "boost" in s else 0, "SpeedBoost": s.get("boost", 0) + (l - 1) * 2 if "boost" in s else 0,
                "JumpHousingLimit": s.get("jump", 0) + (l - 1) * 5 if "jump" in s else 0,
                "JumpBoostMS": 1000 if "jump" in s else 0,
                "DamageBoostPercent": s.get("dboost", 0) + (l - 1) * 10 if "dboost" in s else 0,
                "Damage": (s.get("damage", 0) * (10 + 2 * (l - 1))) // 10, "Radius": s["radius"],
                "NumberOfHits": s.get("hits", 1), "RandomRadious": s.get("rand", 0),
                "BigPicture": "big_%s.png" % s["en"].lower(), "DeployEffect": s["effect"],
                "ChargingEffect": s["effect"], "HitEffect": s["effect"], "Tips1": s["tips"], "Tips2": s["en"],
            })
        t.group(rows)
    return t


def hero_spells():
    t = Table("spell.csv", cols([
        "Baseid:int", "Name:string:gb", "EnglishName:string", "Level:int", "UpgradeExp:int", "Condition:int",
        "Prop:int", "RaiseDamage:int", "RaiseMoveSpeed:int", "RaiseAttackSpeed:int", "DamageRadius:int",
    ]), "hero spells by base id")
    for s in D.HERO_SPELLS:
        t.row({"Baseid": s["id"], "Name": s["cn"], "EnglishName": s["en"], "Level": s["level"],
               "UpgradeExp": s["exp"], "Condition": s["cond"], "Prop": s["prop"], "RaiseDamage": s["dmg"],
               "RaiseMoveSpeed": s["move"], "RaiseAttackSpeed": s["att"], "DamageRadius": s["radius"]})
    return t


def obstacles():
    t = Table("obstacles.csv", cols([
        "EnglishName:string", "ChineseName:string:gb", "SpriteName:string", "ClearTimeSeconds:int", "Width:int",
        "Height:int", "Passable:boolean", "ClearResource:string", "ClearCost:int", "LootResource:string",
        "LootCount:int", "StartTimeMonth:int", "StartTimeDay:int", "EndTimeMonth:int", "EndTimeDay:int",
    ]), "ordinary obstacles; rows with a date window are seasonal decorations")
    for o in D.OBSTACLES:
        t.row({"EnglishName": o["en"], "ChineseName": o["cn"], "SpriteName": o["sprite"], "ClearTimeSeconds": o["time"],
               "Width": o["size"], "Height": o["size"], "Passable": False, "ClearResource": o["res"],
               "ClearCost": o["cost"], "LootResource": o["loot"][0], "LootCount": o["loot"][1],
               "StartTimeMonth": 0, "StartTimeDay": 0, "EndTimeMonth": 0, "EndTimeDay": 0})
    for i, (sprite, cn, (sm, sd, em, ed)) in enumerate(D.HOLIDAYS, 1):
        t.row({"EnglishName": "Decoration %d" % i, "ChineseName": cn, "SpriteName": sprite, "ClearTimeSeconds": 10,
               "Width": 2, "Height": 2, "Passable": False, "ClearResource": "Gold", "ClearCost": 500,
               "LootResource": "Gem", "LootCount": 5, "StartTimeMonth": sm, "StartTimeDay": sd,
               "EndTimeMonth": em, "EndTimeDay": ed})
    return t


def decorations():
    t = Table("decoration.csv", cols([
        "Id:int", "English Name:string", "Name:string:gb", "BuildTimeD:int", "BuildTimeH:int", "BuildTimeM:int",
        "BuildResource:string", "BuildCost:int", "RemoveResource:string", "RemoveCost:int", "TownHallLevel:int",
        "MaxNumber:int", "Width:int", "Height:int", "ShopIcon:string", "Sprite:string", "Shadow:string",
    ]), "decorations of the shop")
    for d in D.DECORATIONS:
        t.row({"Id": d["id"], "English Name": d["en"], "Name": d["cn"], "BuildTimeD": 0, "BuildTimeH": 0,
               "BuildTimeM": 0, "BuildResource": d["res"], "BuildCost": d["cost"], "RemoveResource": d["res"],
               "RemoveCost": d["cost"] // 10, "TownHallLevel": d["hall"], "MaxNumber": d["max"],
               "Width": d["size"], "Height": d["size"], "ShopIcon": d["icon"], "Sprite": "Christmas",
               "Shadow": "shadow_%d.png" % d["size"]})
    return t


def effects():
    t = Table("effects.csv", cols([
        "Name:string", "Sprite:string", "PngName:string", "CameraShake:int", "AttachToParent:boolean",
        "Looping:boolean", "IsoLayer:string", "Targeted:boolean", "PlayCount:int", "Sound:string", "Volume:int",
        "LowEndSound:string", "LowEndVolume:int", "ParticleEmitter:string",
    ]), "named effects; ParticleEmitter lists particle files separated by ;")
    for name, (sprite, particles, sound, looping) in D.EFFECTS.items():
        t.row({"Name": name, "Sprite": sprite, "PngName": "", "CameraShake": 1 if name == "BuildingDestroyed" else 0,
               "AttachToParent": looping, "Looping": looping, "IsoLayer": "ground" if looping else "air",
               "Targeted": False, "PlayCount": 1, "Sound": sound, "Volume": 100 if sound else 0,
               "LowEndSound": sound, "LowEndVolume": 80 if sound else 0, "ParticleEmitter": particles})
    return t


def projectiles():
    t = Table("projectiles.csv", cols([
        "Type:string", "Name:string", "Level:int", "SpriteName:string", "PngName:string", "ParticleEmitter:string",
        "Speed:int", "StartHeight:int", "ShadowExportName:string",
    ]), "named projectiles")
    for name, (cls, png, particle, speed, height) in D.PROJECTILES.items():
        t.row({"Type": cls, "Name": name, "Level": 1, "SpriteName": "", "PngName": png, "ParticleEmitter": particle,
               "Speed": speed, "StartHeight": height, "ShadowExportName": "UnitShadow.png"})
    return t


def traps():
    t = Table("traps.csv", cols([
        "TID:string", "Name:string", "LocalName:string:gb", "Sprite:string", "Damage:int", "DamageRadius:int",
        "TriggerRadius:int", "Width:int", "Height:int", "Passable:boolean", "BuildResource:string",
        "BuildCost:int", "EjectVictim:boolean", "AirTrigger:boolean", "GroundTrigger:boolean",
    ]), "traps")
    for tr in D.TRAPS:
        t.row({"TID": tr["tid"], "Name": tr["name"], "LocalName": tr["cn"], "Sprite": tr["sprite"],
               "Damage": tr["dmg"], "DamageRadius": tr["radius"], "TriggerRadius": tr["trigger"],
               "Width": tr["size"], "Height": tr["size"], "Passable": True, "BuildResource": "Gold",
               "BuildCost": tr["cost"], "EjectVictim": tr.get("eject", False), "AirTrigger": tr.get("air", False),
               "GroundTrigger": tr.get("ground", False)})
    return t


def cards():
    t = Table("card.csv", cols([
        "Id:int", "Type:string", "EnglishName:string", "ChineseName:string:gb", "Exp:int", "CostElixir:int",
        "CostGemDouble:int", "ExtraDamage:int", "ExtraHitPoint:int", "ExtraDamageResource:int",
        "ExtraDamageDefense:int", "ExtraDamageHero:int", "CanSell:int", "Price:int", "Icon:string",
    ]), "hero training books (pro) and experience cards (exp)")
    bonus = ["ExtraDamage", "ExtraHitPoint", "ExtraDamageResource", "ExtraDamageDefense", "ExtraDamageHero"]
    for cid, kind, en, cn, col, value, price in D.CARDS:
        r = {"Id": cid, "Type": kind, "EnglishName": en, "ChineseName": cn,
             "Exp": value if kind == "exp" else 0, "CostElixir": price * 10, "CostGemDouble": price // 50,
             "CanSell": 1, "Price": price, "Icon": "card_%d.png" % cid}
        for b in bonus:
            r[b] = value if b == col else 0
        t.row(r)
    return t


def shields():
    t = Table("shields.csv", cols(["EnglishName:string", "Name:string:gb", "TimeH:int", "Diamonds:int",
                                   "IconSWF:string"]), "protection offers; TimeH in hours")
    for i, (en, cn, hours, gems) in enumerate(D.SHIELDS, 1):
        t.row({"EnglishName": en, "Name": cn, "TimeH": hours, "Diamonds": gems, "IconSWF": "shield_%d.png" % i})
    return t


def treasure():
    t = Table("treasure.csv", cols(["EnglishName:string", "Name:string:gb", "SellResource:string",
                                    "SellPercentage:int", "CostResource:string"]), "storage fills paid in gems")
    for res, cn in (("Gold", "金币"), ("Elixir", "圣水")):
        for p in D.TREASURE_PERCENTS:
            t.row({"EnglishName": "%d%% %s" % (p, res), "Name": "%d%%%s" % (p, cn), "SellResource": res,
                   "SellPercentage": p, "CostResource": "Gem"})
    return t


def vip_price(level):
    return 100 * level * level


def android_pay():
    t = Table("android_pay.csv", cols([
        "CostMoney:int", "EnglishName:string", "Name:string:gb", "BuyId:int", "LocalDesc:string:gb",
        "BuyGemNumber:int", "ShopShow:int", "Identifier:string", "Icon:string",
    ]), "store products: gem packs (ShopShow 1) and VIP levels (ShopShow 0)")
    for i, (money, en, cn, gems) in enumerate(D.GEM_PACKS, 1):
        t.row({"CostMoney": money, "EnglishName": en, "Name": cn, "BuyId": i, "LocalDesc": "%d宝石" % gems,
               "BuyGemNumber": gems, "ShopShow": 1, "Identifier": "village.gems.%d" % i, "Icon": "gem_pack_%d.png" % i})
    for v in range(1, D.VIP_LEVELS + 1):
        t.row({"CostMoney": 1000 * v, "EnglishName": "VIP %d" % v, "Name": "VIP%d" % v, "BuyId": 100 + v,
               "LocalDesc": "VIP%d特权" % v, "BuyGemNumber": vip_price(v), "ShopShow": 0,
               "Identifier": "village.vip.%d" % v, "Icon": "vip_%d.png" % v})
    for buy_id, money, en, cn, identifier in D.HERO_PACKS:
        t.row({"CostMoney": money, "EnglishName": en, "Name": cn, "BuyId": buy_id, "LocalDesc": cn,
               "BuyGemNumber": 0, "ShopShow": 0, "Identifier": identifier, "Icon": "hero_come.png"})
    return t


def lottery():
    t = Table("lottery.csv", cols(
        ["Id:int", "EnglishName:string", "ChineseName:string:gb", "RewardId:int", "RewardType:string",
         "RewardStar:int", "RewardNumber:int", "SchemeId:int", "Icon:string"]
        + ["WeightHall_%d:int" % h for h in range(1, 11)] + ["Description:string"]),
        "prizes of the prayer board and the login rewards")
    for lid, en, cn, rid, kind, star, number in D.LOTTERY:
        r = {"Id": lid, "EnglishName": en, "ChineseName": cn, "RewardId": rid, "RewardType": kind,
             "RewardStar": star, "RewardNumber": number, "SchemeId": 1, "Icon": "lottery_%s.png" % kind,
             "Description": en}
        rare = kind in ("hero", "troop") and star >= 2 or kind == "hero" or number >= 200
        for h in range(1, 11):
            r["WeightHall_%d" % h] = (h if rare else 20 - h)
        t.row(r)
    return t


def login_reward():
    t = Table("login_reward.csv", cols(["HallLevel:int", "RewardDay:string"]),
              "seven days of lottery ids per town-hall level")
    for h in range(1, D.HALL_LEVELS + 1):
        days = D.LOGIN_DAYS_LOW if h <= 5 else D.LOGIN_DAYS_HIGH
        t.row({"HallLevel": h, "RewardDay": ";".join(",".join(str(i) for i in day) for day in days)})
    return t


def charge_reward():
    t = Table("charge_reward.csv", cols(["RewardExpCardId:int", "RewardExpCardNumber:int", "RewardProCardId:int",
                                         "RewardProCardNumber:int", "RewardGem:int", "RewardHero:int",
                                         "RewardVip:int", "RewardVipExperience:int"]), "first-purchase prize")
    t.row({"RewardExpCardId": 7, "RewardExpCardNumber": 3, "RewardProCardId": 1, "RewardProCardNumber": 2,
           "RewardGem": 100, "RewardHero": 2, "RewardVip": 1, "RewardVipExperience": 100})
    return t


def announcements():
    t = Table("announcement.csv", cols(
        ["Id:int", "Type:string", "AnouncementName:string:gb", "StartTime:string:gb", "EndTime:string:gb",
         "Content:string:gb"] + ["Announcement%s:string:gb" % n for n in ("One", "Two", "Three", "Four", "Five", "Six")]
        + ["AnnoucementReward:string:gb"]), "activity and notice pages")
    rows = [
        (1, "activity", "首充大礼", "2026-01-01", "2026-12-31", "首次充值即可获得丰厚奖励。",
         ["充值任意金额", "即可领取", "经验卡三张", "攻击之书两本", "一百宝石", "以及VIP1"], "经验卡、攻击之书、宝石"),
        (2, "activity", "登录有礼", "2026-01-01", "2026-12-31", "每天登录领取奖励。",
         ["连续登录七天", "奖励逐日提升", "", "", "", ""], "金币、圣水、宝石"),
        (3, "notice", "游戏公告", "2026-01-01", "2026-12-31", "欢迎来到村庄！祝你游戏愉快。",
         ["欢迎来到村庄！祝你游戏愉快。", "每日登录可在活动中心领取奖励。", "", "", "", ""], ""),
    ]
    for aid, kind, name, start, end, content, texts, reward in rows:
        r = {"Id": aid, "Type": kind, "AnouncementName": name, "StartTime": start, "EndTime": end, "Content": content,
             "AnnoucementReward": reward}
        for n, text in zip(("One", "Two", "Three", "Four", "Five", "Six"), texts):
            r["Announcement" + n] = text
        t.row(r)
    return t


def league():
    t = Table("league.csv", cols([
        "SignupBeginTime:string", "SignupEndTime:string", "SignupCostGold:int", "SignupCostElixir:int",
        "SignupCostGem:int", "SignupMemberLimit:int", "FightBeginTime:string", "FightEndTime:string",
        "FightGroupNumber:int", "FightCountdown:int", "RewardGoldPool:string", "RewardElixirPool:string",
        "RewardGemPool:string", "RewardDivid:string", "RewardGoldRound:string", "RewardElixirRound:string",
        "RewardGemRound:string", "PromoteRequireVictory:int", "DemoteRequireFailure:int",
    ]), "league schedule (one row)")
    six = ",".join(str(100000 * (6 - i)) for i in range(6))
    t.row({"SignupBeginTime": "0 0 0 * * 1", "SignupEndTime": "0 0 20 * * 3", "SignupCostGold": 10000,
           "SignupCostElixir": 10000, "SignupCostGem": 0, "SignupMemberLimit": 10,
           "FightBeginTime": "0 0 20 * * 3", "FightEndTime": "0 0 20 * * 6", "FightGroupNumber": 8,
           "FightCountdown": 3600, "RewardGoldPool": six, "RewardElixirPool": six,
           "RewardGemPool": "600,500,400,300,200,100", "RewardDivid": "30,20,15,10,8,6,4,3,2,2",
           "RewardGoldRound": six, "RewardElixirRound": six, "RewardGemRound": "60,50,40,30,20,10",
           "PromoteRequireVictory": 5, "DemoteRequireFailure": 5})
    return t


def quests():
    t = Table("quest.csv", cols([
        "QId:int", "QType:string", "QChineseName:string:gb", "QEnglishName:string", "QNode:int",
        "QRequireHallLevel:int", "QConditionType:string", "QConditionId:string", "QConditionNumber:int",
        "QRewardResTypeA:string", "QRewardResIdA:int", "QRewardResNumberA:int", "QRewardResTypeB:string",
        "QRewardResIdB:int", "QRewardResNumberB:int", "QRewardResTypeC:string", "QRewardResIdC:int",
        "QRewardResNumberC:int", "QStoryId:int", "QContinue:int", "QIcon:string", "QDescription:string:gb",
        "QProcedure:string:gb", "QRewardTips:string:gb", "QBuildingType:string", "QSteps:string",
    ]), "quests: daily 100+, newbie chain 1, trunk chains 200+")

    def row(qid, kind, cn, en, node, hall, cond, cid, num, rewards, story=0, cont=0, steps="", btype=""):
        r = {"QId": qid, "QType": kind, "QChineseName": cn, "QEnglishName": en, "QNode": node,
             "QRequireHallLevel": hall, "QConditionType": cond, "QConditionId": cid, "QConditionNumber": num,
             "QStoryId": story, "QContinue": cont, "QIcon": "quest_%s.png" % kind, "QDescription": cn,
             "QProcedure": "完成目标：%s" % cn, "QRewardTips": "奖励丰厚", "QBuildingType": btype, "QSteps": steps}
        for letter, (rtype, rid, rnum) in zip("ABC", rewards + [("", 0, 0)] * (3 - len(rewards))):
            r["QRewardResType" + letter] = rtype
            r["QRewardResId" + letter] = rid
            r["QRewardResNumber" + letter] = rnum
        t.row(r)

    n = len(D.QUEST_STEPS_NEWBIE)
    for node, cn, en, cond, cid, num, steps, story in D.QUEST_STEPS_NEWBIE:
        row(1, "newbie", cn, en, node, 1, cond, cid, num, [("Gold", 0, 500 * node), ("Exp", 0, 10 * node)],
            story=story, cont=1 if node < n else 0, steps=steps,
            btype=cid if cond.endswith("building") else "")
    row(101, "daily", "每日进攻", "Daily Attack", 1, 1, "attack_victory", "", 3, [("Gem", 0, 5)])
    row(102, "daily", "每日训练", "Daily Training", 1, 1, "end_train_troop", "barbarian", 20,
        [("Elixir", 0, 2000)], steps="ui_button_buildinfo;ui_button_train")
    row(103, "daily", "每日捐兵", "Daily Donation", 1, 3, "donate_troop", "", 5, [("Gold", 0, 3000)],
        steps="ui_button_clan")
    trunk = [
        (201, "升级大本营", "Upgrade the Town Hall", "end_upgrade_building", "hall", [2, 3, 4, 5],
         "ui_button_buildinfo;ui_button_upgrade"),
        (202, "夺取金币", "Loot Gold", "loot_gold", "", [10000, 50000, 200000], "ui_button_attack"),
        (203, "清除障碍", "Clear Obstacles", "remove_obstacle", "", [1, 5, 20], "ui_button_buildinfo;ui_button_clear"),
    ]
    for qid, cn, en, cond, cid, numbers, steps in trunk:
        for node, num in enumerate(numbers, 1):
            row(qid, "trunk", cn, en, node, 1 if qid != 201 else node, cond, cid, num,
                [("Gem", 0, 5 * node), ("Exp", 0, 20 * node), ("barbarian", 1, 5)],
                cont=1 if node < len(numbers) else 0, steps=steps, btype=cid)
    return t


def dialogues():
    t = Table("quest_dialogue.csv", cols([
        "QStoryId:int", "QDialogueStepCount:int", "QDialogueStep:int", "QDialogueLeftPeople:string",
        "QDialogueRightPeople:string", "QDialoguePeople:string", "QDialogueContent:string:gb",
    ]), "story dialogues; one story per group")
    for sid, steps in D.STORIES:
        rows = []
        for i, (left, right, who, text) in enumerate(steps, 1):
            rows.append({"QStoryId": sid, "QDialogueStepCount": len(steps), "QDialogueStep": i,
                         "QDialogueLeftPeople": left, "QDialogueRightPeople": right, "QDialoguePeople": who,
                         "QDialogueContent": text})
        t.group(rows)
    return t


def sensitive():
    t = Table("sensitive.csv", cols(["name:string:gb"]), "words a name or chat text may not contain")
    for w in D.SENSITIVE:
        t.row({"name": w})
    return t


VIP_NAMES = ["青铜", "白银", "黄金", "铂金", "钻石", "星耀", "王者", "传奇", "神话", "至尊"]


def vip():
    t = Table("vip.csv", cols([
        "Level:int", "ContinueTime:int", "Price:int", "Gem:int", "Population:int", "CardTimes:int",
        "SoldierTimes:int", "HeroTimes:int", "AutoArmy:boolean", "BuyId:int", "ExtraRewardGold:float",
        "ExtraRewardElixir:float", "Icon:string", "VIPCard:string", "VipName:string:gb", "CardName:string:gb",
    ]), "VIP levels; BuyId names the android_pay.csv row that sells the level")
    for v in range(1, D.VIP_LEVELS + 1):
        t.row({"Level": v, "ContinueTime": 30, "Price": vip_price(v), "Gem": 10 * v, "Population": 5 * v,
               "CardTimes": v, "SoldierTimes": (v + 1) // 2, "HeroTimes": v // 3, "AutoArmy": v >= 3,
               "BuyId": 100 + v, "ExtraRewardGold": v * 0.05, "ExtraRewardElixir": v * 0.05,
               "Icon": "vip_icon_%d.png" % v, "VIPCard": "vip_card_%d.png" % v,
               "VipName": "VIP%d %s" % (v, VIP_NAMES[v - 1]), "CardName": "%s卡" % VIP_NAMES[v - 1]})
    return t


def vip_text():
    t = Table("vip-text.csv", cols(["Level:int", "DescPrefix:string:gb", "DescReward:string:gb",
                                    "DescSuffix:string:gb"]), "description lines of the VIP window")
    for v in range(1, D.VIP_LEVELS + 1):
        t.row({"Level": v, "DescPrefix": "每日领取", "DescReward": "%d宝石" % (10 * v), "DescSuffix": "。"})
        t.row({"Level": v, "DescPrefix": "兵营容量增加", "DescReward": "%d" % (5 * v), "DescSuffix": "人口。"})
        if v >= 3:
            t.row({"Level": v, "DescPrefix": "解锁", "DescReward": "一键训练", "DescSuffix": "功能。"})
    return t


def robot():
    t = Table("robot.csv", cols(["Id:int", "Name:string"]), "kept for the content update; nothing reads it")
    t.row({"Id": 1, "Name": "robot"})
    return t


TABLES = [buildings, townhall, experience, battle_points, characters, heroes, spells, hero_spells, obstacles,
          decorations, effects, projectiles, traps, cards, shields, treasure, android_pay, lottery, login_reward,
          charge_reward, announcements, league, quests, dialogues, sensitive, vip, vip_text, robot]

MAX_FILE = 65481  # a content-update frame carries at most this many bytes of one file


def generate():
    out = {}
    for make in TABLES:
        t = make()
        data = t.data()
        if len(data) > MAX_FILE:
            raise SystemExit("%s is %d bytes, more than a content update can carry" % (t.file, len(data)))
        out[t.file] = data
    return out


def main(argv):
    repo = os.path.dirname(os.path.dirname(HERE))
    if argv[:1] == ["--check"]:
        target = argv[1] if len(argv) > 1 else os.path.join(repo, "Resources", "CSV")
        bad = []
        for name, data in generate().items():
            path = os.path.join(target, name)
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        bad.append(name)
            except OSError:
                bad.append(name)
        if bad:
            print("tables differ from the design (run tools/assets/gen_csv.py): " + " ".join(bad))
            return 1
        print("all %d tables match the design" % len(TABLES))
        return 0
    target = os.path.join(repo, "Resources", "CSV")
    if argv[:1] == ["--out"]:
        target = argv[1]
    os.makedirs(target, exist_ok=True)
    for name, data in generate().items():
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)
    print("wrote %d tables to %s" % (len(TABLES), target))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
