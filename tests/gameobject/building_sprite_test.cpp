// Building views on the shipped tables and sheets: the kind made for each type, the satellites
// that follow the view, the 5 s hit-point watch, one flash and one sound per burst of hits,
// lifting and dropping, and destruction.
#include <gtest/gtest.h>

#include "AppDelegate/GameManager.h"
#include "Audio/AudioManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "GameObject/Building/BuildingKinds.h"
#include "GameObject/Building/OtherBuildingSprites.h"
#include "GameObject/Misc/CushionSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/GrayBatchNode.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"
#include "support/scoped_port.h"

namespace {

using Game::BuildingSprite;

// Fixture for the view tests. It loads the shipped data and the three extra sprite sheets first,
// since a missing sheet should stop a test here and not as an odd failure later. The audio manager
// is one shared instance, so its requests are reset to keep an earlier test's sounds from
// answering isRequested.
class BuildingViews : public testsupport::ShippedScene {
protected:
    void SetUp() override {
        loadShipped();
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/BattleUI.plist"));
        ASSERT_TRUE(engine::spriteFrames().addSheet("EffectPicture/EffectPicture.plist"));
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/build_mode.plist"));
        Game::AudioManager::getInstance()->reset();
    }
    // Makes a view and hands it to the scene, so a test that reads the view after it has left the
    // scene must retain it first. EXPECT is used with an explicit null return because ASSERT only
    // works in functions returning void.
    BuildingSprite* view(Game::BuildingType type, int level = 1) {
        BuildingSprite* b = BuildingSprite::create(type, level);
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        scene->addChild(b);
        return b;
    }
    // A hidden hit-point bar in the scene, as the mode managers attach it.
    Game::UnitProcessBarLayer* attachBar(BuildingSprite* b) {
        Game::UnitProcessBarLayer* bar = Game::UnitProcessBarLayer::create(Game::kBarTypeBuildingHitPoint);
        // Starts hidden so that a test can tell a hit has brought the bar up.
        bar->setVisible(false);
        scene->addChild(bar);
        b->setBuildingBar(bar);
        return bar;
    }
    bool inScene(engine::Node* n) { return n->parent() == scene; }
};

// A free function template, so that one plain function pointer per table row can carry the
// expected class. The dynamic_cast also accepts classes derived from Kind.
template <class Kind>
void expectKind(BuildingSprite* view) {
    EXPECT_NE(dynamic_cast<Kind*>(view), nullptr);
}

// Walks the table of building types and checks that the factory picks the right class, then the
// state a new view starts in: its type and level, a batch node at scale 1 and a table row.
TEST_F(BuildingViews, EachTypeGetsItsKind) {
    struct Case {
        Game::BuildingType type;
        void (*isKind)(BuildingSprite*);
    } cases[] = {
        {Game::kBuildingTownHall, expectKind<Game::TownHallSprite>},
        {Game::kBuildingWall, expectKind<Game::WallSprite>},
        {Game::kBuildingGoldCollector, expectKind<Game::GoldCollectorSprite>},
        {Game::kBuildingGoldStorage, expectKind<Game::GoldStorageSprite>},
        {Game::kBuildingElixirCollector, expectKind<Game::ElixirCollectorSprite>},
        {Game::kBuildingElixirStorage, expectKind<Game::ElixirStorageSprite>},
        {Game::kBuildingBarrack, expectKind<Game::BarrackSprite>},
        {Game::kBuildingLaboratory, expectKind<Game::LaboratorySprite>},
        {Game::kBuildingCannon, expectKind<Game::CannonSprite>},
        {Game::kBuildingArcherTower, expectKind<Game::ArcherTowerSprite>},
        {Game::kBuildingArmyCamp, expectKind<Game::ArmyCampSprite>},
        {Game::kBuildingWizardTower, expectKind<Game::WizardTowerSprite>},
        {Game::kBuildingAirDefense, expectKind<Game::AirDefenseSprite>},
        {Game::kBuildingMortar, expectKind<Game::MortarSprite>},
        {Game::kBuildingClanCastle, expectKind<Game::ClanCastleSprite>},
        {Game::kBuildingSpellForge, expectKind<Game::SpellForgeSprite>},
        {Game::kBuildingXBow, expectKind<Game::XBowSprite>},
        {Game::kBuildingTeslaTower, expectKind<Game::TeslaTowerSprite>},
        {Game::kBuildingHeroThrone, expectKind<Game::HeroThroneSprite>},
        {Game::kBuildingBuilderHut, expectKind<Game::HutSprite>},
    };
    for (const Case& c : cases) {
        // Adds the type number to failure messages, as the checks are the same for all rows.
        SCOPED_TRACE(static_cast<int>(c.type));
        BuildingSprite* b = view(c.type, 1);
        ASSERT_NE(b, nullptr);
        c.isKind(b);
        EXPECT_EQ(b->getBuildingType(), c.type);
        EXPECT_EQ(b->getBuildingLevel(), 1);
        ASSERT_NE(b->getBatchNode(), nullptr);
        EXPECT_FLOAT_EQ(b->getBatchNode()->scale(), 1);
        EXPECT_NE(b->getBuildingEntry(), nullptr);
    }
    // One past the types in the table above: the factory answers null and logs it, and does not
    // fall back to some default kind.
    EXPECT_EQ(BuildingSprite::create(static_cast<Game::BuildingType>(20), 1), nullptr);
    EXPECT_TRUE(host.log().contains("createBuilding: unknown building type"));
    // The range-ring kinds.
    for (int type = 0; type < 24; ++type) {
        // Ring types are 9, 10, 12 to 15 and 17 to 19. The loop runs to 23, so numbers without a
        // building kind, such as 20, are checked to give false as well.
        const bool ring = type == 9 || type == 10 || (type >= 12 && type <= 15) || (type >= 17 && type <= 19);
        EXPECT_EQ(BuildingSprite::hasRangeRing(type), ring) << type;
    }
}

// Follows one view through a move, a lift, a drop and its removal, checking after each step that
// grass, shadow, barrier and bar kept up with it.
TEST_F(BuildingViews, SatellitesFollowTheView) {
    BuildingSprite* b = view(Game::kBuildingCannon, 2);
    engine::Node* grass = engine::Node::create();
    engine::Node* shadow = engine::Node::create();
    Game::OnMapSprite* barrier = Game::OnMapSprite::create();
    // The barrier is cast because a braced list in a range-for needs one common element type.
    for (engine::Node* n : {grass, shadow, static_cast<engine::Node*>(barrier)}) scene->addChild(n);
    b->setGrass(grass);
    b->setShadow(shadow);
    b->setBarrier(barrier);
    Game::UnitProcessBarLayer* bar = attachBar(b);
    const engine::Vec2 mapPos(300, -500);
    b->onChangeMapPosition(mapPos);
    // Depth is derived from the scene height, so it has to be worked out again on a move; the drop
    // further down goes back to this same formula.
    EXPECT_EQ(b->zOrder(), Game::mapZOrderForSceneY(b->position().y));
    EXPECT_EQ(grass->position(), b->position());
    EXPECT_EQ(shadow->position(), b->position());
    // The barrier is itself an on-map sprite, so it is given the map position, while grass and
    // shadow receive the scene position.
    EXPECT_EQ(barrier->getMapPosition(), mapPos);
    // The bar's offset is the height of the view's frame, which places it at the top of the
    // building.
    EXPECT_EQ(bar->position(), b->position() + engine::Vec2(0, b->getFrameRect().size.height));

    b->onLift(3);
    EXPECT_EQ(b->zOrder(), BuildingSprite::kZLifted);
    ASSERT_NE(b->getCushion(), nullptr);
    EXPECT_EQ(b->getCushion()->parent(), b);
    EXPECT_EQ(b->getCushion()->zOrder(), -1);
    // The flag tells whether the building may be dropped here, and it reaches the cushion. A move
    // while lifted must leave the raised z order alone, or the carried building would sink among
    // its neighbours.
    b->onLiftChangeMapPosition(mapPos, false);
    EXPECT_FALSE(b->getCushion()->getCanDrop());
    EXPECT_EQ(b->zOrder(), BuildingSprite::kZLifted);
    EXPECT_FALSE(grass->isVisible());
    EXPECT_FALSE(shadow->isVisible());
    b->onDrop();
    EXPECT_EQ(b->getCushion(), nullptr);
    EXPECT_EQ(b->zOrder(), Game::mapZOrderForSceneY(b->position().y));
    EXPECT_TRUE(grass->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    // The height is cut toward zero: -12.8 gives -12, where rounding down would give -13.
    b->onSetWallZOrder(-12.8f);
    EXPECT_EQ(b->zOrder(), -12);

    // Removal takes the satellites out of the scene, which gives up the scene's reference. The
    // extra retain keeps them alive for the parent checks, and the release below balances it.
    for (engine::Node* n : {grass, shadow, static_cast<engine::Node*>(barrier)}) n->retain();
    b->onRemove();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->getGrass(), nullptr);
    for (engine::Node* n : {grass, shadow, static_cast<engine::Node*>(barrier)}) {
        EXPECT_EQ(n->parent(), nullptr);
        n->release();
    }
}

// Shows that the five seconds count from the last hit and not from the first.
TEST_F(BuildingViews, TheBarHidesFiveSecondsAfterTheLastHit) {
    BuildingSprite* b = view(Game::kBuildingCannon);
    Game::UnitProcessBarLayer* bar = attachBar(b);
    // Ten hits, from 400 down to 130, come 0.3 s apart, so the loop itself takes 3 s and ends 0.3
    // s after the last hit.
    for (int hp = 400; hp > 100; hp -= 30) {
        b->onChangeHitPoint(hp, 400, Game::kUnitBarbarian);
        EXPECT_TRUE(bar->isVisible());
        host.advance(0.3);
        EXPECT_TRUE(bar->isVisible()) << hp;
    }
    EXPECT_FLOAT_EQ(bar->getPercent(), 32);  // trunc(130 / 400 * 100)
    EXPECT_TRUE(b->isHitCheckRunning());
    // Now 4.8 s after the last hit but 7.5 s after the first: a watch that did not start over with
    // later hits would have hidden the bar already. The next 0.6 s brings it to 5.4 s.
    host.advance(4.5);
    EXPECT_TRUE(bar->isVisible());
    host.advance(0.6);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(b->isHitCheckRunning());
}

// While the flash plays, a further hit moves the bar but starts neither a second flash nor a
// second sound; once it has ended, the next hit gives both again.
TEST_F(BuildingViews, ABurstOfHitsGivesOneFlashAndOneSound) {
    BuildingSprite* b = view(Game::kBuildingCannon);
    Game::UnitProcessBarLayer* bar = attachBar(b);
    Game::AudioManager* audio = Game::AudioManager::getInstance();
    const Game::AudioEffectIndex hit = Game::AudioManager::getUnitHitAudio(Game::kUnitBarbarian);
    b->onChangeHitPoint(300, 400, Game::kUnitBarbarian);
    EXPECT_TRUE(audio->isRequested(hit));
    ASSERT_NE(b->getHitEffect(), nullptr);
    EXPECT_EQ(b->getHitEffect()->parent(), b);
    EXPECT_EQ(b->getHitEffect()->zOrder(), 3);
    EXPECT_TRUE(b->isHitEffectPlaying());
    // Forgets the first request, so that a sound asked for by the second hit would show.
    audio->reset();
    host.advance(0.05);
    b->onChangeHitPoint(200, 400, Game::kUnitBarbarian);
    EXPECT_FALSE(audio->isRequested(hit));
    // One running action proves that the second hit did not stack another animation on the same
    // effect node.
    EXPECT_EQ(host.director().actions().runningCount(b->getHitEffect()), 1u);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50);  // the bar follows both
    host.advance(0.35);                      // three frames of 0.1 s
    EXPECT_FALSE(b->isHitEffectPlaying());
    EXPECT_FALSE(b->getHitEffect()->isVisible());
    b->onChangeHitPoint(100, 400, Game::kUnitBarbarian);
    EXPECT_TRUE(audio->isRequested(hit));
    EXPECT_TRUE(b->isHitEffectPlaying());
}

TEST_F(BuildingViews, ALevelChangeSwapsTheSheetAndKeepsTheScale) {
    BuildingSprite* b = view(Game::kBuildingCannon, 2);
    // A scale other than 1, so that a batch node rebuilt for the new level without copying the
    // scale would be noticed.
    b->setBatchNodeScale(0.8f);
    Game::UnitProcessBarLayer* bar = attachBar(b);
    // Shown on purpose, so that the hiding done by the level change can be seen.
    bar->setVisible(true);
    Game::OnMapSprite* barrier = Game::OnMapSprite::create();
    scene->addChild(barrier);
    b->setBarrier(barrier);
    engine::TextLabel* level = engine::TextLabel::create("", "main.ttf", 20);
    scene->addChild(level);
    b->setBuildLevelLabel(level);
    // The new level comes first and the old one second.
    b->onChangeLevel(3, 2);
    EXPECT_FLOAT_EQ(b->getBatchNode()->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(b->getBatchNode()->scaleY(), 0.8f);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(barrier->isVisible());
    EXPECT_EQ(b->getBuildingLevel(), 3);
    EXPECT_EQ(level->string(), Game::formatLabel("BUILDING_LEVEL", 3));
    EXPECT_FALSE(level->children().empty());  // the outline
}

// A wall leaves at once, with no time passing, while other buildings first shrink and go after a
// delay. The views are retained because leaving the scene would otherwise drop the reference the
// checks rely on.
TEST_F(BuildingViews, DestroyedViewsShrinkAndGo) {
    BuildingSprite* wall = view(Game::kBuildingWall);
    wall->retain();
    wall->onBuildingDestroyed();
    EXPECT_EQ(wall->parent(), nullptr);
    EXPECT_TRUE(Game::AudioManager::getInstance()->isRequested(39));
    wall->release();

    // A row without a destroy effect: no explosion, but the view still goes.
    Game::BuildingEntry* noEffect = Game::findBuilding(Game::kBuildingMortar, 1);
    ASSERT_NE(noEffect, nullptr);
    // Changes the table row itself through the returned pointer, so the level 1 mortar made below
    // finds no effect name.
    noEffect->DestroyEffect[0] = '\0';
    for (Game::BuildingType type : {Game::kBuildingCannon, Game::kBuildingMortar}) {
        SCOPED_TRACE(static_cast<int>(type));
        BuildingSprite* b = view(type);
        engine::Node* shadow = engine::Node::create();
        scene->addChild(shadow);
        b->setShadow(shadow);
        b->retain();
        b->onBuildingDestroyed();
        EXPECT_EQ(shadow->parent(), nullptr);
        // The steps add up to 0.3 s at full scale, 0.4 s at half scale, 0.65 s still in the scene
        // and 0.75 s gone. The shadow does not wait for any of this.
        host.advance(0.3);
        EXPECT_FLOAT_EQ(b->getBatchNode()->scale(), 1);
        host.advance(0.1);
        EXPECT_FLOAT_EQ(b->getBatchNode()->scale(), 0.5f);
        host.advance(0.25);
        EXPECT_TRUE(inScene(b));
        host.advance(0.1);
        EXPECT_EQ(b->parent(), nullptr);
        b->release();
    }
}

// The same touch is tried first with the home village in the scene, where no marker may appear,
// and then with another village.
TEST_F(BuildingViews, TheTargetMarkerOnlyAwayFromHome) {
    BuildingSprite* b = view(Game::kBuildingCannon);
    Game::GameManager* gm = Game::GameManager::getInstance();
    test_support::ScopedPort<Game::Village> inScene(gm, &Game::GameManager::setVillageInScene,
                                                    Game::homeVillage);
    b->onTouchFindTarget();
    EXPECT_EQ(b->childByTag(BuildingSprite::kTagGunSight), nullptr);

    Game::Village opponent;
    gm->setVillageInScene(&opponent);
    b->onTouchFindTarget();
    engine::Node* sight = b->childByTag(BuildingSprite::kTagGunSight);
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->zOrder(), 2);
    b->onTouchFindTarget();  // retargeting adds no second marker
    size_t markers = 0;
    // The comparison adds 1 for a child with the marker's tag and 0 for others.
    for (engine::Node* child : b->children()) markers += child->tag() == BuildingSprite::kTagGunSight;
    EXPECT_EQ(markers, 1u);
    // After 2.1 s the marker is still fading, and at 2.3 s it has removed itself and cleared the
    // shown flag.
    host.advance(2.1);  // four frames three times, then a 1 s fade
    EXPECT_NE(b->childByTag(BuildingSprite::kTagGunSight), nullptr);
    host.advance(0.2);
    EXPECT_EQ(b->childByTag(BuildingSprite::kTagGunSight), nullptr);
    EXPECT_FALSE(b->isGunSightShown());
}

}  // namespace
