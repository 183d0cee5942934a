/*
 * Loads four CSV tables into containers at file scope and answers lookups on them. A load function
 * purges its container, then gives loadCSVFile a row callback; the callback runs as rows are
 * parsed, fills a record through a column set and stores it under a key or, for battle points, in
 * a list. Buildings need one more step, a text conversion that has to follow the parse. The
 * containers are plain globals without a lock, and the building, hall and battle-point lookups
 * hand out pointers into them, so a purge or reload must not overlap with a reader and ends the
 * life of pointers fetched before.
 */
#include "DataManager/BuildingTable.h"

#include "Base/Coordinates.h"
#include "DataManager/TableCommon.h"

namespace Game {

using namespace table;

namespace {

using B = BuildingEntry;
using H = HallLevelEntry;

// Ordered by key(TID, Level), so a walk goes by type and then by level. The records sit behind
// unique_ptr, so their addresses survive later insertions but not a purge.
BuildingTable g_buildings;
HallLevelTable g_hallLevels;
// Maps a level straight to its points: a row has just these two numbers, so no record is kept.
std::map<uint32_t, uint32_t> g_expLevels;
std::vector<BattlePointEntry> g_battlePoints;  // file order; the first range holding a difference wins

// Ties header names of the file to members of the record. The strings have to match the header
// cells, apart from letter case, which the loader's hash ignores; a member can be renamed freely,
// a string only together with the file.
const ColumnSet<B>& buildingColumns() {
    // A function-local static is built on the first call, so it does not depend on the order in
    // which globals of other sources are initialised, and later rows reuse the same set.
    static const auto columns = ColumnSet<B>()
                                    .integer("BuildCost", &B::BuildCost)
                                    .word("TID", &B::TID, hash_building_type)
                                    .text("English Name", &B::EnglishName)
                                    .text("Name", &B::Name)
                                    .word("BuildingClass", &B::BuildingClass, hash_building_class)
                                    .integer("Level", &B::Level)
                                    .integer("Exp", &B::Exp)
                                    .integer("DestructionXP", &B::DestructionXP)
                                    .text("ShopIcon", &B::ShopIcon)
                                    .integer("BuildTimeD", &B::BuildTimeD)
                                    .integer("BuildTimeH", &B::BuildTimeH)
                                    .integer("BuildTimeM", &B::BuildTimeM)
                                    .integer("BuildTimeS", &B::BuildTimeS)
                                    .word("BuildResource", &B::BuildResource, hash_res_type)
                                    .integer("TownHallLevel", &B::TownHallLevel)
                                    .integer("Width", &B::Width)
                                    .integer("Height", &B::Height)
                                    .integer("MaxStoredGold", &B::MaxStoredGold)
                                    .integer("MaxStoredElixir", &B::MaxStoredElixir)
                                    .boolean("Bunker", &B::Bunker)
                                    .integer("HouseingSpace", &B::HouseingSpace)
                                    .word("ProducesResource", &B::ProducesResource, hash_res_type)
                                    .integer("ResourcePerHour", &B::ResourcePerHour)
                                    .integer("ResourceMax", &B::ResourceMax)
                                    .integer("ResourceIconLimit", &B::ResourceIconLimit)
                                    .integer("UnitProduction", &B::UnitProduction)
                                    .boolean("UpgradesUnits", &B::UpgradesUnits)
                                    .integer("HitPoints", &B::HitPoints)
                                    .integer("AttackRange", &B::AttackRange)
                                    .boolean("AltAttackMode", &B::AltAttackMode)
                                    .integer("AltAttackRange", &B::AltAttackRange)
                                    .integer("AttackSpeed", &B::AttackSpeed)
                                    .integer("Damage", &B::Damage)
                                    .integer("PreferredTargetDamageMod", &B::PreferredTargetDamageMod)
                                    // Recognised (their type is checked) but stored nowhere.
                                    .custom("PreferredTarget", kCSVTypeString, [](B&, const field_struct*) {})
                                    .custom("AttackEffect", kCSVTypeString, [](B&, const field_struct*) {})
                                    .text("DestroyEffect", &B::DestroyEffect)
                                    .text("HitEffect", &B::HitEffect)
                                    .text("CollectResourceEffect", &B::CollectResourceEffect)
                                    .text("BuildingFinishEffect", &B::BuildingFinishEffect)
                                    .integer("BuildingW", &B::BuildingW)
                                    .integer("BuildingH", &B::BuildingH)
                                    .boolean("AirTargets", &B::AirTargets)
                                    .boolean("GroundTargets", &B::GroundTargets)
                                    .boolean("AltAirTargets", &B::AltAirTargets)
                                    .boolean("AltGroundTargets", &B::AltGroundTargets)
                                    .integer("MinAttackRange", &B::MinAttackRange)
                                    .integer("DamageRadius", &B::DamageRadius)
                                    .boolean("PushBack", &B::PushBack)
                                    .boolean("Hidden", &B::Hidden)
                                    .integer("TriggerRadius", &B::TriggerRadius)
                                    .text("Description", &B::Description)
                                    .text("Sprite", &B::Sprite)
                                    .text("Relic", &B::Relic)
                                    .text("Shadow", &B::Shadow)
                                    .real("ShadowScale", &B::ShadowScale)
                                    .integer("AmmoCount", &B::AmmoCount)
                                    .word("AmmoResource", &B::AmmoResource, hash_res_type)
                                    .integer("AmmoCost", &B::AmmoCost)
                                    .integer("UnitOnTopLevel", &B::UnitOnTopLevel)
                                    .word("RepairResource", &B::RepairResource, hash_res_type)
                                    .integer("RepairCost", &B::RepairCost)
                                    .text("Projectile", &B::Projectile)
                                    .text("Tips1", &B::Tips1)
                                    .text("Tips2", &B::Tips2)
                                    .real("BaseScale", &B::BaseScale)
                                    .real("BuildingScale", &B::BuildingScale);
    return columns;
}

// Built once like buildingColumns(). Level is among the kept fields too, so a row with an empty
// level cell carries the level of the row above.
const ColumnSet<H>& hallColumns() {
    // This table never clears a field: an empty cell keeps the row above.
    static const auto columns = ColumnSet<H>()
                                    .integer("Level", &H::Level, EmptyCell::Keep)
                                    .integer("Match Cost", &H::MatchCost, EmptyCell::Keep)
                                    .integer("Troop Housing", &H::TroopHousing, EmptyCell::Keep)
                                    .integer("Gold Storage", &H::GoldStorage, EmptyCell::Keep)
                                    .integer("Elixir Storage", &H::ElixirStorage, EmptyCell::Keep)
                                    .integer("Gold Collector", &H::GoldCollector, EmptyCell::Keep)
                                    .integer("Elixir Collector", &H::ElixirCollector, EmptyCell::Keep)
                                    .integer("Barrack", &H::Barrack, EmptyCell::Keep)
                                    .integer("Cannon", &H::Cannon, EmptyCell::Keep)
                                    .integer("Wall", &H::Wall, EmptyCell::Keep)
                                    .integer("Archer Tower", &H::ArcherTower, EmptyCell::Keep)
                                    .integer("Wizard Tower", &H::WizardTower, EmptyCell::Keep)
                                    .integer("Air Defense", &H::AirDefense, EmptyCell::Keep)
                                    .integer("Mortar", &H::Mortar, EmptyCell::Keep)
                                    .integer("Alliance Castle", &H::AllianceCastle, EmptyCell::Keep)
                                    .integer("Ejector", &H::Ejector, EmptyCell::Keep)
                                    .integer("Superbomb", &H::Superbomb, EmptyCell::Keep)
                                    .integer("Worker Building", &H::WorkerBuilding, EmptyCell::Keep)
                                    .integer("Laboratory", &H::Laboratory, EmptyCell::Keep)
                                    .integer("Tesla Tower", &H::TeslaTower, EmptyCell::Keep)
                                    .integer("Spell Forge", &H::SpellForge, EmptyCell::Keep)
                                    .integer("Bow", &H::Bow, EmptyCell::Keep)
                                    .integer("Hero Throne", &H::HeroThrone, EmptyCell::Keep);
    return columns;
}

// Packs type and level into one number: type 3, level 2 gives 3 x 65536 + 2 = 196610. Level must
// stay below 65536 or it would run into the type bits; the 8-bit fields of BuildingEntry keep to
// that.
uint32_t key(uint32_t type, uint32_t level) { return (type << 16) | level; }

}  // namespace

// ---- buildings ----

const char* BuildingEntry::getName() const { return englishShown() ? EnglishName : Name; }
// The language is asked at each call, so a switch shows without a reload. The pointer leads into
// the record's own string and is good only while that string is unchanged and the record is alive.
const char* BuildingEntry::getTips() const { return englishShown() ? Tips2.c_str() : Tips1.c_str(); }

// Origin is the corner with the smallest x and y, not the centre.
bool BuildingEntry::isTilePosInBuilding(const Base::IntPoint2D& origin, const Base::IntPoint2D& cell) const {
    // The far edge is excluded, so neighbours that touch do not share a cell: origin x 10 with
    // Width 3 covers 10, 11 and 12, and 13 already belongs to the next building. A Width or Height
    // of 0 covers nothing.
    return origin.x <= cell.x && cell.x < origin.x + Width && origin.y <= cell.y &&
           cell.y < origin.y + Height;
}

// A wider test than isTilePosInBuilding: it reaches one footprint size to both sides of origin.
bool BuildingEntry::isWallTilePosInBuilding(const Base::IntPoint2D& origin,
                                            const Base::IntPoint2D& cell) const {
    // Both edges are included, so the span is 2 x Width + 1 cells: origin x 10 with Width 1
    // accepts 9, 10 and 11. With Width and Height 0 just the origin cell itself passes.
    return origin.x - Width <= cell.x && cell.x <= origin.x + Width && origin.y - Height <= cell.y &&
           cell.y <= origin.y + Height;
}

// Gives the map position of the middle of the footprint when its origin is at cell.
engine::Vec2 BuildingEntry::getMapPostionOfBuilding(const Base::IntPoint2D& cell) const {
    // Working in half cells keeps the middle of an odd size a whole number: cell x 4 with Width 3
    // gives 2 x 4 + 3 = 11 half cells, which is 5.5 cells. Halving before the call would lose the
    // half.
    return transformSmallTilePosToMapPos(Base::IntPoint2D(2 * cell.x + Width, 2 * cell.y + Height));
}

Base::IntPoint2D BuildingEntry::calculateTilePosByOffsetCounts(const Base::IntPoint2D&,
                                                               const Base::IntPoint2D&) const {
    return Base::IntPoint2D(0, 0);
}

// A plain function around the column set, so that keyedRow can be handed something to call while
// the set itself stays private to this source.
bool setup_building_entry(context_event* ctx, BuildingEntry* rec, unsigned slot) {
    return buildingColumns().setup(ctx, *rec, slot);
}

// Row callback for "buildings.csv". The loader calls it at the end of a row, while the cells of
// that row are still in ctx.
void new_building_callback(context_event* ctx) {
    // The lambdas supply what is special to this table: a row counts as valid when TID is not 0,
    // its key joins TID and Level, and a clash of keys is logged with both parts.
    // Continuation::Yes marks this as a table whose rows may build on the row before, unlike
    // battle points.
    keyedRow<BuildingEntry>(
        ctx, Continuation::Yes, g_buildings, setup_building_entry, [](const B& r) { return r.TID != 0; },
        "found invalid building entry\n", [](const B& r) { return key(r.TID, r.Level); },
        [](const B& r) { engine::log("duplicate building id:%d, level:%d\n", r.TID, r.Level); });
}

// Turns the GB2312 texts into UTF-8 in place. Run it once per load: a second pass would take the
// UTF-8 bytes for GB2312 and either garble them or log a failure.
void convert_building_table() {
    for (auto& [k, b] : g_buildings) {
        // The three fields converted here are the non-English ones; EnglishName and Tips2 stay as
        // read. A field that fails to convert keeps its bytes and does not stop the others.
        convertTextField(b->Name);
        convertTextField(b->Description);
        convertTextField(b->Tips1);
    }
}

// Destroys the records, so a BuildingEntry pointer still held elsewhere dangles afterwards.
void purgeBuildingTable() { g_buildings.clear(); }

// Returns false when the file cannot be read or parsed. The old table is gone by then, so a failed
// load leaves it empty or holding just the rows read before the error.
bool loadBuildingTable(const char* dir) {
    purgeBuildingTable();
    bool ok = loadCSVFile(dir, "buildings.csv", new_building_callback);
    // Done even when ok is false, so that rows stored before a parse error are not left in GB2312.
    // It has to wait for the parse, since it walks the stored records.
    convert_building_table();
    return ok;
}

// Logs in key order. The name printed follows the language shown at that moment, because it comes
// from getName().
void dump_res_building_table() {
    for (auto& [k, b] : g_buildings) {
        engine::log("building entry, id:%d, name:%s, level:%d, UnitProduction:%d\n", b->TID, b->getName(),
                    b->Level, b->UnitProduction);
    }
}

BuildingEntry* findBuilding(uint32_t type, uint8_t level) {
    // Widened to 32 bits so that it can be packed and compared without a cast.
    uint32_t lv = level == 0 ? 1 : level;
    // The predicate checks the record against the full type. In key() the shift drops the upper 16
    // bits, so type 65539 packs to the same number as type 3; comparing TID with type tells the
    // two apart.
    return findPacked(g_buildings, type, lv, [&](const B& r) { return r.TID == type && r.Level == lv; });
}

// A view of the live table, not a snapshot: a later load changes what it shows and invalidates
// iterators taken from it.
const BuildingTable& getBuildingTable() { return g_buildings; }

// ---- town-hall levels ----

bool setup_hall_level_entry(context_event* ctx, HallLevelEntry* rec, unsigned slot) {
    return hallColumns().setup(ctx, *rec, slot);
}

// Row callback for "townhall_levels.csv", of the same shape as the building one.
void new_hall_level_callback(context_event* ctx) {
    // Level alone is the key, so no packing is needed, and level 0 is the mark of an invalid row.
    keyedRow<HallLevelEntry>(
        ctx, Continuation::Yes, g_hallLevels, setup_hall_level_entry, [](const H& r) { return r.Level != 0; },
        "found invalid hall level entry\n", [](const H& r) { return r.Level; },
        [](const H& r) { engine::log("duplicate hall level:%d\n", r.Level); });
}

void purgeHallLevelTable() { g_hallLevels.clear(); }

bool loadHallLevelTable(const char* dir) {
    // Emptying first keeps levels of an earlier load from mixing with the new ones or being
    // reported as duplicates.
    purgeHallLevelTable();
    // The records hold numbers only, so no text conversion follows.
    bool ok = loadCSVFile(dir, "townhall_levels.csv", new_hall_level_callback);
    return ok;
}

// Prints just the first five fields of a record, in rising order of level.
void dump_res_hall_level_table() {
    for (auto& [k, h] : g_hallLevels) {
        engine::log("hall level:%d, match_cost:%d, troop housing:%d, gold_storage:%d, elixir_storage:%d\n",
                    h->Level, h->MatchCost, h->TroopHousing, h->GoldStorage, h->ElixirStorage);
    }
}

HallLevelEntry* findHallLevel(uint32_t level) { return findIn(g_hallLevels, level); }

const HallLevelTable& getHallLevelTable() { return g_hallLevels; }

// ---- experience levels ----

bool setup_explevel_entry(context_event* ctx, ExpLevelRow* rec, unsigned slot) {
    // "Name" is a string column that holds the level as a decimal number.
    static const auto columns = ColumnSet<ExpLevelRow>()
                                    .custom("Name", kCSVTypeString,
                                            [](ExpLevelRow& r, const field_struct* s) {
                                                // A missing cell arrives as a null pointer and gives
                                                // level 0, so the text is touched only when s is
                                                // set.
                                                r.level =
                                                    s ? static_cast<uint32_t>(cellNumber(cellText(s))) : 0;
                                            })
                                    .integer("ExpPoints", &ExpLevelRow::points);
    return columns.setup(ctx, *rec, slot);
}

// Row callback for "experience_levels.csv".
void new_explevel_callback(context_event* ctx) {
    // The two member pointers say which field becomes the key and which the value in the map; the
    // ExpLevelRow itself serves only while the row is handled.
    levelNumberRow(ctx, g_expLevels, setup_explevel_entry, &ExpLevelRow::level, &ExpLevelRow::points,
                   "found invalid explevel entry\n", [](const ExpLevelRow& r) {
                       engine::log("duplicate explevel:%d,%d\n", r.level, r.points);
                   });
}

void purgeExpLevelTable() { g_expLevels.clear(); }

// On false the map has already been emptied, as with the other tables.
bool loadExpLevelTable(const char* dir) {
    purgeExpLevelTable();
    return loadCSVFile(dir, "experience_levels.csv", new_explevel_callback);
}

void dump_res_explevel_table() {
    for (auto& [level, exp] : g_expLevels) engine::log("explevel entry, level:%d, exp:%d\n", level, exp);
}

// Looks up level exactly as given, with no step to level + 1, so the row of the current level
// holds the number wanted.
uint32_t findNextLevelExp(uint32_t level) { return numberAt(g_expLevels, level); }

// ---- battle points ----

bool setup_battle_point_entry(context_event* ctx, BattlePointEntry* rec, unsigned slot) {
    using P = BattlePointEntry;
    // The two bounds are signed, and a negative RangeBottom is normal: it covers the case where
    // the first value passed to findBattlePoint is the smaller one.
    static const auto columns = ColumnSet<P>()
                                    .integer("RangeBottom", &P::RangeBottom)
                                    .integer("RangeTop", &P::RangeTop)
                                    .integer("ConquerPoint", &P::ConquerPoint)
                                    .integer("DefeatPoint", &P::DefeatPoint);
    return columns.setup(ctx, *rec, slot);
}

// Row callback for "battle_point.csv". It runs the steps itself instead of using keyedRow, because
// a range has no single key to store it under.
void new_battle_point_callback(context_event* ctx) {
    // Continuation::No: a row stands by itself and takes nothing from the row before. A null
    // result means there is no record to fill for this row.
    auto rec = beginRow<BattlePointEntry>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_battle_point_entry);
    // Reversed bounds are logged and the row is dropped; loading goes on and the load's result is
    // not affected.
    if (rec->RangeTop < rec->RangeBottom) {
        engine::log("invalid entry, bottom:%d, top:%d\n", rec->RangeBottom, rec->RangeTop);
        return;
    }
    // Kept as a range: the lookup answers as if every difference in it were its own key, with an
    // earlier row winning where ranges overlap, without one entry per difference.
    if (rec->RangeTop > rec->RangeBottom) g_battlePoints.push_back(*rec);
}

// Clearing the vector invalidates pointers returned by findBattlePoint.
void purgeBattlePointTable() { g_battlePoints.clear(); }

bool loadBattlePointTable(const char* dir) {
    purgeBattlePointTable();
    return loadCSVFile(dir, "battle_point.csv", new_battle_point_callback);
}

void dump_res_battle_point_table() {
    for (auto& row : g_battlePoints) (void)row;
}

// The order of the arguments matters: swapping a and b flips the sign and usually picks another
// row.
BattlePointEntry* findBattlePoint(uint32_t a, uint32_t b) {
    // The unsigned subtraction wraps and the cast brings the sign back: a = 100, b = 130 gives
    // 4294967266, which becomes -30 and falls in a range such as [-50, 0). This holds while the
    // true difference fits in 32 signed bits.
    auto d = static_cast<int32_t>(a - b);
    // A linear scan in file order; sorting the rows would change which one wins where ranges
    // overlap.
    for (auto& row : g_battlePoints) {
        if (row.RangeBottom <= d && d < row.RangeTop) return &row;
    }
    // Reached for a difference in a gap between ranges or outside them, and for an empty table, so
    // callers must test for null.
    return nullptr;
}

}  // namespace Game
