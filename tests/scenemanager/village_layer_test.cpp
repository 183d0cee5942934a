// The village layer headless: its node stack, where each adder puts a view, the explosions and
// the one-shot effect layouts on the virtual clock, clearing, tombstones, the tutorial hand, the
// zoom target and the mode-change hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Asprite/GameEnginePlayerManager.h"
#include "Base/Coordinates.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "SceneManager/OutlineNode.h"
#include "Widgets/ShakeNode.h"
#include "engine/animation.h"
#include "engine/texture.h"
#include "village_layer_fixture.h"

namespace {

using Game::VillageLayer;
using scenemanager_test::TestView;
using scenemanager_test::VillageLayerTest;
using L = VillageLayer::NodeLayer;

// Looks only at the layer the fixture has just created, before any adder has run. Each layer node,
// the background and the outline is fixed by its parent, z order and anchor, because the adders
// place views in the shake node's space and count on this layout.
TEST_F(VillageLayerTest, TheNodeStackInsideTheShakeNode) {
    Base::ShakeNode* shake = layer->getShakeNode();
    ASSERT_NE(shake, nullptr);
    // The shake node sits between the layer and the things drawn, so a shake can move the map
    // without touching the layer's own position, which panning uses.
    EXPECT_EQ(shake->parent(), layer);
    EXPECT_EQ(shake->getShakingTimeLimit(), 2.0f);
    EXPECT_EQ(shake->getAmplitudeX(), 6.0f);
    EXPECT_EQ(shake->getAmplitudeY(), 8.0f);
    EXPECT_EQ(shake->anchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(layer->getUserDelegate(), layer);
    EXPECT_EQ(layer->getGameMode(), 0);
    EXPECT_FALSE(layer->getOutlindDisappear());

    struct Row {
        L layer;
        engine::Node* node;
    };
    // Pairs each enumerator with its named getter. Both ways to reach a node must give the same
    // one, so a new or swapped enumerator has to be matched in nodeLayer() and in its getter.
    const Row rows[] = {{L::Ground, layer->getGroundNode()}, {L::Shadow, layer->getShadowNode()},
                        {L::Spell, layer->getSpellNode()},   {L::OverGround, layer->getOverGroundNode()},
                        {L::Sky, layer->getSkyNode()},       {L::SurfaceEffect, layer->getSurfaceFxNode()},
                        {L::Bounce, layer->getBounceNode()}, {L::Hud, layer->getHUDNode()}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layer);
        ASSERT_NE(r.node, nullptr);
        EXPECT_EQ(r.node, of(r.layer));
        EXPECT_EQ(r.node->parent(), shake);
        // The enumerator's numeric value doubles as the node's z order within the shake node.
        // Renumbering NodeLayer therefore changes what is drawn in front of what.
        EXPECT_EQ(r.node->zOrder(), static_cast<int>(r.layer));
        EXPECT_EQ(r.node->anchorPoint(), engine::Vec2(0, 0));
        EXPECT_TRUE(r.node->isVisible());
    }

    engine::Sprite* background = layer->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->parent(), shake);
    EXPECT_EQ(background->zOrder(), 0);
    EXPECT_EQ(background->scale(), 4.3333f);
    // The anchor lies a little above the picture's middle, and that point is put on the map's
    // origin at (0, 0). The comparison is exact, so a rounded value such as 0.53 would fail.
    EXPECT_EQ(background->anchorPoint(), engine::Vec2(0.5f, 0.5294118f));
    EXPECT_EQ(background->position(), engine::Vec2(0, 0));
    // The background has 32-bit pixels while the default format afterwards is the 16-bit one. If
    // the format is switched to load this picture, the switch must not stay on for the textures
    // loaded later.
    EXPECT_EQ(background->texture()->pixelFormat(), engine::PixelFormat::RGBA8888);
    EXPECT_EQ(engine::Texture2D::defaultPixelFormat(), engine::PixelFormat::RGBA4444);

    Game::GroundNode* ground = layer->getGroundNode();
    EXPECT_EQ(ground->capacity(), 29u);
    EXPECT_NE(ground->texture()->path().find("UI/GroundNode.png"), std::string::npos);
    Game::OutlineNode* outline = layer->getOutline();
    ASSERT_NE(outline, nullptr);
    // Being a child of the ground node, the outline is removed whenever that node is emptied; the
    // clearing test below depends on this.
    EXPECT_EQ(outline->parent(), ground);
    EXPECT_EQ(outline->tag(), VillageLayer::kTagOutline);
    EXPECT_EQ(outline->zOrder(), 0);
    EXPECT_EQ(outline->getGameMode(), 0);
    // A failed engine check is written to the log and the program goes on, so a test sees it only
    // by counting the records with the assert tag.
    EXPECT_EQ(failedChecks(), 0u) << host.log().joined();
}

// Where every adder puts its view: layer, z order, tag and position.
TEST_F(VillageLayerTest, EveryAdderRoutesItsView) {
    // The unit and hero cases need a view with an animated sprite, because those adders log a
    // failed check without one and the count at the end must be zero.
    Game::AnimSprite* anim =
        Game::GameEnginePlayerManager::getInstance()->addUnitAnimSpriteForInit(Game::kUnitBarbarian, 1);
    ASSERT_NE(anim, nullptr);
    // Two kinds of coordinates are in use: adders given `map` must transform it to node space,
    // while adders given `node` must use it as it is, apart from the small offsets listed in the
    // cases.
    const engine::Vec2 map(300, 100), node(40, -60);
    const engine::Vec2 ground = Game::transformMapPosToCCNodePos(map);
    // The expected z order comes from the y on the ground, before any height is added. A flying
    // view is thus sorted by the spot it is above, not by where it is drawn.
    const int mapZ = Game::mapZOrderForSceneY(ground.y);
    // Height changes only y: the node-space equivalent of 120 is added to the ground position.
    const engine::Vec2 raised = ground + engine::Vec2(0, Game::transformMapZToCCNodeY(120));
    // Each case makes its view inside `add` and returns it, so nothing exists until its turn in
    // the loop, and the loop can ask the node itself where it ended up.
    struct Case {
        const char* what;
        std::function<engine::Node*(VillageLayer*)> add;
        L layer;
        int z;
        int tag;
        engine::Vec2 position;
    };
    auto view = [](int type = 0, Game::AnimSprite* a = nullptr) { return TestView::make(type, a); };
    // Ground-node pieces must be frames of the ground texture.
    auto sprite = [] { return engine::Sprite::createWithFrameName("wbase.png"); };
    const int none = engine::kInvalidTag;
    const Case cases[] = {
        {"building",
         [&](VillageLayer* l) {
             auto* v = Game::OnMapSprite2::create();
             l->AddBuildingSprite(v, map);
             return v;
         },
         L::OverGround, mapZ, none, ground},
        {"obstacle",
         [&](VillageLayer* l) {
             auto* v = Game::OnMapSprite2::create();
             l->AddObstacleSprite(v, map);
             return v;
         },
         L::OverGround, mapZ, none, ground},
        {"ground unit",
         [&](VillageLayer* l) {
             // The height of 120 is passed here too, yet the expected position is the plain ground
             // one: with the flying flag off, the height must be ignored.
             auto* v = view(0, anim);
             l->AddUnitSprite(v, map, 120, false);
             return v;
         },
         L::OverGround, mapZ, none, ground},
        {"flying unit",
         [&](VillageLayer* l) {
             // The same arguments with the flag on move the view to the sky node and raise it,
             // while its z order stays that of the ground unit.
             auto* v = view(0, anim);
             l->AddUnitSprite(v, map, 120, true);
             return v;
         },
         L::Sky, mapZ, none, raised},
        {"ground hero",
         [&](VillageLayer* l) {
             auto* v = view(0, anim);
             l->AddHeroSprite(v, map, 120, false);
             return v;
         },
         L::OverGround, mapZ, none, ground},
        {"flying hero",
         [&](VillageLayer* l) {
             auto* v = view(0, anim);
             l->AddHeroSprite(v, map, 120, true);
             return v;
         },
         L::Sky, mapZ, none, raised},
        {"ground shadow",
         [&](VillageLayer* l) {
             // Unit shadows take the fixed z 7 and building shadows z 3 in the same node, so a
             // unit's shadow comes after a building's whatever its y.
             auto* v = view();
             l->AddUnitShadowSprite(v, false, map);
             return v;
         },
         L::Shadow, 7, none, ground},
        {"flying shadow",
         [&](VillageLayer* l) {
             // A flying shadow goes to the sky node with a z order from its y, but stays at ground
             // height: only the unit itself is raised.
             auto* v = view();
             l->AddUnitShadowSprite(v, true, map);
             return v;
         },
         L::Sky, mapZ, none, ground},
        {"projectile",
         [&](VillageLayer* l) {
             // The projectile cases differ in type and height. Type 5 without a height stays over
             // the ground, and with a height of 120 it goes to the surface effect node.
             auto* v = view(5);
             l->AddProjectileSprite(v, map);
             return v;
         },
         L::OverGround, mapZ, none, ground},
        {"cannon ball",
         [&](VillageLayer* l) {
             // Type 11 is raised like the arrow but remains among the ground objects, so a height
             // alone does not decide the node.
             auto* v = view(11);
             l->AddProjectileSprite(v, map, 120);
             return v;
         },
         L::OverGround, mapZ, none, raised},
        {"dragon breath",
         [&](VillageLayer* l) {
             // Type 20 is the case that goes to the sky node.
             auto* v = view(20);
             l->AddProjectileSprite(v, map, 120);
             return v;
         },
         L::Sky, mapZ, none, raised},
        {"arrow",
         [&](VillageLayer* l) {
             auto* v = view(5);
             l->AddProjectileSprite(v, map, 120);
             return v;
         },
         L::SurfaceEffect, mapZ, none, raised},
        {"thunder",
         [&](VillageLayer* l) {
             // Type 1 stands among the ground objects with a fixed z 0, whereas type 2 in the next
             // case goes to the spell node and is sorted by its y.
             auto* v = view(1);
             l->AddSpellSprite(v, map);
             return v;
         },
         L::OverGround, 0, none, ground},
        {"heal spell",
         [&](VillageLayer* l) {
             auto* v = view(2);
             l->AddSpellSprite(v, map);
             return v;
         },
         L::Spell, mapZ, none, ground},
        {"grass",
         [&](VillageLayer* l) {
             // The ground pieces have fixed z orders that stack them regardless of position: the
             // outline at 0, grass at 1, relics at 4 and barriers at 8.
             auto* s = sprite();
             l->AddGrassSprite(s, node);
             return s;
         },
         L::Ground, 1, none, node},
        {"building shadow",
         [&](VillageLayer* l) {
             auto* s = sprite();
             l->AddBuildingShadowSprite(s, node);
             return s;
         },
         L::Shadow, 3, none, node},
        {"relic",
         [&](VillageLayer* l) {
             auto* s = sprite();
             l->AddBuildingRelicSprite(s, node);
             return s;
         },
         L::Ground, 4, none, node},
        {"barrier (lowered by its size class)",
         [&](VillageLayer* l) {
             // Class 3 lowers the sprite by 30, so node y -60 becomes -90.
             auto* s = Game::BuildingBarrierSprite::create(3);
             l->AddBarrierSprite(s, node);
             return s;
         },
         L::Ground, 8, none, node - engine::Vec2(0, 30)},
        {"bar",
         [&](VillageLayer* l) {
             // The bar and both labels share the one fixed z -10000 in the sky node, so their y
             // plays no part in the order.
             auto* n = engine::Node::create();
             l->AddBuildingBarSprite(n, node);
             return n;
         },
         L::Sky, -10000, none, node},
        {"level label",
         [&](VillageLayer* l) {
             auto* n = engine::Node::create();
             l->AddBuildingLevelLabel(n, node);
             return n;
         },
         L::Sky, -10000, none, node},
        {"name label",
         [&](VillageLayer* l) {
             auto* n = engine::Node::create();
             l->AddBuildingNameLabel(n, node);
             return n;
         },
         L::Sky, -10000, none, node},
        {"death",
         [&](VillageLayer* l) {
             // Here the caller supplies the z order, and the adder must pass 33 on unchanged
             // instead of working one out from y.
             auto* n = engine::Node::create();
             l->AddDeathSprite(n, node, 33);
             return n;
         },
         L::OverGround, 33, none, node},
        {"ghost",
         [&](VillageLayer* l) {
             // The ghost starts 5 above the given point, so y -60 becomes -55, and its z order is
             // again the caller's.
             auto* s = sprite();
             l->AddUnitGhostSprite(s, node, 34);
             return s;
         },
         L::OverGround, 34, none, node + engine::Vec2(0, 5)},
        {"tombstone",
         [&](VillageLayer* l) {
             // This is the only adder in the table that sets a tag; the tag is what sets a
             // tombstone apart from the other views over the ground.
             auto* v = view();
             l->AddUnitTombStoneSprite(v, map);
             return v;
         },
         L::OverGround, mapZ, VillageLayer::kTagTombStone, ground},
    };
    // The cases share one layer and earlier views stay in it, so every adder after the first also
    // works with neighbours present.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* added = c.add(layer);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->parent(), of(c.layer));
        EXPECT_EQ(added->zOrder(), c.z);
        EXPECT_EQ(added->tag(), c.tag);
        EXPECT_NEAR(added->position().x, c.position.x, 1e-3);
        EXPECT_NEAR(added->position().y, c.position.y, 1e-3);
    }
    EXPECT_EQ(failedChecks(), 0u) << host.log().joined();
    // The views hold the animated sprite as a plain pointer and do not release it, so the test
    // takes it out of the player manager itself, once the last view has been checked.
    Game::GameEnginePlayerManager::getInstance()->removeAsprite(anim, true);
}

// At 1.25 s, half of the 2.5 s, opacity is about 255 / 2 = 128. The second step reaches 2.55 s,
// just past the end, and the sprite must still exist then to be read.
TEST_F(VillageLayerTest, AGhostFadesOutOverTwoAndAHalfSeconds) {
    engine::Sprite* ghost = engine::Sprite::createWithFrameName("guide_ring.png");
    layer->AddUnitGhostSprite(ghost, engine::Vec2(0, 0), 1);
    host.advance(1.25);
    EXPECT_NEAR(ghost->opacity(), 128, 3);
    host.advance(1.3);
    EXPECT_EQ(ghost->opacity(), 0);
}

TEST_F(VillageLayerTest, AUnitOrHeroWithoutItsBatchIsReportedAndStillAdded) {
    for (bool hero : {false, true}) {
        // Emptied on each round so that the count of exactly one failed check belongs to this call
        // and not to the unit's round before it.
        host.log().clear();
        // Made without an animated sprite, so getAnimSprite() returns null; that is what triggers
        // the report. The view must still reach its node, since the check only logs.
        TestView* v = TestView::make();
        if (hero)
            layer->AddHeroSprite(v, engine::Vec2(0, 0), 0, false);
        else
            layer->AddUnitSprite(v, engine::Vec2(0, 0), 0, false);
        EXPECT_TRUE(host.log().contains("Assert failed: wrong unit texture!")) << host.log().joined();
        EXPECT_EQ(failedChecks(), 1u);
        EXPECT_EQ(v->parent(), of(L::OverGround));
    }
}

// "Display_Quality" off: the shadow node is hidden and a flying shadow is not added at all.
class VillageLayerLowQuality : public VillageLayerTest {
protected:
    // start() stores the setting before it creates the layer, so this runs it once with false
    // instead of changing the setting on a finished layer.
    void SetUp() override { start(false); }
};

TEST_F(VillageLayerLowQuality, HidesShadowsAndDropsFlyingShadows) {
    EXPECT_FALSE(of(L::Shadow)->isVisible());
    TestView* flying = TestView::make();
    layer->AddUnitShadowSprite(flying, true, engine::Vec2(0, 0));
    // The sky node stays visible at low quality because it carries the flying units, so hiding the
    // shadow node would not hide this view. The adder has to refuse it, and it is left without a
    // parent.
    EXPECT_EQ(flying->parent(), nullptr);
    TestView* walking = TestView::make();
    layer->AddUnitShadowSprite(walking, false, engine::Vec2(0, 0));
    // A walking unit's shadow is still added as usual; its hidden parent keeps it from being
    // drawn, so callers need no special case.
    EXPECT_EQ(walking->parent(), of(L::Shadow));
    TestView* unit = TestView::make();
    layer->AddUnitSprite(unit, engine::Vec2(0, 0), 50, true);
    EXPECT_EQ(unit->parent(), of(L::Sky));
}

TEST_F(VillageLayerTest, TheMatchCachesFiveExplosionAnimations) {
    layer->cacheExplosionFrameAnimation();
    struct Row {
        const char* name;
        size_t frames;
        float delay;
    };
    // Frames times delay gives each running time: 0.24, 0.5, 0.375, 0.3 and 0.2 s. The next test's
    // durations are built from the same numbers. The names are lookup keys and must match letter
    // for letter, "wizrd" included.
    for (const Row& r : {Row{"explosion_animation1", 8, 0.03f}, Row{"explosion_animation2", 4, 0.125f},
                         Row{"wizrd_projectile_explosion_animation", 3, 0.125f},
                         Row{"mortar_projectile_explosion_animation", 6, 0.05f},
                         Row{"rocket_projectile_explosion_animation", 4, 0.05f}}) {
        engine::Animation* a = engine::animations().byName(r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->frames().size(), r.frames) << r.name;
        EXPECT_FLOAT_EQ(a->delayPerFrame(), r.delay) << r.name;
    }
    // These two are not among the animations the call registers, and looking up an unregistered
    // name gives null.
    EXPECT_EQ(engine::animations().byName("expend_unit_effect_animation"), nullptr);
    EXPECT_EQ(engine::animations().byName("nesk_and_korvel_hit_effect_animation"), nullptr);
    EXPECT_EQ(failedChecks(), 0u) << host.log().joined();
}

// Each explosion: a sprite in the shared effect batch at z 9 with its tag, scale and offset, there
// until its animation and the 0.5 s fade have run, then gone.
TEST_F(VillageLayerTest, ExplosionsPlayInTheEffectBatchAndLeave) {
    struct Case {
        const char* what;
        std::function<void(VillageLayer*, engine::Vec2)> play;
        float scale, dy;
        int tag;
        float seconds;  // animation + fade
    };
    // The last case plays two animations in a row: 0.24 s, a gap of 0.05 s, then 0.5 s, and with
    // the 0.5 s fade it lasts 1.29 s. The others play one, such as the rocket's 0.2 + 0.5 = 0.7 s.
    const Case cases[] = {
        {"rocket", [](VillageLayer* l, engine::Vec2 p) { l->playRocketEffect(p); }, 3.5f, 40,
         engine::kInvalidTag, 4 * 0.05f + 0.5f},
        {"mortar", [](VillageLayer* l, engine::Vec2 p) { l->playMortarEffect(p); }, 4.0f, 40,
         VillageLayer::kTagProjectileExplosion, 6 * 0.05f + 0.5f},
        {"wizard", [](VillageLayer* l, engine::Vec2 p) { l->playWizardEffect(p); }, 1.0f, 40,
         VillageLayer::kTagProjectileExplosion, 3 * 0.125f + 0.5f},
        {"nesk and pavo", [](VillageLayer* l, engine::Vec2 p) { l->playNeskAndPavoEffect(p); }, 1.25f, 30,
         engine::kInvalidTag, 4 * 0.125f + 0.5f},
        {"expend unit", [](VillageLayer* l, engine::Vec2 p) { l->playExpendUnitEffect(p); }, 1.25f, 30,
         engine::kInvalidTag, 4 * 0.125f + 0.5f},
        {"explosion", [](VillageLayer* l, engine::Vec2 p) { l->playExplosionEffect(p); }, 2.65f, 40,
         VillageLayer::kTagExplosion, 8 * 0.03f + 0.05f + 4 * 0.125f + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.play(layer, engine::Vec2(100, 200));
        engine::SpriteBatch* batch = layer->getEffectBatch();
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->parent(), of(L::SurfaceEffect));
        EXPECT_EQ(batch->capacity(), 29u);
        // One child is expected because the case before has already removed its sprite; that is
        // also why front() is sure to be the new one.
        ASSERT_EQ(batch->children().size(), 1u);
        engine::Node* sprite = batch->children().front();
        EXPECT_EQ(sprite->zOrder(), 9);
        EXPECT_EQ(sprite->tag(), c.tag);
        EXPECT_EQ(sprite->scale(), c.scale);
        EXPECT_EQ(sprite->anchorPoint(), engine::Vec2(0.5f, 0.5f));
        // Every effect is shifted 5 to the left, so x 100 becomes 95, and up by its own dy: y is
        // 240 for the rocket and 230 for the expend unit effect.
        EXPECT_EQ(sprite->position(), engine::Vec2(95, 200 + c.dy));
        // The two steps bracket the end by 0.05 s on either side. The rocket's sprite must still
        // be there at 0.65 s and be gone at 0.75 s.
        host.advance(c.seconds - 0.05);
        EXPECT_EQ(batch->children().size(), 1u);
        host.advance(0.1);
        EXPECT_TRUE(batch->children().empty());
    }
    EXPECT_EQ(failedChecks(), 0u) << host.log().joined();
}

TEST_F(VillageLayerTest, AOneShotLayoutEffectRemovesItselfAtTheEndOfItsTimeline) {
    // The layer has children of its own, the shake node among them, so the effect is detected by
    // the change in the count.
    const size_t before = layer->children().size();
    layer->playEffectWithCCB(engine::Vec2(30, 40), "WallBreakerExplosionEffect.ccbi");
    ASSERT_EQ(layer->children().size(), before + 1) << host.log().joined();
    engine::Node* effect = layer->children().back();
    EXPECT_EQ(effect->position(), engine::Vec2(30, 40));
    EXPECT_EQ(effect->anchorPoint(), engine::Vec2(0, 0));
    EXPECT_FALSE(effect->children().empty());
    // Present at 0.5 s and gone at 0.7 s: the timeline has to end between the two, and the effect
    // must remove itself without a further call.
    host.advance(0.5);
    EXPECT_EQ(layer->children().size(), before + 1);
    host.advance(0.2);
    EXPECT_EQ(layer->children().size(), before);

    // A file that does not load shows nothing.
    layer->playEffectWithCCB(engine::Vec2(0, 0), "NoSuchEffect.ccbi");
    EXPECT_EQ(layer->children().size(), before);
}

// The application ships no healing sheet (nothing calls this): it says so and adds nothing.
TEST_F(VillageLayerTest, TheHealingAnimationWithoutItsSheetAddsNothing) {
    // The player manager's count is compared as well, so a failed load may not leave a registered
    // sprite behind even though nothing appears in the layer.
    const size_t before = Game::GameEnginePlayerManager::getInstance()->count();
    layer->playEffectHealing(engine::Vec2(12, 34));
    EXPECT_TRUE(of(L::OverGround)->children().empty());
    EXPECT_TRUE(host.log().contains("playEffectHealing: no healing animation"));
    EXPECT_EQ(Game::GameEnginePlayerManager::getInstance()->count(), before);
}

TEST_F(VillageLayerTest, ClearingEmptiesTheLayersAndTheOutlineComesBackOnItsNextUse) {
    Game::OutlineNode* first = layer->getOutline();
    ASSERT_NE(first, nullptr);
    layer->playExplosionEffect(engine::Vec2(0, 0));
    layer->AddGrassSprite(engine::Sprite::createWithFrameName("wbase.png"), engine::Vec2(0, 0));
    // The ground and surface effect nodes are missing here because the grass sprite and the
    // explosion above have already filled them; a bare node would not do for the ground, whose
    // pieces must share its texture.
    for (L l : {L::Shadow, L::Spell, L::OverGround, L::Sky, L::Bounce, L::Hud})
        of(l)->addChild(engine::Node::create());
    layer->clearGameObjects();
    for (L l : {L::Ground, L::Shadow, L::Spell, L::OverGround, L::Sky, L::SurfaceEffect, L::Bounce, L::Hud})
        EXPECT_TRUE(of(l)->children().empty()) << l;
    // The batch and the outline were children of emptied nodes, so the layer's pointers to them
    // must be reset too. A pointer left over would send the next effect or outline call to a
    // removed node.
    EXPECT_EQ(layer->getEffectBatch(), nullptr);
    EXPECT_EQ(layer->getOutline(), nullptr);
    // The background belongs to the scenery, not to the game objects, and has to survive the
    // clearing.
    EXPECT_NE(layer->getBackground()->parent(), nullptr);

    layer->showOutline();  // no village in the scene: reported, the node is made all the same
    EXPECT_TRUE(host.log().contains("Assert failed: null village!"));
    Game::OutlineNode* second = layer->getOutline();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tag(), VillageLayer::kTagOutline);
    EXPECT_EQ(second->parent(), layer->getGroundNode());

    // Playing an effect makes the batch again when there is none, so nothing has to be prepared
    // after a clear.
    layer->playMortarEffect(engine::Vec2(0, 0));
    ASSERT_NE(layer->getEffectBatch(), nullptr);
    EXPECT_EQ(layer->getEffectBatch()->parent(), of(L::SurfaceEffect));
}

TEST_F(VillageLayerTest, TombstonesAreHiddenNotRemoved) {
    TestView* a = TestView::make();
    TestView* b = TestView::make();
    TestView* other = TestView::make();
    layer->AddUnitTombStoneSprite(a, engine::Vec2(0, 0));
    // Added between the two tombstones and without their tag, this view shows that hiding neither
    // stops after the first match nor touches other views in the same node.
    layer->AddDeathSprite(other, engine::Vec2(0, 0), 1);
    layer->AddUnitTombStoneSprite(b, engine::Vec2(100, 0));
    layer->RemoveUnitTombStoneSprites();
    for (TestView* t : {a, b}) {
        EXPECT_EQ(t->parent(), of(L::OverGround));
        EXPECT_FALSE(t->isVisible());
    }
    EXPECT_TRUE(other->isVisible());
    // Hidden tombstones stay children of their node and pile up until a clear removes them.
    layer->clearGameObjects();
    EXPECT_TRUE(of(L::OverGround)->children().empty());
}

TEST_F(VillageLayerTest, TheTutorialHandTapsAlongItsPathForEver) {
    layer->showGuideHandsOnScreen();
    engine::Sprite* hand = layer->getGuideHand();
    engine::Sprite* ring = layer->getGuideRing();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(hand->parent(), layer);
    EXPECT_EQ(hand->zOrder(), 5);
    EXPECT_EQ(hand->anchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(ring->parent(), hand);
    EXPECT_EQ(ring->zOrder(), -1);
    // That is the hand's upper left corner, the same corner its anchor (0, 1) puts at the hand's
    // position, so the ring sits at the point being tapped.
    EXPECT_EQ(ring->position(), engine::Vec2(0, hand->contentSize().height));
    EXPECT_FALSE(ring->isVisible());
    const engine::Size win = host.director().winSize();
    // The start is a fraction of the window size, left of the layer's origin: (-113.6, 64) for a
    // 1136 x 640 window.
    const engine::Vec2 p0(-0.1f * win.width, 0.1f * win.height);
    EXPECT_EQ(hand->position(), p0);

    // The first tap: pressed, the ring shows, released.
    host.advance(0.1);
    // The press takes 0.1 s, shrinking the hand to 0.95 and shifting it by (-2, 2). The ring is
    // showing at 0.2 s and hidden again at 0.4 s, when the tap is over.
    EXPECT_NEAR(hand->scale(), 0.95f, 1e-3);
    EXPECT_NEAR(hand->position().x, p0.x - 2, 1e-2);
    EXPECT_NEAR(hand->position().y, p0.y + 2, 1e-2);
    host.advance(0.1);
    EXPECT_TRUE(ring->isVisible());
    host.advance(0.2);
    EXPECT_FALSE(ring->isVisible());

    // One loop: five taps, four moves, the exit, the pause and the fade-in.
    const double loop = 5 * 0.4 + 0.25 + 0.15 + 0.15 + 0.25 + 1.0 + 1.5 + 1.0 / 12;
    // A loop lasts about 5.383 s and 0.4 s of it has passed. This step ends 0.1 s into the second
    // round, the moment of the first press, so the same scale and position must return. Full
    // opacity shows that the hand has faded back in.
    host.advance(loop - 0.4 + 0.1);
    EXPECT_NEAR(hand->position().x, p0.x - 2, 1e-2);
    EXPECT_NEAR(hand->position().y, p0.y + 2, 1e-2);
    EXPECT_NEAR(hand->scale(), 0.95f, 1e-3);
    EXPECT_EQ(hand->opacity(), 255);

    // A second call replaces the hand; removal takes it away.
    layer->showGuideHandsOnScreen();
    EXPECT_NE(layer->getGuideHand(), nullptr);
    size_t hands = 0;
    // The hand is recognised by its z order of 5 among the layer's direct children, so giving
    // another child that z would upset this count.
    for (engine::Node* child : layer->children()) hands += child->zOrder() == 5;
    EXPECT_EQ(hands, 1u);
    layer->removeGuideHandsOnScreen();
    EXPECT_FALSE(layer->hasGuideHands());
    for (engine::Node* child : layer->children()) EXPECT_NE(child->zOrder(), 5);
}

TEST_F(VillageLayerTest, TheTargetScaleFallsBackToTheCurrentScale) {
    // Zero stands for "no target": the getter then follows the current scale, even when it changes
    // later, as the 0.8 shows. A target of 0.3 takes over while the layer itself remains at 0.8.
    layer->setTargetScale(0);
    EXPECT_FLOAT_EQ(layer->getTargetScale(), layer->scale());
    layer->setScale(0.8f);
    EXPECT_FLOAT_EQ(layer->getTargetScale(), 0.8f);
    layer->setTargetScale(0.3f);
    EXPECT_FLOAT_EQ(layer->getTargetScale(), 0.3f);
}

TEST_F(VillageLayerTest, AModeChangeStopsTheShakeAndTheTouchesUntilItEnds) {
    Base::ShakeNode* shake = layer->getShakeNode();
    layer->startShake();
    EXPECT_TRUE(shake->getIsShaking());
    // Lets the shake run first, so that the (0, 0) checked below is a real return to rest. A
    // leftover offset would displace everything inside the node.
    host.step(3);
    layer->onGameModeChangeBegin();
    EXPECT_FALSE(shake->getIsShaking());
    EXPECT_EQ(shake->position(), engine::Vec2(0, 0));
    // The flag must hold from the begin hook until the end hook, so the two have to be called as a
    // pair.
    EXPECT_TRUE(layer->isChangingMode());
    layer->onGameModeChangeEnd();
    EXPECT_FALSE(layer->isChangingMode());
}

}  // namespace
