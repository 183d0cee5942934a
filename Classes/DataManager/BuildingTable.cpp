#include "DataManager/BuildingTable.h"

#include <cstdlib>

#include "Base/Coordinates.h"
#include "DataManager/TableBinding.h"

namespace Game {

using namespace table;

namespace {

BuildingTable g_buildings;
HallLevelTable g_hallLevels;
std::map<uint32_t, uint32_t> g_expLevels;
std::vector<BattlePointEntry> g_battlePoints;  // file order; the first range holding a difference wins
RowHolder<BuildingEntry> g_buildingRows;
RowHolder<HallLevelEntry> g_hallRows;

using B = BuildingEntry;
const ColumnSet<B>& buildingColumns() {
    static const ColumnSet<B> columns{
        intCol<&B::BuildCost>("BuildCost"),
        wordCol<&B::TID, hash_building_type>("TID"),
        textCol<&B::EnglishName>("English Name"),
        textCol<&B::Name>("Name"),
        wordCol<&B::BuildingClass, hash_building_class>("BuildingClass"),
        intCol<&B::Level>("Level"),
        intCol<&B::Exp>("Exp"),
        intCol<&B::DestructionXP>("DestructionXP"),
        textCol<&B::ShopIcon>("ShopIcon"),
        intCol<&B::BuildTimeD>("BuildTimeD"),
        intCol<&B::BuildTimeH>("BuildTimeH"),
        intCol<&B::BuildTimeM>("BuildTimeM"),
        intCol<&B::BuildTimeS>("BuildTimeS"),
        wordCol<&B::BuildResource, hash_res_type>("BuildResource"),
        intCol<&B::TownHallLevel>("TownHallLevel"),
        intCol<&B::Width>("Width"),
        intCol<&B::Height>("Height"),
        intCol<&B::MaxStoredGold>("MaxStoredGold"),
        intCol<&B::MaxStoredElixir>("MaxStoredElixir"),
        boolCol<&B::Bunker>("Bunker"),
        intCol<&B::HouseingSpace>("HouseingSpace"),
        wordCol<&B::ProducesResource, hash_res_type>("ProducesResource"),
        intCol<&B::ResourcePerHour>("ResourcePerHour"),
        intCol<&B::ResourceMax>("ResourceMax"),
        intCol<&B::ResourceIconLimit>("ResourceIconLimit"),
        intCol<&B::UnitProduction>("UnitProduction"),
        boolCol<&B::UpgradesUnits>("UpgradesUnits"),
        intCol<&B::HitPoints>("HitPoints"),
        intCol<&B::AttackRange>("AttackRange"),
        boolCol<&B::AltAttackMode>("AltAttackMode"),
        intCol<&B::AltAttackRange>("AltAttackRange"),
        intCol<&B::AttackSpeed>("AttackSpeed"),
        intCol<&B::Damage>("Damage"),
        intCol<&B::PreferredTargetDamageMod>("PreferredTargetDamageMod"),
        // Recognised (their type is checked) but stored nowhere.
        Column<B>{"PreferredTarget", kString, Rule::C, [](B&, const field_struct&) {}, [](B&) {}},
        Column<B>{"AttackEffect", kString, Rule::C, [](B&, const field_struct&) {}, [](B&) {}},
        textCol<&B::DestroyEffect>("DestroyEffect"),
        textCol<&B::HitEffect>("HitEffect"),
        textCol<&B::CollectResourceEffect>("CollectResourceEffect"),
        textCol<&B::BuildingFinishEffect>("BuildingFinishEffect"),
        intCol<&B::BuildingW>("BuildingW"),
        intCol<&B::BuildingH>("BuildingH"),
        boolCol<&B::AirTargets>("AirTargets"),
        boolCol<&B::GroundTargets>("GroundTargets"),
        boolCol<&B::AltAirTargets>("AltAirTargets"),
        boolCol<&B::AltGroundTargets>("AltGroundTargets"),
        intCol<&B::MinAttackRange>("MinAttackRange"),
        intCol<&B::DamageRadius>("DamageRadius"),
        boolCol<&B::PushBack>("PushBack"),
        boolCol<&B::Hidden>("Hidden"),
        intCol<&B::TriggerRadius>("TriggerRadius"),
        longTextCol<&B::Description, 4096>("Description"),
        textCol<&B::Sprite>("Sprite"),
        textCol<&B::Relic>("Relic"),
        textCol<&B::Shadow>("Shadow"),
        floatCol<&B::ShadowScale>("ShadowScale"),
        intCol<&B::AmmoCount>("AmmoCount"),
        wordCol<&B::AmmoResource, hash_res_type>("AmmoResource"),
        intCol<&B::AmmoCost>("AmmoCost"),
        intCol<&B::UnitOnTopLevel>("UnitOnTopLevel"),
        wordCol<&B::RepairResource, hash_res_type>("RepairResource"),
        intCol<&B::RepairCost>("RepairCost"),
        textCol<&B::Projectile>("Projectile"),
        longTextCol<&B::Tips1, 40960>("Tips1"),
        longTextCol<&B::Tips2, 40960>("Tips2"),
        floatCol<&B::BaseScale>("BaseScale"),
        floatCol<&B::BuildingScale>("BuildingScale"),
    };
    return columns;
}

using H = HallLevelEntry;
const ColumnSet<H>& hallColumns() {
    // This table never clears a field: an empty cell keeps the row above.
    static const ColumnSet<H> columns{
        intCol<&H::Level>("Level", Rule::N),
        intCol<&H::MatchCost>("Match Cost", Rule::N),
        intCol<&H::TroopHousing>("Troop Housing", Rule::N),
        intCol<&H::GoldStorage>("Gold Storage", Rule::N),
        intCol<&H::ElixirStorage>("Elixir Storage", Rule::N),
        intCol<&H::GoldCollector>("Gold Collector", Rule::N),
        intCol<&H::ElixirCollector>("Elixir Collector", Rule::N),
        intCol<&H::Barrack>("Barrack", Rule::N),
        intCol<&H::Cannon>("Cannon", Rule::N),
        intCol<&H::Wall>("Wall", Rule::N),
        intCol<&H::ArcherTower>("Archer Tower", Rule::N),
        intCol<&H::WizardTower>("Wizard Tower", Rule::N),
        intCol<&H::AirDefense>("Air Defense", Rule::N),
        intCol<&H::Mortar>("Mortar", Rule::N),
        intCol<&H::AllianceCastle>("Alliance Castle", Rule::N),
        intCol<&H::Ejector>("Ejector", Rule::N),
        intCol<&H::Superbomb>("Superbomb", Rule::N),
        intCol<&H::WorkerBuilding>("Worker Building", Rule::N),
        intCol<&H::Laboratory>("Laboratory", Rule::N),
        intCol<&H::TeslaTower>("Tesla Tower", Rule::N),
        intCol<&H::SpellForge>("Spell Forge", Rule::N),
        intCol<&H::Bow>("Bow", Rule::N),
        intCol<&H::HeroThrone>("Hero Throne", Rule::N),
    };
    return columns;
}

struct ExpRow {
    uint32_t level = 0;
    uint32_t points = 0;
};

uint32_t key(uint32_t type, uint32_t level) { return (type << 16) | level; }

}  // namespace

// ---- buildings ----

const char* BuildingEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* BuildingEntry::getTips() const { return englishShown() ? Tips2.c_str() : Tips1.c_str(); }

bool BuildingEntry::isTilePosInBuilding(const Base::IntPoint2D& origin, const Base::IntPoint2D& cell) const {
    return origin.x <= cell.x && cell.x < origin.x + Width && origin.y <= cell.y && cell.y < origin.y + Height;
}

bool BuildingEntry::isWallTilePosInBuilding(const Base::IntPoint2D& origin, const Base::IntPoint2D& cell) const {
    return origin.x - Width <= cell.x && cell.x <= origin.x + Width && origin.y - Height <= cell.y &&
           cell.y <= origin.y + Height;
}

engine::Vec2 BuildingEntry::getMapPostionOfBuilding(const Base::IntPoint2D& cell) const {
    return transformSmallTilePosToMapPos(Base::IntPoint2D(2 * cell.x + Width, 2 * cell.y + Height));
}

Base::IntPoint2D BuildingEntry::calculateTilePosByOffsetCounts(const Base::IntPoint2D&, const Base::IntPoint2D&) const {
    return Base::IntPoint2D(0, 0);
}

bool setup_building_entry(context_event* ctx, BuildingEntry* rec, field_struct* slot) {
    return buildingColumns().setup(ctx, *rec, *slot);
}

void new_building_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<BuildingEntry>(ctx, true, true);
    fillRow(ctx, rec.get(), setup_building_entry);
    if (rec->TID == 0) {
        engine::log("found invalid building entry\n");
        return;
    }
    uint32_t k = key(rec->TID, rec->Level);
    if (g_buildings.count(k)) {
        engine::log("duplicate building id:%d, level:%d\n", rec->TID, rec->Level);
        g_buildingRows.duplicate(ctx, std::move(rec));
        return;
    }
    BuildingEntry* stored = rec.release();
    g_buildings.emplace(k, stored);
    g_buildingRows.stored(ctx, stored);
}

void convert_building_table() {
    for (auto& [k, b] : g_buildings) {
        convertField(b->Name, sizeof b->Name);
        convertField(b->Description, 4096);
        convertField(b->Tips1, 40960);
    }
}

void purgeBuildingTable() {
    for (auto& [k, b] : g_buildings) delete b;
    g_buildings.clear();
}

bool loadBuildingTable(const char* dir) {
    purgeBuildingTable();
    bool ok = loadTable(dir, "buildings.csv", new_building_callback);
    g_buildingRows.reset();
    convert_building_table();
    return ok;
}

void dump_res_building_table() {
    for (auto& [k, b] : g_buildings) {
        engine::log("building entry, id:%d, name:%s, level:%d, UnitProduction:%d\n", b->TID, b->getName(), b->Level,
                    b->UnitProduction);
    }
}

BuildingEntry* findBuilding(uint32_t type, uint8_t level) {
    auto it = g_buildings.find(key(type, level == 0 ? 1 : level));
    return it == g_buildings.end() ? nullptr : it->second;
}

const BuildingTable& getBuildingTable() { return g_buildings; }

// ---- town-hall levels ----

bool setup_hall_level_entry(context_event* ctx, HallLevelEntry* rec, field_struct* slot) {
    return hallColumns().setup(ctx, *rec, *slot);
}

void new_hall_level_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<HallLevelEntry>(ctx, true, true);
    fillRow(ctx, rec.get(), setup_hall_level_entry);
    if (rec->Level == 0) {
        engine::log("found invalid hall level entry\n");
        return;
    }
    if (g_hallLevels.count(rec->Level)) {
        engine::log("duplicate hall level:%d\n", rec->Level);
        g_hallRows.duplicate(ctx, std::move(rec));
        return;
    }
    HallLevelEntry* stored = rec.release();
    g_hallLevels.emplace(stored->Level, stored);
    g_hallRows.stored(ctx, stored);
}

void purgeHallLevelTable() {
    for (auto& [k, h] : g_hallLevels) delete h;
    g_hallLevels.clear();
}

bool loadHallLevelTable(const char* dir) {
    purgeHallLevelTable();
    bool ok = loadTable(dir, "townhall_levels.csv", new_hall_level_callback);
    g_hallRows.reset();
    return ok;
}

void dump_res_hall_level_table() {
    for (auto& [k, h] : g_hallLevels) {
        engine::log("hall level:%d, match_cost:%d, troop housing:%d, gold_storage:%d, elixir_storage:%d\n", h->Level,
                    h->MatchCost, h->TroopHousing, h->GoldStorage, h->ElixirStorage);
    }
}

HallLevelEntry* findHallLevel(uint32_t level) {
    auto it = g_hallLevels.find(level);
    return it == g_hallLevels.end() ? nullptr : it->second;
}

const HallLevelTable& getHallLevelTable() { return g_hallLevels; }

// ---- experience levels ----

// `levelAndPoints` points at two words: the level, then the points.
bool setup_explevel_entry(context_event*, uint32_t* levelAndPoints, field_struct* slot) {
    static const uint32_t nameHash = hashStringInsensitive("Name", 0);
    static const uint32_t pointsHash = hashStringInsensitive("ExpPoints", 0);
    if (slotHash(*slot) == nameHash) {
        if (slotType(*slot) != kString) return false;
        levelAndPoints[0] = slotEmpty(*slot) ? 0 : static_cast<uint32_t>(std::atoi(slotText(*slot)));
    } else if (slotHash(*slot) == pointsHash) {
        if (slotType(*slot) != kInt) return false;
        levelAndPoints[1] = slotEmpty(*slot) ? 0 : static_cast<uint32_t>(slotInt(*slot));
    }
    return true;
}

void new_explevel_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    setCtxContinuation(ctx, false);
    uint32_t row[2] = {0, 0};
    fillRow(ctx, row, setup_explevel_entry);
    if (row[0] == 0) {
        engine::log("found invalid explevel entry\n");
        return;
    }
    if (!g_expLevels.emplace(row[0], row[1]).second) engine::log("duplicate explevel:%d,%d\n", row[0], row[1]);
}

void purgeExpLevelTable() { g_expLevels.clear(); }

bool loadExpLevelTable(const char* dir) {
    purgeExpLevelTable();
    return loadTable(dir, "experience_levels.csv", new_explevel_callback);
}

void dump_res_explevel_table() {
    for (auto& [level, exp] : g_expLevels) engine::log("explevel entry, level:%d, exp:%d\n", level, exp);
}

uint32_t findNextLevelExp(uint32_t level) {
    auto it = g_expLevels.find(level);
    return it == g_expLevels.end() ? 0 : it->second;
}

// ---- battle points ----

using P = BattlePointEntry;
bool setup_battle_point_entry(context_event* ctx, BattlePointEntry* rec, field_struct* slot) {
    static const ColumnSet<P> columns{
        intCol<&P::RangeBottom>("RangeBottom"),
        intCol<&P::RangeTop>("RangeTop"),
        intCol<&P::ConquerPoint>("ConquerPoint"),
        intCol<&P::DefeatPoint>("DefeatPoint"),
    };
    return columns.setup(ctx, *rec, *slot);
}

void new_battle_point_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    setCtxContinuation(ctx, false);
    BattlePointEntry rec;
    fillRow(ctx, &rec, setup_battle_point_entry);
    if (rec.RangeTop < rec.RangeBottom) {
        engine::log("invalid entry, bottom:%d, top:%d\n", rec.RangeBottom, rec.RangeTop);
        return;
    }
    // Kept as a range: the lookup answers as if every difference in it were its own key, with an
    // earlier row winning where ranges overlap, without one entry per difference.
    if (rec.RangeTop > rec.RangeBottom) g_battlePoints.push_back(rec);
}

void purgeBattlePointTable() { g_battlePoints.clear(); }

bool loadBattlePointTable(const char* dir) {
    purgeBattlePointTable();
    return loadTable(dir, "battle_point.csv", new_battle_point_callback);
}

void dump_res_battle_point_table() {
    for (auto& row : g_battlePoints) (void)row;
}

BattlePointEntry* findBattlePoint(uint32_t a, uint32_t b) {
    auto d = static_cast<int32_t>(a - b);
    for (auto& row : g_battlePoints) {
        if (row.RangeBottom <= d && d < row.RangeTop) return &row;
    }
    return nullptr;
}

}  // namespace Game
