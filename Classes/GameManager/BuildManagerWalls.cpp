// Build mode: a whole row of walls selected, turned a quarter at a time about the selected wall,
// and the tables of the shapes, directions and depths a turned row takes.
#include <cstdlib>

#include "Base/Coordinates.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingView.h"
#include "SceneManager/VillageLayer.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "Widgets/GrayBatchNode.h"

namespace Game {

namespace {

// Base depth for the walls of a selected row; each wall adds its own offset so that neighbours
// overlap in the right order.
constexpr int kRowZ = 10000;

WallBuilding* asWall(Building* b) { return dynamic_cast<WallBuilding*>(b); }

// The table index of a rotation count; -1 (the default column) for a negative count.
int rotationIndex(int rotation) { return rotation % 4 < 0 ? -1 : rotation % 4; }

bool isWallAt(const Village* village, int x, int y) {
    const Building* b = village->getBuilding(Base::IntPoint2D(x, y));
    return b && b->getType() == kBuildingWall;
}

}  // namespace

// Even rotations give shape 2 and odd ones shape 1, so 5 turns count as 1 and give 1. The wall at
// one end takes shape 0 instead, see shapeIDZeroWallIndex.
int BuildManager::wallShapeID(int rotation) {
    static constexpr int kShapes[4] = {2, 1, 2, 1};
    const int i = rotationIndex(rotation);
    return i < 0 ? -1 : kShapes[i];
}

// 0 means the row lies along x, 1 along y; a negative count gives 2.
int BuildManager::directionAfterRotation(int rotation) {
    static constexpr int kDirections[4] = {0, 1, 0, 1};
    const int i = rotationIndex(rotation);
    return i < 0 ? 2 : kDirections[i];
}

// Picks the end wall at the lowest x or the highest y. In rotations 0 and 1 that is the first of
// the list; in 2 and 3 the order on the map is reversed, so it is the last.
int BuildManager::shapeIDZeroWallIndex(int rotation) const {
    const int i = rotationIndex(rotation);
    if (i < 0) return -1;
    return i < 2 ? 0 : static_cast<int>(rowWalls_.size()) - 1;
}

int BuildManager::wallZOrder(int rotation) const { return shapeIDZeroWallIndex(rotation); }

// The wall at selectedWallIndex_ stays on t and the others swing around it. With three walls, the
// middle one selected and t at (10, 10), index 0 goes to (9, 10), (10, 11), (11, 10) and (10, 9)
// for rotations 0 to 3.
Base::IntPoint2D BuildManager::calculateRotateTilePos(int rotation, int index,
                                                      const Base::IntPoint2D& t) const {
    const int s = selectedWallIndex_;
    switch (rotationIndex(rotation)) {
        case 0:
            return {t.x + index - s, t.y};
        case 1:
            return {t.x, t.y + s - index};
        case 2:
            return {t.x + s - index, t.y};
        case 3:
            return {t.x, t.y + index - s};
        default:
            return {0, 0};
    }
}

// Both lists are filled and emptied together so that an index means the same wall in each. The
// walls' own row flags are not touched here.
void BuildManager::clearArrayofWallsSelected() {
    rowWalls_.clear();
    rowIds_.clear();
}

void BuildManager::selectWallsInARow() {
    WallBuilding* wall = asWall(getSelectedBuilding());
    if (!wall) return;
    if (IBuildingView* view = BuildingViews::of(wall)) view->onBuildingSelectIndicatorFadeOut();
    initWallsInARow();
}

// The row's extent goes to the middle wall's view as count by 1 along x, or 1 by count along y.
void BuildManager::showRowIndicator(int direction, int rotation) {
    if (rowWalls_.empty()) return;
    IBuildingView* view = BuildingViews::of(rowWalls_[rowWalls_.size() / 2]);
    if (!view) return;
    const int count = static_cast<int>(rowWalls_.size());
    const auto d = static_cast<WallSelectDirection>(direction);
    if (direction != 0)
        view->onWallsSelectIndicatorFadeIn(1, count, d, rotation);
    else
        view->onWallsSelectIndicatorFadeIn(count, 1, d, rotation);
}

void BuildManager::initWallsInARow() {
    WallBuilding* selected = asWall(getSelectedBuilding());
    Village* village = home();
    if (!selected || !village) return;
    // Small tiles are half a tile wide, so halving gives the tile: (20, 20) becomes (10, 10).
    const Base::IntPoint2D small = selected->getSmallTilePos();
    const Base::IntPoint2D t(small.x / 2, small.y / 2);
    // Counts the unbroken walls beside the selected one in one direction and stops at the first
    // tile without a wall.
    auto runLength = [&](int dx, int dy) {
        int n = 0;
        while (isWallAt(village, t.x + dx * (n + 1), t.y + dy * (n + 1))) ++n;
        return n;
    };
    const int left = runLength(-1, 0), right = runLength(1, 0);
    const int up = runLength(0, 1), down = runLength(0, -1);
    // The longer line wins, and a tie goes to y; a wall with no neighbours therefore becomes a row
    // of one along y.
    const bool alongX = up + down < left + right;
    selected->setWallRowDirection(static_cast<WallSelectDirection>(alongX ? 0 : 1));
    // The list is filled towards rising x or rising y, which is the layout calculateRotateTilePos
    // gives for rotations 0 and 3. Starting the count there makes the first turn continue from
    // what is on the map.
    rotationCount_ = alongX ? 0 : 3;

    clearArrayofWallsSelected();
    const int from = alongX ? -left : -down, to = alongX ? right : up;
    for (int k = from; k <= to; ++k) {
        Building* b =
            village->getBuilding(alongX ? Base::IntPoint2D(t.x + k, t.y) : Base::IntPoint2D(t.x, t.y + k));
        WallBuilding* w = asWall(b);
        if (!w) continue;
        rowWalls_.push_back(w);
        rowIds_.push_back(w->getId());
        w->setIsWallInARowSelected(true);
        w->lift();
        // Along x the walls rise to the right of the selected one; along y they sink away from it.
        int z;
        // With two walls on each side along x, the depths from left to right are 10001, 10001,
        // 10002, 10003, 10004. Along y, with one wall below and two above, they are 10003, 10002,
        // 10001, 10000 as y grows.
        if (alongX)
            z = k < 0 ? kRowZ - 1 + left : kRowZ + left + k;
        else
            z = k <= 0 ? kRowZ + up - k : kRowZ + std::abs(k - up);
        if (IBuildingView* view = BuildingViews::of(w)) {
            view->onSetWallZOrder(static_cast<float>(z));
            view->onChangeBuildingColorToTint(ShaderColor{});
        }
    }
    // As many walls precede the selected one in the list as were counted on its left or below it,
    // so that count is its index.
    selectedWallIndex_ = alongX ? left : down;
    showRowIndicator(alongX ? 0 : 1, rotationCount_);
    if (villageLayer_) {
        villageLayer_->setDragStateNone();
        villageLayer_->setWallInRowSelected(true);
    }
}

void BuildManager::rotateWallsInARow() {
    Village* village = home();
    if (rowWalls_.empty() || !village || selectedWallIndex_ >= static_cast<int>(rowWalls_.size())) return;
    auto* selected = static_cast<WallBuilding*>(rowWalls_[selectedWallIndex_]);
    // The pivot is the tile where the selected wall stands now.
    const Base::IntPoint2D t = transformMapPosToTilePos(selected->getMapPos());
    const int r = rotationCount_ + 1;
    bool fits = true;
    // Every wall of the row has to fit for the turn to count as fitting. The row's ids go along
    // with each check, because the turned walls can land on tiles the row itself holds, as the
    // pivot does.
    for (size_t j = 0; j < rowWalls_.size() && fits; ++j)
        fits = checkBuildingOfTilePos(village, rowWalls_[j],
                                      calculateRotateTilePos(r, static_cast<int>(j), t), rowIds_);
    // A row that does not fit is turned all the same, but is left dangling, and its walls are told
    // so through fits.
    if (villageLayer_) fits ? villageLayer_->setDragStateNone() : villageLayer_->setDragStateDangling();

    const int direction = directionAfterRotation(r);
    for (size_t j = 0; j < rowWalls_.size(); ++j) {
        auto* w = static_cast<WallBuilding*>(rowWalls_[j]);
        const engine::Vec2 p = getMapPosOfRectCenter(calculateRotateTilePos(r, static_cast<int>(j), t), 1, 1);
        w->liftSetMapPos(p, fits);
        w->setSpriteMapPos(p);
        w->setIsWallInARowRotated(true);
        w->setWallRowDirection(static_cast<WallSelectDirection>(direction));
        if (IBuildingObserver* view = w->getBuildingObserver())
            view->onChangeShape(static_cast<int>(j) == shapeIDZeroWallIndex(r) ? 0 : wallShapeID(r));
        // Depth grows with the distance from the shape 0 wall: three walls get 10000, 10001, 10002
        // in rotation 1 and the reverse in rotation 2.
        if (IBuildingView* view = BuildingViews::of(w))
            view->onSetWallZOrder(static_cast<float>(kRowZ + std::abs(static_cast<int>(j) - wallZOrder(r))));
    }
    showRowIndicator(direction, r);
    // The count keeps growing and is reduced modulo 4 where it is used, so a row along y goes from
    // 3 to 4 and then lies as in rotation 0.
    rotationCount_ = r;
}

}  // namespace Game
