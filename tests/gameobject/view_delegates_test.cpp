// The mode managers' view delegates on a village layer: a building with its grass, shadow,
// barrier, hidden bar and labels (no grass for a wall), the shadow's scale by "ShadowScale" and
// the zoom's end scale, a flyer's shadow with shadows off, the bar kind by the village in the
// scene, a missing view, and views for every object of the development server's fixture village.
#include <gtest/gtest.h>

#include "AppDelegate/GameManager.h"
#include "ClientVillage.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "GameManager/BuildManager.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Hero/HeroSprite.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/Obstacle/ObstacleSprite.h"
#include "GameObject/Unit/UnitKinds.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "Village/Building/Building.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/user_settings.h"
#include "gameobject/village_layer_scene.h"
#include "support/scoped_port.h"

namespace {

using namespace Game;

// Asks the mode manager for building, troop, hero and obstacle views and checks where each lands
// on the village layer: the view itself, its shadow and the nodes that go with it. Requests pass
// through the manager, which relies on the layer the base fixture registered and returns an
// observer that the tests cast back to the sprite class. Failed requests are checked by a null
// result together with a log line, so the log is emptied before them. Table rows, user settings
// and the registered villages are shared state that some tests change. The caption tests at the
// end use scenes of their own, because font sizes depend on the screen.
class ViewDelegates : public testsupport::VillageLayerScene {
protected:
    GameModeSpecificManager* manager() { return BuildManager::getInstance(); }
    // Loads under the fixed id 7, which the tests can read back from the view. The result is null
    // both when loading fails and when the observer is not a BuildingSprite.
    BuildingSprite* building(BuildingType type, int level = 1, engine::Vec2 at = engine::Vec2(400, 400)) {
        IBuildingObserver* o = manager()->loadBuildingSprite(7, type, 3, level, at);
        return dynamic_cast<BuildingSprite*>(o);
    }
    // A null node gives false, so a missing part fails the check instead of crashing it. Only the
    // direct parent counts.
    bool under(engine::Node* n, engine::Node* layerNode) { return n && n->parent() == layerNode; }
};

// One plain function for each class, so that a table can hold the class check as a function
// pointer.
template <class Kind>
bool isKind(UnitSprite* view) {
    return dynamic_cast<Kind*>(view) != nullptr;
}

TEST_F(ViewDelegates, TheFactoryMakesEachTroopsClass) {
    const struct {
        UnitType type;
        bool (*kind)(UnitSprite*);
    } cases[] = {
        {kUnitBarbarian, isKind<BarbarianSprite>},     {kUnitArcher, isKind<ArcherSprite>},
        {kUnitGoblin, isKind<GoblinSprite>},           {kUnitGiant, isKind<GiantSprite>},
        {kUnitWallBreaker, isKind<WallBreakerSprite>}, {kUnitBalloonGoblin, isKind<BalloonGoblinSprite>},
        {kUnitWizard, isKind<WizardSprite>},           {kUnitHealer, isKind<HealerSprite>},
        {kUnitTolvak, isKind<TolvakSprite>},           {kUnitDragon, isKind<DragonSprite>},
        {kUnitBuilder, isKind<BuilderSprite>},         {kUnitFarmer, isKind<FarmerSprite>}};
    for (const auto& c : cases) {
        UnitSprite* view = GameObjectManager::getInstance()->createUnit(c.type, 1);
        ASSERT_NE(view, nullptr) << c.type;
        EXPECT_TRUE(c.kind(view)) << c.type;
    }
}

TEST_F(ViewDelegates, ABuildingGetsItsSatellitesAndAWallNoGrass) {
    for (BuildingType type : {kBuildingWall, kBuildingCannon}) {
        BuildingSprite* view = building(type);
        ASSERT_NE(view, nullptr) << type << host.log().joined();
        EXPECT_EQ(view->getBuildingId(), 7);
        EXPECT_TRUE(under(view, layer->getOverGroundNode()));
        // Comparing the two conditions checks both directions at once: the wall must have no grass
        // and the cannon must have some.
        EXPECT_EQ(view->getGrass() != nullptr, type != kBuildingWall) << type;
        if (view->getGrass()) {
            EXPECT_TRUE(under(view->getGrass(), layer->getGroundNode()));
            EXPECT_EQ(view->getGrass()->position(), view->position());
        }
        EXPECT_TRUE(under(view->getShadow(), layer->getShadowNode())) << type;
        EXPECT_TRUE(under(view->getBarrier(), layer->getGroundNode())) << type;
        // The barrier, the bar and both labels exist from the start but stay hidden until
        // something needs them.
        EXPECT_FALSE(view->getBarrier()->isVisible());
        UnitProcessBarLayer* bar = view->getBuildingBar();
        ASSERT_TRUE(under(bar, layer->getSkyNode())) << type;
        EXPECT_EQ(bar->tag(), GameModeSpecificManager::kTagBuildingBar);
        EXPECT_FALSE(bar->isVisible());
        for (engine::TextLabel* label : {view->getBuildLevelLabel(), view->getBuildNameLabel()}) {
            // Asserted rather than expected, because the lines after it use the label.
            ASSERT_TRUE(under(label, layer->getSkyNode())) << type;
            EXPECT_FALSE(label->isVisible());
            EXPECT_GT(label->position().y, view->position().y);
        }
        // The expected texts are read from the same tables, so a changed translation or name
        // doesn't break the test.
        EXPECT_EQ(view->getBuildLevelLabel()->string(), formatLabel("BUILDING_LEVEL", 1));
        EXPECT_EQ(view->getBuildNameLabel()->string(), findBuilding(type, 1)->getName());
    }
}

TEST_F(ViewDelegates, TheShadowScalesByShadowScaleTimesTheZoomsEnd) {
    BuildingEntry* row = findBuilding(kBuildingCannon, 1);
    ASSERT_NE(row, nullptr);
    // The shadow's own scale for this width, taken from one made outside the manager. A
    // ShadowScale of 0 must leave it as it is, not shrink the shadow to nothing.
    const float own = BuildingShadowSprite::create(row->BuildingW)->scale();
    // The row belongs to the shared table, so what is written here is what the next view reads.
    row->ShadowScale = 0;
    EXPECT_FLOAT_EQ(building(kBuildingCannon)->getShadow()->scale(), own);
    // Placed while the opening zoom runs: the zoom's end scale, not the current one.
    row->ShadowScale = 1.5f;
    layer->setScale(0.22f);
    layer->setTargetScale(MainScene::kTargetScale);
    // The layer stands at 0.22 but is on its way to 0.473, so the shadow gets 1.5 * 0.473 =
    // 0.7095.
    EXPECT_FLOAT_EQ(building(kBuildingCannon)->getShadow()->scale(), 1.5f * 0.473f);
    // A target of 0 means no zoom is under way, so the layer's current scale counts: 1.5 * 0.22 =
    // 0.33.
    layer->setTargetScale(0);
    EXPECT_FLOAT_EQ(building(kBuildingCannon)->getShadow()->scale(), 1.5f * 0.22f);
}

TEST_F(ViewDelegates, TheBarKindFollowsTheVillageInTheScene) {
    EXPECT_EQ(GameObjectManager::buildingBarTypeFor(true), kBarTypeBuildingCountDown);
    EXPECT_EQ(GameObjectManager::buildingBarTypeFor(false), kBarTypeBuildingHitPoint);
    VillageManager* villages = Misc::Singleton<VillageManager>::Instance();
    // Both villages are empty, so only being the registered home village can tell them apart.
    Village home, other;
    test_support::ScopedPort<Village> homePort(villages, &VillageManager::setHomeVillage, &home);
    const struct {
        Village* inScene;
        // The home village gets the count-down bar; another village, or none at all, gets the
        // hit-point bar.
        int bar;
    } cases[] = {{&home, 10004}, {&other, 10008}, {nullptr, 10008}};
    for (const auto& c : cases) {
        test_support::ScopedPort<Village> inScene(GameManager::getInstance(), &GameManager::setVillageInScene,
                                                  c.inScene);
        UnitProcessBarLayer* bar = GameObjectManager::getInstance()->createBuildingBar(engine::Size(10, 10));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getType(), c.bar);
    }
}

TEST_F(ViewDelegates, AFlyersShadowIsHeldButNotShownWithShadowsOff) {
    // The setting is off only while the view loads and goes back on before the first assertion, so
    // a failed assertion can't leave it off for later tests.
    engine::userSettings().setBool("Display_Quality", false);
    IUnitObserver* o = manager()->loadUnitSprite(kUnitBalloonGoblin, 1, engine::Vec2(100, 100), 150, true);
    engine::userSettings().setBool("Display_Quality", true);
    auto* view = dynamic_cast<UnitSprite*>(o);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(under(view, layer->getSkyNode()));
    ASSERT_NE(view->getShadow(), nullptr);
    // The view holds its shadow, with the scale already set from the table, but the shadow has no
    // parent and so isn't drawn.
    EXPECT_EQ(view->getShadow()->parent(), nullptr);
    EXPECT_FLOAT_EQ(view->getShadow()->scale(), findCharacter(kUnitBalloonGoblin, 1)->ShadowSize);
    // On the ground the shadow joins the shadow layer.
    auto* walker =
        dynamic_cast<UnitSprite*>(manager()->loadUnitSprite(kUnitBarbarian, 1, engine::Vec2(0, 0), 0, false));
    // This one was loaded after the setting went back on, and at height 0.
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(under(walker->getShadow(), layer->getShadowNode()));
}

TEST_F(ViewDelegates, AHeroStandsOverItsShadow) {
    auto* hero = dynamic_cast<HeroSprite*>(
        manager()->loadHeroSprite(kHeroPavoLoSet, 1, engine::Vec2(200, 0), 0, false));
    ASSERT_NE(hero, nullptr) << host.log().joined();
    EXPECT_TRUE(under(hero, layer->getOverGroundNode()));
    // Asserted because the next line reads the shadow's scale.
    ASSERT_TRUE(under(hero->getShadow(), layer->getShadowNode()));
    EXPECT_FLOAT_EQ(hero->getShadow()->scale(), findHero(kHeroPavoLoSet, 1)->ShadowSize);
    host.log().clear();
    // The value 9 stands for a hero type the manager can't make a view for: it must give null and
    // a log line, not a half-built hero.
    EXPECT_EQ(manager()->loadHeroSprite(HeroType(9), 1, engine::Vec2(0, 0), 0, false), nullptr);
    EXPECT_TRUE(host.log().contains("Assert failed: loadHeroSprite"));
}

TEST_F(ViewDelegates, AMissingViewGivesNoObserverAndALogLine) {
    // Emptied before each request, or a line from the one before could satisfy the check.
    host.log().clear();
    EXPECT_EQ(manager()->loadUnitSprite(kUnitClanTroops, 1, engine::Vec2(0, 0), 0, false), nullptr);
    EXPECT_TRUE(host.log().contains("Assert failed: loadUnitSprite"));
    host.log().clear();
    EXPECT_EQ(manager()->loadBuildingSprite(1, BuildingType(99), 3, 1, engine::Vec2(0, 0)), nullptr);
    EXPECT_TRUE(host.log().contains("Assert failed: loadBuildingSprite"));
    host.log().clear();
    // A level the table lacks: the view would have no row.
    EXPECT_EQ(manager()->loadBuildingSprite(1, kBuildingCannon, 3, 60, engine::Vec2(0, 0)), nullptr);
    EXPECT_TRUE(host.log().contains("Assert failed"));
    // Without a village layer nothing can be shown.
    BuildManager::getInstance()->setVillageLayer(nullptr);
    EXPECT_EQ(manager()->loadObstacleSprite(1, 1, 2, engine::Vec2(0, 0)), nullptr);
    BuildManager::getInstance()->setVillageLayer(layer);
}

TEST_F(ViewDelegates, EveryObjectOfTheFixtureVillageGetsAView) {
    devserver::FixtureTables tables;
    std::string missing;
    ASSERT_TRUE(tables.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV", &missing)) << missing;
    Village village;
    devserver::loadClientVillage(village, devserver::buildVillage(tables, {}), 5);
    // Guards the loops below, which would pass without checking anything if the village came out
    // empty.
    ASSERT_GT(village.buildings().size(), 20u);
    ASSERT_FALSE(village.obstacles().empty());
    village.loadBuildingSprites(manager());
    village.loadObstacleSprites(manager());
    // Each observer is set by the sprite loading above, so a null one marks an object whose view
    // could not be made; the message names it.
    for (const auto& [id, b] : village.buildings())
        EXPECT_NE(b->getBuildingObserver(), nullptr) << "building " << id << " type " << b->getBuildingType();
    for (const auto& [id, o] : village.obstacles())
        EXPECT_NE(o->getObstacleObserver(), nullptr) << "obstacle " << id;
    // Counting the nodes as well shows that there is one view for each obstacle on the layer, with
    // none doubled or left out.
    size_t obstacleViews = 0;
    for (engine::Node* n : layer->getOverGroundNode()->children())
        obstacleViews += dynamic_cast<ObstacleSprite*>(n) != nullptr;
    EXPECT_EQ(obstacleViews, village.obstacles().size());
}

}  // namespace

namespace {

// The captions' font sizes follow the device: a phone's frame, then a tablet's.
class PhoneCaptions : public testsupport::ShippedScene {
protected:
    // The scene's options stay at the base's default, which gives the phone sizes.
    void SetUp() override { loadShipped(); }
};
class TabletCaptions : public testsupport::ShippedScene {
protected:
    // The frame size has to be passed to the base constructor, before SetUp loads the scene, so
    // that it is in place when the captions choose their font.
    TabletCaptions() : ShippedScene(options(2048, 1536)) {}
    void SetUp() override { loadShipped(); }
};

// Makes both captions for level 4 and compares sizes and texts. It returns void so that ASSERT can
// be used; a failed ASSERT leaves only this helper, which is enough as its callers do nothing
// after it.
void expectCaptionSizes(float level, float name) {
    engine::TextLabel* l = Game::GameObjectManager::getInstance()->createBuildingLevel(4);
    engine::TextLabel* n =
        Game::GameObjectManager::getInstance()->createBuildingName(Game::kBuildingCannon, 4);
    ASSERT_NE(l, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(l->fontSize(), level);
    EXPECT_FLOAT_EQ(n->fontSize(), name);
    EXPECT_EQ(l->string(), Game::formatLabel("BUILDING_LEVEL", 4));
    EXPECT_EQ(n->string(), Game::findBuilding(Game::kBuildingCannon, 4)->getName());
}

TEST_F(PhoneCaptions, AreSmaller) { expectCaptionSizes(18, 16); }
// Both captions grow on the larger frame, but not by the same factor: the level from 18 to 22, the
// name from 16 to 21.
TEST_F(TabletCaptions, AreLarger) { expectCaptionSizes(22, 21); }

}  // namespace
