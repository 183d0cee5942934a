#include "Village/Obstacle/Obstacle.h"

#include "Base/Coordinates.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Obstacle/IObstacleObserver.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr uint16_t kFirstObstacleId = 1000;
uint16_t nextObstacleId_ = kFirstObstacleId;

}  // namespace

unsigned short nextObstacleId() { return nextObstacleId_; }

unsigned short allocateObstacleId(const Village* village) {
    if (!village) village = homeVillage;
    for (unsigned tries = 0; tries <= 0xFFFF; ++tries) {
        const uint16_t id = nextObstacleId_++;
        if (id == 0) {  // the counter wrapped: it starts again where obstacle ids begin
            engine::log("allocateObstacleId: skipped id 0\n");
            nextObstacleId_ = kFirstObstacleId;
            continue;
        }
        if (village && village->getObstacle(id)) {
            engine::log("allocateObstacleId: skipped id %u, in use\n", static_cast<unsigned>(id));
            continue;
        }
        return id;
    }
    engine::log("allocateObstacleId: every obstacle id is in use\n");
    return 0;
}

Obstacle* Obstacle::create(unsigned short id, unsigned char type, short x, short y) {
    ObstacleEntry* entry = findObstacle(type);
    if (!entry) {
        // Footprint, clearing price and view all come from the row.
        engine::log("obstacle without a table row: type %u\n", static_cast<unsigned>(type));
        return nullptr;
    }
    return new Obstacle({id, type, static_cast<int8_t>(x), static_cast<int8_t>(y)}, entry);
}

Obstacle::Obstacle(const protocol::obstacle_record_entry& record, ObstacleEntry* entry)
    : record_(record), entry_(entry) {
    if (record.id >= nextObstacleId_) nextObstacleId_ = static_cast<uint16_t>(record.id + 1);
}

Obstacle::~Obstacle() = default;

unsigned char Obstacle::getType() const { return entry_->ObstacleType; }

const char* Obstacle::getName() const { return entry_->getName(); }

Base::IntPoint2D Obstacle::getSmallTilePosOfCenter() const {
    return {2 * record_.x + entry_->Width, 2 * record_.y + entry_->Height};
}

engine::Vec2 Obstacle::getMapPos() const { return transformSmallTilePosToMapPos(getSmallTilePosOfCenter()); }

void Obstacle::unselect() {
    if (observer_) observer_->onUnselect();
}

void Obstacle::notifyRemove() {
    if (observer_) observer_->onRemove();
    observer_ = nullptr;
}

}  // namespace Game
