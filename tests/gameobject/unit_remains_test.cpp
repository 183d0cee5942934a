// What a fallen troop leaves on the battle map, placed through the battle manager on the village
// layer: the blood and the ghost go by themselves after 3 s and 2 s in the scene, the ghost before
// its fade has ended; tombstones stay until the layer goes, hidden by a clear.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppDelegate/GameManager.h"
#include "Base/Coordinates.h"
#include "GameManager/BattleManager.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Hero/HeroShadowSprite.h"
#include "GameObject/Misc/DeathSprite.h"
#include "GameObject/Misc/UnitRemains.h"
#include "engine/fx/particle_system.h"
#include "gameobject/village_layer_scene.h"

namespace {

using Game::BattleManager;
using Game::GameObjectManager;

// Registers the fixture's village layer with the game manager, since the battle manager's load
// calls take only a map point and sometimes an order, and the results turn up in that layer's
// over-ground node. The tests then find them there by type with overGround and countOverGround,
// and let the host run to see when they leave. The layer must exist before it is registered, so
// the base SetUp runs first; TearDown clears the pointer before the base takes the scene down, so
// the manager is not left with a stale one.
class UnitRemains : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        VillageLayerScene::SetUp();
        Game::GameManager::getInstance()->setVillageLayer(layer);
    }
    void TearDown() override {
        Game::GameManager::getInstance()->setVillageLayer(nullptr);
        VillageLayerScene::TearDown();
    }
    // Returns the first child of the requested type in child order, or null if there is none. The
    // pointer is borrowed: it takes no reference and is good only while the node lives.
    template <class T>
    T* overGround() const {
        for (engine::Node* child : layer->getOverGroundNode()->children())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Counts children whether or not they are visible, which lets the tombstone test tell hiding
    // from removal.
    template <class T>
    size_t countOverGround() const {
        const auto& children = layer->getOverGroundNode()->children();
        return std::count_if(children.begin(), children.end(),
                             [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; });
    }
    BattleManager* battle() { return BattleManager::getInstance(); }
};

TEST_F(UnitRemains, TheFactoryMakesEachOnItsFrame) {
    GameObjectManager* factory = GameObjectManager::getInstance();
    struct Case {
        engine::Sprite* sprite;
        const char* frame;
    };
    // Unit and hero shadows come from separate factory calls but show the same frame.
    const Case cases[] = {
        {factory->createUnitGhost(), "ghost.png"},       {factory->createUnitTombStone(), "tombstone.png"},
        {factory->createUnitShadow(), "UnitShadow.png"}, {factory->createHeroShadow(), "UnitShadow.png"},
        {factory->createClanTower(), "ClanTower.png"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.frame;
        EXPECT_EQ(c.sprite->displayName(), c.frame);
    }
    Game::DeathSprite* blood = factory->createDeathSprite();
    ASSERT_NE(blood, nullptr);
    // This must stop the test on failure, because front() on an empty child list is undefined.
    ASSERT_EQ(blood->children().size(), 1u);
    engine::Node* particles = blood->children().front();
    EXPECT_NE(dynamic_cast<engine::fx::ParticleBatch*>(particles), nullptr);
    EXPECT_FLOAT_EQ(particles->scale(), 0.3f);
    EXPECT_EQ(particles->position(), engine::Vec2(0, 0));
}

TEST_F(UnitRemains, BloodAndGhostLeaveThreeAndTwoSecondsAfterEntering) {
    const engine::Vec2 at(1200, 900);
    const engine::Vec2 scenePos = Game::transformMapPosToCCNodePos(at);
    battle()->loadDeathSprite(at, 37);
    battle()->loadUnitGhostSprite(at, 37);
    auto* blood = overGround<Game::DeathSprite>();
    auto* ghost = overGround<Game::UnitGhostSprite>();
    ASSERT_NE(blood, nullptr);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(blood->zOrder(), 37);
    EXPECT_EQ(ghost->zOrder(), 37);
    EXPECT_EQ(blood->position(), scenePos);
    // The ghost starts 5 points above the spot where the blood lies, with the same x.
    EXPECT_NEAR(ghost->position().y, scenePos.y + 5, 1e-3);
    EXPECT_NEAR(ghost->position().x, scenePos.x, 1e-3);

    // Each pair of advances brackets a lifetime: the ghost is present at 1.95 s and gone at 2.05
    // s, the blood present at 2.95 s and gone at 3.05 s.
    host.advance(1.95);
    // The ghost is not retained here, so its opacity may be read only once it is known to be in
    // the layer still.
    ASSERT_EQ(countOverGround<Game::UnitGhostSprite>(), 1u);
    // Four fifths of the 2.5 s fade: the ghost goes at about 51 of 255, never transparent.
    EXPECT_NEAR(ghost->opacity(), 51, 6);
    host.advance(0.1);
    EXPECT_EQ(countOverGround<Game::UnitGhostSprite>(), 0u);
    EXPECT_EQ(countOverGround<Game::DeathSprite>(), 1u);
    host.advance(0.9);
    EXPECT_EQ(countOverGround<Game::DeathSprite>(), 1u);
    host.advance(0.1);
    EXPECT_EQ(countOverGround<Game::DeathSprite>(), 0u);
}

TEST_F(UnitRemains, ANeverAddedBloodOrGhostStays) {
    Game::DeathSprite* blood = GameObjectManager::getInstance()->createDeathSprite();
    Game::UnitGhostSprite* ghost = GameObjectManager::getInstance()->createUnitGhost();
    ASSERT_NE(blood, nullptr);
    ASSERT_NE(ghost, nullptr);
    // Neither sprite has a parent to hold it, so the test keeps its own references while frames
    // run; they are given back at the end.
    blood->retain();
    ghost->retain();
    // Four seconds is longer than both lifetimes, so a countdown that began at creation would have
    // run out by now.
    host.advance(4);
    EXPECT_EQ(blood->children().size(), 1u);
    // Entering later counts from then.
    layer->AddUnitGhostSprite(ghost, engine::Vec2(0, 0), 0);
    // The ghost still gets its full 2 s after entering: present at 1.9 s, gone at 2.1 s, despite
    // the 4 s spent outside the scene.
    host.advance(1.9);
    EXPECT_EQ(ghost->parent(), layer->getOverGroundNode());
    host.advance(0.2);
    EXPECT_EQ(ghost->parent(), nullptr);
    blood->release();
    ghost->release();
}

TEST_F(UnitRemains, TombstonesAreHiddenByAClearAndStay) {
    battle()->loadUnitTombStoneSprite(engine::Vec2(250, 350));
    battle()->loadUnitTombStoneSprite(engine::Vec2(1050, 650));
    ASSERT_EQ(countOverGround<Game::UnitTombStoneSprite>(), 2u);
    // The checks below expect the tombstone at (250, 350), so they rely on it coming before the
    // other in child order.
    auto* tomb = overGround<Game::UnitTombStoneSprite>();
    EXPECT_EQ(tomb->tag(), Game::VillageLayer::kTagTombStone);
    // Sorted with the objects standing on the map.
    EXPECT_EQ(tomb->zOrder(),
              Game::mapZOrderForSceneY(Game::transformMapPosToCCNodePos(engine::Vec2(250, 350)).y));
    EXPECT_EQ(tomb->getMapPosition(), engine::Vec2(250, 350));
    // The second pass clears tombstones that are already hidden, which must change nothing: both
    // remain children and stay invisible.
    for (int clear = 0; clear < 2; ++clear) {
        layer->RemoveUnitTombStoneSprites();
        EXPECT_EQ(countOverGround<Game::UnitTombStoneSprite>(), 2u);
        for (engine::Node* child : layer->getOverGroundNode()->children())
            EXPECT_TRUE(!dynamic_cast<Game::UnitTombStoneSprite*>(child) || !child->isVisible());
    }
}

}  // namespace
