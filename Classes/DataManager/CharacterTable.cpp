#include "DataManager/CharacterTable.h"

#include "DataManager/TableBinding.h"

namespace Game {

using namespace table;

namespace {

CharacterTable g_characters;
HeroTable g_heroes;
EveryHeroTable g_everyHero;
SpellTable g_spells;
HeroSpellTable g_heroSpells;
RowHolder<CharacterEntry> g_characterRows;
RowHolder<HeroEntry> g_heroRows;
RowHolder<SpellEntry> g_spellRows;
RowHolder<HeroSpellEntry> g_heroSpellRows;

uint32_t key(uint32_t type, uint32_t level) { return (type << 16) | level; }

template <class Map> void purgeMap(Map& m) {
    for (auto& [k, v] : m) delete v;
    m.clear();
}

using U = CharacterEntry;
const ColumnSet<U>& characterColumns() {
    static const ColumnSet<U> columns{
        wordCol<&U::TID, hash_character_type>("TID"),
        textCol<&U::EnglishName>("English Name"),
        textCol<&U::Name>("Name"),
        textCol<&U::TitleIcon>("TitleIcon"),
        intCol<&U::Level>("Level"),
        textCol<&U::SWF>("SWF"),
        textCol<&U::IconExportName>("IconExportName"),
        textCol<&U::BigPicture>("BigPicture"),
        intCol<&U::HouseingSpace>("HouseingSpace"),
        intCol<&U::BarrackLevel>("BarrackLevel"),
        intCol<&U::LaboratoryLevel>("LaboratoryLevel"),
        intCol<&U::Speed>("Speed"),
        intCol<&U::Hitpoints>("Hitpoints"),
        intCol<&U::TrainingTime>("TrainingTime"),
        wordCol<&U::TrainingResource, hash_res_type>("TrainingResource"),
        intCol<&U::TrainingCost>("TrainingCost"),
        intCol<&U::UpgradeTimeH>("UpgradeTimeH"),
        wordCol<&U::UpgradeResource, hash_res_type>("UpgradeResource"),
        intCol<&U::UpgradeCost>("UpgradeCost"),
        intCol<&U::AttackRange>("AttackRange"),
        intCol<&U::AttackSpeed>("AttackSpeed"),
        intCol<&U::Damage>("Damage"),
        intCol<&U::PreferedTargetDamageMod>("PreferedTargetDamageMod"),
        intCol<&U::DamageRadius>("DamageRadius"),
        boolCol<&U::SelfAsAoeCenter>("SelfAsAoeCenter"),
        textCol<&U::IconSWF>("IconSWF"),
        wordCol<&U::PreferedTargetBuildingClass, hash_building_class>("PreferedTargetBuildingClass"),
        boolCol<&U::IsFlying>("IsFlying"),
        boolCol<&U::AirTargets>("AirTargets"),
        boolCol<&U::GroundTargets>("GroundTargets"),
        floatCol<&U::ShadowSize>("ShadowSize"),
        textCol<&U::Animation>("Animation"),
        textCol<&U::Projectile>("Projectile"),
        longTextCol<&U::ChineseTips, 40960>("Chinese Tips"),
        longTextCol<&U::EnglishTips, 40960>("English Tips"),
        textCol<&U::HitEffect>("HitEffect"),
        textCol<&U::AttackType>("AttackType"),
    };
    return columns;
}

using He = HeroEntry;
const ColumnSet<He>& heroColumns() {
    static const ColumnSet<He> columns{
        intCol<&He::Id>("Id", Rule::N),
        textCol<&He::ChineseName>("ChineseName"),
        textCol<&He::EnglishName>("EnglishName"),
        intCol<&He::Level>("Level", Rule::N),
        intCol<&He::Maxhp>("Maxhp", Rule::N),
        wordCol<&He::UpgradeResType, hash_res_type>("UpgradeResType", Rule::N),
        intCol<&He::UpgradeCost>("UpgradeCost", Rule::N),
        intCol<&He::AttackRange>("AttackRange", Rule::N),
        intCol<&He::AttackSpeed>("AttackSpeed", Rule::N),
        intCol<&He::Damage>("Damage", Rule::N),
        intCol<&He::MoveSpeed>("MoveSpeed", Rule::N),
        intCol<&He::DamageRadius>("DamageRadius", Rule::N),
        intCol<&He::RegenerationTimeMinute>("RegenerationTimeMinute", Rule::N),
        intCol<&He::PatrolRadius>("PatrolRadius", Rule::N),
        intCol<&He::SearchRadius>("SearchRadius", Rule::N),
        intCol<&He::PreferredTargetDamage>("PreferredTargetDamage", Rule::N),
        wordCol<&He::PreferedTargetBuildingType, hash_building_type>("PreferedTargetBuildingType", Rule::N),
        boolCol<&He::IsFlying>("IsFlying"),
        boolCol<&He::AttackAirTargets>("AttackAirTargets"),
        boolCol<&He::AttackGroundTargets>("AttackGroundTargets"),
        textCol<&He::Icon>("Icon", Rule::E),
        textCol<&He::IconExportName>("IconExportName", Rule::E),
        textCol<&He::BigPicture>("BigPicture", Rule::E),
        textCol<&He::Animation>("Animation", Rule::E),
        textCol<&He::Projectile>("Projectile", Rule::E),
        textCol<&He::AttackEffect>("AttackEffect", Rule::E),
        textCol<&He::HitEffect>("HitEffect", Rule::E),
        textCol<&He::DeployEffect>("DeployEffect", Rule::E),
        textCol<&He::DieEffect>("DieEffect", Rule::E),
        floatCol<&He::ShadowSize>("ShadowSize", Rule::E),
        intCol<&He::ExtraDamageLimit>("ExtraDamageLimit", Rule::E),
        intCol<&He::ExtraHitPointLimit>("ExtraHitPointLimit", Rule::E),
        intCol<&He::ExtraDamageResourceLimit>("ExtraDamageResourceLimit", Rule::E),
        intCol<&He::ExtraDamageDefenseLimit>("ExtraDamageDefenseLimit", Rule::E),
        intCol<&He::ExtraDamageHeroLimit>("ExtraDamageHeroLimit", Rule::E),
        wordCol<&He::BuyResource, hash_res_type>("BuyResource"),
        intCol<&He::BuyCost>("BuyCost"),
        textCol<&He::AttackType>("AttackType"),
    };
    return columns;
}

using S = SpellEntry;
void storeSpellName(S& r, const field_struct& f) {
    copyCut(r.EnglishName, sizeof r.EnglishName, slotText(f));
    r.SpellType = static_cast<uint8_t>(hash_spell_type(slotText(f)));
}
void clearSpellName(S& r) {
    r.EnglishName[0] = '\0';
    r.SpellType = 0;
}
const ColumnSet<S>& spellColumns() {
    static const ColumnSet<S> columns{
        Column<S>{"English Name", kString, Rule::C, storeSpellName, clearSpellName},
        textCol<&S::Name>("Name"),
        textCol<&S::IconName>("Icon Name"),
        longTextCol<&S::InfoTID, 4096>("InfoTID"),
        intCol<&S::Level>("Level"),
        intCol<&S::SpellForgeLevel>("SpellForgeLevel"),
        intCol<&S::LaboratoryLevel>("LaboratoryLevel"),
        wordCol<&S::TrainingResource, hash_res_type>("TrainingResource"),
        intCol<&S::TrainingCost>("TrainingCost"),
        intCol<&S::TrainingTime>("TrainingTime"),
        intCol<&S::DeployTimeMS>("DeployTimeMS"),
        intCol<&S::ChargingTimeMS>("ChargingTimeMS"),
        intCol<&S::HitTimeMS>("HitTimeMS"),
        intCol<&S::UpgradeTimeH>("UpgradeTimeH"),
        wordCol<&S::UpgradeResource, hash_res_type>("UpgradeResource"),
        intCol<&S::UpgradeCost>("UpgradeCost"),
        intCol<&S::BoostTimeMS>("BoostTimeMS"),
        intCol<&S::SpeedBoost>("SpeedBoost"),
        intCol<&S::JumpHousingLimit>("JumpHousingLimit"),
        intCol<&S::JumpBoostMS>("JumpBoostMS"),
        intCol<&S::DamageBoostPercent>("DamageBoostPercent"),
        intCol<&S::Damage>("Damage"),
        intCol<&S::Radius>("Radius"),
        intCol<&S::NumberOfHits>("NumberOfHits"),
        intCol<&S::RandomRadious>("RandomRadious"),
        textCol<&S::BigPicture>("BigPicture"),
        textCol<&S::DeployEffect>("DeployEffect"),
        textCol<&S::ChargingEffect>("ChargingEffect"),
        textCol<&S::HitEffect>("HitEffect"),
        longTextCol<&S::Tips1, 40960>("Tips1"),
        longTextCol<&S::Tips2, 40960>("Tips2"),
    };
    return columns;
}

using HS = HeroSpellEntry;
const ColumnSet<HS>& heroSpellColumns() {
    static const ColumnSet<HS> columns{
        intCol<&HS::Baseid>("Baseid", Rule::N),
        textCol<&HS::Name>("Name"),
        textCol<&HS::EnglishName>("EnglishName"),
        intCol<&HS::Level>("Level", Rule::N),
        intCol<&HS::UpgradeExp>("UpgradeExp", Rule::N),
        intCol<&HS::Condition>("Condition", Rule::N),
        intCol<&HS::Prop>("Prop", Rule::N),
        intCol<&HS::RaiseDamage>("RaiseDamage", Rule::N),
        intCol<&HS::RaiseMoveSpeed>("RaiseMoveSpeed", Rule::N),
        intCol<&HS::RaiseAttackSpeed>("RaiseAttackSpeed", Rule::N),
        intCol<&HS::DamageRadius>("DamageRadius", Rule::N),
    };
    return columns;
}

// The shared shape of the levelled tables: copy, fill, check, insert.
template <class R, class Map, class Setup, class Valid, class Key, class Dup>
void levelledRow(context_event* ctx, Map& map, RowHolder<R>& holder, Setup setup, Valid valid, const char* invalidMsg,
                 Key keyOf, Dup logDuplicate) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<R>(ctx, true, true);
    fillRow(ctx, rec.get(), setup);
    if (!valid(*rec)) {
        engine::log("%s", invalidMsg);
        return;
    }
    uint32_t k = keyOf(*rec);
    if (map.count(k)) {
        logDuplicate(*rec);
        holder.duplicate(ctx, std::move(rec));
        return;
    }
    R* stored = rec.release();
    map.emplace(k, stored);
    holder.stored(ctx, stored);
}

template <class Map> auto findIn(const Map& m, uint32_t k) -> typename Map::mapped_type {
    auto it = m.find(k);
    return it == m.end() ? nullptr : it->second;
}

}  // namespace

// ---- names ----
const char* CharacterEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* CharacterEntry::getTips() const { return englishShown() ? EnglishTips.c_str() : ChineseTips.c_str(); }
const char* HeroEntry::getName() const { return englishShown() ? EnglishName : ChineseName; }
const char* SpellEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* SpellEntry::getTips() const { return englishShown() ? Tips2.c_str() : Tips1.c_str(); }
const char* HeroSpellEntry::getName() const { return englishShown() ? EnglishName : Name; }

// ---- column functions ----
bool setup_character_entry(context_event* ctx, CharacterEntry* rec, field_struct* slot) {
    return characterColumns().setup(ctx, *rec, *slot);
}
bool setup_hero_entry(context_event* ctx, HeroEntry* rec, field_struct* slot) {
    return heroColumns().setup(ctx, *rec, *slot);
}
bool setup_spell_entry(context_event* ctx, SpellEntry* rec, field_struct* slot) {
    return spellColumns().setup(ctx, *rec, *slot);
}
bool setup_herospell_entry(context_event* ctx, HeroSpellEntry* rec, field_struct* slot) {
    return heroSpellColumns().setup(ctx, *rec, *slot);
}

// ---- row functions ----
void new_character_callback(context_event* ctx) {
    levelledRow<CharacterEntry>(
        ctx, g_characters, g_characterRows, setup_character_entry, [](const U& r) { return r.TID != 0; },
        "found invalid character entry\n", [](const U& r) { return key(r.TID, r.Level); },
        [](const U& r) { engine::log("duplicate character id:%d, level:%d\n", r.TID, r.Level); });
}

void new_hero_callback(context_event* ctx) {
    levelledRow<HeroEntry>(
        ctx, g_heroes, g_heroRows, setup_hero_entry, [](const He& r) { return r.Id != 0; },
        "found invalid hero entry\n", [](const He& r) { return key(r.Id, r.Level); },
        [](const He& r) { engine::log("duplicate hero id:%d, level:%d\n", r.Id, r.Level); });
}

void new_spell_callback(context_event* ctx) {
    levelledRow<SpellEntry>(
        ctx, g_spells, g_spellRows, setup_spell_entry, [](const S& r) { return r.SpellType != 0; },
        "found invalid lab spell entry\n", [](const S& r) { return key(r.SpellType, r.Level); },
        [](const S& r) { engine::log("duplicate lab spell id:%d, level:%d\n", r.SpellType, r.Level); });
}

void new_herospell_callback(context_event* ctx) {
    levelledRow<HeroSpellEntry>(
        ctx, g_heroSpells, g_heroSpellRows, setup_herospell_entry, [](const HS& r) { return r.Baseid != 0; },
        "found invalid spell entry\n", [](const HS& r) { return static_cast<uint32_t>(r.Baseid); },
        [](const HS& r) { engine::log("duplicate spell id:%d, level:%d\n", r.Baseid, r.Level); });
}

// ---- conversions ----
void convert_character_table() {
    for (auto& [k, r] : g_characters) {
        convertField(r->Name, sizeof r->Name);
        convertField(r->ChineseTips, 40960);
        convertField(r->AttackType, sizeof r->AttackType);
    }
}
void convert_hero_table() {
    for (auto& [k, r] : g_heroes) {
        convertField(r->ChineseName, sizeof r->ChineseName);
        convertField(r->AttackType, sizeof r->AttackType);
    }
}
void convert_lab_spell_table() {
    for (auto& [k, r] : g_spells) {
        convertField(r->Name, sizeof r->Name);
        convertField(r->Tips1, 40960);
    }
}
void convert_spell_table() {
    for (auto& [k, r] : g_heroSpells) convertField(r->Name, sizeof r->Name);
}

// ---- purges and loads ----
void purgeCharacterTable() { purgeMap(g_characters); }
void purgeHeroTable() {
    g_everyHero.clear();
    purgeMap(g_heroes);
}
void purgeSpellTable() { purgeMap(g_spells); }
void purgeHeroSpellTable() { purgeMap(g_heroSpells); }

bool loadCharacterTable(const char* dir) {
    purgeCharacterTable();
    bool ok = loadTable(dir, "characters.csv", new_character_callback);
    g_characterRows.reset();
    convert_character_table();
    return ok;
}

bool loadHeroTable(const char* dir) {
    purgeHeroTable();
    bool ok = loadTable(dir, "hero.csv", new_hero_callback);
    g_heroRows.reset();
    convert_hero_table();
    for (auto& [k, r] : g_heroes) g_everyHero.emplace(r->Id, r);  // ascending keys: lowest level first
    return ok;
}

bool loadSpellTable(const char* dir) {
    purgeSpellTable();
    bool ok = loadTable(dir, "spells.csv", new_spell_callback);
    g_spellRows.reset();
    convert_lab_spell_table();
    return ok;
}

bool loadHeroSpellTable(const char* dir) {
    purgeHeroSpellTable();
    bool ok = loadTable(dir, "spell.csv", new_herospell_callback);
    g_heroSpellRows.reset();
    convert_spell_table();
    return ok;
}

// ---- dumps ----
void dump_res_character_table() {
    for (auto& [k, r] : g_characters) {
        engine::log("character entry, id:%d, name:%s, level:%d, animation:%s\n", r->TID, r->getName(), r->Level,
                    r->Animation);
    }
}
void dump_res_hero_table() {
    for (auto& [k, r] : g_heroes) {
        engine::log("hero entry, id:%d, name:%s, level:%d, maxhp:%d, upgrade_cost:%d, attack_range:%d, "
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
        engine::log("spell, baseid:%d, name:%s, level:%d, upgrade_exp:%d, condition:%d, prop:%d, raise_damage:%d, "
                    "raise_move_speed:%d, raise_attack_speed:%d, damage_radius:%d\n",
                    r->Baseid, r->getName(), r->Level, r->UpgradeExp, r->Condition, r->Prop, r->RaiseDamage,
                    r->RaiseMoveSpeed, r->RaiseAttackSpeed, r->DamageRadius);
    }
}

// ---- lookups ----
CharacterEntry* findCharacter(uint32_t type, uint8_t level) { return findIn(g_characters, key(type, level)); }
HeroEntry* findHero(uint8_t type, uint8_t level) { return findIn(g_heroes, key(type, level)); }
SpellEntry* findSpell(uint32_t type, uint8_t level) { return findIn(g_spells, key(type, level == 0 ? 1 : level)); }
HeroSpellEntry* findHeroSpell(uint8_t baseId) { return findIn(g_heroSpells, baseId); }
const CharacterTable& getCharacterTable() { return g_characters; }
const HeroTable& getHeroTable() { return g_heroes; }
const EveryHeroTable& enumEveryHero() { return g_everyHero; }
const SpellTable& getSpellTable() { return g_spells; }

uint8_t getCharacterTopLevel(uint32_t type) {
    uint8_t level = 1;
    while (level < 255 && findCharacter(type, static_cast<uint8_t>(level + 1))) ++level;
    return level;
}

uint8_t getSpellTopLevel(uint32_t type) {
    uint8_t level = 1;
    while (level < 255 && findSpell(type, static_cast<uint8_t>(level + 1))) ++level;
    return level;
}

CharacterEntry* getCharacterEntry(UnitType type, int level) {
    ENGINE_CHECK(type >= 0);
    return findCharacter(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
}

bool unitTypeIsFlying(UnitType type, int level) {
    CharacterEntry* e = getCharacterEntry(type, level);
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
    return findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(level));
}

bool heroTypeIsFlying(HeroType type, int) {
    HeroEntry* e = getHeroEntry(type, 1);
    if (!ENGINE_CHECK(e != nullptr)) return false;
    return e->IsFlying;
}

}  // namespace Game
