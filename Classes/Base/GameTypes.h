// Type codes shared by the whole game (buildings, units, heroes, projectiles, resources, modes).
#pragma once

namespace Game {

// What the main scene shows; 4 while no village layer exists.
enum GameMode : int {
    // A zero-initialised GameMode reads as build mode, not as GAME_MODE_NONE, so code that means
    // "no village yet" has to set 4 explicitly.
    GAME_MODE_BUILD = 0,
    GAME_MODE_BATTLE = 1,
    GAME_MODE_PLAYBACK = 2,
    GAME_MODE_VISIT = 3,
    GAME_MODE_NONE = 4
};

// The enums here are unscoped with int as the underlying type, so a code converts to int without a
// cast and loses its kind: 1 is kBuildingTownHall but also kUnitBarbarian. Keep the kind beside a
// stored number.
enum BuildingType : int {
    kBuildingTownHall = 1,
    kBuildingWall = 2,
    kBuildingGoldCollector = 3,
    kBuildingGoldStorage = 4,
    kBuildingElixirCollector = 5,
    kBuildingElixirStorage = 6,
    kBuildingBarrack = 7,
    kBuildingLaboratory = 8,
    kBuildingCannon = 9,
    kBuildingArcherTower = 10,
    kBuildingArmyCamp = 11,
    kBuildingWizardTower = 12,
    kBuildingAirDefense = 13,
    kBuildingMortar = 14,
    kBuildingClanCastle = 15,
    kBuildingSpellForge = 16,
    kBuildingXBow = 17,
    kBuildingTeslaTower = 18,
    kBuildingHeroThrone = 19,
    // The value 20 has no enumerator, so a loop or table over 1 to 21 must cope with the gap.
    kBuildingBuilderHut = 21,
};

enum UnitType : int {
    kUnitBarbarian = 1,
    kUnitArcher = 2,
    kUnitGoblin = 3,
    kUnitGiant = 4,
    kUnitWallBreaker = 5,
    kUnitBalloonGoblin = 6,
    kUnitWizard = 7,
    kUnitHealer = 8,
    kUnitTolvak = 9,
    kUnitDragon = 10,
    kUnitBuilder = 11,
    kUnitFarmer = 12,
    kUnitClanTroops = 13,
};

enum HeroType : int {
    kHeroPavoLoSet = 1,
    kHeroNeBoDar = 2,
    kHeroDoRuVen = 3,
    kHeroKoTaMir = 4,
    kHeroFenTor = 5
};

// Codes run from 1 to 20 without a gap, leaving 0 free to match no projectile.
enum ProjectileType : int {
    kProjectileThunder = 1,
    kProjectileHeal = 2,
    kProjectileHaste = 3,
    kProjectileJump = 4,
    kProjectileArcherArrow = 5,
    kProjectileArcherTowerArrow = 6,
    kProjectileWizardLightning = 7,
    kProjectileWizardTowerShot = 8,
    kProjectileHealer = 9,
    kProjectileBalloonBomb = 10,
    kProjectileCannonBall = 11,
    kProjectileMortarShell = 12,
    kProjectileXBowBolt = 13,
    kProjectileRocket = 14,
    kProjectileTeslaBolt = 15,
    kProjectileMegaAirTrap = 16,
    kProjectileAirTrap = 17,
    kProjectileHeroKotamir = 18,
    kProjectileHeroDoruven = 19,
    kProjectileDragonBreath = 20,
};

// Starting at 100 keeps these codes clear of the enumerators of the other enums here, whose
// highest is 21.
enum ResourceType : int {
    kResourceGold = 100,
    kResourceElixir = 101,
    kResourceGem = 102,
    kResourceExp = 103,
    kResourceCard = 104
};

// Obstacle kinds, 1 to 24: the rows of the obstacle table.
enum ObstacleTypes : int {};

// The effect animations the player manager plays.
enum EffectAnimationType : int {
    // A separate numbering: the healer is 2 here, but 8 as a unit and 9 as a projectile.
    kEffectAnimationExplosion = 1,
    kEffectAnimationHealer = 2,
    kEffectAnimationClan = 3
};

}  // namespace Game
