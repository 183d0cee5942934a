// Selecting building views in a village layer: the bounce, the range ring of the defences
// (from 0.6 R to R and back, kept hidden for the next selection), the captions with outlines,
// and the building indicator replacing a wall-row indicator.
#include <gtest/gtest.h>

#include "AppDelegate/GameManager.h"
#include "Base/Coordinates.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/Misc/BuildingSelectIndicator.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/VillageModeLayer.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/sprite_frame.h"
#include "gameobject/village_layer_scene.h"
#include "support/scoped_port.h"

namespace {

using Game::BuildingSprite;

// Selects and unselects building views in a village layer and checks the nodes this adds, shows or
// hides. The helper places a level 1 building in the over-ground node and gives it two hidden
// captions, which selection is expected to fill and show. Tests step the host clock to catch
// animations midway and at their end. Range rings are found through the view, whereas selection
// indicators are looked up by tag among the over-ground node's children.
class BuildingSelection : public testsupport::VillageLayerScene {
protected:
    BuildingSprite* view(Game::BuildingType type) {
        BuildingSprite* b = BuildingSprite::create(type, 1);
        layer->getOverGroundNode()->addChild(b);
        b->onChangeMapPosition(engine::Vec2(200, 100));
        // The first pass makes the level caption and the second the name caption. Both start empty
        // and hidden, so text or visibility seen later comes from the selection.
        for (bool level : {true, false}) {
            engine::TextLabel* label = engine::TextLabel::create("", "main.ttf", 20);
            label->setVisible(false);
            layer->getOverGroundNode()->addChild(label);
            level ? b->setBuildLevelLabel(label) : b->setBuildNameLabel(label);
        }
        return b;
    }
};

TEST_F(BuildingSelection, ACannonBouncesAndShowsItsRing) {
    BuildingSprite* cannon = view(Game::kBuildingCannon);
    cannon->onSelect(layer, 3);
    EXPECT_TRUE(cannon->getIsSelected());
    // Early enough to catch the batch node while it is enlarged; 0.25 s later, at 0.3 s in all,
    // its scale must be back to 1 and the ring at full radius.
    host.advance(0.05);
    EXPECT_GT(cannon->getBatchNode()->scale(), 1.1f);  // the bounce
    Game::AmazingCircle* ring = cannon->getAttackRangeIndicator();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->parent(), layer->getGroundNode());
    EXPECT_EQ(ring->zOrder(), BuildingSprite::kZRangeRing);
    EXPECT_EQ(ring->position(), cannon->position());
    EXPECT_FALSE(ring->getIsDouble());
    // The expected radius comes from the building table's range, converted from map length to node
    // length along x, so a changed table does not break the test.
    const float r =
        Game::transformMapLengthToCCNodeLengthX(Game::findBuilding(Game::kBuildingCannon, 1)->AttackRange);
    host.advance(0.25);
    EXPECT_FLOAT_EQ(cannon->getBatchNode()->scale(), 1);
    EXPECT_FLOAT_EQ(ring->getRadius(), r);
    EXPECT_TRUE(ring->isVisible());
    engine::TextLabel* level = cannon->getBuildLevelLabel();
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->string(), Game::formatLabel("BUILDING_LEVEL", 1));
    EXPECT_FLOAT_EQ(level->scale(), 1.5f);
    EXPECT_EQ(cannon->getBuildNameLabel()->string(), Game::findBuilding(Game::kBuildingCannon, 1)->getName());
    // The outline is made of four child nodes of the caption. Unselecting must remove them, not
    // merely hide them, or they would pile up with repeated selections.
    EXPECT_EQ(level->children().size(), 4u);  // the outline
    EXPECT_GT(cannon->getBuildNameLabel()->position().y, level->position().y);

    cannon->onUnselect();
    EXPECT_FALSE(level->isVisible());
    EXPECT_TRUE(level->children().empty());
    host.advance(0.25);
    EXPECT_FALSE(ring->isVisible());
    // The ring shrinks to 0.6 of its full radius before it is hidden: a radius of 200 would end at
    // 120.
    EXPECT_NEAR(ring->getRadius(), 0.6f * r, 1e-3);
    cannon->onSelect(layer, 3);  // the same ring again
    // Comparing pointers shows that the ring was kept while hidden and that no second one was
    // made.
    EXPECT_EQ(cannon->getAttackRangeIndicator(), ring);
}

TEST_F(BuildingSelection, OnlyDefencesGetARing) {
    BuildingSprite* hall = view(Game::kBuildingTownHall);
    hall->onSelect(layer, 4);
    EXPECT_EQ(hall->getAttackRangeIndicator(), nullptr);
    // The visible caption proves that the selection went through, so the missing ring is due to
    // the building type.
    EXPECT_TRUE(hall->getBuildLevelLabel()->isVisible());
}

TEST_F(BuildingSelection, TheBuildingIndicatorReplacesTheWallRow) {
    BuildingSprite* wall = view(Game::kBuildingWall);
    BuildingSprite* hall = view(Game::kBuildingTownHall);
    engine::Node* over = layer->getOverGroundNode();
    // The wall-row indicator has to be there first, otherwise the check that the building
    // indicator removes it would pass for nothing.
    wall->onWallsSelectIndicatorFadeIn(3, 1, Game::WALL_SELECT_DIRECTION_NONE, 0);
    ASSERT_NE(over->childByTag(Game::BuildingSelectIndicator::kTagWalls), nullptr);
    hall->onBuildingSelectIndicatorFadeIn(4);
    // The clock is not advanced in between, so the old indicator must go within the call and not
    // at the end of a fade.
    EXPECT_EQ(over->childByTag(Game::BuildingSelectIndicator::kTagWalls), nullptr);
    engine::Node* indicator = over->childByTag(Game::BuildingSelectIndicator::kTagBuilding);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->position(), hall->position());
    // Moving the lifted hall must carry its indicator along in the same call, again without a
    // clock step.
    hall->onLiftChangeMapPosition(engine::Vec2(400, 300), true);
    EXPECT_EQ(indicator->position(), hall->position());
}

// The indicator shows only while the HUD reports mode 0; the ring shows in every mode.
TEST_F(BuildingSelection, TheIndicatorOnlyInTheHomeHud) {
    // Declared before the scoped port, so it is destroyed after it, and the scene outlives the
    // port that refers to it.
    engine::RefPtr<Game::MainScene> main(Game::MainScene::create());
    main->addUILayer();
    ASSERT_NE(main->getVillageModeLayer(), nullptr);
    test_support::ScopedPort<Game::MainScene> scene(Game::GameManager::getInstance(),
                                                    &Game::GameManager::setMainScene, main.get());
    engine::Node* over = layer->getOverGroundNode();
    for (int mode : {0, 3}) {
        SCOPED_TRACE(mode);
        // The mode must be set before the selection, which decides at that moment whether to show
        // the indicator.
        main->getVillageModeLayer()->changeMode(mode);
        BuildingSprite* cannon = view(Game::kBuildingCannon);
        cannon->onSelect(layer, 3);
        // Mode 0 expects an indicator and mode 3 expects none, while the ring is expected in both.
        EXPECT_EQ(over->childByTag(Game::BuildingSelectIndicator::kTagBuilding) != nullptr, mode == 0);
        EXPECT_NE(cannon->getAttackRangeIndicator(), nullptr);
        cannon->onUnselect();
        // Fades the indicator out and gives it 0.3 s to go, since one left over from mode 0 would
        // be found under the same tag in the mode 3 pass.
        cannon->onBuildingSelectIndicatorFadeOut();
        host.advance(0.3);
    }
}

}  // namespace
