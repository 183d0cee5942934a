// Building, town-hall, experience-level and battle-point tables ("buildings.csv",
// "townhall_levels.csv", "experience_levels.csv", "battle_point.csv").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/IntPoint2D.h"
#include "engine/geometry.h"

namespace Game {

// Declared only, since this header uses it just through pointers; users of the tables need not
// include the loader.
struct context_event;

// One row of "buildings.csv"; key type << 16 | Level. Fields are named after their columns.
struct BuildingEntry {
    uint32_t BuildCost = 0;
    // 0 marks a row as invalid, so a usable type lies in 1 to 255.
    uint8_t TID = 0;  // building type
    char EnglishName[32] = {};
    // GB2312 while rows are being read, UTF-8 after convert_building_table(). The array leaves 31
    // bytes for text, and a Chinese character grows from two bytes to three, so a long name can
    // lose its end in the conversion.
    char Name[32] = {};
    uint8_t BuildingClass = 0;
    // Makes up the low half of the key. Being 8 bits wide it cannot reach the type half.
    uint8_t Level = 0;
    uint32_t Exp = 0;
    uint32_t DestructionXP = 0;
    char ShopIcon[64] = {};
    uint16_t BuildTimeD = 0;
    uint16_t BuildTimeH = 0;
    uint16_t BuildTimeM = 0;
    uint16_t BuildTimeS = 0;
    uint8_t BuildResource = 0;
    uint8_t TownHallLevel = 0;
    // Footprint in cells along x; with Height it drives the tile tests and the centre calculation
    // below.
    uint8_t Width = 0;
    uint8_t Height = 0;
    uint32_t MaxStoredGold = 0;
    uint32_t MaxStoredElixir = 0;
    bool Bunker = false;
    uint8_t HouseingSpace = 0;
    uint8_t ProducesResource = 0;
    uint32_t ResourcePerHour = 0;
    uint32_t ResourceMax = 0;
    int16_t ResourceIconLimit = 0;
    uint8_t UnitProduction = 0;
    bool UpgradesUnits = false;
    uint16_t HitPoints = 0;
    uint16_t AttackRange = 0;
    bool AltAttackMode = false;
    int16_t AltAttackRange = 0;
    uint16_t AttackSpeed = 0;
    uint16_t Damage = 0;
    int16_t PreferredTargetDamageMod = 0;
    char DestroyEffect[32] = {};
    char HitEffect[32] = {};
    char CollectResourceEffect[32] = {};
    char BuildingFinishEffect[32] = {};
    uint8_t BuildingW = 0;
    uint8_t BuildingH = 0;
    bool AirTargets = false;
    bool GroundTargets = false;
    bool AltAirTargets = false;
    bool AltGroundTargets = false;
    uint16_t MinAttackRange = 0;
    int16_t DamageRadius = 0;
    bool PushBack = false;
    bool Hidden = false;
    int16_t TriggerRadius = 0;
    // Converted to UTF-8 after the load; as a std::string it can grow there without being cut.
    std::string Description;  // at most 4095 bytes
    char Sprite[320] = {};
    char Relic[320] = {};
    char Shadow[320] = {};
    float ShadowScale = 0;
    uint32_t AmmoCount = 0;
    uint8_t AmmoResource = 0;
    uint32_t AmmoCost = 0;
    uint32_t UnitOnTopLevel = 0;
    uint8_t RepairResource = 0;
    uint32_t RepairCost = 0;
    char Projectile[320] = {};
    // Shown when the language is not English, and converted to UTF-8 after the load.
    std::string Tips1;  // at most 40959 bytes
    // The English counterpart that getTips() picks; it is left as read.
    std::string Tips2;
    float BaseScale = 0;
    float BuildingScale = 0;

    // Returns a pointer into this record, so copy the text if it has to outlive a purge or reload.
    const char* getName() const;
    const char* getTips() const;
    uint32_t get_Build_Cost() const { return BuildCost; }
    // Changes the shared record, so others who look up the same type and level see the new cost
    // until the next load.
    void set_Build_Cost(uint32_t cost) { BuildCost = cost; }
    bool isTilePosInBuilding(const Base::IntPoint2D& origin, const Base::IntPoint2D& cell) const;
    bool isWallTilePosInBuilding(const Base::IntPoint2D& origin, const Base::IntPoint2D& cell) const;
    engine::Vec2 getMapPostionOfBuilding(const Base::IntPoint2D& cell) const;
    Base::IntPoint2D calculateTilePosByOffsetCounts(const Base::IntPoint2D& a,
                                                    const Base::IntPoint2D& b) const;
};

// One row of "townhall_levels.csv"; key Level.
struct HallLevelEntry {
    // 0 marks an invalid row and is never used as a key.
    uint32_t Level = 0;
    uint32_t MatchCost = 0;  // "Match Cost"
    uint32_t TroopHousing = 0;
    uint32_t GoldStorage = 0;
    uint32_t ElixirStorage = 0;
    uint32_t GoldCollector = 0;
    uint32_t ElixirCollector = 0;
    uint32_t Barrack = 0;
    uint32_t Cannon = 0;
    uint32_t Wall = 0;
    uint32_t ArcherTower = 0;
    uint32_t WizardTower = 0;
    uint32_t AirDefense = 0;
    uint32_t Mortar = 0;
    uint32_t AllianceCastle = 0;
    uint32_t Ejector = 0;
    uint32_t Superbomb = 0;
    uint32_t WorkerBuilding = 0;
    uint32_t Laboratory = 0;
    uint32_t TeslaTower = 0;
    uint32_t SpellForge = 0;
    uint32_t Bow = 0;
    uint32_t HeroThrone = 0;
};

// One row of "battle_point.csv": trophies for a defender-minus-attacker difference in
// [RangeBottom, RangeTop).
struct BattlePointEntry {
    // Inclusive and signed, because a difference can be negative.
    int32_t RangeBottom = 0;
    // Exclusive, so [0, 100) and [100, 200) join without overlap and a difference of 100 falls in
    // the second. A row whose top equals its bottom is dropped in silence, as it can hold nothing.
    int32_t RangeTop = 0;
    uint32_t ConquerPoint = 0;
    uint32_t DefeatPoint = 0;
};

// A row of "experience_levels.csv".
struct ExpLevelRow {
    // Comes from a text cell turned into a number; it is 0 when that cell is missing.
    uint32_t level = 0;
    uint32_t points = 0;
};

using BuildingTable = std::map<uint32_t, std::unique_ptr<BuildingEntry>>;
using HallLevelTable = std::map<uint32_t, std::unique_ptr<HallLevelEntry>>;

// The loaders share a contract: dir is the folder put before the file name, the old contents go
// first, and false means that the file was not read or not parsed. A rejected row does not make
// the result false.
bool loadBuildingTable(const char* dir);
bool loadHallLevelTable(const char* dir);
bool loadExpLevelTable(const char* dir);
bool loadBattlePointTable(const char* dir);
// Purging an empty table is harmless, so no load needs to come first.
void purgeBuildingTable();
void purgeHallLevelTable();
void purgeExpLevelTable();
void purgeBattlePointTable();
// The row callbacks are meant for loadCSVFile and return nothing, so they can report a bad row
// only through the log.
void new_building_callback(context_event* ctx);
void new_hall_level_callback(context_event* ctx);
void new_explevel_callback(context_event* ctx);
void new_battle_point_callback(context_event* ctx);
bool setup_building_entry(context_event* ctx, BuildingEntry* rec, unsigned slot);
bool setup_hall_level_entry(context_event* ctx, HallLevelEntry* rec, unsigned slot);
bool setup_explevel_entry(context_event* ctx, ExpLevelRow* rec, unsigned slot);
bool setup_battle_point_entry(context_event* ctx, BattlePointEntry* rec, unsigned slot);
// Already part of loadBuildingTable(); calling it again on the same rows would convert converted
// text.
void convert_building_table();
void dump_res_building_table();
void dump_res_hall_level_table();
void dump_res_explevel_table();
void dump_res_battle_point_table();

// Level 0 is taken as 1.
BuildingEntry* findBuilding(uint32_t type, uint8_t level);
HallLevelEntry* findHallLevel(uint32_t level);
uint32_t findNextLevelExp(uint32_t level);
// The row whose range holds the signed difference a - b (the first such row of the file).
BattlePointEntry* findBattlePoint(uint32_t a, uint32_t b);
// Read-only for the map itself, though the records behind its pointers can still be changed. Keep
// no iterator across a load.
const BuildingTable& getBuildingTable();
const HallLevelTable& getHallLevelTable();

inline uint32_t getEstablishClanCostGold() { return 100; }
inline uint32_t getTroopDonateUpperLimit() { return 5; }

}  // namespace Game
