// The home kinds of building view: town hall, walls, collectors and storages, barracks,
// laboratory, army camp, clan castle, spell forge, hero throne and builder hut. Most add a looping
// particle effect or a small animation; the barrack follows the home village's training.
#pragma once

#include "GameObject/Building/BuildingKinds.h"
#include "Village/ITrainObserver.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Game {

class Building;
class Village;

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

// A wall shows the piece that fits its neighbours, and keeps it across a level change.
class WallSprite : public BuildingKindSprite<kBuildingWall> {
public:
    static WallSprite* create(int level) { return make<WallSprite>(level); }
    bool init() override;
    void onChangeShape(int shape) override;
    void onChangeLevel(int level, int previous) override;
    virtual int getShapeId() const { return shapeId_; }
    virtual void setShapeId(int shape) { shapeId_ = shape; }

private:
    int shapeId_ = 0;
};

// Collectors and storages carry a looping particle effect.
class GoldCollectorSprite : public BuildingKindSprite<kBuildingGoldCollector> {
public:
    static GoldCollectorSprite* create(int level);
    void addGoldCollectorEffect();
    engine::fx::ParticleSystem* getEffect() const { return effect_; }

private:
    engine::fx::ParticleSystem* effect_ = nullptr;
};

class GoldStorageSprite : public BuildingKindSprite<kBuildingGoldStorage> {
public:
    static GoldStorageSprite* create(int level);
    void addGoldStorageEffect();
    engine::fx::ParticleSystem* getEffect() const { return effect_; }

private:
    engine::fx::ParticleSystem* effect_ = nullptr;
};

class ElixirCollectorSprite : public BuildingKindSprite<kBuildingElixirCollector> {
public:
    static ElixirCollectorSprite* create(int level);
    void addElixirCollectorEffect();
    engine::fx::ParticleSystem* getEffect() const { return effect_; }

private:
    engine::fx::ParticleSystem* effect_ = nullptr;
};

class ElixirStorageSprite : public BuildingKindSprite<kBuildingElixirStorage> {
public:
    static constexpr float kEffectScale = 0.7f;
    static ElixirStorageSprite* create(int level);
};

// What a barrack's top shows: the training bar, the troops-full tag, or neither.
enum : int { kBarrackTopBar = 0, kBarrackTopFullTag = 1, kBarrackTopNone = 2 };

// A barrack shows the troop in training with its count-down, or the tag when the camps are full.
// It hears the home village's training events and answers only those naming its own id.
class BarrackSprite : public BuildingKindSprite<kBuildingBarrack>, public ITrainObserver {
public:
    static constexpr int kZTop = 4;
    static constexpr float kBarHeight = 150;
    static BarrackSprite* create(int level);
    ~BarrackSprite() override;
    bool init() override;
    void addTrainingBar(UnitType type);
    void addTroopFullTagSprite();
    void onSetBarrackTopSpriteVisible(BarrackTopTagVisible state) override;

    void onTrainCountdown(uint32_t buildingId, uint32_t currentSeconds, uint32_t totalSeconds) override;
    void onTrainTroopComplete(uint32_t barrackId, Unit* unit) override;
    void onCampFullTrainStop(uint32_t barrackId) override;
    void onIncreaseTrainTroop(uint32_t buildingId, uint32_t troopType) override;
    void onDecreaseTrainTroop(uint32_t buildingId, uint32_t troopType) override;
    void onCloseTrainLayer() override {}
    void onIncreaseTrainSpell(uint32_t, uint32_t) override {}
    void onDecreaseTrainSpell(uint32_t, uint32_t) override {}
    void onTrainSpellComplete(uint32_t) override {}

    // The training share of a troop row with `seconds` left: 100 for a row without training
    // time, 0 when more is left than the row's time.
    static unsigned trainingPercent(int trainingTime, uint32_t seconds);
    UnitProcessBarLayer* getTrainingBar() const { return trainingBar_; }
    engine::Sprite* getFullTag() const { return fullTag_; }
    bool isRegistered() const { return registeredWith_ != nullptr; }

    // Both interfaces name these; the building's meaning is the view's.
    using BuildingKindSprite<kBuildingBarrack>::getBuildingType;
    using BuildingKindSprite<kBuildingBarrack>::onChangeLevel;

private:
    // The home village's barrack of the event, or null for another id.
    Building* ownBuilding(uint32_t buildingId) const;
    void setTop(int state) { onSetBarrackTopSpriteVisible(static_cast<BarrackTopTagVisible>(state)); }

    UnitProcessBarLayer* trainingBar_ = nullptr;
    engine::Sprite* fullTag_ = nullptr;
    Village* registeredWith_ = nullptr;
};

// The laboratory puffs smoke rings for ever.
class LaboratorySprite : public BuildingKindSprite<kBuildingLaboratory> {
public:
    static constexpr int kZSmoke = 10;
    static LaboratorySprite* create(int level);
    void runaction();
    // PENDING: the extra smoke ring; runaction's rings run from creation meanwhile.
    void addSmoke_Ring() {}
    void onChangeBuildingAnimationWithState(BuildingState state) override;
    engine::Sprite* getSmokeRing() const { return smoke_; }

private:
    engine::Sprite* smoke_ = nullptr;
};

// The spell forge shows its working effect while it brews.
class SpellForgeSprite : public BuildingKindSprite<kBuildingSpellForge> {
public:
    static constexpr const char* kWorkEffect = "SpellForeWorkEffect.ccbi";
    static SpellForgeSprite* create(int level) { return make<SpellForgeSprite>(level); }
    void onChangeBuildingAnimationWithState(BuildingState state) override;
};

// The builder's hut shows zzz while its builder sleeps.
class HutSprite : public BuildingKindSprite<kBuildingBuilderHut> {
public:
    static constexpr int kTagSleep = 2;
    static HutSprite* create(int level) { return make<HutSprite>(level); }
    void onSleepBuilder() override;
    void onWakeupBuilder() override;
};

#define GAME_HOME_BUILDING_KIND(Name, Type)                          \
    class Name : public BuildingKindSprite<Type> {                   \
    public:                                                          \
        static Name* create(int level) { return make<Name>(level); } \
    };

GAME_HOME_BUILDING_KIND(ArmyCampSprite, kBuildingArmyCamp)
GAME_HOME_BUILDING_KIND(ClanCastleSprite, kBuildingClanCastle)
GAME_HOME_BUILDING_KIND(HeroThroneSprite, kBuildingHeroThrone)

#undef GAME_HOME_BUILDING_KIND

// A construction site standing for a building type; nothing makes one (buildings under
// construction show their level-0 sheet).
class FalseworkSprite : public OnMapSprite2 {
public:
    static FalseworkSprite* create(BuildingType type);
    bool init(BuildingType type);
    BuildingType getBuildingType() const { return type_; }
    void setBuildingType(BuildingType type) { type_ = type; }

private:
    BuildingType type_{};
};

}  // namespace Game
