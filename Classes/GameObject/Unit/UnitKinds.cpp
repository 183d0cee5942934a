/*
 * Builds troop views by kind and adds what three of the kinds do differently. createUnitSprite
 * picks the class by type, and that class's create makes the view, initialises it with its own
 * type and hands it to the engine, or gives null when the init fails. The healer extends the init
 * with a pulsing ring. Builders and farmers turn their own states into an animation index for
 * changeUnitAnimation, and hide the view with its shadow while they sleep or rest.
 */
#include "GameObject/Unit/UnitKinds.h"

#include "Asprite/AnimSprite.h"
#include "engine/actions.h"

namespace Game {

namespace {

template <class View>
View* createView(UnitType type, int level) {
    auto* view = new View();
    if (!view->initWithUnitTypeLevel(type, level)) {
        // Deleted by hand, since engine::manage takes the view only after a successful init.
        delete view;
        return nullptr;
    }
    return engine::manage(view);
}

constexpr float kRingLift = 1.3f, kRingPulse = 0.5f, kRingSmall = 0.9f;

}  // namespace

HealerSprite* HealerSprite::create(int level) { return createView<HealerSprite>(kUnitHealer, level); }

bool HealerSprite::initWithUnitTypeLevel(UnitType type, int level) {
    if (!UnitSprite::initWithUnitTypeLevel(type, level)) return false;
    ring_ =
        engine::Sprite::createWithFrameName(level > 2 ? "healer_unit_ring2.png" : "healer_unit_ring1.png");
    if (!ring_) return true;  // logged by the engine; the healer still shows
    ring_->setScale(1);
    // The height follows the drawn size: a frame 50 high at scale 1 puts the ring at 65. It is
    // worked out once, from the scale at init.
    ring_->setPosition(engine::Vec2(0, getFrameSize().height * getUnitAnimScale() * kRingLift));
    addChild(ring_, 1);
    // From 1 to 0.9 and back, half a second each way; the sequence ends at the scale it began
    // with, so the repeat shows no jump.
    ring_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(kRingPulse, kRingSmall), engine::ScaleTo::create(kRingPulse, 1)})));
    return true;
}

BuilderSprite* BuilderSprite::create(int level) { return createView<BuilderSprite>(kUnitBuilder, level); }

void BuilderSprite::onChangeStateForBuilder(DirectionX x, DirectionY y, BuilderActionState state) {
    // Waking changes nothing here: a hidden builder stays hidden until a later state shows it.
    if (state == BUILDER_STATE_WAKEUP) return;
    if (state == BUILDER_STATE_SLEEP) {
        showWithShadow(false);
        return;
    }
    showWithShadow(true);
    changeUnitAnimation(getBuilderAnimationType(state, y), isMirroredDirection(x), true);
}

FarmerSprite* FarmerSprite::create(int level) { return createView<FarmerSprite>(kUnitFarmer, level); }

void FarmerSprite::onChangeStateForFarmer(DirectionX x, DirectionY y, FarmerActionState state) {
    if (state == FARMER_STATE_REST) {
        showWithShadow(false);
        return;
    }
    showWithShadow(true);
    changeUnitAnimation(getFarmerAnimationType(state, y), isMirroredDirection(x), true);
}

UnitSprite* createUnitSprite(UnitType type, int level) {
    switch (type) {
        case kUnitBarbarian:
            return BarbarianSprite::create(level);
        case kUnitArcher:
            return ArcherSprite::create(level);
        case kUnitGoblin:
            return GoblinSprite::create(level);
        case kUnitGiant:
            return GiantSprite::create(level);
        case kUnitWallBreaker:
            return WallBreakerSprite::create(level);
        case kUnitBalloonGoblin:
            return BalloonGoblinSprite::create(level);
        case kUnitWizard:
            return WizardSprite::create(level);
        case kUnitHealer:
            return HealerSprite::create(level);
        case kUnitTolvak:
            return TolvakSprite::create(level);
        case kUnitDragon:
            return DragonSprite::create(level);
        case kUnitBuilder:
            return BuilderSprite::create(level);
        case kUnitFarmer:
            return FarmerSprite::create(level);
        default:
            return nullptr;
    }
}

}  // namespace Game
