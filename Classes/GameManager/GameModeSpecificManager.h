// The base of the three mode managers (build, battle, visit): the scene, the village layer and
// the village shown, and the mode's per-frame work. The managers also make the views of the
// model objects (view factory).
#pragma once

#include "Village/SpriteDelegates.h"

namespace Game {

class MainScene;
class VillageLayer;
class Village;

class GameModeSpecificManager : public IBuildingSpriteDelegate,
                                public IUnitSpriteDelegate,
                                public IHeroSpriteDelegate,
                                public IObstacleSpriteDelegate {
public:
    ~GameModeSpecificManager() override = default;

    // PENDING: the views of buildings, units, heroes, obstacles and tombs come with the scene's
    // object views; until then no object gets one.
    IBuildingObserver* loadBuildingSprite(int, BuildingType, int, int, const engine::Vec2&) override {
        return nullptr;
    }
    IUnitObserver* loadUnitSprite(UnitType, int, const engine::Vec2&, float, bool) override {
        return nullptr;
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    IHeroObserver* loadHeroSprite(HeroType, int, const engine::Vec2&, float, bool) override {
        return nullptr;
    }
    IObstacleObserver* loadObstacleSprite(int, unsigned char, int, const engine::Vec2&) override {
        return nullptr;
    }

    virtual void setMainScene(MainScene* scene) { mainScene_ = scene; }
    MainScene* getMainScene() const { return mainScene_; }
    virtual void setVillageLayer(VillageLayer* layer) { villageLayer_ = layer; }
    VillageLayer* getVillageLayer() const { return villageLayer_; }
    virtual void setVillageInScene(Village* village) { villageInScene_ = village; }
    Village* getVillageInScene() const { return villageInScene_; }

    // The mode becomes current, or stops being it.
    virtual void onEnterMode() {}
    virtual void onExitMode() {}

    // The mode's work of one frame.
    virtual void updateState(float dt) = 0;

protected:
    MainScene* mainScene_ = nullptr;
    VillageLayer* villageLayer_ = nullptr;
    Village* villageInScene_ = nullptr;
};

}  // namespace Game
