/*
 * Builds whole villages from a seed and the game's tables, and turns a village into the frames a
 * client loads it from. Builder runs a fixed chain of steps over one generator, one occupancy grid
 * and one village, and each step relies on what the earlier ones placed. newPlayerVillage sets out
 * a small village by hand and draws nothing. villageStream then encodes either kind with the
 * message ids of a role, turning stored durations into clock times where the role needs them, and
 * replayStream joins two such streams with a tape.
 */
#include "VillageFixture.h"

#include <algorithm>
#include <array>

#include "Base/GameTypes.h"

namespace devserver {

namespace {

// The game's generator shape (state x 214013 + 2531011, output state ^ state >> 15): small and
// the same on every host, so a seed names one village everywhere.
class Draw {
public:
    explicit Draw(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        // Unsigned arithmetic wraps at 32 bits, which the generator needs. From seed 0 the state
        // becomes 2531011, its shift by 15 is 77, and the draw is 2530958.
        state_ = state_ * 214013u + 2531011u;
        return state_ ^ (state_ >> 15);
    }
    // lo..hi, both included.
    int between(int lo, int hi) {
        // A range of one value or none returns without drawing, so the generator does not advance.
        // It also keeps the modulo below from being taken by zero.
        if (hi <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
    }
    // Both ends are included, so upTo(4) gives 0 to 4. Like between, it leaves the state alone
    // when there is nothing to choose.
    uint32_t upTo(uint32_t hi) { return hi == 0 ? 0 : next() % (hi + 1); }

private:
    uint32_t state_;
};

// The building area in tiles: -20..19 on both axes.
constexpr int kAreaMin = -20;
constexpr int kAreaSide = 40;
// Building ids count up from 1, so obstacles keep a number range of their own while a village has
// fewer than 1000 buildings.
constexpr uint16_t kFirstObstacleId = 1000;

// Which tiles of the building area are taken.
class Plot {
public:
    bool fits(int x, int y, int w, int h) const {
        // The bounds come first because index is only valid inside the area. A footprint 3 wide
        // fits at x 17, where it covers 17 to 19, but not at 18.
        if (x < kAreaMin || y < kAreaMin || x + w > kAreaMin + kAreaSide || y + h > kAreaMin + kAreaSide)
            return false;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (taken_[index(i, j)]) return false;
        return true;
    }
    // Does no checking of its own: the caller must have had a yes from fits or find for the same
    // footprint, or the writes may leave the grid.
    void take(int x, int y, int w, int h) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) taken_[index(i, j)] = true;
    }
    // A free place for a w x h footprint: random tries, then the first free place in row order.
    bool find(Draw& draw, int w, int h, int& x, int& y) const {
        const int last = kAreaMin + kAreaSide;
        // A crowded plot can use up the 400 tries, two draws each. How many are used depends on
        // what is already placed, so a change to an earlier step shifts the draws that follow.
        for (int attempt = 0; attempt < 400; ++attempt) {
            x = draw.between(kAreaMin, last - w);
            y = draw.between(kAreaMin, last - h);
            if (fits(x, y, w, h)) return true;
        }
        // The out parameters serve as the loop variables, so on success they hold the place found.
        // After a false result they point past the area and must not be used.
        for (y = kAreaMin; y + h <= last; ++y)
            for (x = kAreaMin; x + w <= last; ++x)
                if (fits(x, y, w, h)) return true;
        return false;
    }

private:
    static size_t index(int x, int y) {
        // Row by row from the lower corner: (-20, -20) is 0 and (19, 19) is 39 * 40 + 39 = 1599,
        // the last element.
        return static_cast<size_t>((y - kAreaMin) * kAreaSide + (x - kAreaMin));
    }
    std::array<bool, kAreaSide * kAreaSide> taken_{};
};

int8_t tile(int v) { return static_cast<int8_t>(v); }

// Good for one build, since build moves the village out. It keeps a reference to the tables, which
// must outlive it.
class Builder {
public:
    // The clamp needs a top hall level of at least 1; buildVillage turns away empty tables before
    // it gets here. A requested hall of 0 becomes 1, and one above the tables becomes their
    // highest.
    Builder(const FixtureTables& tables, const VillageFixtureOptions& options, const FixtureRoomToGrow& room)
        : t_(tables),
          draw_(options.seed),
          hall_(std::clamp<uint32_t>(options.hallLevel, 1, tables.topHallLevel())),
          room_(room) {
        v_.hallLevel = hall_;
        v_.player.name = options.name;
    }

    // The order is part of the result. All steps share draw_, so moving one, or adding a draw to
    // it, changes every later step for the same seed. The hall and the rings need their exact
    // tiles and go before the random placements; timers must precede storedValues and army, since
    // a building put back to level 0 holds nothing and houses nobody.
    FixtureVillage build() {
        player();
        townHall();
        wallRings();
        otherKinds();
        looseWalls();
        obstacles();
        timers();
        storedValues();
        army();
        heroes();
        return std::move(v_);
    }

private:
    // A building of `type` at a level near the top the hall allows.
    uint8_t levelFor(uint8_t type) {
        const uint8_t top = t_.topLevel(type, hall_);
        if (type == Game::kBuildingTownHall) return top;
        // With a top level of 5 this draws from 3 to 5; with a top of 1 the range is a single
        // level and nothing is drawn.
        return static_cast<uint8_t>(draw_.between(std::max(1, top - 2), top));
    }

    bool add(uint8_t type, uint8_t level, int x, int y) {
        const FixtureTables::Level* row = t_.building(type, level);
        // Nothing has changed yet when this fails, and no id is used up, so the ids of placed
        // buildings run 1, 2, 3 without gaps.
        if (!row || !plot_.fits(x, y, row->width, row->height)) return false;
        plot_.take(x, y, row->width, row->height);
        FixtureBuilding b;
        b.id = nextId_++;
        b.type = type;
        b.level = level;
        b.x = tile(x);
        b.y = tile(y);
        b.width = row->width;
        b.height = row->height;
        v_.buildings.push_back(b);
        return true;
    }

    void player() {
        // Hall 3 gives a level from 12 to 16. The cap keeps the sum within the byte it is stored
        // in.
        v_.player.level = static_cast<uint8_t>(std::min<uint32_t>(255, 4 * hall_ + draw_.upTo(4)));
        v_.player.exp = static_cast<uint16_t>(draw_.upTo(400));
        // The bands of two halls do not overlap: hall 3 gives 450 to 599 and hall 4 starts at 600.
        v_.player.trophies = static_cast<int32_t>(150 * hall_ + draw_.upTo(149));
        v_.player.gems = static_cast<int32_t>(250 + draw_.upTo(750));
        // Kept as durations, here two to three hours of shield and three hours away; villageStream
        // sets them against the clock when it encodes.
        v_.shieldLeft = 2 * 3600 + draw_.upTo(3600);
        v_.awaySeconds = 3 * 3600;
        v_.player.flags = kLaboratoryUnlocked | kGuideFinished | kCutSceneSeen;
    }

    void townHall() {
        const FixtureTables::Level* row =
            t_.building(Game::kBuildingTownHall, levelFor(Game::kBuildingTownHall));
        if (!row) return;
        // Centres the hall on the origin: one 4 tiles wide starts at -2 and covers -2 to 1, the
        // middle of the area from -20 to 19.
        add(Game::kBuildingTownHall, row->level, -row->width / 2, -row->height / 2);
    }

    // Closed rings round the town hall while the hall's wall quota has room for them.
    void wallRings() {
        const uint8_t level = t_.topLevel(Game::kBuildingWall, hall_);
        if (level == 0) return;
        for (int r : {5, 11}) {
            // A square of side 2r has 4 * 2r - 4 edge tiles: 36 for r = 5 and 84 for r = 11, so
            // both rings together need a quota of 120.
            const uint32_t ring = static_cast<uint32_t>(8 * r - 4);
            // Stops before a ring that cannot be closed. With a quota of 100 the inner 36 are
            // laid, 36 + 84 goes over, and looseWalls gets the remaining 64.
            if (walls() + ring > wallQuota()) break;
            for (int i = -r; i < r; ++i) {
                add(Game::kBuildingWall, level, i, -r);
                add(Game::kBuildingWall, level, i, r - 1);
                // The two rows above already hold the corners, so the columns skip both ends.
                if (i > -r && i < r - 1) {
                    add(Game::kBuildingWall, level, -r, i);
                    add(Game::kBuildingWall, level, r - 1, i);
                }
            }
        }
    }

    // Every other kind up to its quota, the biggest footprints first.
    void otherKinds() {
        struct Kind {
            uint8_t type;
            uint32_t count;
            int area;
        };
        std::vector<Kind> kinds;
        auto quotas = t_.quotas.find(hall_);
        if (quotas == t_.quotas.end()) return;
        for (const auto& [type, count] : quotas->second) {
            if (type == Game::kBuildingTownHall || type == Game::kBuildingWall || count == 0) continue;
            const FixtureTables::Level* row = t_.building(type, 1);
            // A kind needs a level-1 row, which gives the footprint to sort by, and a level this
            // hall allows; otherwise it is left out.
            if (!row || t_.topLevel(type, hall_) == 0) continue;
            const bool short_ =
                std::find(room_.oneShort.begin(), room_.oneShort.end(), type) != room_.oneShort.end();
            // The count is at least 1 here, because zero quotas were skipped above, so taking one
            // off cannot wrap. A kind with a quota of 1 ends up with none.
            kinds.push_back({type, short_ ? count - 1 : count, row->width * row->height});
        }
        // Big footprints need the open ground, so they go first. The sort is stable because many
        // kinds share an area: their order decides which draws they get, and it must not depend on
        // the library's sort.
        std::stable_sort(kinds.begin(), kinds.end(),
                         [](const Kind& a, const Kind& b) { return a.area > b.area; });
        for (const Kind& k : kinds) {
            for (uint32_t n = 0; n < k.count; ++n) {
                const uint8_t level = levelFor(k.type);
                const FixtureTables::Level* row = t_.building(k.type, level);
                int x = 0, y = 0;
                // A building that finds no free place is dropped without a retry, so a crowded
                // village can stay below its quota.
                if (row && plot_.find(draw_, row->width, row->height, x, y)) add(k.type, level, x, y);
            }
        }
    }

    // Straight runs of 3 to 8 walls in free places, until the quota is used or no run fits.
    void looseWalls() {
        const uint8_t level = t_.topLevel(Game::kBuildingWall, hall_);
        if (level == 0) return;
        // The limit on attempts ends the loop when the plot is too full for the quota to be
        // reached.
        for (int attempt = 0; attempt < 800 && walls() < wallQuota(); ++attempt) {
            // The loop condition leaves at least one wall to place. When two are left a draw of 6
            // becomes a run of 2, so the quota is not overshot.
            const int length = std::min<int>(draw_.between(3, 8), static_cast<int>(wallQuota() - walls()));
            const bool across = draw_.next() & 1;
            const int w = across ? length : 1, h = across ? 1 : length;
            const int x = draw_.between(kAreaMin, kAreaMin + kAreaSide - w);
            const int y = draw_.between(kAreaMin, kAreaMin + kAreaSide - h);
            // The run is tested as a whole before any wall is laid, so a blocked one leaves no
            // fragment behind.
            if (!plot_.fits(x, y, w, h)) continue;
            for (int i = 0; i < length; ++i)
                add(Game::kBuildingWall, level, across ? x + i : x, across ? y : y + i);
        }
    }

    void obstacles() {
        // The index draw below uses size() - 1, which would wrap for an empty table.
        if (t_.obstacles.empty()) return;
        const uint32_t count = 12 + draw_.upTo(6);
        uint16_t id = kFirstObstacleId;
        for (uint32_t n = 0; n < count; ++n) {
            const FixtureTables::Obstacle& o =
                t_.obstacles[draw_.upTo(static_cast<uint32_t>(t_.obstacles.size() - 1))];
            int x = 0, y = 0;
            // A miss uses up one of the 12 to 18 turns but no id, so the ids stay consecutive from
            // 1000.
            if (!plot_.find(draw_, o.width, o.height, x, y)) continue;
            plot_.take(x, y, o.width, o.height);
            v_.obstacles.push_back({id++, o.type, tile(x), tile(y), o.width, o.height});
        }
    }

    // One building goes back to a running construction, another gets a running upgrade.
    void timers() {
        // These point into v_.buildings and hold only because nothing is added to or removed from
        // that vector in this step.
        std::vector<FixtureBuilding*> building, upgrading;
        for (FixtureBuilding& b : v_.buildings) {
            if (b.type == Game::kBuildingTownHall || b.type == Game::kBuildingWall ||
                b.type == Game::kBuildingBuilderHut)
                continue;
            const FixtureTables::Level* first = t_.building(b.type, 1);
            // Only kinds whose first level takes time qualify, which also guarantees a total of at
            // least 1 for the draw below.
            if (first && first->buildSeconds > 0) building.push_back(&b);
        }
        if (!building.empty()) {
            FixtureBuilding& b = *building[draw_.upTo(static_cast<uint32_t>(building.size() - 1))];
            const uint32_t total = t_.building(b.type, 1)->buildSeconds;
            // Set before the second pass, which skips level 0, so the same building cannot be
            // under construction and upgrading at once.
            b.level = 0;
            // The time left is between 1 and the total: for 60 seconds the draw is 0 to 59 and the
            // result 1 to 60, so the timer has not run out when it is sent.
            v_.constructions.push_back({b.id, total, 1 + draw_.upTo(total - 1)});
        }
        for (FixtureBuilding& b : v_.buildings) {
            if (b.level == 0 || b.type == Game::kBuildingWall) continue;
            const FixtureTables::Level* next = t_.building(b.type, static_cast<uint8_t>(b.level + 1));
            // The next level must be one this hall allows, otherwise the village would show an
            // upgrade its player could not have started.
            if (next && next->hallLevel <= hall_ && next->buildSeconds > 0) upgrading.push_back(&b);
        }
        if (!upgrading.empty()) {
            FixtureBuilding& b = *upgrading[draw_.upTo(static_cast<uint32_t>(upgrading.size() - 1))];
            const uint32_t total = t_.building(b.type, static_cast<uint8_t>(b.level + 1))->buildSeconds;
            // Leaves roughly a quarter to three quarters of the time: of 100 seconds between 26
            // and 76 remain. Even for the shortest totals the sum does not pass the total.
            v_.upgrades.push_back({b.id, total, total / 4 + 1 + draw_.upTo(total / 2)});
        }
        const size_t huts = v_.count(Game::kBuildingBuilderHut);
        const size_t busy = v_.constructions.size() + v_.upgrades.size();
        v_.player.totalBuilders = static_cast<uint8_t>(huts);
        // There may be fewer huts than running jobs, since the jobs are chosen without looking at
        // the huts; the count then stops at 0 instead of wrapping.
        v_.player.idleBuilders = static_cast<uint8_t>(huts > busy ? huts - busy : 0);
    }

    void storedValues() {
        for (FixtureBuilding& b : v_.buildings) {
            // A building under construction has no row of its own, so the level-1 row stands in.
            // Its value comes out as 0, yet it is still marked as having one and so appears in the
            // values message.
            const FixtureTables::Level* row = t_.building(b.type, b.level == 0 ? 1 : b.level);
            if (!row) continue;
            const bool built = b.level != 0;
            auto part = [&](uint32_t capacity) {
                // Fills a third to five sixths: a capacity of 1500 gives 500 to 1250. An unbuilt
                // store returns 0 without drawing.
                return built ? capacity / 3 + draw_.upTo(capacity / 2) : 0;
            };
            switch (b.type) {
                case Game::kBuildingTownHall: {
                    // Gold in the low half, elixir in the high half, each within 16 bits.
                    const uint32_t gold = part(std::min<uint32_t>(row->maxGold, 0xffff));
                    const uint32_t elixir = part(std::min<uint32_t>(row->maxElixir, 0xffff));
                    // The cap of 0xffff on both capacities matters here: a larger gold amount
                    // would spill into the elixir half. gold() and elixir() take the two apart
                    // again.
                    b.value = gold | elixir << 16;
                    break;
                }
                case Game::kBuildingGoldStorage:
                    b.value = part(row->maxGold);
                    break;
                case Game::kBuildingElixirStorage:
                    b.value = part(row->maxElixir);
                    break;
                case Game::kBuildingGoldCollector:
                case Game::kBuildingElixirCollector:
                    b.value = built ? draw_.upTo(row->resourceMax) : 0;
                    break;
                case Game::kBuildingXBow:
                    b.value = built ? row->ammo : 0;
                    break;
                default:
                    // Leaves the loop body, not just the switch, so kinds without a stored value
                    // never reach the flag below.
                    continue;
            }
            b.hasValue = true;
        }
    }

    // Troop levels the barracks and the laboratory allow, and an army filling most of the camps.
    void army() {
        uint32_t space = 0;
        uint8_t barrack = 0, laboratory = 0;
        for (const FixtureBuilding& b : v_.buildings) {
            if (b.level == 0) continue;
            // The row is there without a check, because add placed the building from the same type
            // and level and the only later change is to level 0, skipped above.
            if (b.type == Game::kBuildingArmyCamp) space += t_.building(b.type, b.level)->housing;
            if (b.type == Game::kBuildingBarrack) barrack = std::max(barrack, b.level);
            if (b.type == Game::kBuildingLaboratory) laboratory = std::max(laboratory, b.level);
        }
        // The map keeps the types in ascending order, so the picks drawn further down and the
        // "first" troop of the two helpers come out the same on each run.
        std::map<uint8_t, const FixtureTables::Troop*> best;  // type -> its highest allowed row
        for (const FixtureTables::Troop& row : t_.troops) {
            // Dragons get no view in a village; builders and farmers are no troops.
            if (row.type < Game::kUnitBarbarian || row.type > Game::kUnitTolvak) continue;
            // A housing of 0 is turned away here because the army's count is a division by it.
            if (row.barrackLevel > barrack || row.laboratoryLevel > laboratory || row.housing == 0) continue;
            // A reference into the map, so a new type starts as a null entry and the next line
            // fills it at once.
            const FixtureTables::Troop*& b = best[row.type];
            if (!b || row.level > b->level) b = &row;
        }
        // Both helpers lower entries of best in place, so they have to run before the levels and
        // the army are read from it. 0 stands for no research.
        const uint8_t researched = laboratory != 0 ? keepOneToResearch(best) : 0;
        if (room_.secondResearch && laboratory != 0) keepOneBelowTop(best, researched);
        for (const auto& [type, row] : best) v_.troopLevels.push_back({type, row->level});
        std::vector<const FixtureTables::Troop*> kinds;
        for (const auto& [type, row] : best) kinds.push_back(row);
        // Four fifths of the housing: camps for 200 are filled up to 160 at most.
        space = space * 4 / 5;
        for (size_t left = std::min<size_t>(4, kinds.size()); left > 0 && space > 0; --left) {
            const size_t pick = draw_.upTo(static_cast<uint32_t>(kinds.size() - 1));
            const FixtureTables::Troop* row = kinds[pick];
            kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(pick));
            // Splits what is left evenly among the kinds still to come. With 160 left for 4 kinds,
            // a troop of housing 5 gets 160 / 4 / 5 = 8 and takes 40, which leaves 120 for three.
            // The last kind may use the whole remainder.
            const uint32_t count = space / static_cast<uint32_t>(left) / row->housing;
            if (count == 0) continue;
            v_.troops.push_back({row->type, row->level, static_cast<uint16_t>(count)});
            space -= count * row->housing;
        }
        // The kinds were picked in random order. No type occurs twice, since each pick was erased
        // from the list, so the order by type is unambiguous.
        std::sort(v_.troops.begin(), v_.troops.end(),
                  [](const TroopRecord& a, const TroopRecord& b) { return a.type < b.type; });
        // A clan castle holds two level-1 barbarians, a clan-mate's gift.
        if (v_.count(Game::kBuildingClanCastle) != 0 && troopRow(Game::kUnitBarbarian, 1))
            v_.clanTroops.push_back({Game::kUnitBarbarian, 1, 2});
        trainingAndResearch(researched);
    }

    const FixtureTables::Troop* troopRow(uint8_t type, int level) const {
        for (const FixtureTables::Troop& r : t_.troops)
            if (r.type == type && r.level == level) return &r;
        return nullptr;
    }

    // The troop the laboratory researches: the first that has a next level; when every troop is at
    // its top, the first one stays a level below it. 0 when none can.
    uint8_t keepOneToResearch(std::map<uint8_t, const FixtureTables::Troop*>& best) const {
        for (const auto& [type, row] : best)
            if (troopRow(type, row->level + 1)) return type;
        for (auto& [type, row] : best) {
            if (const FixtureTables::Troop* lower = troopRow(type, row->level - 1)) {
                // Changes the caller's map, so the troop levels and the army show the lower level
                // too.
                row = lower;
                return type;
            }
        }
        return 0;
    }

    // Another troop than the one researched a level below its top, when one has a lower level.
    void keepOneBelowTop(std::map<uint8_t, const FixtureTables::Troop*>& best, uint8_t researched) const {
        for (auto& [type, row] : best) {
            // Passing over the researched troop leaves a second, different one with a level to
            // gain.
            if (type == researched) continue;
            if (const FixtureTables::Troop* lower = troopRow(type, row->level - 1)) {
                row = lower;
                return;
            }
        }
    }

    // Two troops in training in the first barrack, the army as the template, and the research
    // started ten minutes ago (none of it draws, so the rest stays as it was).
    void trainingAndResearch(uint8_t researched) {
        // Copied after the sort, so the template has the same order by type as the army.
        v_.trainTemplate = v_.troops;
        for (const FixtureBuilding& b : v_.buildings) {
            if (b.type != Game::kBuildingBarrack || b.level == 0 || v_.troops.empty()) continue;
            const TroopRecord& head = v_.troops.front();
            // The queue holds two of the army's first troop, started 5 seconds before the stream's
            // clock; the break after it keeps the other barracks idle.
            v_.trainQueues.push_back({b.id, 5, {{head.type, head.level, 2}}});
            break;
        }
        if (researched != 0) v_.research.push_back({researched, 600});
    }

    // The first hero guards the throne; from hall 6 a second one is kept without a throne.
    void heroes() {
        // 0 can mean no throne because building ids start at 1. A throne still under construction
        // does not count, and a village without a finished one has no heroes.
        uint16_t throne = 0;
        for (const FixtureBuilding& b : v_.buildings)
            if (b.type == Game::kBuildingHeroThrone && b.level != 0) throne = b.id;
        if (throne == 0) return;
        for (uint32_t type : {1u, 2u}) {
            if (type == 2 && hall_ < 6) break;
            const FixtureTables::Hero* row = nullptr;
            for (const FixtureTables::Hero& h : t_.heroes)
                if (h.type == type && h.level <= hall_ && (!row || h.level > row->level)) row = &h;
            if (!row) continue;
            // Zeroed first, so the extra damage and hit point fields that are not set below go out
            // as 0.
            HeroRecord h{};
            h.type = type;
            h.level = row->level;
            h.exp = draw_.upTo(100);
            h.hitPoints = row->maxHp;
            h.throne = type == 1 ? throne : 0;
            v_.heroes.push_back(h);
        }
    }

    // Counts the walls really placed rather than those attempted, so the quota checks stay right
    // when add refuses one.
    uint32_t walls() const { return static_cast<uint32_t>(v_.count(Game::kBuildingWall)); }
    uint32_t wallQuota() const { return t_.quota(hall_, Game::kBuildingWall); }

    // The bits are those documented at UserFields::flags; together they make 1 + 2 + 16 = 19.
    static constexpr uint32_t kLaboratoryUnlocked = 1u << 0;
    static constexpr uint32_t kGuideFinished = 1u << 1;
    static constexpr uint32_t kCutSceneSeen = 1u << 4;

    const FixtureTables& t_;
    Draw draw_;
    uint32_t hall_;
    FixtureRoomToGrow room_;
    Plot plot_;
    FixtureVillage v_;
    uint16_t nextId_ = 1;
};

}  // namespace

// The pointer leads into the vector, so it holds only until buildings are added or removed. Null
// when no building has the id.
const FixtureBuilding* FixtureVillage::building(uint16_t id) const {
    for (const FixtureBuilding& b : buildings)
        if (b.id == id) return &b;
    return nullptr;
}

// Counts buildings under construction too, so a hut or a castle at level 0 is included.
size_t FixtureVillage::count(uint8_t type) const {
    return static_cast<size_t>(std::count_if(buildings.begin(), buildings.end(),
                                             [type](const FixtureBuilding& b) { return b.type == type; }));
}

// What the hall and the storages hold; gold still lying in the collectors is not part of the sum.
uint32_t FixtureVillage::gold() const {
    uint32_t sum = 0;
    for (const FixtureBuilding& b : buildings) {
        if (b.type == Game::kBuildingTownHall) sum += b.value & 0xffff;
        if (b.type == Game::kBuildingGoldStorage) sum += b.value;
    }
    return sum;
}

uint32_t FixtureVillage::elixir() const {
    uint32_t sum = 0;
    for (const FixtureBuilding& b : buildings) {
        // The hall's elixir sits in the high 16 bits, above its gold.
        if (b.type == Game::kBuildingTownHall) sum += b.value >> 16;
        if (b.type == Game::kBuildingElixirStorage) sum += b.value;
    }
    return sum;
}

FixtureVillage buildVillage(const FixtureTables& tables, const VillageFixtureOptions& options,
                            const FixtureRoomToGrow& room) {
    // Tables without a single hall level cannot feed the Builder, so the fixed new-player village
    // takes its place and the seed has no effect.
    if (tables.topHallLevel() == 0) return newPlayerVillage(options.name);
    return Builder(tables, options, room).build();
}

NewPlayerStart guideStart() {
    NewPlayerStart s;
    s.builderHut = true;
    s.armyCamp = true;
    s.storageGold = 1300;  // the level-1 storage holds 1500
    s.gold = 1000;         // the level-1 hall's room
    s.elixir = 1000;
    s.gems = 2000;
    return s;
}

FixtureVillage newPlayerVillage(const std::string& name, const NewPlayerStart& start) {
    FixtureVillage v;
    v.player.name = name;
    v.player.gems = start.gems;
    // A level-1 building of a square footprint at its place, numbered in order.
    auto place = [&v](uint8_t type, uint8_t size, int8_t x, int8_t y) -> FixtureBuilding& {
        FixtureBuilding b;
        // One past the current size, so the hall is 1 and each optional building takes the next
        // number; an id depends on which options are set.
        b.id = static_cast<uint16_t>(v.buildings.size() + 1);
        b.type = type;
        b.level = 1;
        b.width = b.height = size;
        b.x = x;
        b.y = y;
        v.buildings.push_back(b);
        // This reference lasts only until the next call, since push_back may move the vector. Each
        // caller below therefore finishes with its building before placing another.
        return v.buildings.back();
    };
    // These positions are not checked against each other. The hall covers -2 to 1 on both axes,
    // the hut starts at x 4, the camp at y 4 and the storage ends at x -4; a moved or larger
    // building must be kept clear by hand.
    FixtureBuilding& hall = place(Game::kBuildingTownHall, 4, -2, -2);
    if (start.gold != 0 || start.elixir != 0) {
        hall.hasValue = true;
        // The same packing as in storedValues: 1000 gold and 1000 elixir give 1000 + 1000 * 65536
        // = 65537000.
        hall.value = start.gold | static_cast<uint32_t>(start.elixir) << 16;
    }
    if (start.builderHut) {
        // Beside the hall, to its right on the map, with its builder idle.
        place(Game::kBuildingBuilderHut, 2, 4, -1);
        v.player.totalBuilders = v.player.idleBuilders = 1;
    }
    // Below the hall.
    if (start.armyCamp) place(Game::kBuildingArmyCamp, 5, -3, 4);
    if (start.storageGold != 0) {
        // Left of the hall.
        FixtureBuilding& storage = place(Game::kBuildingGoldStorage, 3, -6, -1);
        storage.hasValue = true;
        storage.value = start.storageGold;
    }
    return v;
}

const StreamIds& streamIds(StreamRole role) {
    // A zero means the role has no such message, and villageStream leaves that frame out. The
    // tables are static, so the returned reference stays valid after the call.
    static const StreamIds kHome{0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028,
                                 0x0029, 0x002B, 0x0044, 0x00FF, 0};
    static const StreamIds kMatch{0x0401, 0x0402, 0x0403, 0x0404, 0x0405, 0x0406,
                                  0,      0,      0x0408, 0x040F, 0x0407};
    static const StreamIds kDefender{0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307, 0, 0, 0x030D, 0x030F, 0};
    static const StreamIds kAttacker{0x030A, 0x030B, 0, 0, 0, 0, 0, 0, 0x030C, 0, 0x0308};
    static const StreamIds kVisit{0x0601, 0x0602, 0x0603, 0x0604, 0x0605, 0x0606,
                                  0x0607, 0x0608, 0x0609, 0x060F, 0};
    switch (role) {
        case StreamRole::Home:
            return kHome;
        case StreamRole::Match:
            return kMatch;
        case StreamRole::ReplayDefender:
            return kDefender;
        case StreamRole::ReplayAttacker:
            return kAttacker;
        case StreamRole::Visit:
            return kVisit;
    }
    return kHome;
}

std::vector<StreamFrame> villageStream(const FixtureVillage& v, StreamRole role, const StreamOwner& owner,
                                       uint32_t now, bool withEnd) {
    const StreamIds& ids = streamIds(role);
    const bool home = role == StreamRole::Home;
    std::vector<StreamFrame> frames;
    auto put = [&](uint16_t id, bool any, Bytes payload) {
        // Drops frames the role has no id for and lists with nothing in them. The player record,
        // the buildings and the end frame pass true, so an empty building list is still sent.
        if (id != 0 && any) frames.push_back({id, std::move(payload)});
    };

    // Works on a copy: the village holds neither owner nor clock, so the same one can be streamed
    // for several owners and at different times.
    UserFields u = v.player;
    u.uuid = owner.uuid;
    u.uid = owner.uid;
    // 0 means no shield in the record, so a village without one must not get the current time
    // here.
    u.shieldEnd = v.shieldLeft ? now + v.shieldLeft : 0;
    if (v.awaySeconds != 0) {
        u.logoutTime = now - v.awaySeconds;
        // Puts the last session at one hour. With awaySeconds at 0 both times keep what the player
        // record holds.
        u.loginTime = u.logoutTime - 3600;
    }
    put(ids.userBase, true, userBase(u));

    std::vector<BuildingRecord> buildings;
    for (const FixtureBuilding& b : v.buildings) buildings.push_back({b.id, b.type, b.level, b.x, b.y});
    put(ids.buildings, true, buildingList(buildings));

    std::vector<ObstacleRecord> obstacles;
    for (const FixtureObstacle& o : v.obstacles) obstacles.push_back({o.id, o.type, o.x, o.y});
    put(ids.obstacles, !obstacles.empty(), obstacleList(obstacles));

    // The home village's count-downs start as start times; the others' are the seconds left.
    auto times = [&](const std::vector<FixtureTimer>& timers) {
        // With a total of 100 seconds and 30 left, the home stream carries now - 70 as the start,
        // while another role gets the plain 30.
        std::vector<BuildingValue> out;
        for (const FixtureTimer& t : timers)
            out.push_back({t.building, home ? now - (t.total - t.left) : t.left});
        return out;
    };
    put(ids.constructs, !v.constructions.empty(), buildingValueList(times(v.constructions)));
    put(ids.upgrades, !v.upgrades.empty(), buildingValueList(times(v.upgrades)));

    std::vector<BuildingValue> values;
    for (const FixtureBuilding& b : v.buildings)
        if (b.hasValue) values.push_back({b.id, b.value});
    put(ids.values, !values.empty(), buildingValueList(values));

    put(ids.troops, !v.troops.empty(), troopList(v.troops));
    put(ids.troopLevels, !v.troopLevels.empty(), troopLevelList(v.troopLevels));
    put(ids.clanTroops, !v.clanTroops.empty(), troopList(v.clanTroops));
    // Queues, template and research belong to the home stream alone, so their ids are written out
    // here rather than looked up by role.
    if (home) {
        for (const FixtureVillage::TrainQueue& q : v.trainQueues)
            put(0x002D, true, troopTrainQueue(q.barrack, now - q.startedAgo, q.troops));
        put(0x0042, !v.trainTemplate.empty(), troopList(v.trainTemplate));
        std::vector<ResearchRecord> research;
        for (const FixtureVillage::Research& r : v.research) research.push_back({r.type, now - r.startedAgo});
        put(0x002F, !research.empty(), troopResearchList(research));
    }
    put(ids.heroes, !v.heroes.empty(), heroList(v.heroes));
    // Only the home stream's end carries the clock; the other roles end with an empty frame.
    if (withEnd) put(ids.end, true, home ? endOfStream(now) : Bytes{});
    return frames;
}

std::vector<StreamFrame> replayStream(const FixtureVillage& defender, const StreamOwner& defenderOwner,
                                      const FixtureVillage& attacker, const StreamOwner& attackerOwner,
                                      uint32_t now,
                                      const std::vector<protocol::user_tape_node_record_entry>& tape,
                                      uint32_t seconds) {
    // Both villages are streamed without their end, since the tape has still to follow; the
    // defender's end id, pushed last, closes the whole replay.
    std::vector<StreamFrame> frames =
        villageStream(defender, StreamRole::ReplayDefender, defenderOwner, now, false);
    std::vector<StreamFrame> second =
        villageStream(attacker, StreamRole::ReplayAttacker, attackerOwner, now, false);
    frames.insert(frames.end(), second.begin(), second.end());
    frames.push_back({0x0309, battleTape(seconds, tape)});
    frames.push_back({streamIds(StreamRole::ReplayDefender).end, {}});
    return frames;
}

}  // namespace devserver
