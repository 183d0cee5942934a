// The kinds of building view. Each is made with its type's animation at a level; the behaviour
// of its own comes with the kind. The home kinds (town hall, walls, resources, barracks ...) are
// in OtherBuildingSprites.h.
#pragma once

#include "GameObject/Building/BuildingSprite.h"

namespace Game {

// A kind's view of its type: the building animation of (type, level), looping.
template <BuildingType Type>
class BuildingKindSprite : public BuildingSprite {
public:
    static constexpr BuildingType kType = Type;
    int getBuildingType() override { return Type; }

protected:
    template <class Kind>
    static Kind* make(int level) {
        auto* view = new Kind();
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->setBuildingType(Type);
        view->setBuildingLevel(level);
        view->createBuildingAnimation(Type, level);
        return engine::manage(view);
    }
};

#define GAME_BUILDING_KIND(Name, Type)                               \
    class Name : public BuildingKindSprite<Type> {                   \
    public:                                                          \
        static Name* create(int level) { return make<Name>(level); } \
    };

// The archer and wizard towers carry their troop on top.
class ArcherTowerSprite : public BuildingKindSprite<kBuildingArcherTower> {
public:
    static constexpr float kUnitHeightShare = 0.578f;
    static ArcherTowerSprite* create(int level) { return make<ArcherTowerSprite>(level); }
    // PENDING: the archer on top comes with the troop views; until then nothing stands there.
    void onChangeArcherLevel(int, int) {}
    void setArcherVisible(bool) {}
};

class WizardTowerSprite : public BuildingKindSprite<kBuildingWizardTower> {
public:
    // Where the wizard stands, as a share of the frame height; higher from level 4.
    static float unitHeightShare(int level) { return level > 3 ? 0.48f : 0.47f; }
    static WizardTowerSprite* create(int level) { return make<WizardTowerSprite>(level); }
    // PENDING: the wizard on top comes with the troop views; until then nothing stands there.
    void onChangeWizardLevel(int, int) {}
    void setWizardVisible(bool) {}
};

GAME_BUILDING_KIND(CannonSprite, kBuildingCannon)
GAME_BUILDING_KIND(AirDefenseSprite, kBuildingAirDefense)
GAME_BUILDING_KIND(MortarSprite, kBuildingMortar)
GAME_BUILDING_KIND(XBowSprite, kBuildingXBow)
GAME_BUILDING_KIND(TeslaTowerSprite, kBuildingTeslaTower)

#undef GAME_BUILDING_KIND

}  // namespace Game
