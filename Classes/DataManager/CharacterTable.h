// Troop, hero and spell tables ("characters.csv", "hero.csv", "spells.csv", "spell.csv").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Base/GameTypes.h"

namespace Game {

// Holds the rows of four game tables in ordered maps with integer keys, and declares the functions
// that load, look up and purge them. A loader takes the data directory and reports success; the
// lookups then hand out plain pointers to rows. The maps own those rows through unique_ptr, so a
// pointer must not be kept past the purge of its table. Troop, hero and spell keys pack the type
// above bit 16 and the level below it, while hero spells are keyed by their id alone.
struct context_event;

// One row of "characters.csv"; key unit type << 16 | Level.
struct CharacterEntry {
    // Upper half of the key: type 3 at level 5 gives 3 << 16 | 5 = 196613. As the map is ordered,
    // the levels of one type lie side by side in ascending order.
    uint8_t TID = 0;  // unit type
    // Holds 31 bytes of text and the terminating zero; the same reckoning goes for the other char
    // arrays here, whose sizes differ from field to field and between the row types.
    char EnglishName[32] = {};
    char Name[32] = {};
    char TitleIcon[64] = {};
    // Eight bits, so at most 255: a level can never spill into the type half of the key.
    uint8_t Level = 0;
    char SWF[64] = {};
    char IconExportName[64] = {};
    char BigPicture[64] = {};
    uint8_t HouseingSpace = 0;
    uint8_t BarrackLevel = 0;
    uint8_t LaboratoryLevel = 0;
    int16_t Speed = 0;
    int16_t Hitpoints = 0;
    // Signed 16 bits end at 32767; a larger value needs a wider field.
    int16_t TrainingTime = 0;
    uint8_t TrainingResource = 0;
    // 32 bits wide, unlike the TrainingCost of SpellEntry, which ends at 65535.
    uint32_t TrainingCost = 0;
    int16_t UpgradeTimeH = 0;
    uint8_t UpgradeResource = 0;
    uint32_t UpgradeCost = 0;
    int16_t AttackRange = 0;
    int16_t AttackSpeed = 0;
    // As an example, -35 is held as 4294967261, so comparing or dividing it before the cast would
    // treat it as a huge positive hit.
    uint32_t Damage = 0;  // the healer's is negative, read back as int32_t
    uint8_t PreferedTargetDamageMod = 0;
    int16_t DamageRadius = 0;
    bool SelfAsAoeCenter = false;
    char IconSWF[64] = {};
    uint8_t PreferedTargetBuildingClass = 0;
    bool IsFlying = false;
    bool AirTargets = false;
    bool GroundTargets = false;
    float ShadowSize = 0;
    char Animation[320] = {};
    char Projectile[320] = {};
    std::string ChineseTips;  // "Chinese Tips", at most 40959 bytes
    std::string EnglishTips;  // "English Tips"
    char HitEffect[32] = {};
    char AttackType[32] = {};

    const char* getName() const;
    const char* getTips() const;
};

// One row of "hero.csv"; key hero type << 16 | Level.
struct HeroEntry {
    // Upper half of the key, packed as for troops: hero 2 at level 1 is 131073.
    uint8_t Id = 0;  // hero type
    char ChineseName[32] = {};
    char EnglishName[32] = {};
    uint8_t Level = 0;
    int32_t Maxhp = 0;
    uint8_t UpgradeResType = 0;
    int32_t UpgradeCost = 0;
    int32_t AttackRange = 0;
    int32_t AttackSpeed = 0;
    // Signed here, so a negative value needs no cast, unlike the Damage of CharacterEntry.
    int32_t Damage = 0;
    int32_t MoveSpeed = 0;
    int32_t DamageRadius = 0;
    int32_t RegenerationTimeMinute = 0;
    int32_t PatrolRadius = 0;
    int32_t SearchRadius = 0;
    int32_t PreferredTargetDamage = 0;
    uint8_t PreferedTargetBuildingType = 0;
    bool IsFlying = false;
    bool AttackAirTargets = false;
    bool AttackGroundTargets = false;
    char Icon[64] = {};
    char IconExportName[64] = {};
    char BigPicture[64] = {};
    char Animation[64] = {};
    char Projectile[64] = {};
    char AttackEffect[64] = {};
    char HitEffect[64] = {};
    char DeployEffect[64] = {};
    char DieEffect[64] = {};
    float ShadowSize = 0;
    int32_t ExtraDamageLimit = 0;
    int32_t ExtraHitPointLimit = 0;
    uint32_t ExtraDamageResourceLimit = 0;
    uint32_t ExtraDamageDefenseLimit = 0;
    uint32_t ExtraDamageHeroLimit = 0;
    uint32_t BuyResource = 0;
    uint32_t BuyCost = 0;
    char AttackType[32] = {};

    const char* getName() const;
};

// One row of "spells.csv"; key spell type << 16 | Level.
struct SpellEntry {
    char EnglishName[32] = {};
    char Name[32] = {};
    char IconName[32] = {};  // "Icon Name"
    // Upper half of the key. As it comes from the name column, changing a row's English name can
    // move the row to another key.
    uint8_t SpellType = 0;   // from "English Name"
    std::string InfoTID;     // at most 4095 bytes
    uint8_t Level = 0;
    uint8_t SpellForgeLevel = 0;
    uint8_t LaboratoryLevel = 0;
    uint8_t TrainingResource = 0;
    uint16_t TrainingCost = 0;
    uint16_t TrainingTime = 0;
    // Signed 16-bit milliseconds, as the other MS fields of this row: the longest time is 32767,
    // just under 33 seconds.
    int16_t DeployTimeMS = 0;
    int16_t ChargingTimeMS = 0;
    int16_t HitTimeMS = 0;
    // At most 255, while the troop field of the same name has 16 bits.
    uint8_t UpgradeTimeH = 0;
    uint8_t UpgradeResource = 0;
    uint32_t UpgradeCost = 0;
    int16_t BoostTimeMS = 0;
    uint16_t SpeedBoost = 0;
    int16_t JumpHousingLimit = 0;
    int16_t JumpBoostMS = 0;
    uint16_t DamageBoostPercent = 0;
    int32_t Damage = 0;
    int16_t Radius = 0;
    uint8_t NumberOfHits = 0;
    int16_t RandomRadious = 0;
    char BigPicture[32] = {};
    char DeployEffect[32] = {};
    char ChargingEffect[32] = {};
    char HitEffect[32] = {};
    std::string Tips1;  // at most 40959 bytes
    std::string Tips2;

    const char* getName() const;
    const char* getTips() const;
};

// One row of "spell.csv" (hero spells); key Baseid.
struct HeroSpellEntry {
    // This is the whole key. Level takes no part in it, so the map can hold just one row for each
    // Baseid, whatever the levels in the file.
    uint8_t Baseid = 0;
    char Name[32] = {};
    char EnglishName[32] = {};
    uint8_t Level = 0;
    uint32_t UpgradeExp = 0;
    uint32_t Condition = 0;
    uint32_t Prop = 0;
    uint32_t RaiseDamage = 0;
    uint32_t RaiseMoveSpeed = 0;
    uint32_t RaiseAttackSpeed = 0;
    uint32_t DamageRadius = 0;

    const char* getName() const;
};

using CharacterTable = std::map<uint32_t, std::unique_ptr<CharacterEntry>>;
using HeroTable = std::map<uint32_t, std::unique_ptr<HeroEntry>>;
using EveryHeroTable = std::map<uint32_t, HeroEntry*>;  // hero type -> its lowest level row
using SpellTable = std::map<uint32_t, std::unique_ptr<SpellEntry>>;
using HeroSpellTable = std::map<uint32_t, std::unique_ptr<HeroSpellEntry>>;

// The four loaders share this signature because loadGameTables calls them through one array of
// function pointers and counts each true as a loaded table.
bool loadCharacterTable(const char* dir);
bool loadHeroTable(const char* dir);
bool loadSpellTable(const char* dir);
bool loadHeroSpellTable(const char* dir);
// Emptying a map deletes its rows, so pointers got earlier from the lookups dangle after the
// purge.
void purgeCharacterTable();
void purgeHeroTable();
void purgeSpellTable();
void purgeHeroSpellTable();
void new_character_callback(context_event* ctx);
void new_hero_callback(context_event* ctx);
void new_spell_callback(context_event* ctx);
void new_herospell_callback(context_event* ctx);
bool setup_character_entry(context_event* ctx, CharacterEntry* rec, unsigned slot);
bool setup_hero_entry(context_event* ctx, HeroEntry* rec, unsigned slot);
bool setup_spell_entry(context_event* ctx, SpellEntry* rec, unsigned slot);
bool setup_herospell_entry(context_event* ctx, HeroSpellEntry* rec, unsigned slot);
void convert_character_table();
void convert_hero_table();
void convert_lab_spell_table();
void convert_spell_table();
void dump_res_character_table();
void dump_res_hero_table();
void dump_res_hero_spell_table();

// Exact key: level 0 finds nothing.
CharacterEntry* findCharacter(uint32_t type, uint8_t level);
// The type is narrowed to eight bits at the call: 257 would look up hero 1.
HeroEntry* findHero(uint8_t type, uint8_t level);
// Level 0 is taken as 1.
SpellEntry* findSpell(uint32_t type, uint8_t level);
// Takes no level, since the key of this table has none.
HeroSpellEntry* findHeroSpell(uint8_t baseId);
const CharacterTable& getCharacterTable();
const HeroTable& getHeroTable();
// The values are raw pointers that own nothing; they stay valid only as long as the rows they
// point to.
const EveryHeroTable& enumEveryHero();
const SpellTable& getSpellTable();

// Highest L such that levels 2..L all exist; 1 when level 2 is missing.
uint8_t getCharacterTopLevel(uint32_t type);
uint8_t getSpellTopLevel(uint32_t type);

CharacterEntry* getCharacterEntry(UnitType type, int level);
bool unitTypeIsFlying(UnitType type, int level);
bool unitTypeAttackAirTarget(UnitType type, int level);
bool unitTypeAttackGroundTarget(UnitType type, int level);
HeroEntry* getHeroEntry(HeroType type, int level);
// The level-1 row's flag, whatever level is passed.
bool heroTypeIsFlying(HeroType type, int level);

}  // namespace Game
