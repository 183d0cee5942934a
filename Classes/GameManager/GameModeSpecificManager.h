// The base of the three mode managers (build, battle, visit): the scene, the village layer and
// the village shown, and the mode's per-frame work. The managers also make the views of the
// model objects: each delegate call makes the view through the view factory, puts it and its
// satellites on the village layer and hands the model the view's observer (null when the row
// or the view is missing: the failed check is logged).
#pragma once

#include "Village/SpriteDelegates.h"
#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace Game {

class BuildingBarrierSprite;
class BuildingSprite;
class MainScene;
class OnMapSprite;
class OnMapSprite2;
class VillageLayer;
class Village;

class GameModeSpecificManager : public IBuildingSpriteDelegate,
                                public IUnitSpriteDelegate,
                                public IHeroSpriteDelegate,
                                public IObstacleSpriteDelegate {
public:
    static constexpr int kTagBuildingBar = 2013;

    ~GameModeSpecificManager() override = default;

    IBuildingObserver* loadBuildingSprite(int buildingId, BuildingType type, int size, int level,
                                          const engine::Vec2& mapPos) override;
    IUnitObserver* loadUnitSprite(UnitType type, int level, const engine::Vec2& mapPos, float z,
                                  bool flying) override;
    void loadUnitTombStoneSprite(const engine::Vec2& mapPos) override;
    IHeroObserver* loadHeroSprite(HeroType type, int level, const engine::Vec2& mapPos, float z,
                                  bool flying) override;
    IObstacleObserver* loadObstacleSprite(int obstacleId, unsigned char type, int size,
                                          const engine::Vec2& mapPos) override;

    // Grass (not for walls), shadow and barrier round a building view; false (a failed check)
    // without the building's row. The build mode also calls these for a building being bought.
    bool loadPeripheralForBuildingSprite(BuildingSprite* view, int size);
    // The hidden bar (tag 2013) and the hidden level and name labels over the view.
    bool loadInnerForBuildingSprite(BuildingSprite* view, int size);

    // ---- the village layer's adders ----
    void addBuildingSprite(OnMapSprite2* view, const engine::Vec2& mapPos);
    void addObstacleSprite(OnMapSprite2* view, const engine::Vec2& mapPos);
    void addGrassSprite(engine::Node* grass, const engine::Vec2& nodePos);
    void addBuildingShadowSprite(engine::Node* shadow, const engine::Vec2& nodePos);
    void addUnitShadowSprite(OnMapSprite* shadow, bool flying, const engine::Vec2& mapPos);
    void addHeroShadowSprite(OnMapSprite* shadow, bool flying, const engine::Vec2& mapPos);
    void addBarrierSprite(BuildingBarrierSprite* barrier, const engine::Vec2& nodePos);
    // Placed the size's height above the node position.
    void addBuildingBarSprite(engine::Node* bar, const engine::Vec2& nodePos, engine::Size size);
    void addBuildingLevelLabel(engine::Node* label, const engine::Vec2& nodePos, engine::Size size);
    void addBuildingNameLabel(engine::Node* label, const engine::Vec2& nodePos, engine::Size size);

    virtual void setMainScene(MainScene* scene) { mainScene_ = scene; }
    MainScene* getMainScene() const { return mainScene_; }
    virtual void setVillageLayer(VillageLayer* layer) { villageLayer_ = layer; }
    VillageLayer* getVillageLayer() const { return villageLayer_; }
    virtual void setVillageInScene(Village* village) { villageInScene_ = village; }
    Village* getVillageInScene() const { return villageInScene_; }

    // The game manager switches to and from the mode; the base does nothing.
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
