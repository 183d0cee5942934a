// The view of a building, as the building model drives it: level, hit points, state, storage,
// the count-downs and the lift. Every operation has an empty body; the building views override
// what they show. Operations marked "view side" are called by the village, the battle or the
// scene layer rather than by the building classes. What only the scene, the managers and the
// windows ask of a view (selection, tint, fades, guide arrows, the troop on top) is the view's
// handle, IBuildingView, found by building id.
#pragma once

#include "Base/GameTypes.h"
#include "Village/Building/BuildingTypes.h"
#include "Village/Directions.h"
#include "engine/geometry.h"

namespace Game {

class IBuildingObserver {
public:
    virtual ~IBuildingObserver() = default;

    virtual int getBuildingType() { return 0; }  // view side
    virtual void removeObserverFromParent() {}   // view side
    virtual void onChangeMapPosition(const engine::Vec2& centre) {}
    virtual void onChangeLevel(int level, int previous) {}
    virtual void onChangeHitPoint(int hp, int maxHp, UnitType attacker) {}
    virtual void onChangeHitPoint(int hp, int maxHp, HeroType attacker) {}  // view side
    virtual void onBuildingDestroyed() {}
    virtual void onUnselect() {}
    virtual void setVisibleOnUpgrade(int visible) {}
    virtual void onUpgrade(int secondsLeft, int percentLeft) {}
    virtual void setVisibleOnDonation(int secondsLeft) {}
    virtual void onDonation(int secondsLeft, int percentLeft) {}
    virtual void setVisibleOnHealing(bool visible, int heroId) {}  // view side
    virtual void onHealing(int hp, int maxHp, int heroId) {}
    virtual void onLift(int width) {}
    virtual void onDrop() {}
    virtual void onChangeWallSelectIndicatorPos() {}
    virtual void onReset(const engine::Vec2& centre) {}
    virtual void onLiftChangeMapPosition(const engine::Vec2& position, bool fits) {}
    virtual void onCurrentStorage(int value, int previous, int capacity) {}
    virtual void onConstruction() {}  // view side
    virtual void onChangeShape(int shape) {}
    virtual void onChangeBuildingAnimationWithState(BuildingState state) {}
    virtual void changeMortarAnimationWithEndIndex(int index, bool loop) {}
    virtual void playMortarAttackAnimation() {}
    virtual void pauseMortarAnimation() {}                                  // view side
    virtual void onCheckIsRangeAnimOver() {}                                // view side
    virtual void onSetBarrackTopSpriteVisible(BarrackTopTagVisible tag) {}  // view side
    virtual void changeDefenceAnimationWithIndex(int index) {}
    virtual void onPopResource(int percent) {}
    virtual void onPopCollectIcon(unsigned char resource, bool full) {}
    virtual void onPopCampFullSprite() {}  // view side
    virtual void SetFullUnVisible() {}     // view side
    virtual void onChangeOpacityOfResourceCollectIcon(int opacity) {}
    virtual void onResourceCollectorSelected(unsigned int amount, int percent) {}
    virtual void onBeginFadeOutResourceCollectIcon() {}
    virtual void onBeginFadeInResourceCollectIcon() {}
    virtual void onHideResourceCollectIcon() {}
    virtual void onTouchFindTarget() {}
    virtual void indicatorCollect() {}  // the arrow pointing at a storage
    virtual void onSleepBuilder() {}
    virtual void onWakeupBuilder() {}  // view side
    virtual void setCannonRotateAngle(float angle) {}
    virtual void playCannonAnimation() {}
    virtual void onResetUnitOnTop() {}
    virtual void onSetUnitDirectionAndAttackOnTop(DirectionX x, DirectionY y) {}
    virtual void onSetUnitDirectionAndStateOnTop(DirectionX x, DirectionY y) {}
    virtual bool onCheckUnitCanFireOnTop() { return false; }
    virtual bool onCheckUnitFireFinishOnTop() { return false; }
    virtual void onChangGameMode() {}  // view side
    virtual void onRemove() {}
    virtual void showXbowIceParticle(bool show) {}
    virtual void onChangeBombTrapState(BombTrapState state) {}
};

}  // namespace Game
