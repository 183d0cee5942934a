/*
 * Loads characters, heroes, lab spells and hero spells from four CSV files into file-wide tables
 * and answers lookups on them. A load empties its table, lets loadCSVFile call the row function
 * for each row, then turns the GB2312 text of the stored records into UTF-8. The row functions
 * share one pattern: a column set fills the record, an id of 0 is refused, and a numeric key built
 * from the id places it. Lookups must rebuild that same key, so the key expressions in the row
 * functions and the find functions have to change together. Records handed out are pointers into
 * the tables and end with the next purge or load of that table.
 */
#include "DataManager/CharacterTable.h"

#include "DataManager/TableCommon.h"

namespace Game {

using namespace table;

namespace {

CharacterTable g_characters;
HeroTable g_heroes;
// Holds borrowed pointers to records that g_heroes owns, so it has to be emptied whenever g_heroes
// is and refilled after each load.
EveryHeroTable g_everyHero;
SpellTable g_spells;
HeroSpellTable g_heroSpells;

// Packs type into the upper 16 bits and level into the lower 16: type 3, level 5 gives 0x00030005,
// or 196613. A level above 65535 would run into the type bits, and a type above 65535 loses its
// upper bits. Sorting by this key puts the levels of one type next to each other in ascending
// order.
uint32_t key(uint32_t type, uint32_t level) { return (type << 16) | level; }

using U = CharacterEntry;
// Every column here follows the usual empty-cell rule. With an empty first column in the file, an
// empty Speed cell keeps the Speed of the previous record; with a filled first column the same
// empty cell gives 0. This lets the higher levels of a character list just the values that change.
const ColumnSet<U>& characterColumns() {
    // Built on the first call and shared from then on, because setup runs for every named cell of
    // every row and building the set hashes each name and allocates its setters.
    static const auto columns =
        ColumnSet<U>()
            .word("TID", &U::TID, hash_character_type)
            .text("English Name", &U::EnglishName)
            .text("Name", &U::Name)
            .text("TitleIcon", &U::TitleIcon)
            .integer("Level", &U::Level)
            .text("SWF", &U::SWF)
            .text("IconExportName", &U::IconExportName)
            .text("BigPicture", &U::BigPicture)
            .integer("HouseingSpace", &U::HouseingSpace)
            .integer("BarrackLevel", &U::BarrackLevel)
            .integer("LaboratoryLevel", &U::LaboratoryLevel)
            .integer("Speed", &U::Speed)
            .integer("Hitpoints", &U::Hitpoints)
            .integer("TrainingTime", &U::TrainingTime)
            .word("TrainingResource", &U::TrainingResource, hash_res_type)
            .integer("TrainingCost", &U::TrainingCost)
            .integer("UpgradeTimeH", &U::UpgradeTimeH)
            .word("UpgradeResource", &U::UpgradeResource, hash_res_type)
            .integer("UpgradeCost", &U::UpgradeCost)
            .integer("AttackRange", &U::AttackRange)
            .integer("AttackSpeed", &U::AttackSpeed)
            .integer("Damage", &U::Damage)
            .integer("PreferedTargetDamageMod", &U::PreferedTargetDamageMod)
            .integer("DamageRadius", &U::DamageRadius)
            .boolean("SelfAsAoeCenter", &U::SelfAsAoeCenter)
            .text("IconSWF", &U::IconSWF)
            .word("PreferedTargetBuildingClass", &U::PreferedTargetBuildingClass, hash_building_class)
            .boolean("IsFlying", &U::IsFlying)
            .boolean("AirTargets", &U::AirTargets)
            .boolean("GroundTargets", &U::GroundTargets)
            .real("ShadowSize", &U::ShadowSize)
            .text("Animation", &U::Animation)
            .text("Projectile", &U::Projectile)
            .text("Chinese Tips", &U::ChineseTips)
            .text("English Tips", &U::EnglishTips)
            .text("HitEffect", &U::HitEffect)
            .text("AttackType", &U::AttackType);
    return columns;
}

using He = HeroEntry;
// Three empty-cell rules meet here. Keep leaves what the record already holds, and beginRow copies
// the previous record even when the first column is filled, so an empty Damage cell under a row
// with 40 stays 40 even for a new hero. Clear makes art, effects and the Extra limits blank or 0
// unless the row itself gives them. The rest, such as the names and the flying and target flags,
// are kept just in continuation rows.
const ColumnSet<He>& heroColumns() {
    static const auto columns =
        ColumnSet<He>()
            .integer("Id", &He::Id, EmptyCell::Keep)
            .text("ChineseName", &He::ChineseName)
            .text("EnglishName", &He::EnglishName)
            .integer("Level", &He::Level, EmptyCell::Keep)
            .integer("Maxhp", &He::Maxhp, EmptyCell::Keep)
            .word("UpgradeResType", &He::UpgradeResType, hash_res_type, EmptyCell::Keep)
            .integer("UpgradeCost", &He::UpgradeCost, EmptyCell::Keep)
            .integer("AttackRange", &He::AttackRange, EmptyCell::Keep)
            .integer("AttackSpeed", &He::AttackSpeed, EmptyCell::Keep)
            .integer("Damage", &He::Damage, EmptyCell::Keep)
            .integer("MoveSpeed", &He::MoveSpeed, EmptyCell::Keep)
            .integer("DamageRadius", &He::DamageRadius, EmptyCell::Keep)
            .integer("RegenerationTimeMinute", &He::RegenerationTimeMinute, EmptyCell::Keep)
            .integer("PatrolRadius", &He::PatrolRadius, EmptyCell::Keep)
            .integer("SearchRadius", &He::SearchRadius, EmptyCell::Keep)
            .integer("PreferredTargetDamage", &He::PreferredTargetDamage, EmptyCell::Keep)
            .word("PreferedTargetBuildingType", &He::PreferedTargetBuildingType, hash_building_type,
                  EmptyCell::Keep)
            .boolean("IsFlying", &He::IsFlying)
            .boolean("AttackAirTargets", &He::AttackAirTargets)
            .boolean("AttackGroundTargets", &He::AttackGroundTargets)
            .text("Icon", &He::Icon, EmptyCell::Clear)
            .text("IconExportName", &He::IconExportName, EmptyCell::Clear)
            .text("BigPicture", &He::BigPicture, EmptyCell::Clear)
            .text("Animation", &He::Animation, EmptyCell::Clear)
            .text("Projectile", &He::Projectile, EmptyCell::Clear)
            .text("AttackEffect", &He::AttackEffect, EmptyCell::Clear)
            .text("HitEffect", &He::HitEffect, EmptyCell::Clear)
            .text("DeployEffect", &He::DeployEffect, EmptyCell::Clear)
            .text("DieEffect", &He::DieEffect, EmptyCell::Clear)
            .real("ShadowSize", &He::ShadowSize, EmptyCell::Clear)
            .integer("ExtraDamageLimit", &He::ExtraDamageLimit, EmptyCell::Clear)
            .integer("ExtraHitPointLimit", &He::ExtraHitPointLimit, EmptyCell::Clear)
            .integer("ExtraDamageResourceLimit", &He::ExtraDamageResourceLimit, EmptyCell::Clear)
            .integer("ExtraDamageDefenseLimit", &He::ExtraDamageDefenseLimit, EmptyCell::Clear)
            .integer("ExtraDamageHeroLimit", &He::ExtraDamageHeroLimit, EmptyCell::Clear)
            .word("BuyResource", &He::BuyResource, hash_res_type)
            .integer("BuyCost", &He::BuyCost)
            .text("AttackType", &He::AttackType);
    return columns;
}

using S = SpellEntry;
// "English Name" gives both the name and the spell type.
void applySpellName(S& r, const field_struct* s) {
    // One cell fills two fields through a custom setter because ColumnSet::setup stops at the
    // first column whose name matches; a second "English Name" entry would not run. A null slot
    // clears both fields, so name and type can't drift apart. In a continuation row with an empty
    // name cell this function isn't called, and both keep their copied values.
    Base::copyBounded(r.EnglishName, sizeof r.EnglishName, s ? cellText(s) : "");
    // A word that hash_spell_type does not list gives 0, which new_spell_callback then refuses.
    // The result is narrowed to 8 bits, so spell types have to stay within 1 to 255.
    r.SpellType = s ? static_cast<uint8_t>(hash_spell_type(cellText(s))) : 0;
}
const ColumnSet<S>& spellColumns() {
    static const auto columns = ColumnSet<S>()
                                    .custom("English Name", kCSVTypeString, applySpellName)
                                    .text("Name", &S::Name)
                                    .text("Icon Name", &S::IconName)
                                    .text("InfoTID", &S::InfoTID)
                                    .integer("Level", &S::Level)
                                    .integer("SpellForgeLevel", &S::SpellForgeLevel)
                                    .integer("LaboratoryLevel", &S::LaboratoryLevel)
                                    .word("TrainingResource", &S::TrainingResource, hash_res_type)
                                    .integer("TrainingCost", &S::TrainingCost)
                                    .integer("TrainingTime", &S::TrainingTime)
                                    .integer("DeployTimeMS", &S::DeployTimeMS)
                                    .integer("ChargingTimeMS", &S::ChargingTimeMS)
                                    .integer("HitTimeMS", &S::HitTimeMS)
                                    .integer("UpgradeTimeH", &S::UpgradeTimeH)
                                    .word("UpgradeResource", &S::UpgradeResource, hash_res_type)
                                    .integer("UpgradeCost", &S::UpgradeCost)
                                    .integer("BoostTimeMS", &S::BoostTimeMS)
                                    .integer("SpeedBoost", &S::SpeedBoost)
                                    .integer("JumpHousingLimit", &S::JumpHousingLimit)
                                    .integer("JumpBoostMS", &S::JumpBoostMS)
                                    .integer("DamageBoostPercent", &S::DamageBoostPercent)
                                    .integer("Damage", &S::Damage)
                                    .integer("Radius", &S::Radius)
                                    .integer("NumberOfHits", &S::NumberOfHits)
                                    .integer("RandomRadious", &S::RandomRadious)
                                    .text("BigPicture", &S::BigPicture)
                                    .text("DeployEffect", &S::DeployEffect)
                                    .text("ChargingEffect", &S::ChargingEffect)
                                    .text("HitEffect", &S::HitEffect)
                                    .text("Tips1", &S::Tips1)
                                    .text("Tips2", &S::Tips2);
    return columns;
}

using HS = HeroSpellEntry;
// The numbers use Keep and the two names the usual rule, so under a filled first column an empty
// RaiseDamage still takes the previous record's value while an empty Name becomes blank. The
// continuation mark comes from the first column of the file, whichever that is, and not from
// Baseid as such.
const ColumnSet<HS>& heroSpellColumns() {
    static const auto columns = ColumnSet<HS>()
                                    .integer("Baseid", &HS::Baseid, EmptyCell::Keep)
                                    .text("Name", &HS::Name)
                                    .text("EnglishName", &HS::EnglishName)
                                    .integer("Level", &HS::Level, EmptyCell::Keep)
                                    .integer("UpgradeExp", &HS::UpgradeExp, EmptyCell::Keep)
                                    .integer("Condition", &HS::Condition, EmptyCell::Keep)
                                    .integer("Prop", &HS::Prop, EmptyCell::Keep)
                                    .integer("RaiseDamage", &HS::RaiseDamage, EmptyCell::Keep)
                                    .integer("RaiseMoveSpeed", &HS::RaiseMoveSpeed, EmptyCell::Keep)
                                    .integer("RaiseAttackSpeed", &HS::RaiseAttackSpeed, EmptyCell::Keep)
                                    .integer("DamageRadius", &HS::DamageRadius, EmptyCell::Keep);
    return columns;
}

}  // namespace

// ---- names ----
const char* CharacterEntry::getName() const { return englishShown() ? EnglishName : Name; }
// The language is looked up on each call, so a switch shows at once without a reload. The pointer
// leads into the record and must not be kept past a purge or load of the table.
const char* CharacterEntry::getTips() const {
    return englishShown() ? EnglishTips.c_str() : ChineseTips.c_str();
}
const char* HeroEntry::getName() const { return englishShown() ? EnglishName : ChineseName; }
const char* SpellEntry::getName() const { return englishShown() ? EnglishName : Name; }
// Tips2 is the English text and Tips1 the other one, which is why convert_lab_spell_table converts
// Tips1 alone.
const char* SpellEntry::getTips() const { return englishShown() ? Tips2.c_str() : Tips1.c_str(); }
const char* HeroSpellEntry::getName() const { return englishShown() ? EnglishName : Name; }

// ---- column functions ----
bool setup_character_entry(context_event* ctx, CharacterEntry* rec, unsigned slot) {
    return characterColumns().setup(ctx, *rec, slot);
}
bool setup_hero_entry(context_event* ctx, HeroEntry* rec, unsigned slot) {
    return heroColumns().setup(ctx, *rec, slot);
}
bool setup_spell_entry(context_event* ctx, SpellEntry* rec, unsigned slot) {
    return spellColumns().setup(ctx, *rec, slot);
}
bool setup_herospell_entry(context_event* ctx, HeroSpellEntry* rec, unsigned slot) {
    return heroSpellColumns().setup(ctx, *rec, slot);
}

// ---- row functions ----
void new_character_callback(context_event* ctx) {
    // TID is 0 when the word is not in the name table, or when the cell is empty under a filled
    // first column. The key uses the number and not the word, so TID 4 at level 2 is stored under
    // 262146.
    keyedRow<CharacterEntry>(
        ctx, Continuation::Yes, g_characters, setup_character_entry, [](const U& r) { return r.TID != 0; },
        "found invalid character entry\n", [](const U& r) { return key(r.TID, r.Level); },
        [](const U& r) { engine::log("duplicate character id:%d, level:%d\n", r.TID, r.Level); });
}

void new_hero_callback(context_event* ctx) {
    // Id and Level keep the copied values when their cells are empty, so a row that leaves both
    // empty gets the key of the row before it and counts as a duplicate. Each level needs its own
    // Level cell.
    keyedRow<HeroEntry>(
        ctx, Continuation::Yes, g_heroes, setup_hero_entry, [](const He& r) { return r.Id != 0; },
        "found invalid hero entry\n", [](const He& r) { return key(r.Id, r.Level); },
        [](const He& r) { engine::log("duplicate hero id:%d, level:%d\n", r.Id, r.Level); });
}

void new_spell_callback(context_event* ctx) {
    // Identity is the spell type derived from the English name, so two spellings that map to the
    // same type at the same level are duplicates.
    keyedRow<SpellEntry>(
        ctx, Continuation::Yes, g_spells, setup_spell_entry, [](const S& r) { return r.SpellType != 0; },
        "found invalid lab spell entry\n", [](const S& r) { return key(r.SpellType, r.Level); },
        [](const S& r) { engine::log("duplicate lab spell id:%d, level:%d\n", r.SpellType, r.Level); });
}

void new_herospell_callback(context_event* ctx) {
    // The key is Baseid alone, unlike the other three tables, so there is one record per hero
    // spell. Rows for Baseid 7 at levels 1 and 2 share key 7, and the second is a duplicate; the
    // level in the log line tells them apart.
    keyedRow<HeroSpellEntry>(
        ctx, Continuation::Yes, g_heroSpells, setup_herospell_entry,
        [](const HS& r) { return r.Baseid != 0; }, "found invalid spell entry\n",
        [](const HS& r) { return static_cast<uint32_t>(r.Baseid); },
        [](const HS& r) { engine::log("duplicate spell id:%d, level:%d\n", r.Baseid, r.Level); });
}

// ---- conversions ----
void convert_character_table() {
    // Conversion waits until all rows are read, because a continuation row copies its text from
    // the previous record. Converting row by row would pass text that is already UTF-8 through the
    // GB2312 decoder again, and so would a second call of this function on the same records.
    for (auto& [k, r] : g_characters) {
        convertTextField(r->Name);
        convertTextField(r->ChineseTips);
        convertTextField(r->AttackType);
    }
}
void convert_hero_table() {
    for (auto& [k, r] : g_heroes) {
        convertTextField(r->ChineseName);
        convertTextField(r->AttackType);
    }
}
void convert_lab_spell_table() {
    for (auto& [k, r] : g_spells) {
        convertTextField(r->Name);
        convertTextField(r->Tips1);
    }
}
void convert_spell_table() {
    // Works on the hero spells of spell.csv; the lab spells of spells.csv have
    // convert_lab_spell_table. The two file names differ by one letter, so check which table is
    // meant before changing either.
    for (auto& [k, r] : g_heroSpells) convertTextField(r->Name);
}

// ---- purges and loads ----
void purgeCharacterTable() { g_characters.clear(); }
void purgeHeroTable() {
    // Goes first so that the index does not hold pointers to destroyed records at any point.
    g_everyHero.clear();
    g_heroes.clear();
}
void purgeSpellTable() { g_spells.clear(); }
void purgeHeroSpellTable() { g_heroSpells.clear(); }

bool loadCharacterTable(const char* dir) {
    // Needed before a reload: storing keeps the first record under a key, so old records left in
    // place would win and the new rows would be logged as duplicates.
    purgeCharacterTable();
    // False doesn't mean an empty table. A missing file leaves it empty, but after a tokenizer
    // error the rows read before it remain, which is why the conversion below runs whatever the
    // result.
    bool ok = loadCSVFile(dir, "characters.csv", new_character_callback);
    convert_character_table();
    return ok;
}

bool loadHeroTable(const char* dir) {
    purgeHeroTable();
    bool ok = loadCSVFile(dir, "hero.csv", new_hero_callback);
    convert_hero_table();
    // Runs after the load because it borrows pointers from g_heroes. Hero 2 at level 1 has key
    // 131073 and at level 2 has 131074, so the level 1 record is offered to the index before the
    // higher ones.
    for (auto& [k, r] : g_heroes) g_everyHero.emplace(r->Id, r.get());  // ascending keys: lowest level first
    return ok;
}

bool loadSpellTable(const char* dir) {
    purgeSpellTable();
    bool ok = loadCSVFile(dir, "spells.csv", new_spell_callback);
    convert_lab_spell_table();
    return ok;
}

bool loadHeroSpellTable(const char* dir) {
    purgeHeroSpellTable();
    bool ok = loadCSVFile(dir, "spell.csv", new_herospell_callback);
    convert_spell_table();
    return ok;
}

// ---- dumps ----
void dump_res_character_table() {
    for (auto& [k, r] : g_characters) {
        engine::log("character entry, id:%d, name:%s, level:%d, animation:%s\n", r->TID, r->getName(),
                    r->Level, r->Animation);
    }
}
void dump_res_hero_table() {
    for (auto& [k, r] : g_heroes) {
        // Format and arguments match by position, so a new value has to be added at the same place
        // in both. The three flags are turned into words to suit their %s.
        engine::log(
            "hero entry, id:%d, name:%s, level:%d, maxhp:%d, upgrade_cost:%d, attack_range:%d, "
            "attack_speed:%d, damage:%d, move_speed:%d, damage_radius:%d, regeneration:%d, patrol:%d, "
            "search:%d, flying:%s, air:%s, ground:%s\n",
            r->Id, r->getName(), r->Level, r->Maxhp, r->UpgradeCost, r->AttackRange, r->AttackSpeed,
            r->Damage, r->MoveSpeed, r->DamageRadius, r->RegenerationTimeMinute, r->PatrolRadius,
            r->SearchRadius, r->IsFlying ? "yes" : "no", r->AttackAirTargets ? "yes" : "no",
            r->AttackGroundTargets ? "yes" : "no");
    }
}
void dump_res_hero_spell_table() {
    for (auto& [k, r] : g_heroSpells) {
        engine::log(
            "spell, baseid:%d, name:%s, level:%d, upgrade_exp:%d, condition:%d, prop:%d, raise_damage:%d, "
            "raise_move_speed:%d, raise_attack_speed:%d, damage_radius:%d\n",
            r->Baseid, r->getName(), r->Level, r->UpgradeExp, r->Condition, r->Prop, r->RaiseDamage,
            r->RaiseMoveSpeed, r->RaiseAttackSpeed, r->DamageRadius);
    }
}

// ---- lookups ----
CharacterEntry* findCharacter(uint32_t type, uint8_t level) {
    // The comparison uses the full type and level because packing drops the upper half of a type:
    // 0x10001 and 1 at the same level give the same packed key.
    return findPacked(g_characters, type, level,
                      [&](const U& r) { return r.TID == type && r.Level == level; });
}
// Both arguments are 8 bits wide and fit their halves of the key, so no further comparison of type
// and level is needed.
HeroEntry* findHero(uint8_t type, uint8_t level) { return findIn(g_heroes, key(type, level)); }
SpellEntry* findSpell(uint32_t type, uint8_t level) {
    // Level 0 is read as level 1, so findSpell(5, 0) and findSpell(5, 1) return the same record.
    // The comparison below must use lv, since no match on the raw 0 is wanted.
    uint32_t lv = level == 0 ? 1 : level;
    return findPacked(g_spells, type, lv, [&](const S& r) { return r.SpellType == type && r.Level == lv; });
}
// Looks up the bare id, matching the key in new_herospell_callback; going through key() here would
// miss the records.
HeroSpellEntry* findHeroSpell(uint8_t baseId) { return findIn(g_heroSpells, baseId); }
// The reference itself outlives a reload, but the records and iterators reached through it do not.
const CharacterTable& getCharacterTable() { return g_characters; }
const HeroTable& getHeroTable() { return g_heroes; }
const EveryHeroTable& enumEveryHero() { return g_everyHero; }
const SpellTable& getSpellTable() { return g_spells; }

uint8_t getCharacterTopLevel(uint32_t type) {
    // Counts up from 1 until the next level is absent, so levels 1, 2 and 4 give 2. Level 1 itself
    // is not looked up, and an unknown type also gives 1. The bound of 255 keeps level + 1 from
    // wrapping to 0.
    uint8_t level = 1;
    while (level < 255 && findCharacter(type, static_cast<uint8_t>(level + 1))) ++level;
    return level;
}

uint8_t getSpellTopLevel(uint32_t type) {
    // The bound matters more here than for characters: past 255 the next level would wrap to 0,
    // which findSpell reads as level 1 and finds, and the count would start over without end.
    uint8_t level = 1;
    while (level < 255 && findSpell(type, static_cast<uint8_t>(level + 1))) ++level;
    return level;
}

CharacterEntry* getCharacterEntry(UnitType type, int level) {
    ENGINE_CHECK(type >= 0);
    // Just the low 8 bits of level reach the lookup, so 257 would ask for level 1; callers need to
    // pass 0 to 255. The result is null when the table has no such row.
    return findCharacter(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
}

bool unitTypeIsFlying(UnitType type, int level) {
    CharacterEntry* e = getCharacterEntry(type, level);
    // With no record for this type and level the answer is false, so false can mean either a
    // ground unit or a missing row. The two target queries below answer in the same way.
    if (!ENGINE_CHECK(e != nullptr)) return false;
    return e->IsFlying;
}

bool unitTypeAttackAirTarget(UnitType type, int level) {
    CharacterEntry* e = getCharacterEntry(type, level);
    if (!ENGINE_CHECK(e != nullptr)) return false;
    return e->AirTargets;
}

bool unitTypeAttackGroundTarget(UnitType type, int level) {
    CharacterEntry* e = getCharacterEntry(type, level);
    if (!ENGINE_CHECK(e != nullptr)) return false;
    return e->GroundTargets;
}

HeroEntry* getHeroEntry(HeroType type, int level) {
    ENGINE_CHECK(type >= 0);
    // Type is narrowed to 8 bits as well as level, which limits hero ids that can be reached here
    // to 255.
    return findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(level));
}

bool heroTypeIsFlying(HeroType type, int) {
    // The caller's level is ignored and the level 1 record answers for all levels, so each hero
    // asked about needs a level 1 row in hero.csv even if higher levels are present.
    HeroEntry* e = getHeroEntry(type, 1);
    if (!ENGINE_CHECK(e != nullptr)) return false;
    return e->IsFlying;
}

}  // namespace Game
