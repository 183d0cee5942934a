// A destroyed building leaves remains only where the battle is fought: in the opponent village the
// battle manager lays a relic on the village layer's ground when the view goes; at home nothing.
// The town hall glows from level 6 on.
#include <gtest/gtest.h>

#include "AppDelegate/GameManager.h"
#include "Base/Coordinates.h"
#include "GameObject/Building/BuildingKinds.h"
#include "GameObject/Building/OtherBuildingSprites.h"
#include "Misc/Singleton.h"
#include "Village/CosmeticRandom.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "gameobject/village_layer_scene.h"

namespace {

using Game::BuildingSprite;

// Destroys cannons in a village layer and counts the remains left on its ground, then checks the
// town hall's glow. The fixture registers the layer with the game manager, and each test chooses
// which village is in the scene. The destroy helper steps the host clock past the view's removal,
// so a test can count remains as soon as it returns. The manager pointers are shared by the whole
// process and are cleared after each test.
class BuildingRemains : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        VillageLayerScene::SetUp();
        Game::GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        Game::GameManager* gm = Game::GameManager::getInstance();
        // The opponent village is a local of the test body and is already gone when TearDown runs,
        // so these pointers must not outlive the test.
        gm->setVillageInScene(nullptr);
        gm->setVillageLayer(nullptr);
        villages()->setOpponentVillage(nullptr);
        VillageLayerScene::TearDown();
    }
    static Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }
    size_t relics() const {
        size_t n = 0;
        for (engine::Node* child : layer->getGroundNode()->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Adds 1 for a sprite whose display name starts with "Relic_". The cast gives null for
            // other nodes, which add 0, and a plain "Relic.png" does not match.
            n += sprite && sprite->displayName().rfind("Relic_", 0) == 0;
        }
        return n;
    }
    // Destroys a cannon standing at a map point and lets its removal run.
    void destroyCannon(engine::Vec2 mapPos) {
        BuildingSprite* b = BuildingSprite::create(Game::kBuildingCannon, 1);
        ASSERT_NE(b, nullptr);
        layer->getOverGroundNode()->addChild(b);
        b->onChangeMapPosition(mapPos);
        // The extra reference keeps the view alive after it leaves its parent, so that parent()
        // can still be read below; release() balances it.
        b->retain();
        b->onBuildingDestroyed();
        host.advance(0.6);
        // After 0.6 s no remains may lie there yet; the further 0.15 s brings the total to 0.75 s,
        // by which time the view has left its parent.
        EXPECT_EQ(relics(), before);
        host.advance(0.15);
        EXPECT_EQ(b->parent(), nullptr);
        b->release();
    }
    // Stays 0 in these tests, so the destroy helper expects ground without remains when it is
    // called.
    size_t before = 0;
};

TEST_F(BuildingRemains, ARelicOnlyInTheOpponentVillage) {
    Game::Village opponent;
    Game::GameManager* gm = Game::GameManager::getInstance();
    gm->setVillageInScene(Game::homeVillage);
    // The home village goes first, so the single relic counted later can only come from the
    // opponent village.
    destroyCannon(engine::Vec2(300, 200));
    EXPECT_EQ(relics(), 0u);

    villages()->setOpponentVillage(&opponent);
    gm->setVillageInScene(&opponent);
    Game::cosmeticRandom().seed(3);
    const engine::Vec2 at(500, 100);
    destroyCannon(at);
    ASSERT_EQ(relics(), 1u);
    engine::Node* relic = layer->getGroundNode()->children().back();
    EXPECT_EQ(relic->zOrder(), 4);
    EXPECT_NEAR(relic->position().x, Game::transformMapPosToCCNodePos(at).x, 1e-3);
    EXPECT_NEAR(relic->position().y, Game::transformMapPosToCCNodePos(at).y, 1e-3);
}

TEST_F(BuildingRemains, TheTownHallGlowsFromLevelSix) {
    // Levels 5 and 6 lie on either side of the threshold. The glow node exists at both, and only
    // its visibility changes.
    for (int level : {5, 6}) {
        auto* hall =
            dynamic_cast<Game::TownHallSprite*>(BuildingSprite::create(Game::kBuildingTownHall, level));
        ASSERT_NE(hall, nullptr);
        ASSERT_NE(hall->getGlow(), nullptr);
        EXPECT_EQ(hall->getGlow()->isVisible(), level == 6) << level;
    }
    auto* hall = dynamic_cast<Game::TownHallSprite*>(BuildingSprite::create(Game::kBuildingTownHall, 5));
    scene->addChild(hall);
    // This hall was built at level 5 with its glow hidden, so a visible glow must come from the
    // level change itself.
    hall->onChangeLevel(6, 5);
    EXPECT_TRUE(hall->getGlow()->isVisible());
}

}  // namespace
