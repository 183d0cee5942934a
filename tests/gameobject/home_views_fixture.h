// A village layer over the shipped tables and sheets with a home village that the scene shows:
// building views made for buildings of that village, and attached bars and captions as the mode
// managers attach them.
#pragma once

#include "AppDelegate/GameManager.h"
#include "Audio/AudioManager.h"
#include "DataManager/Localization.h"
#include "GameObject/Building/OtherBuildingSprites.h"
#include "GameObject/Misc/ResourceIconSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/fx/particle_system.h"
#include "engine/label.h"
#include "gameobject/village_layer_scene.h"

namespace testsupport {

// Ties one home village to the global pointer, the scene and the layer, so that views and models
// meet as they do in the game. place() gives a view with a model behind it and view() one without.
// Bars and captions are added separately, for the tests that need them.
class HomeViewsScene : public VillageLayerScene {
protected:
    void SetUp() override {
        // Has to run first, since the layer handed to the GameManager below belongs to the base.
        VillageLayerScene::SetUp();
        ASSERT_TRUE(Game::uiLabelInit("UI"));
        Game::homeVillage = &home;
        Game::GameManager::getInstance()->setVillageInScene(&home);
        Game::GameManager::getInstance()->setVillageLayer(layer);
        Game::AudioManager::getInstance()->reset();
        // The guide is a singleton and would carry its step from one test to the next. It is set
        // to finished so that no test starts in the middle of the guide.
        Game::GameGuideManager::getInstance()->setInGuideState(false);
        Game::GameGuideManager::getInstance()->setNowGuideStep(Game::GameGuideManager::kFinished);
    }
    void TearDown() override {
        // The order matters. Views go first and the host drains them while the village and the
        // singletons are still in place, so a view that signs off from the village on its end
        // still finds it. Only then are the pointers cleared and the village emptied.
        layer->removeAllChildren();
        host.drain();
        Game::GameManager::getInstance()->setVillageLayer(nullptr);
        Game::GameManager::getInstance()->setVillageInScene(nullptr);
        Game::homeVillage = nullptr;
        home.clean();
        Game::GameGuideManager::getInstance()->setInGuideState(false);
        VillageLayerScene::TearDown();
        Game::uiLabelDestroy();
    }

    // A building of the home village at a tile, with its view on the map.
    Game::BuildingSprite* place(Game::BuildingType type, int x, int y, int level = 1,
                                Game::Building** model = nullptr) {
        // The id is taken from the village before the building exists, and it is shared by model
        // and view. Events sent with this id are how a test reaches one certain building.
        const auto id = static_cast<unsigned short>(Game::allocateBuildingId(&home));
        Game::Building* b = Game::Building::create(&home, id, type, static_cast<unsigned char>(level),
                                                   static_cast<short>(x), static_cast<short>(y));
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        // The model is entered in the village and on its tiles before the view is made, so the
        // view joins a village that already knows the building.
        home.addBuilding(b);
        Game::addBuildingToTile(&home, b);
        Game::BuildingSprite* view = Game::BuildingSprite::create(type, level);
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->setBuildingId(id);
        layer->getOverGroundNode()->addChild(view);
        // The view takes its place from the model's own map position, so the two cannot disagree.
        // The observer is set last, once the view has its id, parent and position.
        view->onChangeMapPosition(b->getMapPos());
        b->setBuildingObserver(view);
        // Written only on full success. After an early return the caller's pointer keeps its old
        // value.
        if (model) *model = b;
        return view;
    }
    // A view without a model building.
    Game::BuildingSprite* view(Game::BuildingType type, int level = 1) {
        Game::BuildingSprite* b = Game::BuildingSprite::create(type, level);
        EXPECT_NE(b, nullptr);
        if (b) layer->getOverGroundNode()->addChild(b);
        return b;
    }
    Game::UnitProcessBarLayer* attachBar(Game::BuildingSprite* b) {
        Game::UnitProcessBarLayer* bar = Game::UnitProcessBarLayer::create(Game::kBarTypeBuildingHitPoint);
        bar->setVisible(false);
        // The bar is a sibling of the building and not its child, so it does not move along by
        // itself. The building has to place it through the pointer set below.
        layer->getOverGroundNode()->addChild(bar);
        b->setBuildingBar(bar);
        return bar;
    }
    void attachCaption(Game::BuildingSprite* b) {
        // The first round makes the level label and the second the name label. Both start empty
        // and hidden.
        for (bool level : {true, false}) {
            engine::TextLabel* label = engine::TextLabel::create("", "main.ttf", 20);
            label->setVisible(false);
            layer->getOverGroundNode()->addChild(label);
            level ? b->setBuildLevelLabel(label) : b->setBuildNameLabel(label);
        }
    }
    // The files of the particle systems the village layer plays on its surface.
    std::vector<std::string> surfaceParticles() const {
        std::vector<std::string> files;
        // Looks exactly two levels down, at systems inside the direct children of the over-ground
        // node. Those nested deeper are not listed.
        for (engine::Node* batch : layer->getOverGroundNode()->children())
            for (engine::Node* child : batch->children())
                if (auto* system = dynamic_cast<engine::fx::ParticleSystem*>(child))
                    files.push_back(system->file());
        return files;
    }

    // A member of the fixture, so each test gets a fresh village that outlives TearDown, where the
    // views let go of it.
    Game::Village home;
};

}  // namespace testsupport
