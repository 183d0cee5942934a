/*
 * Creates a decoration from its table row and passes its moves and handling on to an optional
 * view. Tile and row give the centre, which the view receives as a map point when the tile is set
 * or the decoration reset. Dragging only moves the view: the tile stays until setTilePos.
 */
#include "Village/Obstacle/Decoration.h"

#include "Base/Coordinates.h"
#include "DataManager/MapObjectTable.h"
#include "Village/Obstacle/IDecorationObserver.h"
#include "engine/log.h"

namespace Game {

Decoration* Decoration::create(Village* village, unsigned short id, short x, short y) {
    DecorationEntry* entry = findDecoration(id);
    if (!entry) {
        engine::log("decoration without a table row: id %u\n", static_cast<unsigned>(id));
        return nullptr;
    }
    auto* d = new Decoration();
    d->id_ = id;
    d->x_ = x;
    d->y_ = y;
    d->village_ = village;
    d->entry_ = entry;
    return d;
}

Base::IntPoint2D Decoration::getSmallTilePosOfCenter() const {
    // A tile is two small tiles wide, so tile 10 with width 3 has its centre at 20 + 3 = 23.
    return {2 * x_ + entry_->Width, 2 * y_ + entry_->Height};
}

engine::Vec2 Decoration::getMapPos() const {
    return transformSmallTilePosToMapPos(getSmallTilePosOfCenter());
}

void Decoration::setTilePos(const Base::IntPoint2D& tile) {
    x_ = static_cast<short>(tile.x);
    y_ = static_cast<short>(tile.y);
    if (observer_) observer_->onChangeMapPosition(getMapPos());
}

void Decoration::unselect() {
    if (observer_) observer_->onUnselect();
}

void Decoration::lift() {
    if (observer_) observer_->onLift(entry_->Width);
}

void Decoration::drop() {
    if (observer_) observer_->onDrop();
}

void Decoration::reset() {
    if (observer_) observer_->onReset(getMapPos());
}

void Decoration::liftSetMapPos(const engine::Vec2& position, bool fits) {
    if (observer_) observer_->onLiftChangeMapPosition(position, fits);
}

}  // namespace Game
