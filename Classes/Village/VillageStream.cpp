// The village from the login stream: the player record, buildings, obstacles, running
// constructions and upgrades and stored amounts (the same for every village role), the home
// village's end of the stream, the completion at login, the views and the first notifications.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/Localization.h"
#include "DataManager/MapObjectTable.h"
#include "Protocol/Home.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/EmptyFinder.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageUIPort.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/Unit.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

// Where a loaded building whose place is taken looks for another: a spiral around the middle of
// the building area.
constexpr int kRelocateFrom = 0;
constexpr int kRelocateLongestLeg = 15;

// Every cell of a footprint lies in the building area.
bool inBuildingArea(const Base::IntPoint2D& tile, int width, int height) {
    // Tiles are counted in steps of two cells, so the bounds are compared in cells and both ends
    // are inclusive. A footprint at x = 3 with width 2 covers the cells 6 to 9: 2 * 3 is the first
    // and 2 * (3 + 2) - 1 the last. Without the - 1 a building flush with the far edge would be
    // refused.
    return 2 * tile.x >= kBuildingAreaMin && 2 * (tile.x + width) - 1 <= kBuildingAreaMax &&
           2 * tile.y >= kBuildingAreaMin && 2 * (tile.y + height) - 1 <= kBuildingAreaMax;
}

// The running constructions or upgrades of the stream: each known building's count-down (a start
// time for the home village until the end of the stream).
void applyCountdowns(Village& v, const protocol::building_construct_record_entry* records, uint32_t count,
                     bool upgrade) {
    const char* what = upgrade ? "upgrade" : "construct";
    for (uint32_t i = 0; i < count; ++i) {
        // Records refer to buildings by id alone, so the buildings have to be unserialized before
        // their countdowns. A record whose id is unknown is logged and skipped, and the rest still
        // apply.
        Building* b = v.getBuilding(records[i].id);
        if (!b) {
            engine::log("not exist %s building:%d\n", what, records[i].id);
            continue;
        }
        b->setUpgradeCountdown(records[i].time);
        // Construction and upgrade share one countdown field; this tag is the difference the loop
        // records between them. A construct record leaves the tag as it is.
        if (upgrade) b->setUpgradeTag(true);
        b->notifyVisiableOnUpgrade(static_cast<int>(records[i].time));
    }
    engine::log("village:%d,%s unserialize %s building:%d\n", v.getUID(), v.getName(), what,
                static_cast<int>(count));
}

}  // namespace

// The record is copied whole, so nothing here keeps pointing into the stream. convertElapseTime
// later reads the shield time from this copy.
void Village::unserializeUserBase(const protocol::user_record_entry& user) { record_ = user; }

// Each record passes the same gates in order: create, duplicate id, building area, free cells,
// grid, building set. A building that fails one of them is destroyed on the spot and the loop goes
// on, so one bad record costs one building and not the whole village.
void Village::unserializeBuilding(const protocol::building_record_entry* records, uint32_t count) {
    // One spiral per footprint size for the whole stream: while cells are only taken, the spots a
    // search passed stay taken, so the next building of that size goes on from there (a stream
    // of many overlapping buildings would otherwise walk the spiral from its start each time).
    std::map<std::pair<int, int>, EmptyFinder> finders;
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::building_record_entry& r = records[i];
        Building* b = Building::create(this, r.id, static_cast<BuildingType>(r.type), r.level, r.x, r.y);
        if (!b) continue;  // an unknown type or a missing row, logged by create
        // A duplicate is found before it touches the grid: the first keeps its cells.
        if (buildingSet_.buildings.count(uint16_t{r.id})) {  // a copy: no reference into a packed record
            engine::log("duplicate building:%d,%s\n", r.id, b->getName());
            Building::destroy(b);
            continue;
        }
        // create has already turned away records without a table row, so the entry is used from
        // here on without a null test.
        const BuildingEntry* e = b->getEntry();
        // The area is tested before the grid is asked, so checkBuildingToTile and
        // addBuildingToTile work on footprints that lie inside it.
        if (!inBuildingArea(b->getTilePos(), e->Width, e->Height)) {
            engine::log("building out of area:%d,%s,(%d,%d)\n", r.id, b->getName(), r.x, r.y);
            Building::destroy(b);
            continue;
        }
        // A taken place does not lose the building: it is moved to the next free spot the spiral
        // offers for its size.
        if (!checkBuildingToTile(this, b)) {
            // try_emplace builds a finder just for a size not met before and otherwise hands back
            // the existing one with its progress. Sizes need separate spirals, because a spot too
            // small for a 4x4 footprint may still hold a 2x2 one.
            EmptyFinder& finder = finders
                                      .try_emplace({e->Width, e->Height}, this, e->Width, e->Height,
                                                   kRelocateFrom, kRelocateFrom, kRelocateLongestLeg)
                                      .first->second;
            int x = 0, y = 0;
            if (!finder.find(x, y)) {
                Building::destroy(b);
                continue;
            }
            // The new place must be set before addBuildingToTile, which is given the building and
            // no position of its own.
            b->setTilePos(Base::IntPoint2D(x, y));
        }
        if (!addBuildingToTile(this, b)) {
            Building::destroy(b);
            continue;
        }
        if (!addBuilding(b)) {
            // The cells were taken one step earlier and have to be given back before the building
            // is destroyed, or the grid would keep cells occupied by a building that no longer
            // exists.
            removeBuildingFromTile(this, b);
            Building::destroy(b);
            finders.clear();  // cells were freed: the spirals start again
            continue;
        }
        engine::log("unserialize building, id:%d, name:%s, type:%d, pos:(%d,%d)\n", b->getId(), b->getName(),
                    b->getType(), b->getTilePos().x, b->getTilePos().y);
    }
    // The town hall may come at any place in the stream, so its level is read after the last
    // record and not inside the loop.
    if (!buildingSet_.townHall) {
        reportMissingTownHall();
    } else {
        setTownHallLevel(buildingSet_.townHall->getLevel());
    }
    reorderBuilding();
    engine::log("village:%d,%s unserialize building:%lu\n", getUID(), getName(),
                static_cast<unsigned long>(buildingSet_.buildings.size()));
}

void Village::reportMissingTownHall() {
    // Can be called repeatedly: it does nothing once a town hall exists, and the flag, set before
    // the dialog, limits the message to one showing per village object.
    if (buildingSet_.townHall || missingTownHallShown_) return;
    missingTownHallShown_ = true;
    engine::log("village:%d has no town hall: not fully loaded\n", getUID());
    showDialog(uiLabelFind("WARNNING_DATA_LOAD_ERROR"));
}

// Obstacles are treated more strictly than buildings: one whose place is taken is dropped and not
// moved elsewhere. Until addObstacle receives it the obstacle belongs to this loop, so both
// refusals delete it.
void Village::unserializeObstacle(const protocol::obstacle_record_entry* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const protocol::obstacle_record_entry& r = records[i];
        Obstacle* o = Obstacle::create(r.id, r.type, r.x, r.y);
        if (!o) continue;
        if (obstacles_.count(uint16_t{r.id})) {  // a copy: no reference into a packed record
            engine::log("duplicate obstacle:%d,%s\n", r.id, o->getName());
            delete o;
            continue;
        }
        // The order of the two calls matters: the grid is changed by addObstacleToTile just when
        // the check before it has passed, so a refused obstacle needs no clean-up of cells.
        if (!checkObstacleOfTilePos(this, r.type, o->getTilePos()) || !addObstacleToTile(this, o)) {
            engine::log("drop error obstacle:(%d,%d)", r.x, r.y);
            delete o;
            continue;
        }
        addObstacle(o);
    }
}

void Village::unserializeBuildingConstruct(const protocol::building_construct_record_entry* records,
                                           uint32_t count) {
    applyCountdowns(*this, records, count, false);
}

void Village::unserializeBuildingUpgrade(const protocol::building_upgrade_record_entry* records,
                                         uint32_t count) {
    // The upgrade records are read through the construct record type, so the two protocol types
    // must stay interchangeable; giving one of them another field would break this call.
    applyCountdowns(*this, records, count, true);
}

void Village::unserializeBuildingCurrentValue(const protocol::building_current_value_record_entry* records,
                                              uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        // As with the countdowns, the building must already be loaded; a value for an unknown id
        // is logged and skipped.
        Building* b = getBuilding(records[i].id);
        if (!b) {
            engine::log("not exist current value building:%d\n", records[i].id);
            continue;
        }
        b->setCurrentValue(records[i].value);
        engine::log("unserialize building:%s current value:%d", b->getName(),
                    static_cast<int>(records[i].value));
    }
    engine::log("village:%d,%s unserialize building current value:%d\n", getUID(), getName(),
                static_cast<int>(count));
}

// Replaces start times by the seconds left, in the same field. It must therefore run once per
// loaded stream, after the construct and upgrade records: a second pass would take the seconds
// left for a start time and cut nearly every job down to its last second.
void Village::convertElapseTime(uint32_t now) {
    for (const auto& [id, b] : buildingSet_.buildings) {
        const uint32_t start = b->getUpgradeCountdown();
        // Zero means that no construction or upgrade is running. Barracks and laboratories get
        // their own catch-up in the branches below just in that case, so one that is being
        // upgraded is not advanced here.
        if (start != 0) {
            uint32_t elapsed = 0;
            // A start later than now would wrap around in the unsigned subtraction. It is logged
            // and counted as no time elapsed, so the job keeps its full duration.
            if (start > now) {
                engine::log("building:%d upgrade start time:%u after server time:%u\n", id, start, now);
            } else {
                elapsed = now - start;
            }
            // A negative total is raised to 0 before the cast; otherwise it would turn into an
            // enormous unsigned duration.
            const uint32_t total = static_cast<uint32_t>(std::max(b->getUpgradeTotal(), 0));
            // With a start of 1000, a total of 600 and now at 1250, 250 seconds have passed and
            // 350 are left. At 2000 the job is overdue and gets 1, not 0, because a countdown of 0
            // reads as nothing running and the job would no longer be seen as pending.
            const uint32_t left = total > elapsed ? total - elapsed : 1;
            b->setUpgradeCountdown(left);
            b->notifyVisiableOnUpgrade(static_cast<int>(left));
            engine::log("convert building:%s upgrade countdown:%d, need time:%d, now:%d, upgrade time:%d",
                        b->getName(), static_cast<int>(left), static_cast<int>(total), static_cast<int>(now),
                        static_cast<int>(start));
        } else if (b->getBuildingType() == kBuildingBarrack) {
            // The barrack is advanced by the seconds since its training began. With no start time,
            // or one not before now, it gets 0, which also keeps the unsigned difference from
            // wrapping.
            const uint32_t begun = b->getTroopTrainStartTime();
            b->troopTrainUpdate(begun != 0 && now > begun ? now - begun : 0);
        } else if (b->getBuildingType() == kBuildingLaboratory) {
            // The laboratory is handed the current time itself, where the barrack gets a
            // difference.
            b->setTroopResearchCountdown(now);
        }
    }
    // The stored shield value is an end time. An end of 5000 with now at 4400 leaves 600 seconds;
    // an end at or before now leaves 0, and that expiry is also passed on through
    // syncChangeShieldTime. A stored 0 means there is no shield to convert.
    if (record_.shield != 0) {
        const uint32_t left = record_.shield > now ? record_.shield - now : 0;
        changeShieldTime(left);
        if (left == 0) syncChangeShieldTime();
    }
}

// Dumps the loaded state to the log first, before obstacles grow and the builders and farmers are
// created, so the dump shows the village as the stream and the time conversion left it.
void Village::endLogin() {
    engine::log(
        "dump user:%d, name:%s, level:%d, gender:%d, total builder:%d, idle builder:%d, login time:%d",
        getUID(), getName(), getLevel(), getGender(), getTotalBuilder(), getIdleBuilder(),
        static_cast<int>(getLogoutTime()));
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (b->getUpgradeCountdown() != 0) {
            engine::log("dump building:%d,%s countdown:%d", id, b->getName(),
                        static_cast<int>(b->getUpgradeCountdown()));
        }
        if (b->getCurrentValue() != 0) {
            engine::log("dump building:%d,%s current value:%d", id, b->getName(),
                        static_cast<int>(b->getCurrentValue()));
        }
    }
    for (const auto& [type, level] : army_.troopLevels) engine::log("dump troop:%d level:%d", type, level);
    for (const auto& [id, b] : buildingSet_.buildings) {
        for (const TrainGroup& g : b->troopTrainQueue())
            engine::log("dump barrack:%d troop:%d number:%d", id, g.type, g.count);
    }
    growObstacle();
    createBuilderUnit();
    createFarmerUnit();
    recalcResourceCapacity();
    makeBuildingExhibit();
    // The second argument is true while the guide is still unfinished.
    villagePlatform().reportLogin(getUID(), !getFinishGuide());
    // Set as the last step, so code called by the steps above still finds the login not ended.
    loginEnded_ = true;
}

void Village::loadBuildingSprites(IBuildingSpriteDelegate* delegate) {
    if (!delegate) return;
    engine::log("load building sprites");
    // Two passes: this one gives the buildings their views, the next one sends the running state
    // to them. State sent before the observer is set would have no view to reach.
    for (const auto& [id, b] : buildingSet_.buildings) {
        // A building still under construction is shown as level 0, whatever level its record
        // carries.
        const int level = b->isConstructBuilding() ? 0 : b->getLevel();
        b->setBuildingObserver(delegate->loadBuildingSprite(id,
                                                            static_cast<BuildingType>(b->getBuildingType()),
                                                            b->getEntry()->Width, level, b->getMapPos()));
        engine::log("load building sprite, id:%d, name:%s, type:%d, pos:(%d,%d)\n", id, b->getName(),
                    b->getType(), b->getTilePos().x, b->getTilePos().y);
    }
    // Worked out once for all camps, since the space is a total over the village. Exactly full
    // counts as full, so 40 of 40 shows the sign.
    const bool campsFull = getCurrentHouseingSpace() >= getTotalHouseingSpace();
    for (const auto& [id, b] : buildingSet_.buildings) {
        b->notifyShape(getWallBuildingShape(b));
        if (b->getUpgradeCountdown() != 0)
            b->notifyVisiableOnUpgrade(static_cast<int>(b->getUpgradeCountdown()));
        if (b == buildingSet_.clanCastle && b->getDonationCountdown() != 0) {
            b->notifyVisibleOnDonation(static_cast<int>(b->getDonationCountdown()));
        }
        // Assigning the value to itself leaves the number unchanged; the call is there for what
        // the setter does besides, now that the building has its view.
        b->setCurrentValue(b->getCurrentValue());
        // The factory may have returned no view, and this call goes straight to the observer, so
        // the pointer is tested first.
        if (campsFull && b->getBuildingType() == kBuildingArmyCamp && b->getBuildingObserver())
            b->getBuildingObserver()->onPopCampFullSprite();
    }
}

void Village::loadObstacleSprites(IObstacleSpriteDelegate* delegate) {
    if (!delegate) return;
    for (const auto& [id, o] : obstacles_) {
        // An obstacle without a table row still gets a view request, with width 0.
        const int width = o->getEntry() ? o->getEntry()->Width : 0;
        o->setObstacleObserver(delegate->loadObstacleSprite(id, o->getType(), width, o->getMapPos()));
    }
}

// Each view hears of the mode change before the object forgets it.
void Village::removeAllBuildingObservers() {
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (IBuildingObserver* view = b->getBuildingObserver()) {
            view->onChangGameMode();
            // The pointer is cleared and the view is not deleted here.
            b->setBuildingObserver(nullptr);
        }
    }
}

void Village::removeAllObstacleObservers() {
    for (const auto& [id, o] : obstacles_) {
        if (IObstacleObserver* view = o->getObstacleObserver()) {
            view->onChangGameMode();
            o->setObstacleObserver(nullptr);
        }
    }
}

void Village::loadUnitSprites(IUnitSpriteDelegate* delegate) {
    if (!delegate) return;
    for (const auto& [id, u] : units_) {
        // A dragon has no view here; it stays in the army (and its counts) all the same.
        if (u->getType() == kUnitDragon) continue;
        u->setObserver(delegate->loadUnitSprite(u->getType(), u->getLevel(), u->getMapPos(), u->getZ(),
                                                u->getIsFlying()));
    }
}

void Village::loadBuilderUnitSprite(IUnitSpriteDelegate* delegate) {
    if (!delegate) return;
    engine::log("load builder unit sprites");
    builderViews_ = delegate;  // a builder hired later gets its view from the same factory
    for (const auto& [id, u] : builderUnits_) {
        IUnitObserver* view = delegate->loadUnitSprite(kUnitBuilder, 1, u->getMapPos(), u->getZ(), false);
        u->setObserver(view);
        // The map holds plain units, so the builder state is reached by a cast; a unit of another
        // class keeps its view visible.
        const auto* builder = dynamic_cast<const BuilderUnit*>(u);
        // A sleeping builder still gets a view, which is just hidden, so it has one to show when
        // it wakes.
        if (view && builder && builder->getBuilderState() == BUILDER_STATE_SLEEP)
            view->onSetBuilderInvisible();
    }
}

void Village::loadFarmerUnitSprite(IUnitSpriteDelegate* delegate) {
    if (!delegate) return;
    engine::log("load farmer unit sprites");
    for (const auto& [id, u] : farmerUnits_) {
        u->setObserver(delegate->loadUnitSprite(kUnitFarmer, 1, u->getMapPos(), u->getZ(), u->getIsFlying()));
        engine::log("farmer unit");
    }
}

void Village::loadUnitTombStoneSprites(IUnitSpriteDelegate* delegate) {
    if (!delegate) return;
    // Every tile lies on the grid: its first cell is read directly (hasTomb checks and logs).
    for (int y = -22; y <= 21; ++y) {
        for (int x = -22; x <= 21; ++x) {
            // A tile spans two cells each way, so tile (x, y) starts at cell (2x, 2y). On the map
            // it is 100 units wide and the 50 moves the stone to its middle: tile -22 gives -2150
            // and tile 0 gives 50.
            if (tiles_.cells[cellIndex(2 * x, 2 * y)].tomb != 0)
                delegate->loadUnitTombStoneSprite(engine::Vec2(100.0f * x + 50.0f, 100.0f * y + 50.0f));
        }
    }
}

void Village::flushNotification() {
    // The attacks suffered since the logout, summed up on one layer.
    std::vector<FightSummaryRow> fights;
    for (const BattleLog& log : clanBook_.defenseLogs) {
        // An attack logged in the very second of the logout counts as already known.
        if (log.time <= getLogoutTime()) continue;
        // The name is a fixed array that may be filled to its last byte without a terminator;
        // strnlen keeps the copy inside it.
        fights.push_back(
            {std::string(log.attacker.name, strnlen(log.attacker.name, sizeof log.attacker.name)),
             log.attacker.number, log.trophyChange, log.time});
    }
    if (!fights.empty()) villageUI().showFightCollect(fights);
    // For the quests, the shop and the mail a count of 0 sends no notification.
    if (const uint32_t done = checkQuestAccomplish(uint8_t{0})) notifyQuestUpdate(done);
    if (const uint32_t n = openBuildingNumber()) notifyShopUpdate(n);
    if (const uint32_t m = openMailNumber()) notifyMailUpdate(m);
    // The player gets either the fight summary or the opening dialogs in this call, not both.
    if (fights.empty()) showInitDialog();
}

bool Village::showInitDialog() {
    if (!getFinishGuide()) return false;
    const Time now(nowtime(), 0);
    const Time login(getLoginTime(), 0);
    showQuestDialog(false);
    // Calendar dates are compared, not a span of 24 hours: a login time of 23:50 and a present
    // time of 00:10 count as different days. The quest call above runs before this test and so on
    // every call with a finished guide.
    if (now.year() == login.year() && now.month() == login.month() && now.day() == login.day()) return false;
    if (!GameGuideManager::getInstance()->checkIsInGuideState()) showLoginRewardDialog();
    // True reports a new day, even when the guide state has held back the reward dialog.
    return true;
}

}  // namespace Game
