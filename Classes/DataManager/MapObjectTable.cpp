/*
 * Loads the five map object tables from CSV files into file-level containers and answers lookups
 * in them. A load function empties its table, then hands loadCSVFile a row callback; the callback
 * obtains a record, fills it through a setup function holding the column list, and passes it on to
 * the table. Display names of decorations, obstacles and traps are converted once the rows are in,
 * and obstacles with a complete date window then move to a holiday list, which is thinned out
 * against the current date. Lookups hand out raw pointers to records the tables own, so purging or
 * reloading a table invalidates them.
 */
#include "DataManager/MapObjectTable.h"

#include "Base/TimeUtil.h"
#include "DataManager/TableCommon.h"

namespace Game {

using namespace table;

namespace {

DecorationTable g_decorations;
// After a load this holds only obstacles without a complete date window; the dated ones sit in
// g_holidays. Both are vectors searched by type from the front, so row order decides which record
// of a type is found.
ObstacleTable g_obstacles;
ObstacleTable g_holidays;
ObstacleTable g_pastHolidays;  // dropped from the holiday list; freed at the next load
EffectTable g_effects;
ProjectileTable g_projectiles;
TrapTable g_traps;

using De = DecorationEntry;
using Ob = ObstacleEntry;
using Ef = EffectEntry;
using Pr = ProjectileEntry;
using Tp = TrapEntry;

// "EnglishName" gives both the obstacle type and the English name.
void applyObstacleName(Ob& r, const field_struct* s) {
    // A missing cell gives type 0 and an empty name, and so does type 0 come from a name the
    // obstacle word table lacks; new_obstacle_callback rejects both. The listed types end at 24,
    // so the cast to uint8_t loses nothing.
    r.ObstacleType = s ? static_cast<uint8_t>(hash_obstacle_type(cellText(s))) : 0;
    Base::copyBounded(r.EnglishName, sizeof r.EnglishName, s ? cellText(s) : "");
}
// A missing cell leaves no emitters at all, while a cell with empty text goes through the parser
// and leaves one empty name. Code walking the list has to expect both.
void applyParticles(Ef& r, const field_struct* s) {
    if (s)
        r.ParticleEmitter = parse_particle_emitters(cellText(s));
    else
        r.ParticleEmitter.clear();
}

// Today's month (1-12) and day in the local calendar, from the server-adjusted clock.
void today(uint32_t& month, uint32_t& day) {
    Time now(nowtime(), 0);
    month = static_cast<uint32_t>(now.month());
    day = static_cast<uint32_t>(now.day());
}

}  // namespace

// The returned pointer refers to the array inside the record, so it lasts only as long as the
// record does. Here Name is the local text and EnglishName the English one.
const char* DecorationEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* ObstacleEntry::getName() const { return englishShown() ? EnglishName : ChineseName; }
// The roles differ from DecorationEntry: for traps Name is the English text and LocalName the
// converted local one.
const char* TrapEntry::getName() const { return englishShown() ? Name : LocalName; }

// Splits by position and keeps empty parts between separators, but adds nothing after a final one:
// "a;b" and "a;b;" both give a, b, while "a;;b" gives a, an empty name, b. Spaces are not trimmed.
// Null is treated as empty text.
std::vector<std::string> parse_particle_emitters(const char* text) {
    std::vector<std::string> names;
    std::string cell = text ? text : "";
    // Without a separator the whole cell is one name, even when it is empty, so the result has at
    // least one element on this path.
    if (cell.find(';') == std::string::npos) {
        names.push_back(cell);
        return names;
    }
    size_t start = 0;
    // The step sets start just past the separator found. For "ab;c" the first pass finds 2, stores
    // characters 0 to 1 and continues at 3.
    for (size_t semi; (semi = cell.find(';', start)) != std::string::npos; start = semi + 1) {
        names.push_back(cell.substr(start, semi - start));
    }
    // Picks up the part after the last separator; the test skips it when the text ends with one.
    if (start < cell.size()) names.push_back(cell.substr(start));
    return names;
}

// ---- column functions ----
bool setup_decoration_entry(context_event* ctx, DecorationEntry* rec, unsigned slot) {
    // The column set is static, so it is built on the first call and reused for every later row.
    // Word columns pass through the hash functions of NameTables.cpp, which give 0 for a word they
    // do not know.
    static const auto columns = ColumnSet<De>()
                                    .integer("Id", &De::Id)
                                    .text("English Name", &De::EnglishName)
                                    .text("Name", &De::Name)
                                    .integer("BuildTimeD", &De::BuildTimeD)
                                    .integer("BuildTimeH", &De::BuildTimeH)
                                    .integer("BuildTimeM", &De::BuildTimeM)
                                    .word("BuildResource", &De::BuildResource, hash_res_type)
                                    .integer("BuildCost", &De::BuildCost)
                                    .word("RemoveResource", &De::RemoveResource, hash_res_type)
                                    .integer("RemoveCost", &De::RemoveCost)
                                    .integer("TownHallLevel", &De::TownHallLevel)
                                    .integer("MaxNumber", &De::MaxNumber)
                                    .integer("Width", &De::Width)
                                    .integer("Height", &De::Height)
                                    .text("ShopIcon", &De::ShopIcon)
                                    .text("Sprite", &De::Sprite)
                                    .text("Shadow", &De::Shadow);
    return columns.setup(ctx, *rec, slot);
}

bool setup_obstacle_entry(context_event* ctx, ObstacleEntry* rec, unsigned slot) {
    // EnglishName needs a custom column because one cell fills two fields, the type and the name.
    // The four date columns together decide which list the record ends up in.
    static const auto columns = ColumnSet<Ob>()
                                    .custom("EnglishName", kCSVTypeString, applyObstacleName)
                                    .text("ChineseName", &Ob::ChineseName)
                                    .text("SpriteName", &Ob::SpriteName)
                                    .integer("ClearTimeSeconds", &Ob::ClearTimeSeconds)
                                    .integer("Width", &Ob::Width)
                                    .integer("Height", &Ob::Height)
                                    .boolean("Passable", &Ob::Passable)
                                    .word("ClearResource", &Ob::ClearResource, hash_res_type)
                                    .integer("ClearCost", &Ob::ClearCost)
                                    .word("LootResource", &Ob::LootResource, hash_res_type)
                                    .integer("LootCount", &Ob::LootCount)
                                    .integer("StartTimeMonth", &Ob::StartTimeMonth)
                                    .integer("StartTimeDay", &Ob::StartTimeDay)
                                    .integer("EndTimeMonth", &Ob::EndTimeMonth)
                                    .integer("EndTimeDay", &Ob::EndTimeDay);
    return columns.setup(ctx, *rec, slot);
}

bool setup_effect_entry(context_event* ctx, EffectEntry* rec, unsigned slot) {
    // ParticleEmitter is a custom column because its cell becomes a list of names rather than a
    // fixed array.
    static const auto columns = ColumnSet<Ef>()
                                    .text("Name", &Ef::Name)
                                    .text("Sprite", &Ef::Sprite)
                                    .text("PngName", &Ef::PngName)
                                    .integer("CameraShake", &Ef::CameraShake)
                                    .boolean("AttachToParent", &Ef::AttachToParent)
                                    .boolean("Looping", &Ef::Looping)
                                    .text("IsoLayer", &Ef::IsoLayer)
                                    .boolean("Targeted", &Ef::Targeted)
                                    .integer("PlayCount", &Ef::PlayCount)
                                    .text("Sound", &Ef::Sound)
                                    .integer("Volume", &Ef::Volume)
                                    .text("LowEndSound", &Ef::LowEndSound)
                                    .integer("LowEndVolume", &Ef::LowEndVolume)
                                    .custom("ParticleEmitter", kCSVTypeString, applyParticles);
    return columns.setup(ctx, *rec, slot);
}

bool setup_projectile_entry(context_event* ctx, ProjectileEntry* rec, unsigned slot) {
    // ParticleEmitter is plain text here and is not split at ";", unlike the effect column of the
    // same name.
    static const auto columns = ColumnSet<Pr>()
                                    .word("Type", &Pr::Type, hash_projectile_class)
                                    .text("Name", &Pr::Name)
                                    .integer("Level", &Pr::Level)
                                    .text("SpriteName", &Pr::SpriteName)
                                    .text("PngName", &Pr::PngName)
                                    .text("ParticleEmitter", &Pr::ParticleEmitter)
                                    .integer("Speed", &Pr::Speed)
                                    .integer("StartHeight", &Pr::StartHeight)
                                    .text("ShadowExportName", &Pr::ShadowExportName);
    return columns.setup(ctx, *rec, slot);
}

bool setup_trap_entry(context_event* ctx, TrapEntry* rec, unsigned slot) {
    // TID is a word column: the cell holds a name such as "TID_TRAP_AIR", stored as 4.
    static const auto columns = ColumnSet<Tp>()
                                    .word("TID", &Tp::TID, hash_trap_type)
                                    .text("Name", &Tp::Name)
                                    .text("LocalName", &Tp::LocalName)
                                    .text("Sprite", &Tp::Sprite)
                                    .integer("Damage", &Tp::Damage)
                                    .integer("DamageRadius", &Tp::DamageRadius)
                                    .integer("TriggerRadius", &Tp::TriggerRadius)
                                    .integer("Width", &Tp::Width)
                                    .integer("Height", &Tp::Height)
                                    .boolean("Passable", &Tp::Passable)
                                    .word("BuildResource", &Tp::BuildResource, hash_res_type)
                                    .integer("BuildCost", &Tp::BuildCost)
                                    .boolean("EjectVictim", &Tp::EjectVictim)
                                    .boolean("AirTrigger", &Tp::AirTrigger)
                                    .boolean("GroundTrigger", &Tp::GroundTrigger);
    return columns.setup(ctx, *rec, slot);
}

// ---- row functions ----
void new_decoration_callback(context_event* ctx) {
    auto rec = beginRow<De>(ctx, Continuation::No);
    // Without a record there is nothing to fill, so the callback leaves the table as it is.
    if (!rec) return;
    setupRow(ctx, *rec, setup_decoration_entry);
    // The key is copied out first, because the next call moves the record and the order in which
    // arguments are evaluated is not fixed.
    uint32_t id = rec->Id;  // every id is kept, 0 included
    storeRow(ctx, g_decorations, id, std::move(rec),
             [](const De& r) { engine::log("duplicate decoration id:%d\n", r.Id); });
}

void new_obstacle_callback(context_event* ctx) {
    auto rec = beginRow<Ob>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_obstacle_entry);
    // Type 0 means the name was missing or unknown. Such a record could not be told apart by
    // findObstacle, so it is logged and discarded.
    if (rec->ObstacleType == 0) {
        engine::log("found invalid obstacle entry\n");
        return;
    }
    appendRow(ctx, g_obstacles, std::move(rec));
}

void new_effect_callback(context_event* ctx) {
    auto rec = beginRow<Ef>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_effect_entry);
    // The name is the map key, so a row without one is skipped, here without a log line.
    if (rec->Name[0] == '\0') return;
    std::string name = rec->Name;
    storeRow(ctx, g_effects, name, std::move(rec),
             [](const Ef& r) { engine::log("duplicate effect %s\n", r.Name); });
}

void new_projectile_callback(context_event* ctx) {
    // Accepts only records with a known Type but keys them by Name. The map holds one record per
    // name, so levels of the same projectile need different names to exist side by side.
    keyedRow<Pr>(
        ctx, Continuation::Yes, g_projectiles, setup_projectile_entry,
        [](const Pr& r) { return r.Type != 0; }, "found invalid projectile entry\n",
        [](const Pr& r) { return std::string(r.Name); },
        [](const Pr& r) { engine::log("duplicate projectile id:%d, level:%d\n", r.Type, r.Level); });
}

void new_trap_callback(context_event* ctx) {
    // Keyed by the trap type itself, so the table holds at most one record per type. The uint8_t
    // value is widened to match the map's key.
    keyedRow<Tp>(
        ctx, Continuation::Yes, g_traps, setup_trap_entry, [](const Tp& r) { return r.TID != 0; },
        "found invalid trap entry\n", [](const Tp& r) { return static_cast<uint32_t>(r.TID); },
        [](const Tp& r) { engine::log("duplicate trap type:%d\n", r.TID); });
}

// ---- conversions, holiday list ----
void convert_decoration_table() {
    // Only the local name is converted; EnglishName stays as read.
    for (auto& [k, r] : g_decorations) convertTextField(r->Name);
}
void convert_obstacle_table() {
    // Walks g_obstacles alone, so it must run before create_decoration_table moves the dated
    // records out; otherwise their Chinese names would stay unconverted.
    for (auto& r : g_obstacles) convertTextField(r->ChineseName);
}
void convert_trap_table() {
    for (auto& [k, r] : g_traps) convertTextField(r->LocalName);
}

// Moves obstacles whose four date fields are all nonzero from the ordinary list to the holiday
// list, keeping their order. A record with start 12/20 and end 12/26 moves; one with an end day of
// 0 stays. Only ownership changes hands, so pointers to the records remain valid.
void create_decoration_table() {
    for (auto it = g_obstacles.begin(); it != g_obstacles.end();) {
        ObstacleEntry* r = it->get();
        if (r->StartTimeMonth && r->StartTimeDay && r->EndTimeMonth && r->EndTimeDay) {
            g_holidays.push_back(std::move(*it));
            // The move leaves a null pointer in this slot, and other loops dereference slots
            // without a check, so the slot is erased at once. The iterator that erase returns is
            // already the next element, hence no increment on this branch.
            it = g_obstacles.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- purges and loads ----
void purgeDecorationTable() { g_decorations.clear(); }
// All three lists are cleared together, and this is the only place that frees the past holidays.
// Anything still pointing at an obstacle record must let go of it before this call.
void purgeObstacleTable() {
    g_obstacles.clear();
    g_holidays.clear();
    g_pastHolidays.clear();
}
void purgeEffectTable() { g_effects.clear(); }
void purgeProjetileTable() { g_projectiles.clear(); }
void purgeTrapTable() { g_traps.clear(); }

bool loadDecorationTable(const char* dir) {
    purgeDecorationTable();
    bool ok = loadCSVFile(dir, "decoration.csv", new_decoration_callback);
    // Runs whatever the result of the load, so rows stored before a failure are converted too.
    convert_decoration_table();
    return ok;
}
// The order is fixed: purge, read, convert, then split off the holiday entries, since the
// conversion reaches only the ordinary list.
bool loadObstacleTable(const char* dir) {
    purgeObstacleTable();
    bool ok = loadCSVFile(dir, "obstacles.csv", new_obstacle_callback);
    convert_obstacle_table();
    create_decoration_table();
    return ok;
}
bool loadEffectTable(const char* dir) {
    purgeEffectTable();
    return loadCSVFile(dir, "effects.csv", new_effect_callback);
}
bool loadProjectileTable(const char* dir) {
    purgeProjetileTable();
    bool ok = loadCSVFile(dir, "projectiles.csv", new_projectile_callback);
    return ok;
}
bool loadTrapTable(const char* dir) {
    purgeTrapTable();
    bool ok = loadCSVFile(dir, "traps.csv", new_trap_callback);
    convert_trap_table();
    return ok;
}

void dump_res_decoration_table() {
    for (auto& [k, r] : g_decorations) engine::log("decoration entry, id:%d, name:%s\n", r->Id, r->getName());
}
void dump_res_obstacle_table() {
    for (auto& r : g_obstacles)
        engine::log("obstacle entry, id:%d, name:%s\n", r->ObstacleType, r->getName());
}
void dump_res_trap_table() {
    for (auto& [k, r] : g_traps) (void)r;
}

// ---- lookups ----
DecorationEntry* findDecoration(uint32_t id) { return findIn(g_decorations, id); }
const DecorationTable& getDecorationTable() { return g_decorations; }

// A linear search of two lists. Past holidays are not searched, so a type that checkTodayIsHoliday
// has dropped may give null here while pointers fetched earlier still work.
ObstacleEntry* findObstacle(uint8_t type) {
    for (auto& r : g_obstacles) {
        if (r->ObstacleType == type) return r.get();
    }
    for (auto& r : g_holidays) {
        if (r->ObstacleType == type) return r.get();
    }
    return nullptr;
}
const ObstacleTable& findObstacleTable() { return g_obstacles; }
const ObstacleTable& findHolidayDecorationTable() { return g_holidays; }

bool holidayWindowContains(const ObstacleEntry* e, uint32_t m, uint32_t d) {
    if (!e) return false;
    uint32_t sm = e->StartTimeMonth, sd = e->StartTimeDay, em = e->EndTimeMonth, ed = e->EndTimeDay;
    // Zero marks an unset date part, and an incomplete window contains no day.
    if (!sm || !sd || !em || !ed) return false;
    // A window within one month needs both day limits: 12/20 to 12/26 holds 12/24 but not 12/27.
    // For a window across two months, such as 12/20 to 1/5, the last test accepts 12/31 by its
    // start month and 1/3 by its end month.
    if (sm == em) return m == sm && sd <= d && d <= ed;
    // Only the start and end months count: months in between are outside the window.
    return (m == sm && d >= sd) || (m == em && d <= ed);
}

bool checkGrowHolidayDecoration(const ObstacleEntry* entry) {
    if (!entry) return false;
    uint32_t m = 0, d = 0;
    today(m, d);
    return holidayWindowContains(entry, m, d);
}

// Changes the holiday list as well as answering. An entry outside its window today leaves the
// list, and only the next loadObstacleTable brings it back.
bool checkTodayIsHoliday() {
    uint32_t m = 0, d = 0;
    today(m, d);
    for (auto it = g_holidays.begin(); it != g_holidays.end();) {
        if (holidayWindowContains(it->get(), m, d)) {
            ++it;
        } else {
            // Obstacles already on the map may still point at the entry.
            g_pastHolidays.push_back(std::move(*it));
            // Removes the slot emptied by the move and continues with the element after it.
            it = g_holidays.erase(it);
        }
    }
    return !g_holidays.empty();
}

EffectEntry* findEffect(const std::string& name) { return findIn(g_effects, name); }
const EffectTable& getEffectTable() { return g_effects; }
ProjectileEntry* findProjectile(const std::string& name) { return findIn(g_projectiles, name); }
const ProjectileTable& getProjectileTable() { return g_projectiles; }
TrapEntry* findTrap(uint32_t type) { return findIn(g_traps, type); }

}  // namespace Game
