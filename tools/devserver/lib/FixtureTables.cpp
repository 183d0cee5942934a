// Reads the few columns of the shipped tables that the village builder needs, with the client's
// CSV reader and column sets but into the server's own records.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "Base/GameTypes.h"
#include "DataManager/CSVLoader.h"
#include "DataManager/NameTables.h"
#include "VillageFixture.h"

namespace devserver {

namespace {

using Game::ColumnSet;
using Game::Continuation;
using Game::EmptyCell;

// One building level as the column set fills it. Everything stays 32-bit here; load() narrows the
// small fields through byte() when it copies the row.
struct BuildingRow {
    uint32_t type = 0, level = 0, hallLevel = 0, width = 0, height = 0;
    uint32_t days = 0, hours = 0, minutes = 0, seconds = 0;
    uint32_t maxGold = 0, maxElixir = 0, resourceMax = 0, ammo = 0, housing = 0;
};

// The quota columns of townhall_levels.csv and the building type each counts.
struct QuotaColumn {
    const char* name;
    uint8_t type;
};
// An entry's position is also its slot in HallRow::counts: hallColumns() writes the slot and
// load() reads it back to find the building type. Adding a line here is therefore enough to carry
// another quota through. The town hall has no column, so load() sets its quota itself.
constexpr QuotaColumn kQuotaColumns[] = {
    {"Troop Housing", Game::kBuildingArmyCamp},
    {"Gold Storage", Game::kBuildingGoldStorage},
    {"Elixir Storage", Game::kBuildingElixirStorage},
    {"Gold Collector", Game::kBuildingGoldCollector},
    {"Elixir Collector", Game::kBuildingElixirCollector},
    {"Barrack", Game::kBuildingBarrack},
    {"Cannon", Game::kBuildingCannon},
    {"Wall", Game::kBuildingWall},
    {"Archer Tower", Game::kBuildingArcherTower},
    {"Wizard Tower", Game::kBuildingWizardTower},
    {"Air Defense", Game::kBuildingAirDefense},
    {"Mortar", Game::kBuildingMortar},
    {"Alliance Castle", Game::kBuildingClanCastle},
    {"Worker Building", Game::kBuildingBuilderHut},
    {"Laboratory", Game::kBuildingLaboratory},
    {"Tesla Tower", Game::kBuildingTeslaTower},
    {"Spell Forge", Game::kBuildingSpellForge},
    {"Bow", Game::kBuildingXBow},
    {"Hero Throne", Game::kBuildingHeroThrone},
};
constexpr size_t kQuotaCount = std::size(kQuotaColumns);

// One hall level with its quotas; counts[i] belongs to kQuotaColumns[i].
struct HallRow {
    uint32_t level = 0;
    uint32_t counts[kQuotaCount] = {};
};

// An obstacle and its size. startMonth is read only so that load() can leave out the rows where it
// is not 0.
struct ObstacleRow {
    uint32_t type = 0, width = 0, height = 0, startMonth = 0;
};

struct TroopRow {
    uint32_t type = 0, level = 0, housing = 0, barrackLevel = 0, laboratoryLevel = 0;
};

// One level of one hero. The last five fields go by position into the limits list, so their order
// has to match the one used for a card's extras.
struct HeroRow {
    uint32_t type = 0, level = 0, maxHp = 0, upgradeCost = 0;
    uint32_t damage = 0, hp = 0, resource = 0, defense = 0, hero = 0;  // the extras' limits
};

// One card. exp matters for kind 2, while the five extras are what a training book adds, in the
// same order as the hero limits.
struct CardRow {
    uint32_t id = 0, kind = 0, exp = 0;
    uint32_t damage = 0, hp = 0, resource = 0, defense = 0, hero = 0;  // what a book adds
};

// "pro" books and "exp" cards.
uint32_t cardKind(const char* word) {
    // A null word becomes an empty string first, because building a std::string from a null
    // pointer is undefined. Other words give kind 0, and such cards are still loaded.
    const std::string w = word ? word : "";
    return w == "pro" ? 1 : w == "exp" ? 2 : 0;
}

// The set is built on the first call and then shared, so the returned reference stays valid for
// the collector that keeps a pointer to it. The other column functions work the same way.
const ColumnSet<BuildingRow>& buildingColumns() {
    using B = BuildingRow;
    static const auto cols = ColumnSet<B>()
                                 .word("TID", &B::type, Game::hash_building_type)
                                 .integer("Level", &B::level)
                                 .integer("TownHallLevel", &B::hallLevel)
                                 .integer("Width", &B::width)
                                 .integer("Height", &B::height)
                                 .integer("BuildTimeD", &B::days)
                                 .integer("BuildTimeH", &B::hours)
                                 .integer("BuildTimeM", &B::minutes)
                                 .integer("BuildTimeS", &B::seconds)
                                 .integer("MaxStoredGold", &B::maxGold)
                                 .integer("MaxStoredElixir", &B::maxElixir)
                                 .integer("ResourceMax", &B::resourceMax)
                                 .integer("AmmoCount", &B::ammo)
                                 .integer("HouseingSpace", &B::housing);
    return cols;
}

const ColumnSet<HallRow>& hallColumns() {
    // The quota columns come from a loop, so a lambda called on the spot builds the whole set
    // inside the one-time initialisation of the static.
    static const auto cols = [] {
        ColumnSet<HallRow> c;
        c.integer("Level", &HallRow::level, EmptyCell::Keep);
        for (size_t i = 0; i < kQuotaCount; ++i) {
            c.custom(
                kQuotaColumns[i].name, Game::kCSVTypeInt,
                [i](HallRow& e, const Game::field_struct* s) {
                    e.counts[i] = s ? static_cast<uint32_t>(s->value.i) : 0;
                },
                EmptyCell::Keep);
        }
        return c;
    }();
    return cols;
}

const ColumnSet<ObstacleRow>& obstacleColumns() {
    using O = ObstacleRow;
    static const auto cols = ColumnSet<O>()
                                 .word("EnglishName", &O::type, Game::hash_obstacle_type)
                                 .integer("Width", &O::width)
                                 .integer("Height", &O::height)
                                 .integer("StartTimeMonth", &O::startMonth);
    return cols;
}

const ColumnSet<TroopRow>& troopColumns() {
    using T = TroopRow;
    static const auto cols = ColumnSet<T>()
                                 .word("TID", &T::type, Game::hash_character_type)
                                 .integer("Level", &T::level)
                                 .integer("HouseingSpace", &T::housing)
                                 .integer("BarrackLevel", &T::barrackLevel)
                                 .integer("LaboratoryLevel", &T::laboratoryLevel);
    return cols;
}

const ColumnSet<HeroRow>& heroColumns() {
    using H = HeroRow;
    static const auto cols = ColumnSet<H>()
                                 .integer("Id", &H::type, EmptyCell::Keep)
                                 .integer("Level", &H::level)
                                 .integer("Maxhp", &H::maxHp)
                                 .integer("UpgradeCost", &H::upgradeCost)
                                 .integer("ExtraDamageLimit", &H::damage)
                                 .integer("ExtraHitPointLimit", &H::hp)
                                 .integer("ExtraDamageResourceLimit", &H::resource)
                                 .integer("ExtraDamageDefenseLimit", &H::defense)
                                 .integer("ExtraDamageHeroLimit", &H::hero);
    return cols;
}

struct PayRow {
    uint32_t buyId = 0, gems = 0;
};

const ColumnSet<PayRow>& payColumns() {
    static const auto cols =
        ColumnSet<PayRow>().integer("BuyId", &PayRow::buyId).integer("BuyGemNumber", &PayRow::gems);
    return cols;
}

const ColumnSet<CardRow>& cardColumns() {
    using C = CardRow;
    static const auto cols = ColumnSet<C>()
                                 .integer("Id", &C::id)
                                 .word("Type", &C::kind, cardKind)
                                 .integer("Exp", &C::exp)
                                 .integer("ExtraDamage", &C::damage)
                                 .integer("ExtraHitPoint", &C::hp)
                                 .integer("ExtraDamageResource", &C::resource)
                                 .integer("ExtraDamageDefense", &C::defense)
                                 .integer("ExtraDamageHero", &C::hero);
    return cols;
}

// The rows of one file being read; the reader's row function is a plain function, so the
// collector of the current load is reached through a per-thread pointer.
template <class Row>
struct Collector {
    // Points at the shared static set and does not own it.
    const ColumnSet<Row>* columns;
    Continuation continuation;
    // Decides whether a built row has the key that makes it a record.
    bool (*keyed)(const Row&);
    std::vector<std::unique_ptr<Row>> rows;
    // Being a static member of a template, this is one pointer per row type and per thread. Loads
    // on different threads don't disturb each other, but a second load of the same row type
    // started inside a running one would replace it.
    static inline thread_local Collector* current = nullptr;

    // Called by the reader for a row; readRows() must have set `current` before parsing starts,
    // since it is used without a check. A null result from buildRow() is skipped.
    static void onRow(Game::context_event* ctx) {
        Collector* c = current;
        auto row = Game::buildRow(ctx, *c->columns, c->continuation);
        // A row without its key is dropped; the previous record stays the previous.
        if (row && c->keyed(*row)) Game::appendRow(ctx, c->rows, std::move(row));
    }
};

// The default key test, for row types with a `type` field: a row whose type is still 0 is refused.
// Rows without that field need their own test passed to readRows().
template <class Row>
bool typed(const Row& r) {
    return r.type != 0;
}

// Reads one file into `out`. A file that can't be opened, a failed parse and a file without a
// single keyed row all give false, with the path in `error` when the caller passed one.
template <class Row>
bool readRows(const std::string& dir, const char* file, const ColumnSet<Row>& columns,
              Continuation continuation, std::vector<std::unique_ptr<Row>>& out, std::string* error,
              bool (*keyed)(const Row&) = typed<Row>) {
    std::ifstream in(dir + "/" + file, std::ios::binary);
    // The extra parentheses around the first iterator keep this a variable definition; without
    // them it would be parsed as a function declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Collector<Row> collector{&columns, continuation, keyed, {}};
    // Set just before the parse and cleared right after it, because the collector is a local that
    // ends with this call.
    Collector<Row>::current = &collector;
    auto ctx = Game::newContext(&Collector<Row>::onRow);
    // The order matters: empty data is turned away before the parser sees it, and the rows are
    // counted only after a successful parse.
    bool ok =
        !data.empty() && Game::parseCSVData(data.data(), data.size(), ctx.get()) && !collector.rows.empty();
    Collector<Row>::current = nullptr;
    if (!ok && error) *error = dir + "/" + file;
    // Moved out on failure too, so whatever `out` held before is replaced in either case.
    out = std::move(collector.rows);
    return ok;
}

// Clamps instead of wrapping: 300 becomes 255, where a plain cast would give 44.
uint8_t byte(uint32_t v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

}  // namespace

// Clears the old contents, reads all the files into local rows, and only then fills the members. A
// failure in any file therefore returns with the tables empty, not half filled. Pointers handed
// out by the lookups before a reload must not be used after it.
bool FixtureTables::load(const std::string& csvDir, std::string* error) {
    *this = {};
    std::vector<std::unique_ptr<BuildingRow>> buildingRows;
    std::vector<std::unique_ptr<HallRow>> hallRows;
    std::vector<std::unique_ptr<ObstacleRow>> obstacleRows;
    std::vector<std::unique_ptr<TroopRow>> troopRows;
    std::vector<std::unique_ptr<HeroRow>> heroRows;
    if (!readRows(csvDir, "buildings.csv", buildingColumns(), Continuation::Yes, buildingRows, error))
        return false;
    if (!readRows(csvDir, "obstacles.csv", obstacleColumns(), Continuation::No, obstacleRows, error))
        return false;
    if (!readRows(csvDir, "characters.csv", troopColumns(), Continuation::Yes, troopRows, error))
        return false;
    if (!readRows(csvDir, "hero.csv", heroColumns(), Continuation::Yes, heroRows, error)) return false;
    std::vector<std::unique_ptr<CardRow>> cardRows;
    auto carded = [](const CardRow& r) { return r.id != 0; };
    // The plus sign turns the lambda into a plain function pointer. Row is deduced from this
    // argument as well, and a lambda object would make that deduction fail.
    if (!readRows(csvDir, "card.csv", cardColumns(), Continuation::No, cardRows, error, +carded))
        return false;
    std::vector<std::unique_ptr<PayRow>> payRows;
    auto paid = [](const PayRow& r) { return r.buyId != 0; };
    if (!readRows(csvDir, "android_pay.csv", payColumns(), Continuation::No, payRows, error, +paid))
        return false;
    // Level 0 would be a hall that does not exist, so such rows are dropped and quotas gets no
    // entry for them.
    auto levelled = [](const HallRow& r) { return r.level != 0; };
    if (!readRows(csvDir, "townhall_levels.csv", hallColumns(), Continuation::Yes, hallRows, error,
                  +levelled))
        return false;

    for (const auto& r : buildingRows) {
        Level l;
        l.level = byte(r->level);
        l.hallLevel = byte(r->hallLevel);
        l.width = byte(r->width);
        l.height = byte(r->height);
        // The four time columns add up to seconds: 1 day, 2 hours and 30 minutes give 86400 + 7200
        // + 1800 = 95400.
        l.buildSeconds = r->days * 86400 + r->hours * 3600 + r->minutes * 60 + r->seconds;
        l.maxGold = r->maxGold;
        l.maxElixir = r->maxElixir;
        l.resourceMax = r->resourceMax;
        l.ammo = r->ammo;
        l.housing = byte(r->housing);
        // Creates the type's list if it is new. The reference is taken before the duplicate check,
        // which only looks things up and adds nothing to the map.
        auto& levels = buildings[byte(r->type)];
        if (building(byte(r->type), l.level)) continue;  // a duplicate row: the first one holds
        levels.push_back(l);
    }
    // Puts each list in ascending level order, whatever order the file had. The lookups below scan
    // the whole list and do not depend on it.
    for (auto& [type, levels] : buildings)
        std::sort(levels.begin(), levels.end(),
                  [](const Level& a, const Level& b) { return a.level < b.level; });
    for (const auto& r : hallRows) {
        auto& q = quotas[r->level];
        // No column counts the town hall, so each hall level is given exactly one. A later row for
        // the same hall level overwrites the counts of the earlier one.
        q[Game::kBuildingTownHall] = 1;
        for (size_t i = 0; i < kQuotaCount; ++i) q[kQuotaColumns[i].type] = r->counts[i];
    }
    for (const auto& r : obstacleRows)
        if (r->startMonth == 0) obstacles.push_back({byte(r->type), byte(r->width), byte(r->height)});
    for (const auto& r : troopRows)
        troops.push_back({byte(r->type), byte(r->level), byte(r->housing), byte(r->barrackLevel),
                          byte(r->laboratoryLevel)});
    // The limits are stored as damage, hit points, resources, defences, heroes. heroAnswer()
    // indexes them with the strengthen kind less one: kind 3 reads index 2, the resource limit.
    // Reordering them would silently train against the wrong limit.
    for (const auto& r : heroRows)
        heroes.push_back({byte(r->type),
                          byte(r->level),
                          r->maxHp,
                          r->upgradeCost,
                          {r->damage, r->hp, r->resource, r->defense, r->hero}});
    for (const auto& r : payRows) gemPacks.emplace(r->buyId, r->gems);
    // The extras follow the order of the hero limits, because heroAnswer() uses one index for both
    // lists.
    for (const auto& r : cardRows)
        cards.push_back({r->id, r->kind, r->exp, {r->damage, r->hp, r->resource, r->defense, r->hero}});
    return true;
}

// Matches type and level exactly. The nullptr for a level beyond the last row is what ends the
// level-up loop in addExperience() and refuses an experience card at the top level. The pointer
// leads into `heroes`, so it lasts until the next load.
const FixtureTables::Hero* FixtureTables::hero(uint32_t type, uint32_t level) const {
    for (const Hero& h : heroes)
        if (h.type == type && h.level == level) return &h;
    return nullptr;
}

// Returns nullptr for an unknown id, and for 0, since load() drops cards without an id.
const FixtureTables::Card* FixtureTables::card(uint32_t id) const {
    for (const Card& c : cards)
        if (c.id == id) return &c;
    return nullptr;
}

// Also used by load() to spot duplicates while the lists are still unsorted, so it has to stay a
// plain scan; a binary search would miss entries there.
const FixtureTables::Level* FixtureTables::building(uint8_t type, uint8_t level) const {
    auto it = buildings.find(type);
    if (it == buildings.end()) return nullptr;
    for (const Level& l : it->second)
        if (l.level == level) return &l;
    return nullptr;
}

// An unknown hall level and a type without a quota column both give 0, so a caller can't tell them
// from a real quota of 0.
uint32_t FixtureTables::quota(uint32_t hallLevel, uint8_t type) const {
    auto it = quotas.find(hallLevel);
    if (it == quotas.end()) return 0;
    auto q = it->second.find(type);
    return q == it->second.end() ? 0 : q->second;
}

// The highest level of a type that the given hall allows, or 0 when there is none. If levels 1, 2
// and 3 need halls 1, 3 and 5, hall 4 gives 2.
uint8_t FixtureTables::topLevel(uint8_t type, uint32_t hallLevel) const {
    auto it = buildings.find(type);
    if (it == buildings.end()) return 0;
    // The town hall's own rows name the hall they are upgraded from: its level is the hall level.
    if (type == Game::kBuildingTownHall) {
        const uint8_t level = static_cast<uint8_t>(hallLevel);
        // Applying the general rule to the town hall would pick a level one too high, so the hall
        // level itself is the answer, provided the table has a row for it.
        return building(type, level) ? level : 0;
    }
    uint8_t top = 0;
    for (const Level& l : it->second)
        if (l.hallLevel <= hallLevel && l.level > top) top = l.level;
    return top;
}

}  // namespace devserver
