// A placed decoration with its own view. The class is complete, but nothing of the game makes one
// yet.
#pragma once

#include <cstdint>

#include "Base/IntPoint2D.h"
#include "engine/geometry.h"

namespace Game {

class Village;
class IDecorationObserver;
struct DecorationEntry;

class Decoration {
public:
    // A decoration of the id's row at a tile, or null (one log line) when the id has no row.
    static Decoration* create(Village* village, unsigned short id, short x, short y);
    virtual ~Decoration() = default;
    Decoration(const Decoration&) = delete;
    Decoration& operator=(const Decoration&) = delete;

    virtual void select() {}
    virtual void unselect();
    virtual void lift();
    virtual void drop();
    virtual void reset();
    virtual void liftSetMapPos(const engine::Vec2& position, bool fits);

    unsigned short getId() const { return id_; }
    // Returns the id and counts it up.
    unsigned short nextDecorationId() { return id_++; }
    Base::IntPoint2D getTilePos() const { return {x_, y_}; }
    Base::IntPoint2D getSmallTilePosOfCenter() const;
    engine::Vec2 getMapPos() const;
    void setTilePos(const Base::IntPoint2D& tile);
    const DecorationEntry* getEntry() const { return entry_; }
    void setDecorationObserver(IDecorationObserver* observer) { observer_ = observer; }
    IDecorationObserver* getDecorationObserver() const { return observer_; }

private:
    Decoration() = default;

    unsigned short id_ = 0;
    short x_ = 0;
    short y_ = 0;
    Village* village_ = nullptr;
    DecorationEntry* entry_ = nullptr;
    IDecorationObserver* observer_ = nullptr;
};

}  // namespace Game
