// The village layer's touches: the dispatch by game mode over the pan/zoom layer's user delegate,
// and in build mode selecting, lifting, moving and dropping a building or a row of walls, the long
// touch and the placement of a building being bought; in visit mode taps that select for reading.
#include <cmath>

#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "SceneManager/BuildingSelect.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/SceneServices.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"
#include "Widgets/GameServices.h"
#include "engine/log.h"

namespace Game {

namespace {

// The long touch of build mode and the troop repeat of battle mode share this one timer;
// updateSingleTouchForTroopTime tells them apart by the game mode.
constexpr const char* kHoldTimerKey = "updateSingleTouchForTroopTime";
constexpr AudioEffectIndex kSoundMoving = 92;
constexpr AudioEffectIndex kSoundBadMove = 19;
// A small-tile kind that resets the selection like empty ground.
constexpr int kTileKindReset = 16;

// Shared by all village layers and null until one is set, so each use in battle mode tests it
// first.
IBattleTouchHandler* battleHandler = nullptr;

Village* village() { return serviceVillageInScene(); }
BuildManager* build() { return BuildManager::getInstance(); }
WallBuilding* asWall(Building* b) { return dynamic_cast<WallBuilding*>(b); }
bool isZero(const Base::IntPoint2D& p) { return p.x == 0 && p.y == 0; }

// False for null and for anything that is not a wall, so callers may pass the selected building
// unchecked.
bool inSelectedRow(Building* b) {
    WallBuilding* w = asWall(b);
    return w && w->getIsWallInARowSelected();
}

IBuildingObserver* viewOf(Building* b) { return b ? b->getBuildingObserver() : nullptr; }

}  // namespace

// Only the pointer is kept and nothing here deletes the handler, so whoever set it must set null
// before the handler goes away.
void VillageLayer::setBattleTouchHandler(IBattleTouchHandler* handler) { battleHandler = handler; }

IBattleTouchHandler* VillageLayer::battleTouchHandler() { return battleHandler; }

// ---- dispatch ----

bool VillageLayer::touchesBegan(const engine::ui::TouchSet& touches, Touch::TouchArray& held) {
    // True means that the touch was used here; false leaves it to the panning and zooming of the
    // layer.
    switch (gameMode_) {
        case 0:
            if (!held.empty() || touches.empty()) {
                // With another finger already down this is no tap any more, and clearing the flag
                // keeps buildTouchesEnd from treating the lift as one.
                tapPending_ = false;
                return false;
            }
            return buildTouchesBegan(touches.front()->location());
        case 1:
            return battleHandler && battleHandler->touchesBegan(*this, touches, held);
        default:  // replay and visit touches pan and zoom; a visit reacts when the finger lifts
            return false;
    }
}

bool VillageLayer::touchesMoved(const engine::ui::TouchSet& touches, Touch::TouchArray& held) {
    switch (gameMode_) {
        case 0:
            return !touches.empty() && buildTouchesMoved(touches.front()->location());
        case 1:
            return battleHandler && battleHandler->touchesMoved(*this, touches, held);
        default:
            return false;
    }
}

bool VillageLayer::touchesEnd(const engine::ui::TouchSet& touches, Touch::TouchArray& held) {
    switch (gameMode_) {
        case 0:
            return !touches.empty() && buildTouchesEnd(touches.front()->location());
        case 1:
            return battleHandler && battleHandler->touchesEnd(*this, touches, held);
        case 3:
            // Every lifted finger is a tap, after a pan as well.
            if (!touches.empty()) touchesSingleClicked(touches.front()->location());
            return true;
        default:
            return false;
    }
}

void VillageLayer::touchesSingleClicked(engine::Vec2 location) {
    switch (gameMode_) {
        case 0:
            onClickAtTouchLocationForBuildMode(location);
            break;
        case 1:
            if (battleHandler) battleHandler->touchesSingleClicked(*this, location);
            break;
        case 3:
            onClickAtTouchLocationForVisitMode(location);
            break;
        default:
            break;
    }
}

// ---- coordinates ----

engine::Vec2 VillageLayer::touchLocationToMapPos(engine::Vec2 location) const {
    // Going through node space undoes the layer's own position and scale, so the same spot of the
    // map is found however far the view is panned or zoomed.
    return transformCCNodePosToMapPos(convertToNodeSpace(location));
}

Base::IntPoint2D VillageLayer::touchLocationToTilePos(engine::Vec2 location) const {
    return transformMapPosToTilePos(touchLocationToMapPos(location));
}

// A tile is 100 map units wide. The cast cuts towards zero, so a finger has to travel a full tile
// in either direction before anything moves: 99 gives 0, 250 gives 2 and -150 gives -1.
Base::IntPoint2D VillageLayer::getMapPosOffsetInTilePos(engine::Vec2 a, engine::Vec2 b) {
    return Base::IntPoint2D(static_cast<int>((b.x - a.x) / 100.0f), static_cast<int>((b.y - a.y) / 100.0f));
}

Base::IntPoint2D VillageLayer::getTouchLocationOffsetInTilePos(engine::Vec2 a, engine::Vec2 b) const {
    return getMapPosOffsetInTilePos(touchLocationToMapPos(a), touchLocationToMapPos(b));
}

// Measured from dragStart_, the point where the current drag was begun or resumed, and not from
// the last move.
Base::IntPoint2D VillageLayer::getTouchLocationOffsetInTilePos(engine::Vec2 location) const {
    return getMapPosOffsetInTilePos(dragStart_, touchLocationToMapPos(location));
}

// Sets the three values the drag rests on. The dragged building hangs at dragTile_ + dragOffset_
// throughout: begun at (10, 12) and moved by (2, -1), it is at (12, 11).
void VillageLayer::prepareForDragBegan(const Base::IntPoint2D& tile, engine::Vec2 location) {
    dragStart_ = touchLocationToMapPos(location);
    dragTile_ = tile;
    dragOffset_ = Base::IntPoint2D(0, 0);
}

// ---- hit tests ----

Building* VillageLayer::getBuildingAtTouchLocation(engine::Vec2 location) const {
    Village* v = village();
    if (!v) return nullptr;
    const engine::Vec2 p = touchLocationToMapPos(location);
    // The village grid is asked first; only when it has nothing there does the search by bounding
    // box find a building whose picture covers the point.
    if (Building* b = v->getBuilding(p)) {
        WallBuilding* wall = asWall(b);
        // Walls of a selected, rotated row are not reported from the grid. candidateAt finds them
        // beforehand by the place of their sprites.
        if (wall && wall->getIsWallInARowSelected() && wall->getIsWallInARowRotated()) return nullptr;
        return b;
    }
    return BuildingSelect::getBuildingByBBoxAtMapPosition(v, p);
}

Obstacle* VillageLayer::getObstaleBuildingAtTouchLocation(engine::Vec2 location) const {
    Village* v = village();
    if (!v) return nullptr;
    const engine::Vec2 p = touchLocationToMapPos(location);
    // The same two steps as for buildings: the grid first, then the bounding boxes.
    if (Obstacle* o = v->getObstacle(p)) return o;
    return BuildingSelect::getObstacleByBBoxAtMapPosition(v, p);
}

Building* VillageLayer::getWallBuildingAtTouchLocation(engine::Vec2 location) const {
    const Base::IntPoint2D touched = touchLocationToTilePos(location);
    // Looks at the sprites' positions and not at the grid, because a dragged row moves only its
    // sprites until it is dropped. The cast relies on the list holding nothing but walls.
    for (Building* b : build()->wallsInARow()) {
        auto* w = static_cast<WallBuilding*>(b);
        if (w->getEntry() &&
            w->getEntry()->isTilePosInBuilding(transformMapPosToTilePos(w->getSpriteMapPos()), touched))
            return w;
    }
    return nullptr;
}

// The caller passes the tile at which the building hangs, since during a drag that differs from
// the building's own tile.
bool VillageLayer::isTouchLocationInBuilding(engine::Vec2 location, Building* building,
                                             const Base::IntPoint2D& tile) const {
    return building && building->getEntry() &&
           building->getEntry()->isTilePosInBuilding(tile, touchLocationToTilePos(location));
}

bool VillageLayer::isTouchLocationInSingleWall(engine::Vec2 location, Building* building,
                                               const Base::IntPoint2D& tile) const {
    return building && building->getEntry() &&
           building->getEntry()->isWallTilePosInBuilding(tile, touchLocationToTilePos(location));
}

bool VillageLayer::isTouchLocationInWalls(engine::Vec2 location, const std::vector<Building*>& walls) const {
    const Base::IntPoint2D touched = touchLocationToTilePos(location);
    for (Building* b : walls) {
        auto* w = asWall(b);
        if (w && w->getEntry() &&
            w->getEntry()->isTilePosInBuilding(transformMapPosToTilePos(w->getSpriteMapPos()), touched))
            return true;
    }
    return false;
}

// While a row of walls is selected its walls take precedence at their displaced places; everywhere
// else the ordinary hit test decides.
Building* VillageLayer::candidateAt(engine::Vec2 location) const {
    if (build()->getSelectedBuilding() && wallInRowSelected_)
        if (Building* w = getWallBuildingAtTouchLocation(location)) return w;
    return getBuildingAtTouchLocation(location);
}

// ---- the hold timer ----

void VillageLayer::scheduleSingleTouchForTroopTime() {
    // A timer that is already running goes on with its time; it is not started afresh.
    if (holdTimerOn_) return;
    holdTimerOn_ = true;
    schedule(
        kHoldTimerKey, [this](float dt) { updateSingleTouchForTroopTime(dt); }, 0);
}

// Clearing the time as well makes the next touch count from zero.
void VillageLayer::unscheduleSingleTouchForTroopTime() {
    holdTimerOn_ = false;
    holdTime_ = 0;
    unschedule(kHoldTimerKey);
}

void VillageLayer::updateSingleTouchForTroopTime(float dt) {
    holdTime_ += dt;
    if (gameMode_ == 1) {
        if (holdTime_ <= kRepeatTroopSeconds) return;
        engine::log("start to repeat troop");
        // The timer stops before the handler is called, so one hold starts the repeating once.
        unscheduleSingleTouchForTroopTime();
        if (battleHandler) battleHandler->startRepeatExpendTroop(*this);
    } else if (gameMode_ == 0) {
        if (holdTime_ <= kLongTouchSeconds) return;
        engine::log("select building");
        unscheduleSingleTouchForTroopTime();
        // The candidate is taken and cleared along with the pending tap, so lifting the finger
        // after the long touch is not handled as a tap on the same building.
        Building* candidate = candidate_;
        candidate_ = nullptr;
        tapPending_ = false;
        if (GAME_CHECK_MSG(candidate, "no building under a long touch"))
            onLongTouchSelectBuilding(candidate, touchBegin_);
    }
}

// Remembers where the finger went down, which buildTouchesMoved needs to tell a tap from a pan.
// The hold timer runs only over a building, as a long touch on empty ground has nothing to lift.
void VillageLayer::armTap(engine::Vec2 location, Building* candidate) {
    tapPending_ = true;
    touchBegin_ = location;
    if (candidate) scheduleSingleTouchForTroopTime();
}

void VillageLayer::onLongTouchSelectBuilding(Building* building, engine::Vec2 location) {
    if (!GAME_CHECK_MSG(building, "onLongTouchSelectBuilding")) return;
    // A building still hanging from an earlier drag is reset before the selection passes on,
    // because the drag fields serve only one building at a time.
    if (dragState_ == kDragDangling && build()->getSelectedBuilding()) build()->resetSelectedBuilding();
    build()->selectBuilding(building);
    AudioManager::audioPlayBuildingPickupEffect(building->getType());
    engine::log("drag began (long touch)");
    // The state becomes a begun drag right away, so the same finger can go on to move the building
    // without being lifted.
    setDragStateBegan();
    prepareForDragBegan(building->getTilePos(), location);
}

// ---- build mode: began ----

bool VillageLayer::buyTouchesBegan(engine::Vec2 location) {
    const BuildingEntry* entry = build()->getBuildingEntryToBuy();
    if (dragState_ != kDragDangling || !entry) return false;
    const Base::IntPoint2D touched = touchLocationToTilePos(location);
    // Walls have a hit test of their own, here as in buildTouchesBegan.
    const bool onIt = entry->TID == kBuildingWall ? entry->isWallTilePosInBuilding(dragTile_, touched)
                                                  : entry->isTilePosInBuilding(dragTile_, touched);
    if (!onIt) return false;
    setDragStateMoved();
    // Only the start point and the offset are renewed. dragTile_ already holds the hanging place,
    // because the end of the last drag added its offset to it.
    dragStart_ = touchLocationToMapPos(location);
    dragOffset_ = Base::IntPoint2D(0, 0);
    engine::log("buy: drag resumed");
    return true;
}

bool VillageLayer::buildTouchesBegan(engine::Vec2 location) {
    // Buying comes first: during a purchase no other building can be selected or dragged.
    if (build()->getBuildSubMode() == BuildManager::kSubModeBuying) return buyTouchesBegan(location);
    Building* candidate = candidateAt(location);
    candidate_ = candidate;
    Building* selected = build()->getSelectedBuilding();
    if (dragState_ == kDragNone) {
        const bool onSelected = candidate && candidate == selected;
        // With a wall selected, a touch on another wall begins a drag too. The drag is reckoned
        // from the selected wall's tile, not from the touched one.
        const bool onWallLine = !onSelected && asWall(selected) && asWall(candidate);
        if (onSelected || onWallLine) {
            setDragStateBegan();
            engine::log(onSelected ? "drag began" : "line of walls drag began");
            prepareForDragBegan(selected->getTilePos(), location);
            // The drag takes over from the tap. If the finger lifts without crossing a tile,
            // abortDrag deals with it.
            tapPending_ = false;
            return true;
        }
        armTap(location, candidate);
        return false;
    }
    if (dragState_ == kDragDangling) {
        if (!GAME_CHECK_MSG(selected, "a dangling drag without a selected building")) return false;
        const Base::IntPoint2D target = dragTile_ + dragOffset_;
        // A selected row is hit on any of its walls. Otherwise the selected building is tested at
        // the place where it hangs, a wall with the wall test.
        const bool onIt = (wallInRowSelected_ && isTouchLocationInWalls(location, build()->wallsInARow())) ||
                          (asWall(selected) ? isTouchLocationInSingleWall(location, selected, target)
                                            : isTouchLocationInBuilding(location, selected, target));
        if (onIt) {
            setDragStateMoved();
            engine::log("drag resumed");
            dragStart_ = touchLocationToMapPos(location);
            // The offset so far becomes part of the base tile, so the new drag counts from zero
            // without the building jumping back.
            dragTile_ = target;
            dragOffset_ = Base::IntPoint2D(0, 0);
            return true;
        }
        // A touch beside the hanging building may be a tap, which resets that building when the
        // finger lifts, or a pan.
        armTap(location, candidate);
        return false;
    }
    return false;
}

// ---- build mode: moved ----

bool VillageLayer::buyTouchesMoved(engine::Vec2 location) {
    if (dragState_ != kDragMoved) return false;
    const Base::IntPoint2D offset = getTouchLocationOffsetInTilePos(location);
    // The touch stays in use even when no new tile was reached; returning false here would let the
    // map pan under the building.
    if (offset.equals(dragOffset_)) return true;
    const BuildingEntry* entry = build()->getBuildingEntryToBuy();
    auto* view = dynamic_cast<BuildingSprite*>(spriteToBuy());
    if (!entry || !view) return true;
    AudioManager::audioPlayEffect(kSoundMoving);
    engine::log("buy: drag moved");
    const Base::IntPoint2D tile = dragTile_ + offset;
    // A place that does not fit does not stop the drag; the view moves there and is only told that
    // it does not fit.
    view->onLiftChangeMapPositionForBuying(entry->getMapPostionOfBuilding(tile),
                                           checkBuildingOfTilePos(village(), entry, tile));
    dragOffset_ = offset;
    build()->onBuyBuildingMoved();
    return true;
}

// Tests each wall at its sprite's place plus delta, in map units. The ids of the whole row go
// along so that its walls do not count as being in each other's way. One wall that does not fit
// rejects the row.
bool VillageLayer::wallRowFits(engine::Vec2 delta) const {
    Village* v = village();
    const std::vector<unsigned short>& ids = build()->wallIdsInARow();
    for (Building* b : build()->wallsInARow()) {
        auto* w = static_cast<WallBuilding*>(b);
        if (!checkBuildingOfTilePos(v, w, transformMapPosToTilePos(w->getSpriteMapPos() + delta), ids))
            return false;
    }
    return true;
}

// Needs a selected building, and a list that is not empty when that building belongs to a selected
// row; buildTouchesMoved checks both. The lifting flag is true only for the first move of a drag.
void VillageLayer::dragSelectedTo(const Base::IntPoint2D& offset, bool lifting) {
    Building* b = build()->getSelectedBuilding();
    Village* v = village();
    const Base::IntPoint2D tile = dragTile_ + offset;
    const engine::Vec2 p = b->getMapPos(tile);
    WallBuilding* wall = asWall(b);
    if (!inSelectedRow(b)) {
        const bool fits = checkBuildingOfTilePos(v, b, tile);
        if (lifting) b->lift();
        b->liftSetMapPos(p, fits);
        dragOffset_ = offset;
        // A lone wall post while lifted.
        if (lifting && wall && viewOf(b)) viewOf(b)->onChangeShape(0);
        return;
    }
    dragOffset_ = offset;
    // The step is taken from the selected wall alone and applied to each wall, so the row keeps
    // its shape. It has to be worked out before the loop, which changes that wall's position too.
    const engine::Vec2 delta = p - wall->getSpriteMapPos();
    const bool fits = wallRowFits(delta);
    const std::vector<Building*>& walls = build()->wallsInARow();
    const size_t last = walls.size() - 1;
    for (size_t i = 0; i < walls.size(); ++i) {
        auto* w = static_cast<WallBuilding*>(walls[i]);
        const engine::Vec2 moved = w->getSpriteMapPos() + delta;
        w->liftSetMapPos(moved, fits);
        w->setSpriteMapPos(moved);
        if (lifting && !wall->getIsWallInARowRotated() && viewOf(w)) {
            const bool alongX = wall->getWallRowDirection() == 0;
            // The shape depends on the place in the row. Three walls get 0, 2, 2 in direction 0
            // and 1, 1, 0 in the other. This is set on the first move only, as the order does not
            // change during a drag.
            viewOf(w)->onChangeShape(alongX ? (i == 0 ? 0 : 2) : (i == last ? 0 : 1));
        }
    }
    // The indicator belongs to the middle wall, index 2 in a row of four or five, and
    // releaseWallRow fades it out on the same one.
    static_cast<WallBuilding*>(walls[walls.size() / 2])->onChangeWallSelectIndicatorPos();
}

bool VillageLayer::buildTouchesMoved(engine::Vec2 location) {
    if (build()->getBuildSubMode() == BuildManager::kSubModeBuying) return buyTouchesMoved(location);
    // Once the finger is a full tile away from where it went down, it is neither a tap nor a long
    // touch.
    if (!isZero(getTouchLocationOffsetInTilePos(touchBegin_, location))) {
        tapPending_ = false;
        unscheduleSingleTouchForTroopTime();
    }
    if (dragState_ != kDragBegan && dragState_ != kDragMoved) return false;
    const Base::IntPoint2D offset = getTouchLocationOffsetInTilePos(location);
    if (offset.equals(dragOffset_)) return true;
    Building* selected = build()->getSelectedBuilding();
    if (!GAME_CHECK_MSG(selected, "a drag without a selected building")) return false;
    // dragSelectedTo takes the last and the middle wall of the row, which an empty list does not
    // have.
    if (inSelectedRow(selected) && build()->wallsInARow().empty()) return false;
    AudioManager::audioPlayEffect(kSoundMoving);
    // Read before the state changes to moved below, so the building is lifted exactly once in a
    // drag.
    const bool lifting = dragState_ == kDragBegan;
    engine::log(lifting ? "drag lift" : "drag moved");
    dragSelectedTo(offset, lifting);
    setDragStateMoved();
    return true;
}

// ---- build mode: ended ----

void VillageLayer::releaseWallRow(bool move, Building* select, Building* keepTintA, Building* keepTintB) {
    Village* v = village();
    // Works on a copy, so the loop and the indicator do not depend on the manager's list while
    // walls are being moved and released.
    const std::vector<Building*> walls = build()->wallsInARow();
    for (Building* b : walls) {
        auto* w = static_cast<WallBuilding*>(b);
        const engine::Vec2 p = w->getSpriteMapPos();
        // Needed only where the caller has not put the walls on the grid itself; putWallRowDown
        // and abortDrag pass false for move.
        if (move && v) v->moveBuilding(w, transformMapPosToTilePos(p), false);
        w->drop();
        // The position read before the drop is written back, because later drags and hit tests
        // start from it.
        w->setSpriteMapPos(p);
        // The two walls passed as exceptions keep their present colour.
        if (b != keepTintA && b != keepTintB && viewOf(w)) viewOf(w)->onChangeBuildingColorToNormal();
        w->setIsWallInARowSelected(false);
    }
    if (!walls.empty() && viewOf(walls[walls.size() / 2]))
        viewOf(walls[walls.size() / 2])->onWallsSelectIndicatorFadeOut();
    if (select) build()->selectBuilding(select);
    // Empties the list in the manager, so callers fetch the wall they want selected before they
    // call this method.
    build()->clearArrayofWallsSelected();
    setDragStateNone();
    wallInRowSelected_ = false;
    showOutline();
}

// Settles a selected row where its sprites stand. With selectWall the wall at the manager's index
// stays selected on its own; without it nothing stays selected.
void VillageLayer::putWallRowDown(bool selectWall) {
    const std::vector<Building*>& walls = build()->wallsInARow();
    Building* selected = build()->getSelectedBuilding();
    if (selected) AudioManager::audioPlayBuildingDropEffect(selected->getType());
    if (Village* v = village()) {
        for (Building* b : walls) {
            auto* w = static_cast<WallBuilding*>(b);
            v->moveBuilding(w, transformMapPosToTilePos(w->getSpriteMapPos()), true);
        }
    }
    // An index outside the list selects no wall. The lookup comes before releaseWallRow, which
    // clears the list.
    const int index = build()->selectedWallIndex();
    Building* toSelect =
        selectWall && index >= 0 && index < static_cast<int>(walls.size()) ? walls[index] : nullptr;
    releaseWallRow(false, toSelect, nullptr, nullptr);
    if (!selectWall) build()->unselectBuilding();
}

bool VillageLayer::dropSelected() {
    Building* b = build()->getSelectedBuilding();
    if (!GAME_CHECK_MSG(b, "a drop without a selected building")) {
        setDragStateNone();
        return false;
    }
    Village* v = village();
    const Base::IntPoint2D target = dragTile_ + dragOffset_;
    if (!inSelectedRow(b)) {
        // Where the building does not fit it is not put back: it stays lifted and dangling, and a
        // later touch can take it up again from there.
        if (!checkBuildingOfTilePos(v, b, target)) {
            AudioManager::audioPlayEffect(kSoundBadMove);
            setDragStateDangling();
            engine::log("drag dangled");
            return true;
        }
        AudioManager::audioPlayBuildingDropEffect(b->getType());
        v->moveBuilding(b, target, true);
        b->drop();
        build()->showBuildingInfo(b);
        // The wall's sprite position has to follow the move, because rows are dragged and hit by
        // that position and not by the tile.
        if (WallBuilding* wall = asWall(b)) wall->setSpriteMapPos(getMapPosOfRectCenter(target, 1, 1));
        setDragStateNone();
        engine::log("drag dropped");
        showOutline();
        return true;
    }
    auto* wall = static_cast<WallBuilding*>(b);
    // What is left between the sprite and the target. After dragSelectedTo has carried the
    // selected wall there, this is zero, and the test below checks the row where it is shown.
    const engine::Vec2 delta = b->getMapPos(target) - wall->getSpriteMapPos();
    if (!wallRowFits(delta)) {
        AudioManager::audioPlayEffect(kSoundBadMove);
        setDragStateDangling();
        engine::log("drag dangled");
        return true;
    }
    AudioManager::audioPlayBuildingDropEffect(b->getType());
    const std::vector<Building*>& walls = build()->wallsInARow();
    // The whole row leaves the grid first, so no wall stands in another's new place.
    for (Building* w : walls) removeBuildingFromTile(v, w);
    for (Building* w : walls) {
        auto* ww = static_cast<WallBuilding*>(w);
        ww->setSpriteMapPos(ww->getSpriteMapPos() + delta);
    }
    // The wall to select is found before the release clears the list; the release then puts the
    // walls back on the grid at their new tiles.
    const int index = build()->selectedWallIndex();
    Building* toSelect = index >= 0 && index < static_cast<int>(walls.size()) ? walls[index] : nullptr;
    releaseWallRow(true, toSelect, nullptr, nullptr);
    return true;
}

// Handles a finger that lifted before it crossed a tile. A lone building is deselected, so
// touching the selected building again lets go of it; a row of walls is released.
bool VillageLayer::abortDrag() {
    engine::log("drag aborted");
    Building* b = build()->getSelectedBuilding();
    if (!GAME_CHECK_MSG(b, "an aborted drag without a selected building")) {
        setDragStateNone();
        return true;
    }
    AudioManager::audioPlayBuildingDropEffect(b->getType());
    if (!inSelectedRow(b)) {
        build()->unselectBuilding();
        setDragStateNone();
        return true;
    }
    const std::vector<Building*>& walls = build()->wallsInARow();
    const int index = build()->selectedWallIndex();
    Building* atIndex = index >= 0 && index < static_cast<int>(walls.size()) ? walls[index] : nullptr;
    bool candidateInRow = false;
    // If the touched wall belongs to the row it becomes the single selection; otherwise the
    // release selects nothing new.
    for (Building* w : walls) candidateInRow |= w == candidate_;
    if (static_cast<WallBuilding*>(b)->getIsWallInARowRotated()) {
        // A rotated row can stand on new tiles without having been dragged, so it is tested where
        // it is, with a step of zero, and then moved on the grid. A row that was not rotated skips
        // this.
        if (!wallRowFits(engine::Vec2(0, 0))) {
            AudioManager::audioPlayEffect(kSoundBadMove);
            setDragStateDangling();
            engine::log("line of walls drag dangled");
            return true;
        }
        AudioManager::audioPlayBuildingDropEffect(b->getType());
        if (Village* v = village()) {
            for (Building* w : walls)
                v->moveBuilding(w, transformMapPosToTilePos(static_cast<WallBuilding*>(w)->getSpriteMapPos()),
                                true);
        }
    }
    // The grid is already right here, so the release moves nothing. The wall at the manager's
    // index and the touched wall keep their colour.
    releaseWallRow(false, candidateInRow ? candidate_ : nullptr, atIndex, candidate_);
    return true;
}

bool VillageLayer::buildTouchesEnd(engine::Vec2 location) {
    if (build()->getBuildSubMode() == BuildManager::kSubModeBuying) {
        if (dragState_ != kDragMoved) return false;
        // The offset goes into the base tile: (10, 10) with (3, -2) gives (13, 8). Lifting the
        // finger does not buy anything; the building dangles there until it is touched again or
        // the purchase ends.
        dragTile_ = dragTile_ + dragOffset_;
        dragOffset_ = Base::IntPoint2D(0, 0);
        setDragStateDangling();
        engine::log("buy: drag dropped");
        return true;
    }
    // A touch that neither moved nor became a long touch is a tap. In the dangling state this
    // covers taps beside the hanging building.
    if ((dragState_ == kDragNone || dragState_ == kDragDangling) && tapPending_) {
        touchesSingleClicked(location);
        unscheduleSingleTouchForTroopTime();
        if (sceneLeaveLeisure()) {
            MainScene* scene = serviceMainScene();
            VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
            if (auto* home = hud ? dynamic_cast<BuildUILayer*>(hud->getCurUILayer()) : nullptr)
                home->exitLeisureMode();
        }
        return false;
    }
    // A drag that crossed a tile is dropped; one that only began is aborted.
    if (dragState_ == kDragMoved) return dropSelected();
    if (dragState_ == kDragBegan) return abortDrag();
    return false;
}

// ---- taps ----

void VillageLayer::onClickAtTouchLocationForBuildMode(engine::Vec2 location) {
    engine::log("build: clicked");
    Village* v = village();
    // The kind of the small tile under the finger decides what the tap can hit. Without a village
    // or a tile there the tap does nothing.
    const SmallTile* cell =
        v ? v->getSmallTile(transformMapPosToSmallTilePos(touchLocationToMapPos(location))) : nullptr;
    if (!cell) return;
    BuildManager* manager = build();
    const bool dangling = dragState_ == kDragDangling;
    // Shared by the branches that end a dangling drag; each of them goes on to set the drag state
    // itself.
    auto resetDangling = [&] {
        if (manager->getSelectedBuilding()) manager->resetSelectedBuilding();
    };
    switch (cell->kind) {
        case kTileKindReset:
            // This kind of tile ends everything at once: the hanging building, both selections and
            // the drag state.
            if (dangling) resetDangling();
            manager->unselectBuilding();
            manager->unselectObstale();
            RemoveUnitTombStoneSprites();
            setDragStateNone();
            break;
        case SmallTile::kObstacle: {
            Obstacle* o = getObstaleBuildingAtTouchLocation(location);
            if (!o) {
                manager->unselectObstale();
                break;
            }
            // The row is put down while its list and selection still stand, before the obstacle
            // takes over the selection.
            if (wallInRowSelected_) putWallRowDown(true);
            manager->selectObstale(o);
            manager->unselectBuilding();
            setDragStateNone();
            break;
        }
        // Free ground is handled together with the building tiles because a building's picture can
        // cover ground beside its own tiles, and candidateAt finds it by its bounding box.
        case SmallTile::kFree:
        case SmallTile::kMargin:
        case SmallTile::kCore:
        case SmallTile::kWall: {
            Building* candidate = candidateAt(location);
            // A waiting resource bubble comes before selecting: the tap collects and leaves the
            // selection as it was.
            if (candidate && candidate->existResourceBubble()) {
                candidate->collect();
                setDragStateNone();
            } else if (candidate) {
                // Whatever is still in the air is settled first: a dangling building is reset and
                // a row of walls is put down, and then the tapped building is selected.
                if (dangling) {
                    resetDangling();
                    manager->unselectObstale();
                } else if (dragState_ == kDragNone && wallInRowSelected_) {
                    putWallRowDown(true);
                }
                manager->selectBuilding(candidate);
                manager->unselectObstale();
                AudioManager::audioPlayBuildingPickupEffect(candidate->getType());
                setDragStateNone();
            } else if (dangling) {
                resetDangling();
                setDragStateNone();
            } else if (dragState_ == kDragNone) {
                if (wallInRowSelected_) {
                    // A tap on empty ground puts the row down where it stands and leaves nothing
                    // selected.
                    putWallRowDown(false);
                } else {
                    manager->unselectBuilding();
                    manager->unselectObstale();
                }
            }
            break;
        }
        default:
            break;
    }
}

// The visit counterpart of the build mode tap: it selects through VisitManager and neither moves,
// lifts nor collects anything.
void VillageLayer::onClickAtTouchLocationForVisitMode(engine::Vec2 location) {
    engine::log("Visit: clicked");
    Village* v = village();
    const SmallTile* cell =
        v ? v->getSmallTile(transformMapPosToSmallTilePos(touchLocationToMapPos(location))) : nullptr;
    if (!cell) return;
    VisitManager* manager = VisitManager::getInstance();
    switch (cell->kind) {
        case SmallTile::kFree:
        case SmallTile::kMargin:
        case SmallTile::kCore: {
            Building* b = getBuildingAtTouchLocation(location);
            // A tap on a building that is not selected yet selects it. A second tap on the same
            // one falls to the next branch and deselects, as does a tap on empty ground while no
            // drag is on.
            if (b && b != manager->getSelectedBuilding()) {
                manager->unselectObstale();
                manager->selectBuilding(b);
                AudioManager::audioPlayBuildingPickupEffect(b->getType());
                setDragStateNone();
            } else if (b || dragState_ == kDragNone) {
                manager->unselectBuilding();
                manager->unselectObstale();
            }
            break;
        }
        case SmallTile::kObstacle: {
            Obstacle* o = getObstaleBuildingAtTouchLocation(location);
            // The tile belongs to an obstacle, but the hit test can still find none, and then only
            // the obstacle selection is cleared. Otherwise obstacles toggle as buildings do.
            if (!o) {
                manager->unselectObstale();
            } else if (o != manager->getSelectedObstale()) {
                manager->unselectBuilding();
                manager->selectObstale(o);
                setDragStateNone();
            } else {
                manager->unselectBuilding();
                manager->unselectObstale();
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace Game
