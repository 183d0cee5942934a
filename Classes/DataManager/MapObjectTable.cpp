#include "DataManager/MapObjectTable.h"

#include <ctime>

#include "DataManager/TableBinding.h"
#include "engine/clock.h"

namespace Game {

using namespace table;

namespace {

DecorationTable g_decorations;
ObstacleTable g_obstacles;
ObstacleTable g_holidays;
ObstacleTable g_pastHolidays;  // dropped from the holiday list; freed at the next load
EffectTable g_effects;
ProjectileTable g_projectiles;
TrapTable g_traps;
RowHolder<ProjectileEntry> g_projectileRows;
RowHolder<TrapEntry> g_trapRows;

int64_t wallClockSeconds() { return engine::clock().wallSeconds(); }
NowSecondsFunction g_now = wallClockSeconds;

template <class Map> void purgeMap(Map& m) {
    for (auto& [k, v] : m) delete v;
    m.clear();
}
template <class List> void purgeList(List& l) {
    for (auto* v : l) delete v;
    l.clear();
}

using De = DecorationEntry;
using Ob = ObstacleEntry;
using Ef = EffectEntry;
using Pr = ProjectileEntry;
using Tp = TrapEntry;

void storeObstacleName(Ob& r, const field_struct& f) {
    r.ObstacleType = static_cast<uint8_t>(hash_obstacle_type(slotText(f)));
    copyCut(r.EnglishName, sizeof r.EnglishName, slotText(f));
}
void clearObstacleName(Ob& r) {
    r.ObstacleType = 0;
    r.EnglishName[0] = '\0';
}
void storeParticles(Ef& r, const field_struct& f) { r.ParticleEmitter = parse_particle_emitters(slotText(f)); }
void clearParticles(Ef& r) { r.ParticleEmitter.clear(); }

void today(uint32_t& month, uint32_t& day) {
    time_t now = static_cast<time_t>(g_now());
    struct tm local {};
    localtime_r(&now, &local);
    month = static_cast<uint32_t>(local.tm_mon + 1);
    day = static_cast<uint32_t>(local.tm_mday);
}

}  // namespace

const char* DecorationEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* ObstacleEntry::getName() const { return englishShown() ? EnglishName : ChineseName; }
const char* TrapEntry::getName() const { return englishShown() ? Name : LocalName; }

std::vector<std::string> parse_particle_emitters(const char* text) {
    std::vector<std::string> names;
    std::string cell = text ? text : "";
    if (cell.find(';') == std::string::npos) {
        names.push_back(cell);
        return names;
    }
    size_t start = 0;
    for (size_t semi; (semi = cell.find(';', start)) != std::string::npos; start = semi + 1) {
        names.push_back(cell.substr(start, semi - start));
    }
    if (start < cell.size()) names.push_back(cell.substr(start));
    return names;
}

void setHolidayClock(NowSecondsFunction now) { g_now = now ? now : wallClockSeconds; }

// ---- column functions ----
bool setup_decoration_entry(context_event* ctx, DecorationEntry* rec, field_struct* slot) {
    static const ColumnSet<De> columns{
        intCol<&De::Id>("Id"),
        textCol<&De::EnglishName>("English Name"),
        textCol<&De::Name>("Name"),
        intCol<&De::BuildTimeD>("BuildTimeD"),
        intCol<&De::BuildTimeH>("BuildTimeH"),
        intCol<&De::BuildTimeM>("BuildTimeM"),
        wordCol<&De::BuildResource, hash_res_type>("BuildResource"),
        intCol<&De::BuildCost>("BuildCost"),
        wordCol<&De::RemoveResource, hash_res_type>("RemoveResource"),
        intCol<&De::RemoveCost>("RemoveCost"),
        intCol<&De::TownHallLevel>("TownHallLevel"),
        intCol<&De::MaxNumber>("MaxNumber"),
        intCol<&De::Width>("Width"),
        intCol<&De::Height>("Height"),
        textCol<&De::ShopIcon>("ShopIcon"),
        textCol<&De::Sprite>("Sprite"),
        textCol<&De::Shadow>("Shadow"),
    };
    return columns.setup(ctx, *rec, *slot);
}

bool setup_obstacle_entry(context_event* ctx, ObstacleEntry* rec, field_struct* slot) {
    static const ColumnSet<Ob> columns{
        Column<Ob>{"EnglishName", kString, Rule::C, storeObstacleName, clearObstacleName},
        textCol<&Ob::ChineseName>("ChineseName"),
        textCol<&Ob::SpriteName>("SpriteName"),
        intCol<&Ob::ClearTimeSeconds>("ClearTimeSeconds"),
        intCol<&Ob::Width>("Width"),
        intCol<&Ob::Height>("Height"),
        boolCol<&Ob::Passable>("Passable"),
        wordCol<&Ob::ClearResource, hash_res_type>("ClearResource"),
        intCol<&Ob::ClearCost>("ClearCost"),
        wordCol<&Ob::LootResource, hash_res_type>("LootResource"),
        intCol<&Ob::LootCount>("LootCount"),
        intCol<&Ob::StartTimeMonth>("StartTimeMonth"),
        intCol<&Ob::StartTimeDay>("StartTimeDay"),
        intCol<&Ob::EndTimeMonth>("EndTimeMonth"),
        intCol<&Ob::EndTimeDay>("EndTimeDay"),
    };
    return columns.setup(ctx, *rec, *slot);
}

bool setup_effect_entry(context_event* ctx, EffectEntry* rec, field_struct* slot) {
    static const ColumnSet<Ef> columns{
        textCol<&Ef::Name>("Name"),
        textCol<&Ef::Sprite>("Sprite"),
        textCol<&Ef::PngName>("PngName"),
        intCol<&Ef::CameraShake>("CameraShake"),
        boolCol<&Ef::AttachToParent>("AttachToParent"),
        boolCol<&Ef::Looping>("Looping"),
        textCol<&Ef::IsoLayer>("IsoLayer"),
        boolCol<&Ef::Targeted>("Targeted"),
        intCol<&Ef::PlayCount>("PlayCount"),
        textCol<&Ef::Sound>("Sound"),
        intCol<&Ef::Volume>("Volume"),
        textCol<&Ef::LowEndSound>("LowEndSound"),
        intCol<&Ef::LowEndVolume>("LowEndVolume"),
        Column<Ef>{"ParticleEmitter", kString, Rule::C, storeParticles, clearParticles},
    };
    return columns.setup(ctx, *rec, *slot);
}

bool setup_projectile_entry(context_event* ctx, ProjectileEntry* rec, field_struct* slot) {
    static const ColumnSet<Pr> columns{
        wordCol<&Pr::Type, hash_projectile_class>("Type"),
        textCol<&Pr::Name>("Name"),
        intCol<&Pr::Level>("Level"),
        textCol<&Pr::SpriteName>("SpriteName"),
        textCol<&Pr::PngName>("PngName"),
        textCol<&Pr::ParticleEmitter>("ParticleEmitter"),
        intCol<&Pr::Speed>("Speed"),
        intCol<&Pr::StartHeight>("StartHeight"),
        textCol<&Pr::ShadowExportName>("ShadowExportName"),
    };
    return columns.setup(ctx, *rec, *slot);
}

bool setup_trap_entry(context_event* ctx, TrapEntry* rec, field_struct* slot) {
    static const ColumnSet<Tp> columns{
        wordCol<&Tp::TID, hash_trap_type>("TID"),
        textCol<&Tp::Name>("Name"),
        textCol<&Tp::LocalName>("LocalName"),
        textCol<&Tp::Sprite>("Sprite"),
        intCol<&Tp::Damage>("Damage"),
        intCol<&Tp::DamageRadius>("DamageRadius"),
        intCol<&Tp::TriggerRadius>("TriggerRadius"),
        intCol<&Tp::Width>("Width"),
        intCol<&Tp::Height>("Height"),
        boolCol<&Tp::Passable>("Passable"),
        wordCol<&Tp::BuildResource, hash_res_type>("BuildResource"),
        intCol<&Tp::BuildCost>("BuildCost"),
        boolCol<&Tp::EjectVictim>("EjectVictim"),
        boolCol<&Tp::AirTrigger>("AirTrigger"),
        boolCol<&Tp::GroundTrigger>("GroundTrigger"),
    };
    return columns.setup(ctx, *rec, *slot);
}

// ---- row functions ----
void new_decoration_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<De>(ctx, false, false);
    fillRow(ctx, rec.get(), setup_decoration_entry);
    if (g_decorations.count(rec->Id)) {
        engine::log("duplicate decoration id:%d\n", rec->Id);
        return;
    }
    uint32_t id = rec->Id;
    g_decorations.emplace(id, rec.release());
}

void new_obstacle_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<Ob>(ctx, false, false);
    fillRow(ctx, rec.get(), setup_obstacle_entry);
    if (rec->ObstacleType == 0) {
        engine::log("found invalid obstacle entry\n");
        return;
    }
    g_obstacles.push_back(rec.release());
}

void new_effect_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<Ef>(ctx, false, false);
    fillRow(ctx, rec.get(), setup_effect_entry);
    if (rec->Name[0] == '\0') return;
    std::string name = rec->Name;
    if (g_effects.count(name)) {
        engine::log("duplicate effect %s\n", rec->Name);
        return;
    }
    g_effects.emplace(name, rec.release());
}

void new_projectile_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<Pr>(ctx, true, true);
    fillRow(ctx, rec.get(), setup_projectile_entry);
    if (rec->Type == 0) {
        engine::log("found invalid projectile entry\n");
        return;
    }
    std::string name = rec->Name;
    if (g_projectiles.count(name)) {
        engine::log("duplicate projectile id:%d, level:%d\n", rec->Type, rec->Level);
        g_projectileRows.duplicate(ctx, std::move(rec));
        return;
    }
    Pr* stored = rec.release();
    g_projectiles.emplace(name, stored);
    g_projectileRows.stored(ctx, stored);
}

void new_trap_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<Tp>(ctx, true, true);
    fillRow(ctx, rec.get(), setup_trap_entry);
    if (rec->TID == 0) {
        engine::log("found invalid trap entry\n");
        return;
    }
    if (g_traps.count(rec->TID)) {
        engine::log("duplicate trap type:%d\n", rec->TID);
        g_trapRows.duplicate(ctx, std::move(rec));
        return;
    }
    Tp* stored = rec.release();
    g_traps.emplace(stored->TID, stored);
    g_trapRows.stored(ctx, stored);
}

// ---- conversions, holiday list ----
void convert_decoration_table() {
    for (auto& [k, r] : g_decorations) convertField(r->Name, sizeof r->Name);
}
void convert_obstacle_table() {
    for (auto* r : g_obstacles) convertField(r->ChineseName, sizeof r->ChineseName);
}
void convert_trap_table() {
    for (auto& [k, r] : g_traps) convertField(r->LocalName, sizeof r->LocalName);
}

void create_decoration_table() {
    for (auto it = g_obstacles.begin(); it != g_obstacles.end();) {
        ObstacleEntry* r = *it;
        if (r->StartTimeMonth && r->StartTimeDay && r->EndTimeMonth && r->EndTimeDay) {
            g_holidays.push_back(r);
            it = g_obstacles.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- purges and loads ----
void purgeDecorationTable() { purgeMap(g_decorations); }
void purgeObstacleTable() {
    purgeList(g_obstacles);
    purgeList(g_holidays);
    purgeList(g_pastHolidays);
}
void purgeEffectTable() { purgeMap(g_effects); }
void purgeProjetileTable() { purgeMap(g_projectiles); }
void purgeTrapTable() { purgeMap(g_traps); }

bool loadDecorationTable(const char* dir) {
    purgeDecorationTable();
    bool ok = loadTable(dir, "decoration.csv", new_decoration_callback);
    convert_decoration_table();
    return ok;
}
bool loadObstacleTable(const char* dir) {
    purgeObstacleTable();
    bool ok = loadTable(dir, "obstacles.csv", new_obstacle_callback);
    convert_obstacle_table();
    create_decoration_table();
    return ok;
}
bool loadEffectTable(const char* dir) {
    purgeEffectTable();
    return loadTable(dir, "effects.csv", new_effect_callback);
}
bool loadProjectileTable(const char* dir) {
    purgeProjetileTable();
    bool ok = loadTable(dir, "projectiles.csv", new_projectile_callback);
    g_projectileRows.reset();
    return ok;
}
bool loadTrapTable(const char* dir) {
    purgeTrapTable();
    bool ok = loadTable(dir, "traps.csv", new_trap_callback);
    g_trapRows.reset();
    convert_trap_table();
    return ok;
}

void dump_res_decoration_table() {
    for (auto& [k, r] : g_decorations) engine::log("decoration entry, id:%d, name:%s\n", r->Id, r->getName());
}
void dump_res_obstacle_table() {
    for (auto* r : g_obstacles) engine::log("obstacle entry, id:%d, name:%s\n", r->ObstacleType, r->getName());
}
void dump_res_trap_table() {
    for (auto& [k, r] : g_traps) (void)r;
}

// ---- lookups ----
DecorationEntry* findDecoration(uint32_t id) {
    auto it = g_decorations.find(id);
    return it == g_decorations.end() ? nullptr : it->second;
}
const DecorationTable& getDecorationTable() { return g_decorations; }

ObstacleEntry* findObstacle(uint8_t type) {
    for (auto* r : g_obstacles) {
        if (r->ObstacleType == type) return r;
    }
    for (auto* r : g_holidays) {
        if (r->ObstacleType == type) return r;
    }
    return nullptr;
}
const ObstacleTable& findObstacleTable() { return g_obstacles; }
const ObstacleTable& findHolidayDecorationTable() { return g_holidays; }

bool holidayWindowContains(const ObstacleEntry* e, uint32_t m, uint32_t d) {
    if (!e) return false;
    uint32_t sm = e->StartTimeMonth, sd = e->StartTimeDay, em = e->EndTimeMonth, ed = e->EndTimeDay;
    if (!sm || !sd || !em || !ed) return false;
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

bool checkTodayIsHoliday() {
    uint32_t m = 0, d = 0;
    today(m, d);
    for (auto it = g_holidays.begin(); it != g_holidays.end();) {
        if (holidayWindowContains(*it, m, d)) {
            ++it;
        } else {
            // Obstacles already on the map may still point at the entry.
            g_pastHolidays.push_back(*it);
            it = g_holidays.erase(it);
        }
    }
    return !g_holidays.empty();
}

EffectEntry* findEffect(const std::string& name) {
    auto it = g_effects.find(name);
    return it == g_effects.end() ? nullptr : it->second;
}
const EffectTable& getEffectTable() { return g_effects; }
ProjectileEntry* findProjectile(const std::string& name) {
    auto it = g_projectiles.find(name);
    return it == g_projectiles.end() ? nullptr : it->second;
}
const ProjectileTable& getProjectileTable() { return g_projectiles; }
TrapEntry* findTrap(uint32_t type) {
    auto it = g_traps.find(type);
    return it == g_traps.end() ? nullptr : it->second;
}

}  // namespace Game
