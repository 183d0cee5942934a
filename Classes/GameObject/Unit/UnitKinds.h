// One view class per troop kind: the kind fixes the type (and with it the strike frames of the
// model's timing); the healer wears a ring, builders and farmers have their own states.
#pragma once

#include "GameObject/Unit/UnitSprite.h"

namespace Game {

template <UnitType Type>
class UnitKindSprite : public UnitSprite {
public:
    static UnitKindSprite* create(int level) {
        auto* view = new UnitKindSprite();
        if (!view->initWithUnitTypeLevel(Type, level)) {
            delete view;
            return nullptr;
        }
        return engine::manage(view);
    }
};

using BarbarianSprite = UnitKindSprite<kUnitBarbarian>;
using ArcherSprite = UnitKindSprite<kUnitArcher>;
using GoblinSprite = UnitKindSprite<kUnitGoblin>;
using GiantSprite = UnitKindSprite<kUnitGiant>;
using WallBreakerSprite = UnitKindSprite<kUnitWallBreaker>;
using BalloonGoblinSprite = UnitKindSprite<kUnitBalloonGoblin>;
using WizardSprite = UnitKindSprite<kUnitWizard>;
using TolvakSprite = UnitKindSprite<kUnitTolvak>;
using DragonSprite = UnitKindSprite<kUnitDragon>;

class HealerSprite : public UnitSprite {
public:
    static HealerSprite* create(int level);
    bool initWithUnitTypeLevel(UnitType type, int level) override;
    engine::Sprite* getRing() const { return ring_; }

private:
    engine::Sprite* ring_ = nullptr;
};

class BuilderSprite : public UnitSprite {
public:
    static BuilderSprite* create(int level);
    void onChangeStateForBuilder(DirectionX x, DirectionY y, BuilderActionState state) override;
    void onSetBuilderInvisible() override { showWithShadow(false); }
};

class FarmerSprite : public UnitSprite {
public:
    static FarmerSprite* create(int level);
    void onChangeStateForFarmer(DirectionX x, DirectionY y, FarmerActionState state) override;
    void onSetFarmerInvisible() { showWithShadow(false); }
};

// The view of a troop kind at a level; null for another type or without the sheet.
UnitSprite* createUnitSprite(UnitType type, int level);

}  // namespace Game
