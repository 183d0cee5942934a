#include "Village/Building/Building.h"

#include <algorithm>
#include <cmath>

#include "Base/Coordinates.h"
#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/IdCounter.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

// The source path of the building's failed-check lines.
constexpr const char* kSourcePath = "jni/../../Classes/Village/Building/Building.cpp";

IdCounter buildingIds("allocateBuildingId", 1);

int percentOf(unsigned part, unsigned whole) {
    return whole ? static_cast<int>(static_cast<uint64_t>(part) * 100 / whole) : 0;
}

}  // namespace

BuildingPool* BuildingPool::getInstance() {
    // Never destroyed: a village still alive at exit keeps valid slots, and no log runs late.
    static BuildingPool* pool = new BuildingPool();
    return pool;
}

unsigned short nextBuildingId() { return buildingIds.next(); }

unsigned short allocateBuildingId(const Village* village) {
    if (!village) village = homeVillage;
    return buildingIds.allocate([village](uint16_t id) { return village && village->getBuilding(id); });
}

Building* Building::create(Village* village, unsigned short id, BuildingType type, unsigned char level,
                           short x, short y) {
    BuildingPool* pool = BuildingPool::getInstance();
    Building* b = nullptr;
    switch (type) {
        case kBuildingTownHall:
            b = pool->alloc<TownHallBuilding>();
            break;
        case kBuildingWall:
            b = pool->alloc<WallBuilding>();
            break;
        case kBuildingGoldCollector:
            b = pool->alloc<GoldCollectorBuilding>();
            break;
        case kBuildingGoldStorage:
            b = pool->alloc<GoldStorageBuilding>();
            break;
        case kBuildingElixirCollector:
            b = pool->alloc<ElixirCollectorBuilding>();
            break;
        case kBuildingElixirStorage:
            b = pool->alloc<ElixirStorageBuilding>();
            break;
        case kBuildingBarrack:
            b = pool->alloc<BarrackBuilding>();
            break;
        case kBuildingLaboratory:
            b = pool->alloc<LaboratoryBuilding>();
            break;
        case kBuildingCannon:
            b = pool->alloc<CannonBuilding>();
            break;
        case kBuildingArcherTower:
            b = pool->alloc<ArcherTowerBuilding>();
            break;
        case kBuildingArmyCamp:
            b = pool->alloc<ArmyCampBuilding>();
            break;
        case kBuildingWizardTower:
            b = pool->alloc<WizardTowerBuilding>();
            break;
        case kBuildingAirDefense:
            b = pool->alloc<AirDefenseBuilding>();
            break;
        case kBuildingMortar:
            b = pool->alloc<MortarBuilding>();
            break;
        case kBuildingClanCastle:
            b = pool->alloc<ClanCastleBuilding>();
            break;
        case kBuildingSpellForge:
            b = pool->alloc<SpellForgeBuilding>();
            break;
        case kBuildingXBow:
            b = pool->alloc<XBowBuilding>();
            break;
        case kBuildingTeslaTower:
            b = pool->alloc<TeslaTowerBuilding>();
            break;
        case kBuildingHeroThrone:
            b = pool->alloc<HeroThroneBuilding>();
            break;
        case kBuildingBuilderHut:
            b = pool->alloc<HutBuilding>();
            break;
        default:
            engine::log("Building::create: no building of type %d\n", static_cast<int>(type));
            return nullptr;
    }
    if (!b->init(village, id, level, x, y)) {
        pool->release(b);
        return nullptr;
    }
    return b;
}

void Building::destroy(Building* building) { BuildingPool::getInstance()->release(building); }

Building::~Building() { delete record_; }

bool Building::init(Village* village, unsigned short id, unsigned char type, unsigned char level, short x,
                    short y) {
    BuildingEntry* entry = findBuilding(type, level);
    if (!entry) {
        // Nothing of the system can use a building without its row (footprint, hit points).
        engine::log("building without a table row: type %u level %u\n", static_cast<unsigned>(type),
                    static_cast<unsigned>(level));
        return false;
    }
    village_ = village;
    record_ =
        new protocol::building_record_entry{id, type, level, static_cast<int8_t>(x), static_cast<int8_t>(y)};
    upgradeCountdown_ = 0;
    currentValue_ = 0;
    entry_ = entry;
    currentHP_ = entry->HitPoints;
    upgradeTotal_ = 0;
    donationCountdown_ = 0;
    observer_ = nullptr;
    buildingIds.raisePast(id);
    lastResourcePop_ = 0;
    pendingResourceLoss_ = 0;
    productionFraction_ = 0;
    unsigned top = std::max<unsigned>(level, 1);
    while (top < 0xFF && findBuilding(type, static_cast<uint8_t>(top + 1))) ++top;
    topLevel_ = static_cast<unsigned char>(top);
    enemy_ = nullptr;
    selected_ = false;
    bubble_ = false;
    upgradeTag_ = false;
    showCountDownTag_ = true;
    buildingState_ = BUILDING_STATE_IDLE;
    bombTrapState_ = BOMB_TRAP_STATE_NONE;
    return true;
}

unsigned char Building::getLevel() const {
    if (!record_) return 1;
    return record_->level == 0 ? 1 : record_->level;
}

const char* Building::getName() const { return entry_ ? entry_->getName() : ""; }

bool Building::isHomeBuilding() const { return village_ && village_ == homeVillage; }

// ---- levels ----

bool Building::incLevel() {
    const unsigned next = record_->level + 1u;
    BuildingEntry* entry = next <= 0xFF ? findBuilding(record_->type, static_cast<uint8_t>(next)) : nullptr;
    if (!entry) {
        // The level stays: a building without its row would be read by everything after.
        engine::failedCheck(kSourcePath, __func__, __LINE__);
        return false;
    }
    record_->level = static_cast<uint8_t>(next);
    entry_ = entry;
    currentHP_ = entry->HitPoints;
    upgradeTotal_ = 0;
    donationCountdown_ = 0;
    if (observer_) observer_->onChangeLevel(record_->level, record_->level - 1);
    return true;
}

bool Building::decLevel() {
    if (record_->level <= 1) return false;
    BuildingEntry* entry = findBuilding(record_->type, static_cast<uint8_t>(record_->level - 1));
    if (!entry) return false;
    record_->level = static_cast<uint8_t>(record_->level - 1);
    entry_ = entry;
    currentHP_ = entry->HitPoints;
    upgradeTotal_ = 0;
    donationCountdown_ = 0;
    if (observer_) observer_->onChangeLevel(record_->level, record_->level + 1);
    return true;
}

// ---- positions ----

Base::IntPoint2D Building::getTilePos() const { return {record_->x, record_->y}; }

Base::IntPoint2D Building::getSmallTilePos() const { return {2 * record_->x, 2 * record_->y}; }

Base::IntPoint2D Building::getSmallTilePosOfCenter() const { return getSmallTilePosOfCenter(getTilePos()); }

Base::IntPoint2D Building::getSmallTilePosOfCenter(const Base::IntPoint2D& tile) const {
    return {2 * tile.x + entry_->Width, 2 * tile.y + entry_->Height};
}

engine::Vec2 Building::getMapPos() const { return transformSmallTilePosToMapPos(getSmallTilePosOfCenter()); }

engine::Vec2 Building::getMapPos(const Base::IntPoint2D& tile) const {
    return transformSmallTilePosToMapPos(getSmallTilePosOfCenter(tile));
}

void Building::setTilePos(const Base::IntPoint2D& tile) {
    record_->x = static_cast<int8_t>(tile.x);
    record_->y = static_cast<int8_t>(tile.y);
    if (observer_) observer_->onChangeMapPosition(getMapPos());
}

Base::IntPoint2D Building::getSmallTilePosSurround(const Base::IntPoint2D& from) const {
    const int bw = entry_->BuildingW;
    const int bh = entry_->BuildingH;
    const Base::IntPoint2D small = getSmallTilePos();
    const Base::IntPoint2D o(small.x + entry_->Width - bw, small.y + entry_->Height - bh);
    engine::log("Building:%d(%s) smalltile:(%d,%d)", getId(), getName(), small.x, small.y);
    engine::log("Building:%d(%s) real smalltile:(%d,%d)", getId(), getName(), o.x, o.y);

    // The ring round the footprint, walked in a fixed order without building it: the top and
    // bottom rows cell by cell, then the left and right columns.
    const int rows = 4 * bw;
    const int ringSize = rows + 4 * bh;
    const auto ringCell = [&](int k) {
        if (k < rows) return Base::IntPoint2D(o.x + k / 2, k % 2 ? o.y + 2 * bh - 1 : o.y);
        k -= rows;
        return Base::IntPoint2D(k % 2 ? o.x + 2 * bw - 1 : o.x, o.y + k / 2);
    };
    // The four nearest, each the first of its distance among those not yet taken; a distance of
    // 0 is passed over by the next cell.
    int taken[4];
    int count = 0;
    for (; count < 4 && count < ringSize; ++count) {
        int best = -1;
        unsigned bestDistance = 0;
        for (int k = 0; k < ringSize; ++k) {
            if (std::find(taken, taken + count, k) != taken + count) continue;
            const Base::IntPoint2D cell = ringCell(k);
            const double dx = cell.x - from.x;
            const double dy = cell.y - from.y;
            const auto d = static_cast<unsigned>(std::sqrt(dx * dx + dy * dy));
            if (best < 0 || bestDistance == 0 || d < bestDistance) {
                best = k;
                bestDistance = d;
            }
        }
        taken[count] = best;
    }
    if (count == 0) return o;
    return ringCell(taken[randomBetween(0, count - 1)]);
}

Base::IntPoint2D Building::getSmallTilePosSurround() const {
    int x0 = 2 * record_->x;
    int y0 = 2 * record_->y;
    int x1 = 2 * (record_->x + entry_->Width);
    int y1 = 2 * (record_->y + entry_->Height);
    if (entry_->Width == entry_->BuildingW) {
        x0 -= 4;
        y0 -= 4;
        x1 += 4;
        y1 += 4;
    }
    Base::IntPoint2D cell;
    for (int tries = 0; tries < 20; ++tries) {
        int column = randomBetween(x0, x1);
        if (column >= x1) column -= 1;
        int row = randomBetween(y0, y1);
        if (row == y1) row -= 1;
        cell.setPoint(column, row);
        const SmallTile* tile = village_ ? village_->getSmallTile(column, row) : nullptr;
        if (tile && tile->kind != SmallTile::kCore && tile->kind != SmallTile::kObstacle) return cell;
    }
    return cell;
}

// ---- hit points and stored value ----

void Building::setCurrentHP(unsigned hp, UnitType attacker) {
    const unsigned maxHp = entry_->HitPoints;
    hp = std::min(hp, maxHp);
    const uint8_t buildingClass = entry_->BuildingClass;
    if ((buildingClass == 2 || buildingClass == 3) && hp < currentHP_) {
        pendingResourceLoss_ += currentHP_ - hp;
        const int now = static_cast<int>(nowtime());
        if (now - lastResourcePop_ > 0) {
            if (observer_ && currentValue_ != 0) {
                observer_->onPopResource(percentOf(pendingResourceLoss_, maxHp));
            }
            pendingResourceLoss_ = 0;
            lastResourcePop_ = now;
        }
    }
    if (observer_) {
        if (hp > 0) {
            observer_->onChangeHitPoint(static_cast<int>(hp), static_cast<int>(maxHp), attacker);
        } else {
            observer_->onBuildingDestroyed();
            observer_ = nullptr;  // a ruin drives no view
        }
    }
    currentHP_ = hp;
}

void Building::setCurrentValue(unsigned value) {
    const unsigned previous = currentValue_;
    unsigned capacity = 0;
    switch (entry_->TID) {
        case kBuildingTownHall: {
            const unsigned gold = std::min(value & 0xFFFFu, entry_->MaxStoredGold);
            const unsigned elixir = std::min(value >> 16, entry_->MaxStoredElixir);
            value = (gold & 0xFFFFu) | ((elixir & 0xFFFFu) << 16);
            break;
        }
        case kBuildingGoldCollector:
        case kBuildingElixirCollector:
            value = std::min(value, entry_->ResourceMax);
            capacity = entry_->ResourceMax;
            if (isHomeBuilding() && observer_ && static_cast<int64_t>(value) > entry_->ResourceIconLimit) {
                const unsigned char resource =
                    entry_->TID == kBuildingGoldCollector ? kResourceGold : kResourceElixir;
                observer_->onPopCollectIcon(resource, value == entry_->ResourceMax);
                setExistBubble(true);
            }
            break;
        case kBuildingGoldStorage:
            value = std::min(value, entry_->MaxStoredGold);
            capacity = entry_->MaxStoredGold;
            break;
        case kBuildingElixirStorage:
            value = std::min(value, entry_->MaxStoredElixir);
            capacity = entry_->MaxStoredElixir;
            break;
        case kBuildingXBow:
            value = std::min(value, entry_->AmmoCount);
            break;
        default:
            break;
    }
    if (observer_) {
        observer_->onCurrentStorage(static_cast<int>(value), static_cast<int>(previous),
                                    static_cast<int>(capacity));
        if (entry_->TID == kBuildingXBow) observer_->showXbowIceParticle(value != 0);
    }
    currentValue_ = value;
    // Only the player's own village reports; a battle, replay or visit changes nothing on the server.
    if (value != previous && isHomeBuilding()) village_->syncBuildingCurrentValue(this);
}

void Building::currentValueUpdate(unsigned seconds) {
    if (currentValue_ < entry_->ResourceMax) {
        productionFraction_ +=
            static_cast<float>(entry_->ResourcePerHour) / 3600.0f * static_cast<float>(seconds);
        if (productionFraction_ > 1.0f) {
            const float whole = std::trunc(productionFraction_);
            const uint64_t sum = static_cast<uint64_t>(currentValue_) + static_cast<uint64_t>(whole);
            setCurrentValue(static_cast<unsigned>(std::min<uint64_t>(entry_->ResourceMax, sum)));
            productionFraction_ -= whole;
        }
    } else {
        setCurrentValue(currentValue_);
    }
}

void Building::notifyCollectResource(unsigned amount) {
    if (observer_) observer_->onResourceCollectorSelected(amount, percentOf(amount, entry_->ResourceMax));
}

// ---- count-downs ----

void Building::setUpgradeCountdown(unsigned secondsLeft) {
    if (upgradeTotal_ == 0) {
        const unsigned next = record_->level + 1u;
        const BuildingEntry* e =
            next <= 0xFF ? findBuilding(record_->type, static_cast<uint8_t>(next)) : nullptr;
        if (e) {
            const int64_t total = int64_t{e->BuildTimeD} * 86400 + int64_t{e->BuildTimeH} * 3600 +
                                  int64_t{e->BuildTimeM} * 60 + e->BuildTimeS;
            upgradeTotal_ = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
        } else {
            engine::failedCheck(kSourcePath, __func__, __LINE__);
        }
    }
    if (observer_) {
        observer_->onUpgrade(static_cast<int>(secondsLeft),
                             percentOf(secondsLeft, static_cast<unsigned>(std::max(upgradeTotal_, 0))));
    }
    upgradeCountdown_ = secondsLeft;
}

void Building::setDonationCountdown(unsigned secondsLeft) {
    if (observer_) {
        observer_->setVisibleOnDonation(static_cast<int>(secondsLeft));
        if (upgradeCountdown_ == 0) {
            observer_->onDonation(static_cast<int>(secondsLeft), percentOf(secondsLeft, kDonationSeconds));
        }
    }
    donationCountdown_ = secondsLeft;
}

void Building::setHealingCDTime(unsigned hp, unsigned maxHp, int heroId) {
    if (observer_) observer_->onHealing(static_cast<int>(hp), static_cast<int>(maxHp), heroId);
    healingCountdown_ = hp;
}

void Building::notifyVisiableOnUpgrade(int visible) {
    if (observer_) observer_->setVisibleOnUpgrade(visible);
}

void Building::notifyVisibleOnDonation(int visible) {
    if (observer_) observer_->setVisibleOnDonation(visible);
}

// ---- selection and dragging ----

void Building::select() { setSelected(true); }

void Building::unselect() {
    setSelected(false);
    if (observer_) observer_->onUnselect();
}

void Building::lift() {
    if (village_) village_->setThereIsBuildingLifted(true);
    if (observer_) observer_->onLift(entry_->Width);
}

void Building::drop() {
    if (village_) village_->setThereIsBuildingLifted(false);
    if (observer_) observer_->onDrop();
}

void Building::reset() {
    if (observer_) observer_->onReset(getMapPos());
}

void Building::liftSetMapPos(const engine::Vec2& position, bool fits) {
    if (observer_) observer_->onLiftChangeMapPosition(position, fits);
}

void Building::notifyShape(int shape) {
    if (observer_) observer_->onChangeShape(shape);
}

// ---- collect icon ----

bool Building::shouldHideResourceIcon() const {
    return shouldHideResourceIcon(village_ && village_->getThereIsBuildingLifted());
}

bool Building::shouldHideResourceIcon(bool lifted) const { return selected_ || lifted || !bubble_; }

void Building::refreshResourceIconFadeInOut(bool wasHidden) {
    const bool hidden = shouldHideResourceIcon();
    if (hidden == wasHidden) return;
    if (hidden) {
        notifyBeginFadeOutResourceCollectIcon();
    } else {
        notifyBeginFadeInResourceCollectIcon();
    }
}

void Building::setSelected(bool selected) {
    const bool wasHidden = shouldHideResourceIcon();
    selected_ = selected;
    refreshResourceIconFadeInOut(wasHidden);
}

void Building::setExistBubble(bool exist, bool silent) {
    const bool wasHidden = shouldHideResourceIcon();
    const bool changed = bubble_ != exist;
    bubble_ = exist;
    if (!changed || silent) return;
    if (exist) {
        refreshResourceIconFadeInOut(wasHidden);
    } else {
        notifyHideResourceCollectIcon();
    }
}

void Building::onChangeThereIsBuildingLifted(bool wasLifted, bool lifted) {
    refreshResourceIconFadeInOut(shouldHideResourceIcon(wasLifted));
}

void Building::collect() {
    Village* home = homeVillage;
    bool silent = false;
    if (home && entry_->TID == kBuildingGoldCollector)
        silent = home->getGoldCurrent() >= home->getGoldCapacity();
    if (home && entry_->TID == kBuildingElixirCollector) {
        silent = home->getElixirCurrent() >= home->getElixirCapacity();
    }
    setExistBubble(false, silent);
    if (home && isHomeBuilding()) home->collectResource(this);
}

void Building::notifyChangeOpacityOfResourceCollectIcon(int opacity) {
    if (observer_) observer_->onChangeOpacityOfResourceCollectIcon(opacity);
}

void Building::notifyBeginFadeOutResourceCollectIcon() {
    if (observer_) observer_->onBeginFadeOutResourceCollectIcon();
}

void Building::notifyBeginFadeInResourceCollectIcon() {
    if (observer_) observer_->onBeginFadeInResourceCollectIcon();
}

void Building::notifyHideResourceCollectIcon() {
    if (observer_) observer_->onHideResourceCollectIcon();
}

void Building::notifyBombTrapState(BombTrapState state) {
    if (observer_) observer_->onChangeBombTrapState(state);
}

// ---- view ----

void Building::notifyRemove() {
    if (observer_) observer_->onRemove();
    observer_ = nullptr;
}

void Building::onTouchFindTarget() {
    if (observer_) observer_->onTouchFindTarget();
}

void Building::notifySleep() {
    if (observer_) observer_->onSleepBuilder();
}

}  // namespace Game
