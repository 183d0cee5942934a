// What the scene, the mode managers and the windows ask of a building's view: the selection,
// the select indicators and their fades, the tint of a lifted row, the guide arrow and the troop
// on top of a tower. The model never asks these (it tells its view through IBuildingObserver).
// Every operation has an empty body; the building views override what they show. A view is found
// by its building's id in the registry of the village on screen.
#pragma once

#include "Village/Building/BuildingTypes.h"
#include "engine/geometry.h"

namespace Game {

class Building;
class VillageLayer;
struct ShaderColor;

class IBuildingView {
public:
    // A view leaves the registry when it goes.
    virtual ~IBuildingView();

    virtual void onSelect(VillageLayer* layer, int width) { (void)layer, (void)width; }
    virtual void onBuildingSelectIndicatorFadeIn(int width) { (void)width; }
    virtual void onBuildingSelectIndicatorFadeOut() {}
    // The arrows round a row of walls `width` x `height` tiles, turned by `rotation` quarters.
    virtual void onWallsSelectIndicatorFadeIn(int width, int height, WallSelectDirection direction,
                                              int rotation) {
        (void)width, (void)height, (void)direction, (void)rotation;
    }
    virtual void onWallsSelectIndicatorFadeOut() {}
    virtual void onSetWallZOrder(float z) { (void)z; }
    virtual void onChangeBuildingColorToTint(const ShaderColor& colour) { (void)colour; }
    virtual void onChangeBuildingColorToNormal() {}
    virtual void addGameGuideArrow() {}
    virtual void removeGameGuideArrow() {}
    virtual void setGuideArrowVisible(bool visible) { (void)visible; }
    virtual void changeGameGuideArrowPos(GameGuideArrowPos pos) { (void)pos; }
    virtual void onSetUnitVisibleOnTop(bool visible) { (void)visible; }
    virtual void onSetUnitScaleOnTop(float scale) { (void)scale; }
    virtual void onSetUnitPositionOnTop(const engine::Vec2& position) { (void)position; }
};

// The building views of the village on screen by building id. A view is entered when it is given
// its building and leaves when it is taken off the map or goes; entering a second view under an
// id replaces the first.
class BuildingViews {
public:
    static void add(int buildingId, IBuildingView* view);
    // Only the view entered under the id leaves.
    static void remove(int buildingId, const IBuildingView* view);
    static void remove(const IBuildingView* view);
    static IBuildingView* find(int buildingId);
    // The view of the building, entered under its id and shown by it; null for null or a
    // building without a view.
    static IBuildingView* of(const Building* building);
};

}  // namespace Game
