// Decoration, obstacle, effect, projectile and trap tables ("decoration.csv", "obstacles.csv",
// "effects.csv", "projectiles.csv", "traps.csv").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Game {

// Only pointers to it appear in this header, so the forward declaration is enough.
struct context_event;

// One decoration row, stored in a map under Id. Text columns land in fixed arrays, so a record
// holds its own text and needs no other owner.
struct DecorationEntry {
    uint32_t Id = 0;
    char EnglishName[32] = {};  // "English Name"
    char Name[32] = {};
    uint16_t BuildTimeD = 0;
    uint16_t BuildTimeH = 0;
    uint16_t BuildTimeM = 0;
    // A resource number from hash_res_type, 100 to 104, or 0 for an unknown word; the range fits
    // the byte. RemoveResource follows the same rule.
    uint8_t BuildResource = 0;
    uint32_t BuildCost = 0;
    uint8_t RemoveResource = 0;
    uint32_t RemoveCost = 0;
    uint8_t TownHallLevel = 0;
    uint32_t MaxNumber = 0;
    uint8_t Width = 0;
    uint8_t Height = 0;
    char ShopIcon[64] = {};
    char Sprite[320] = {};
    char Shadow[320] = {};

    const char* getName() const;
};

// One obstacle row. It lives in a vector, either the ordinary or the holiday one, depending on the
// four date fields.
struct ObstacleEntry {
    // 1 to 24 for stored records; rows that give 0 are not kept.
    uint8_t ObstacleType = 0;  // from "EnglishName"
    char EnglishName[32] = {};
    char ChineseName[32] = {};
    char SpriteName[64] = {};
    int16_t ClearTimeSeconds = 0;
    uint8_t Width = 0;
    uint8_t Height = 0;
    bool Passable = false;
    uint8_t ClearResource = 0;
    uint32_t ClearCost = 0;
    uint8_t LootResource = 0;
    int32_t LootCount = 0;
    // Month and day of the window's first and last day, both inclusive. All four must be nonzero
    // for the record to count as a holiday entry; there is no year, so the window recurs.
    uint32_t StartTimeMonth = 0;
    uint32_t StartTimeDay = 0;
    uint32_t EndTimeMonth = 0;
    uint32_t EndTimeDay = 0;

    const char* getName() const;
};

// One effect row, stored under Name; a row with an empty name is not stored.
struct EffectEntry {
    char Name[32] = {};
    char Sprite[320] = {};
    char PngName[32] = {};
    int16_t CameraShake = 0;
    bool AttachToParent = false;
    bool Looping = false;
    char IsoLayer[32] = {};
    bool Targeted = false;
    int32_t PlayCount = 0;
    char Sound[32] = {};
    int32_t Volume = 0;
    char LowEndSound[32] = {};
    int32_t LowEndVolume = 0;
    // Filled by parse_particle_emitters, so it may contain empty names.
    std::vector<std::string> ParticleEmitter;  // particle names, in order
};

// One projectile row, stored under Name. Five arrays of 1024 bytes make each record a little over
// 5 KB, so pass it by pointer or reference.
struct ProjectileEntry {
    // Set from hash_projectile_class and never 0 in a stored record.
    uint8_t Type = 0;
    char Name[1024] = {};
    // Plain data, not part of the key.
    uint8_t Level = 0;
    char SpriteName[1024] = {};
    char PngName[1024] = {};
    char ParticleEmitter[1024] = {};
    int16_t Speed = 0;
    int16_t StartHeight = 0;
    char ShadowExportName[1024] = {};
};

// One trap row, stored under TID.
struct TrapEntry {
    // 1 to 4, from hash_trap_type.
    uint8_t TID = 0;
    char Name[32] = {};
    // The text convert_trap_table rewrites after loading.
    char LocalName[32] = {};
    char Sprite[320] = {};
    int32_t Damage = 0;
    int32_t DamageRadius = 0;
    int32_t TriggerRadius = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Passable = false;
    uint8_t BuildResource = 0;
    int32_t BuildCost = 0;
    bool EjectVictim = false;
    bool AirTrigger = false;
    bool GroundTrigger = false;

    const char* getName() const;
};

using DecorationTable = std::map<uint32_t, std::unique_ptr<DecorationEntry>>;
using ObstacleTable = std::vector<std::unique_ptr<ObstacleEntry>>;
using EffectTable = std::map<std::string, std::unique_ptr<EffectEntry>>;
using ProjectileTable = std::map<std::string, std::unique_ptr<ProjectileEntry>>;
using TrapTable = std::map<uint32_t, std::unique_ptr<TrapEntry>>;

// The load functions return the result of loadCSVFile. The old contents are gone even when it is
// false, because the purge comes first.
bool loadDecorationTable(const char* dir);
bool loadObstacleTable(const char* dir);
bool loadEffectTable(const char* dir);
bool loadProjectileTable(const char* dir);
bool loadTrapTable(const char* dir);
void convert_decoration_table();
// Covers the ordinary list only, so it belongs before create_decoration_table. loadObstacleTable
// already calls both in that order.
void convert_obstacle_table();
void convert_trap_table();
void create_decoration_table();
// The row callbacks are handed to loadCSVFile by the matching load function and add to the table
// without emptying it.
void new_decoration_callback(context_event* ctx);
void new_obstacle_callback(context_event* ctx);
void new_effect_callback(context_event* ctx);
void new_projectile_callback(context_event* ctx);
void new_trap_callback(context_event* ctx);
// The setup functions fill a record from the row's columns; the row callbacks pass them on as
// function pointers.
bool setup_decoration_entry(context_event* ctx, DecorationEntry* rec, unsigned slot);
bool setup_obstacle_entry(context_event* ctx, ObstacleEntry* rec, unsigned slot);
bool setup_effect_entry(context_event* ctx, EffectEntry* rec, unsigned slot);
bool setup_projectile_entry(context_event* ctx, ProjectileEntry* rec, unsigned slot);
bool setup_trap_entry(context_event* ctx, TrapEntry* rec, unsigned slot);
void purgeDecorationTable();
void purgeObstacleTable();
void purgeEffectTable();
void purgeProjetileTable();
void purgeTrapTable();
void dump_res_decoration_table();
void dump_res_obstacle_table();
void dump_res_trap_table();

DecorationEntry* findDecoration(uint32_t id);
// The table getters return the live container, not a copy, so its contents change with the next
// load or purge.
const DecorationTable& getDecorationTable();
// The first obstacle of the type in the ordinary list, else in the holiday list.
ObstacleEntry* findObstacle(uint8_t type);
const ObstacleTable& findObstacleTable();
// The list shrinks when checkTodayIsHoliday runs, so do not call that while iterating over it.
const ObstacleTable& findHolidayDecorationTable();
// Whether today (server-adjusted time, local calendar) lies in the entry's window.
bool checkGrowHolidayDecoration(const ObstacleEntry* entry);
// The same test for a given month (1-12) and day.
bool holidayWindowContains(const ObstacleEntry* entry, uint32_t month, uint32_t day);
// Drops every holiday entry whose window does not hold today; true when any remains.
bool checkTodayIsHoliday();
EffectEntry* findEffect(const std::string& name);
const EffectTable& getEffectTable();
ProjectileEntry* findProjectile(const std::string& name);
const ProjectileTable& getProjectileTable();
TrapEntry* findTrap(uint32_t type);

// Splits a "ParticleEmitter" cell at ";".
std::vector<std::string> parse_particle_emitters(const char* text);

}  // namespace Game
