// What the home village does once per login: obstacles grown for the time the player was away,
// a builder per hut (the busy ones sent to their buildings) and the three farmers. Obstacles and
// farmers are placed on the seeded generator, in three rings round the middle of the map.
#include <bitset>
#include <vector>

#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "Protocol/Home.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr uint32_t kGrowPeriodSeconds = 14400;  // one obstacle may grow every four hours away
constexpr size_t kMaxObstaclesToGrowOn = 48;
constexpr int kPlacesTried = 10;
constexpr int kFarmers = 3;

bool within(int v, int bound) { return v >= -bound && v <= bound; }

// A cell of one of three rings round the middle: the inner square (one draw in ten), the band
// round it, or the outer band (four in five). x is drawn before y each time.
Base::IntPoint2D drawRingCell() {
    const int ring = randomBetween(0, 100);
    int x = 0, y = 0;
    if (ring <= 9) {
        x = randomBetween(-5, 5);
        y = randomBetween(-5, 5);
    } else if (ring >= 20) {
        do {
            x = randomBetween(-20, 20);
            y = randomBetween(-20, 20);
        } while (within(x, 11) && within(y, 11));
    } else {
        do {
            x = randomBetween(-11, 11);
            y = randomBetween(-11, 11);
        } while (within(x, 5) && within(y, 5));
    }
    return {x, y};
}

// The ring cells where a footprint of one size was found taken since the grid last changed. A
// long absence gives thousands of attempts; on a crowded map they draw the same few hundred cells
// again and again, and the grid changes only when one of them succeeds.
class TakenRingCells {
public:
    bool known(const ObstacleEntry& e, const Base::IntPoint2D& tile) const {
        const Size* s = find(e);
        return s && s->taken[index(tile)];
    }
    void add(const ObstacleEntry& e, const Base::IntPoint2D& tile) {
        Size* s = find(e);
        if (!s) {
            sizes_.push_back({e.Width, e.Height, {}});
            s = &sizes_.back();
        }
        s->taken[index(tile)] = true;
    }
    void forget() { sizes_.clear(); }

private:
    static constexpr int kReach = 20;  // drawRingCell's bound
    static constexpr int kSide = 2 * kReach + 1;
    struct Size {
        uint8_t width;
        uint8_t height;
        std::bitset<kSide * kSide> taken;
    };
    static size_t index(const Base::IntPoint2D& t) {
        return static_cast<size_t>((t.y + kReach) * kSide + (t.x + kReach));
    }
    const Size* find(const ObstacleEntry& e) const {
        for (const Size& s : sizes_) {
            if (s.width == e.Width && s.height == e.Height) return &s;
        }
        return nullptr;
    }
    Size* find(const ObstacleEntry& e) {
        return const_cast<Size*>(static_cast<const TakenRingCells*>(this)->find(e));
    }
    std::vector<Size> sizes_;
};

}  // namespace

void Village::growObstacle() {
    const uint32_t now = nowtime();
    const uint32_t logout = record_.logoutTime != 0 ? record_.logoutTime : now;
    const uint32_t since = logout < now ? now - logout : 0;
    const uint32_t periods = since / kGrowPeriodSeconds;
    const int number = periods > 0
                           ? randomBetween(1, static_cast<int>(periods))
                           : (static_cast<uint32_t>(randomBetween(0, kGrowPeriodSeconds)) < since ? 1 : 0);
    const ObstacleTable& obstacles = findObstacleTable();
    if (obstacles.empty()) return;
    const bool holiday = checkTodayIsHoliday() && !findHolidayDecorationTable().empty();
    const ObstacleTable& kinds = holiday ? findHolidayDecorationTable() : obstacles;
    // Each attempt counts, whether or not it found a place: every draw is made.
    TakenRingCells taken;
    for (int grown = 0; grown < number && obstacles_.size() <= kMaxObstaclesToGrowOn; ++grown) {
        const uint8_t type =
            kinds[static_cast<size_t>(randomBetween(0, static_cast<int>(kinds.size()) - 1))]->ObstacleType;
        const ObstacleEntry* e = findObstacle(type);
        for (int attempt = 0; attempt < kPlacesTried; ++attempt) {
            const Base::IntPoint2D tile = drawRingCell();
            if (!e || taken.known(*e, tile)) continue;
            if (!checkObstacleOfTilePos(this, e->Width, e->Height, tile)) {
                taken.add(*e, tile);
                continue;
            }
            if (plantObstacle(type, tile)) taken.forget();
            break;
        }
    }
}

bool Village::growObstacle(uint32_t type, const Base::IntPoint2D& tile) {
    if (type > 0xFF || !findObstacle(static_cast<uint8_t>(type))) return false;
    if (!checkObstacleOfTilePos(this, static_cast<unsigned char>(type), tile)) return false;
    return plantObstacle(static_cast<uint8_t>(type), tile);
}

bool Village::plantObstacle(uint8_t type, const Base::IntPoint2D& tile) {
    const unsigned short id = allocateObstacleId(this);
    Obstacle* o = id ? Obstacle::create(id, static_cast<unsigned char>(type), static_cast<short>(tile.x),
                                        static_cast<short>(tile.y))
                     : nullptr;
    if (!o) return false;
    if (!addObstacleToTile(this, o)) {
        delete o;
        return false;
    }
    if (!addObstacle(o)) {
        engine::log("duplicate obstacle:%d,%s\n", id, o->getName());
        removeObstacleFromTile(this, o);
        delete o;
        return false;
    }
    sendRecord(protocol::grow_obstacle_request{{4, protocol::MSG_GROW_OBSTACLE},
                                               id,
                                               static_cast<uint8_t>(type),
                                               static_cast<int8_t>(tile.x),
                                               static_cast<int8_t>(tile.y)});
    villagePlatform().reportEvent(VillagePlatformPort::Event::ObstacleGrow, nullptr, 0);
    return true;
}

void Village::createBuilderUnit(Building* hut) {
    if (!hut) return;
    Unit* unit = Unit::create(this, kUnitBuilder, 1, hut->getMapPos());
    if (!unit) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return;
    }
    if (!addBuilderUnit(unit)) {
        Unit::destroy(unit);
        return;
    }
    hut->setAssignedBuilder(unit->getId());
    if (!builderViews_) return;
    IUnitObserver* view =
        builderViews_->loadUnitSprite(kUnitBuilder, 1, unit->getMapPos(), unit->getZ(), false);
    unit->setObserver(view);
    const auto* builder = dynamic_cast<const BuilderUnit*>(unit);
    if (view && builder && builder->getBuilderState() == BUILDER_STATE_SLEEP) view->onSetBuilderInvisible();
}

void Village::createBuilderUnit() {
    for (const auto& [id, hut] : buildingSet_.workerBuildingArray) createBuilderUnit(hut);
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (b->getUpgradeCountdown() == 0) continue;
        engine::log("building:%d,%s upgrade time:%d\n", id, b->getName(),
                    static_cast<int>(b->getUpgradeCountdown()));
        // The server keeps no more constructions than builders; an extra one goes without.
        auto* builder = dynamic_cast<BuilderUnit*>(getBuilderUnit());
        if (!builder) {
            engine::failedCheck(__FILE__, __func__, __LINE__);
            continue;
        }
        builder->work(b);
    }
}

void Village::createFarmerUnit() {
    for (int i = 0; i < kFarmers; ++i) {
        const Base::IntPoint2D cell = drawRingCell();
        if (!findCharacter(kUnitFarmer, 1)) {
            engine::failedCheck(__FILE__, __func__, __LINE__);
            continue;
        }
        Unit* farmer = Unit::create(this, kUnitFarmer, 1, transformSmallTilePosToMapPos(cell));
        if (!farmer) {
            engine::failedCheck(__FILE__, __func__, __LINE__);
            continue;
        }
        if (!addFarmerUnit(farmer)) Unit::destroy(farmer);
    }
}

}  // namespace Game
