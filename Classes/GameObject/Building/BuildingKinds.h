// The twenty kinds of building view. Each is made with its type's animation at a level; the
// behaviour of its own (defences, storages, barracks ...) comes with the kind.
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

// The town hall glows from level 6 on.
class TownHallSprite : public BuildingKindSprite<kBuildingTownHall> {
public:
    static constexpr int kGlowFromLevel = 6;
    static TownHallSprite* create(int level);
    // The glow, a hidden child a sixth of the frame up; shown at once from level 6.
    void addThowHalleffect();
    void showEffect();
    engine::Node* getGlow() const { return glow_; }

private:
    engine::Node* glow_ = nullptr;
};

GAME_BUILDING_KIND(WallSprite, kBuildingWall)
GAME_BUILDING_KIND(GoldCollectorSprite, kBuildingGoldCollector)
GAME_BUILDING_KIND(GoldStorageSprite, kBuildingGoldStorage)
GAME_BUILDING_KIND(ElixirCollectorSprite, kBuildingElixirCollector)
GAME_BUILDING_KIND(ElixirStorageSprite, kBuildingElixirStorage)
GAME_BUILDING_KIND(BarrackSprite, kBuildingBarrack)
GAME_BUILDING_KIND(LaboratorySprite, kBuildingLaboratory)
GAME_BUILDING_KIND(ArmyCampSprite, kBuildingArmyCamp)
GAME_BUILDING_KIND(ClanCastleSprite, kBuildingClanCastle)
GAME_BUILDING_KIND(SpellForgeSprite, kBuildingSpellForge)
GAME_BUILDING_KIND(HeroThroneSprite, kBuildingHeroThrone)
GAME_BUILDING_KIND(HutSprite, kBuildingBuilderHut)

#undef GAME_BUILDING_KIND

}  // namespace Game

// The defences' kinds.
#include "GameObject/Building/DefenceBuildingSprites.h"  // IWYU pragma: export
