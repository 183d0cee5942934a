/*
 * Builds the views of buildings, troops, obstacles and tombstones with the object factory and
 * hangs them on the village layer. A load method checks the layer, creates the main view, adds it
 * at its map position and only then creates the shadow, barrier, bar or labels that are placed
 * from it. A failed check yields null, so the model is left without an observer. The adders at the
 * end pass each part to the layer and do nothing while there is none.
 */
#include "GameManager/GameModeSpecificManager.h"

#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/Obstacle/ObstacleSprite.h"
#include "GameObject/Unit/UnitSprite.h"
#include "SceneManager/VillageLayer.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/label.h"

namespace Game {

namespace {
GameObjectManager* factory() { return GameObjectManager::getInstance(); }
}  // namespace

// ---- buildings ----

IBuildingObserver* GameModeSpecificManager::loadBuildingSprite(int buildingId, BuildingType type, int size,
                                                               int level, const engine::Vec2& mapPos) {
    // Checked before the factory is asked, so no view is made that could not be placed.
    if (!GAME_CHECK_MSG(villageLayer_, "loadBuildingSprite: no village layer")) return nullptr;
    BuildingSprite* view = factory()->createBuilding(type, level);
    if (!GAME_CHECK_MSG(view, "loadBuildingSprite: no building view")) return nullptr;
    // Without its row the view would stand bare and answer nothing: the model gets no view.
    if (!GAME_CHECK_MSG(view->getBuildingEntry(), "loadBuildingSprite: no building entry")) return nullptr;
    view->setBuildingId(buildingId);
    // The view has to be on the layer before the two loaders run, since they read its node
    // position to place their parts.
    addBuildingSprite(view, mapPos);
    loadPeripheralForBuildingSprite(view, size);
    loadInnerForBuildingSprite(view, size);
    return view;
}

// Adds what lies around the building: grass, shadow and barrier. A null view and a view without a
// table row both fail the check and give false.
bool GameModeSpecificManager::loadPeripheralForBuildingSprite(BuildingSprite* view, int size) {
    const BuildingEntry* row = view ? view->getBuildingEntry() : nullptr;
    if (!GAME_CHECK_MSG(row, "loadPeripheralForBuildingSprite: no building entry")) return false;
    const engine::Vec2 p = view->position();
    // Walls get no grass, but do get a shadow and a barrier.
    if (view->getBuildingType() != kBuildingWall) {
        engine::Sprite* grass = factory()->createGrassSprite(size);
        addGrassSprite(grass, p);
        view->setGrass(grass);
    }
    // The shadow is chosen by the row's BuildingW, while the grass and the barrier go by the size
    // passed in.
    BuildingShadowSprite* shadow = factory()->createBuildingShadow(row->BuildingW);
    addBuildingShadowSprite(shadow, p);
    // A column of zero or less leaves the shadow at the scale it was created with. Otherwise the
    // layer's target scale is multiplied in: 0.5 with a target scale of 2 gives 1.
    if (shadow && row->ShadowScale > 0 && villageLayer_)
        shadow->setScale(row->ShadowScale * villageLayer_->getTargetScale());
    view->setShadow(shadow);
    BuildingBarrierSprite* barrier = factory()->createUpgradeSprite(size);
    addBarrierSprite(barrier, p);
    view->setBarrier(barrier);
    return true;
}

// Adds the bar and the two labels above the building, all of them hidden at first. A part the
// factory does not deliver is skipped, and the result is still true.
bool GameModeSpecificManager::loadInnerForBuildingSprite(BuildingSprite* view, int) {
    if (!GAME_CHECK_MSG(view && view->getBuildingEntry(), "loadInnerForBuildingSprite: no building entry"))
        return false;
    const engine::Rect frame = view->getFrameRect();
    const float batchScale = view->getBatchNode() ? view->getBatchNode()->scale() : 1;
    // Only the height is scaled by the batch node, as the adders use it to lift the parts above
    // the view. A frame 80 high in a batch at 0.5 lifts them by 40; without a batch node the scale
    // is 1.
    const engine::Size inner(frame.size.width, frame.size.height * batchScale);
    const engine::Vec2 p = view->position();

    if (UnitProcessBarLayer* bar = factory()->createBuildingBar(inner)) {
        bar->setTag(kTagBuildingBar);
        bar->setVisible(false);
        // The view keeps a pointer to each part as well as the layer getting it, so the view can
        // reach its hidden parts later.
        view->setBuildingBar(bar);
        addBuildingBarSprite(bar, p, inner);
    }
    if (engine::TextLabel* level = factory()->createBuildingLevel(view->getBuildingLevel())) {
        level->setVisible(false);
        view->setBuildLevelLabel(level);
        addBuildingLevelLabel(level, p, inner);
    }
    if (engine::TextLabel* name = factory()->createBuildingName(
            static_cast<BuildingType>(view->getBuildingType()), view->getBuildingLevel())) {
        name->setVisible(false);
        view->setBuildNameLabel(name);
        addBuildingNameLabel(name, p, inner);
    }
    return true;
}

// ---- troops, heroes, obstacles, tombs ----

IUnitObserver* GameModeSpecificManager::loadUnitSprite(UnitType type, int level, const engine::Vec2& mapPos,
                                                       float z, bool flying) {
    if (!GAME_CHECK_MSG(villageLayer_, "loadUnitSprite: no village layer")) return nullptr;
    UnitSprite* view = factory()->createUnit(type, level);
    if (!GAME_CHECK_MSG(view, "loadUnitSprite: no unit view")) return nullptr;
    // The unit is added before its shadow, because the shadow is placed at the map position read
    // back from the view.
    villageLayer_->AddUnitSprite(view, mapPos, z, flying);
    if (OnMapSprite* shadow = factory()->createUnitShadow()) {
        // The shadow's size comes from the character row for this type and level; when there is
        // none, the shadow keeps the scale it was created with. The cast narrows the level to 8
        // bits, so it has to stay below 256.
        if (const CharacterEntry* row = findCharacter(type, static_cast<uint8_t>(level)))
            shadow->setScale(row->ShadowSize);
        addUnitShadowSprite(shadow, flying, view->getMapPosition());
        view->setShadow(shadow);
    }
    return view;
}

// PENDING: the heroes' views come with the hero views (the factory's createHero); until then a
// hero gets none.
IHeroObserver* GameModeSpecificManager::loadHeroSprite(HeroType, int, const engine::Vec2&, float, bool) {
    // The check is given false outright, so each call reports a failure and the caller receives a
    // null observer.
    GAME_CHECK_MSG(false, "loadHeroSprite: no hero view");
    return nullptr;
}

// The unnamed int is not used; the obstacle's look depends on its type alone.
IObstacleObserver* GameModeSpecificManager::loadObstacleSprite(int obstacleId, unsigned char type, int,
                                                               const engine::Vec2& mapPos) {
    if (!GAME_CHECK_MSG(villageLayer_, "loadObstacleSprite: no village layer")) return nullptr;
    ObstacleSprite* view = factory()->createObstacle(static_cast<ObstacleTypes>(type));
    if (!GAME_CHECK_MSG(view, "loadObstacleSprite: no obstacle view")) return nullptr;
    view->setObstacleId(obstacleId);
    addObstacleSprite(view, mapPos);
    return view;
}

void GameModeSpecificManager::loadUnitTombStoneSprite(const engine::Vec2& mapPos) {
    // Returns without a failed check, unlike the loaders above: a tombstone has no model waiting
    // for an observer.
    if (!villageLayer_) return;
    villageLayer_->AddUnitTombStoneSprite(factory()->createUnitTombStone(), mapPos);
}

// ---- adders ----

void GameModeSpecificManager::addBuildingSprite(OnMapSprite2* view, const engine::Vec2& mapPos) {
    if (villageLayer_) villageLayer_->AddBuildingSprite(view, mapPos);
}
void GameModeSpecificManager::addObstacleSprite(OnMapSprite2* view, const engine::Vec2& mapPos) {
    if (villageLayer_) villageLayer_->AddObstacleSprite(view, mapPos);
}
void GameModeSpecificManager::addGrassSprite(engine::Node* grass, const engine::Vec2& nodePos) {
    if (villageLayer_) villageLayer_->AddGrassSprite(grass, nodePos);
}
void GameModeSpecificManager::addBuildingShadowSprite(engine::Node* shadow, const engine::Vec2& nodePos) {
    if (villageLayer_) villageLayer_->AddBuildingShadowSprite(shadow, nodePos);
}
void GameModeSpecificManager::addUnitShadowSprite(OnMapSprite* shadow, bool flying,
                                                  const engine::Vec2& mapPos) {
    if (villageLayer_) villageLayer_->AddUnitShadowSprite(shadow, flying, mapPos);
}
void GameModeSpecificManager::addHeroShadowSprite(OnMapSprite* shadow, bool flying,
                                                  const engine::Vec2& mapPos) {
    // Hero shadows go through the same layer method as those of the troops.
    if (villageLayer_) villageLayer_->AddUnitShadowSprite(shadow, flying, mapPos);
}
void GameModeSpecificManager::addBarrierSprite(BuildingBarrierSprite* barrier, const engine::Vec2& nodePos) {
    if (villageLayer_) villageLayer_->AddBarrierSprite(barrier, nodePos);
}
void GameModeSpecificManager::addBuildingBarSprite(engine::Node* bar, const engine::Vec2& nodePos,
                                                   engine::Size size) {
    // The offset puts the bar at the top edge of the view; of the size only the height matters.
    if (villageLayer_) villageLayer_->AddBuildingBarSprite(bar, nodePos + engine::Vec2(0, size.height));
}
void GameModeSpecificManager::addBuildingLevelLabel(engine::Node* label, const engine::Vec2& nodePos,
                                                    engine::Size size) {
    if (villageLayer_) villageLayer_->AddBuildingLevelLabel(label, nodePos + engine::Vec2(0, size.height));
}
void GameModeSpecificManager::addBuildingNameLabel(engine::Node* label, const engine::Vec2& nodePos,
                                                   engine::Size size) {
    // The name goes through the layer's level label method, with the same offset as the level.
    if (villageLayer_) villageLayer_->AddBuildingLevelLabel(label, nodePos + engine::Vec2(0, size.height));
}

}  // namespace Game
