// Trees, stones and seasonal objects on a village's map: they block placement, can be selected
// and removed in build mode, and are targets that nothing destroys. Heap objects owned by their
// village; ids come from a process-wide counter that starts at 1000.
#pragma once

#include <cstdint>

#include "Base/IntPoint2D.h"
#include "Protocol/Home.h"
#include "Village/Building/ITargetObject.h"

namespace Game {

class Village;
class IObstacleObserver;
struct ObstacleEntry;

class Obstacle final : public ITargetObject {
public:
    // A new obstacle, or null (one log line) when its type has no table row.
    static Obstacle* create(unsigned short id, unsigned char type, short x, short y);
    ~Obstacle();
    Obstacle(const Obstacle&) = delete;
    Obstacle& operator=(const Obstacle&) = delete;

    // ---- ITargetObject ----
    int getSelfTargetObjectType() const override { return kObstacle; }
    Obstacle* asObstacle() override { return this; }
    bool isDestroyed() const override { return false; }
    engine::Vec2 getMapPos() const override;
    float getZ() const override { return 0; }

    virtual void select() {}
    virtual void unselect();
    virtual void reset() {}

    unsigned short getId() const { return record_.id; }
    // The row's obstacle type.
    unsigned char getType() const;
    const char* getName() const;
    const ObstacleEntry* getEntry() const { return entry_; }
    const protocol::obstacle_record_entry& getRecord() const { return record_; }
    Base::IntPoint2D getTilePos() const { return {record_.x, record_.y}; }
    Base::IntPoint2D getSmallTilePos() const { return {2 * record_.x, 2 * record_.y}; }
    Base::IntPoint2D getSmallTilePosOfCenter() const;

    IObstacleObserver* getObstacleObserver() const { return observer_; }
    void setObstacleObserver(IObstacleObserver* observer) { observer_ = observer; }
    // The view's onRemove, then the obstacle forgets it.
    void notifyRemove();

private:
    Obstacle(const protocol::obstacle_record_entry& record, ObstacleEntry* entry);

    protocol::obstacle_record_entry record_{};
    ObstacleEntry* entry_ = nullptr;
    IObstacleObserver* observer_ = nullptr;
};

// The next obstacle id for `village` (the home village when null): never 0 and never an id the
// village holds; an id skipped is logged. 0 only when every id is taken.
unsigned short allocateObstacleId(const Village* village = nullptr);
unsigned short nextObstacleId();

}  // namespace Game
