// The village's walks: a walker's path to a cell, a ground troop's path cut at the first wall in
// its way, and the buildings that walls close off.
#include "Village/VillagePaths.h"

#include <algorithm>

#include "Base/Coordinates.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/Unit/Unit.h"
#include "engine/log.h"

namespace Game {

namespace {

Base::IntPoint2D cellOf(const ITargetObject* t) { return transformMapPosToSmallTilePos(t->getMapPos()); }

uint8_t rangeOf(int attackRange) { return static_cast<uint8_t>(std::clamp(attackRange / 50, 1, 255)); }

}  // namespace

bool VillagePaths::findPath(ITargetObject* walker, Base::IntPoint2D goal, std::vector<Base::IntPoint2D>& path,
                            bool walkMode, bool exact) {
    if (!walker) return false;
    const Base::IntPoint2D start = cellOf(walker);
    uint8_t range = 1;
    bool flying = false;
    if (Unit* u = walker->asUnit()) {
        range = rangeOf(u->getEntry() ? u->getEntry()->AttackRange : 0);
        flying = u->getIsFlying();
    } else if (Hero* h = walker->asHero()) {
        range = rangeOf(h->getEntry() ? h->getEntry()->AttackRange : 0);
        flying = h->getIsFlying();
    }
    if (exact) range = 0;
    if (finder_.findPath_AStar(start, goal, range, scratch_, walkMode ? 4 : 0, flying) !=
        TilePathFinder::kFound)
        return false;
    path.assign(scratch_.rbegin(), scratch_.rend());
    return true;
}

bool VillagePaths::findPathForGroundUnit(ITargetObject* walker, ITargetObject*& target,
                                         std::vector<Base::IntPoint2D>& path, bool walkMode) {
    if (!walker || !target) return false;
    Base::IntPoint2D goal = cellOf(target);
    if (Building* b = target->asBuilding()) goal = b->getSmallTilePosSurround(cellOf(walker));
    if (!findPath(walker, goal, path, walkMode, false)) return false;
    if (Hero* h = walker->asHero(); h && !h->isOffensiveHero()) return true;
    for (size_t i = 0; i < path.size(); ++i) {
        Building* b = grid_.getBuilding(path[i].x, path[i].y);
        if (b && b->getBuildingType() == kBuildingWall && !b->isDestroyed()) {
            target = b;
            path.resize(i);
            break;
        }
    }
    return true;
}

// The walker is the wall breaker's row at the grid's corner; no unit is made for it, so the
// search takes no pool slot and no unit id.
void VillagePaths::regenerateWallBlockBuilding() {
    buildings_.wallBlockBuildingArray.clear();
    const CharacterEntry* row = findCharacter(kUnitWallBreaker, 1);
    if (!row) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return;
    }
    const Base::IntPoint2D corner(kGridMin, kGridMin);
    const uint8_t range = rangeOf(row->AttackRange);
    for (const auto& [id, b] : buildings_.nonWallBuildingArray) {
        if (b->isDestroyed()) continue;
        const Base::IntPoint2D goal = b->getSmallTilePosSurround(corner);
        if (finder_.findPath_AStar(corner, goal, range, scratch_, 0, row->IsFlying) !=
            TilePathFinder::kFound) {
            engine::log("WALL BLOCK BUILDING:%d, %s", id, b->getName());
            buildings_.wallBlockBuildingArray[id] = b;
        }
    }
}

}  // namespace Game
