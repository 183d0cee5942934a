/*
 * Builds obstacles from their table rows, hands out their ids and tells an optional view of
 * deselection and removal. One counter serves the whole source: allocation asks it for an id, and
 * each constructed obstacle reports its own to it.
 */
#include "Village/Obstacle/Obstacle.h"

#include "Base/Coordinates.h"
#include "DataManager/MapObjectTable.h"
#include "Village/IdCounter.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

IdCounter obstacleIds("allocateObstacleId", 1000);

}  // namespace

unsigned short nextObstacleId() { return obstacleIds.next(); }

unsigned short allocateObstacleId(const Village* village) {
    if (!village) village = homeVillage;
    // The test tells the counter which ids the village already uses; without any village none
    // counts as used.
    return obstacleIds.allocate([village](uint16_t id) { return village && village->getObstacle(id); });
}

Obstacle* Obstacle::create(unsigned short id, unsigned char type, short x, short y) {
    ObstacleEntry* entry = findObstacle(type);
    if (!entry) {
        // Footprint, clearing price and view all come from the row.
        engine::log("obstacle without a table row: type %u\n", static_cast<unsigned>(type));
        return nullptr;
    }
    // The record keeps tiles as signed bytes, so coordinates must lie within -128 to 127.
    return new Obstacle({id, type, static_cast<int8_t>(x), static_cast<int8_t>(y)}, entry);
}

Obstacle::Obstacle(const protocol::obstacle_record_entry& record, ObstacleEntry* entry)
    : record_(record), entry_(entry) {
    obstacleIds.raisePast(record.id);
}

Obstacle::~Obstacle() = default;

unsigned char Obstacle::getType() const { return entry_->ObstacleType; }

const char* Obstacle::getName() const { return entry_->getName(); }

Base::IntPoint2D Obstacle::getSmallTilePosOfCenter() const {
    // Doubling turns tiles into small tiles; adding the undoubled size then gives half the
    // footprint.
    return {2 * record_.x + entry_->Width, 2 * record_.y + entry_->Height};
}

engine::Vec2 Obstacle::getMapPos() const { return transformSmallTilePosToMapPos(getSmallTilePosOfCenter()); }

void Obstacle::unselect() {
    if (observer_) observer_->onUnselect();
}

void Obstacle::notifyRemove() {
    if (observer_) observer_->onRemove();
    // Dropped after the call, so a later unselect or second removal reaches no view.
    observer_ = nullptr;
}

}  // namespace Game
