// Shot and spell views on the shipped pictures and tables: the view made for each type, the
// rocket's picture by level, visibility before the first turn, the lightning and tesla scale
// rules, the tesla bolt's hit tag on the model's timing, the healer's "top" particles, the
// mortar shells' shared animation and their own smoke trails, and the spell layouts by level.
#include <gtest/gtest.h>

#include "AppDelegate/GameManager.h"
#include "Audio/AudioManager.h"
#include "DataManager/MapObjectTable.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Projectile/HeroProjectileSprites.h"
#include "GameObject/Projectile/ProjectileViews.h"
#include "GameObject/Projectile/SpellProjectileSprites.h"
#include "SceneManager/VillageLayer.h"
#include "engine/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/sprite_frame.h"
#include "gameobject/village_layer_scene.h"

namespace {

using namespace Game;

// Fixture for views in a village layer. Besides the layer it prepares three shared objects that
// outlive a single test: the game manager, the animation cache and the audio manager. Tests count
// cached animations and look for requested sounds, so leftovers from an earlier test would change
// their results.
class ProjectileViews : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        // The base runs first, so that the layer is ready when the next line hands it to the game
        // manager.
        VillageLayerScene::SetUp();
        GameManager::getInstance()->setVillageLayer(layer);
        engine::animations().purge();
        AudioManager::getInstance()->reset();
    }
    // Undoes SetUp in reverse. The manager lets go of the layer before the base tears the scene
    // down, or it would keep a pointer to a destroyed node.
    void TearDown() override {
        GameManager::getInstance()->setVillageLayer(nullptr);
        engine::animations().purge();
        VillageLayerScene::TearDown();
    }
    // Creates the view the way the game does, through the object manager, and puts it on the
    // layer. Null is passed on without a failure, because several tests expect it for unknown
    // types or levels.
    ProjectileSprite* make(ProjectileType type, int level = 1) {
        ProjectileSprite* view = GameObjectManager::getInstance()->createProjectile(type, level, "");
        if (view) layer->AddProjectileSprite(view, engine::Vec2(100, 100), 0);
        return view;
    }
    // Counts the particle systems directly under the over-ground node. The smoke trails live there
    // beside their shells and not below them, so a trail can outlast its shell.
    int trailsOnOverGround() {
        int n = 0;
        for (engine::Node* child : layer->getOverGroundNode()->children())
            n += dynamic_cast<engine::fx::ParticleSystem*>(child) != nullptr;
        return n;
    }
};

// Wraps the cast in a plain function, one per class, so that the table below can hold the expected
// class as a function pointer.
template <class Kind>
bool isKind(ProjectileSprite* view) {
    return dynamic_cast<Kind*>(view) != nullptr;
}

// The last column is the visibility before any turn: some shots start hidden, and the first turn
// must show them.
TEST_F(ProjectileViews, EachTypeGetsItsView) {
    struct Case {
        ProjectileType type;
        bool (*kind)(ProjectileSprite*);
        bool visible;
    } cases[] = {
        {kProjectileThunder, isKind<ThunderMagicProjectileSprite>, true},
        {kProjectileHeal, isKind<HealMagicProjectileSprite>, true},
        {kProjectileHaste, isKind<HasteMagicProjectileSprite>, true},
        {kProjectileJump, isKind<JumpMagicProjectileSprite>, true},
        {kProjectileArcherArrow, isKind<ArcherProjectileSprite>, false},
        {kProjectileArcherTowerArrow, isKind<ArcherProjectileSprite>, false},
        {kProjectileWizardLightning, isKind<WizardLightningProjectileSprite>, false},
        {kProjectileWizardTowerShot, isKind<WizardLightningProjectileSprite>, false},
        {kProjectileHealer, isKind<HealerProjectileSprite>, true},
        {kProjectileBalloonBomb, isKind<BalloonGoblinProjectileSprite>, true},
        {kProjectileCannonBall, isKind<CannonProjectileSprite>, false},
        {kProjectileMortarShell, isKind<MortarProjectileSprite>, true},
        {kProjectileXBowBolt, isKind<XBowProjectileSprite>, true},
        {kProjectileRocket, isKind<RocketProjectileSprite>, false},
        {kProjectileTeslaBolt, isKind<TeslaProjectileSprite>, true},
        {kProjectileHeroKotamir, isKind<HeroKotamirProjectileSprite>, false},
        {kProjectileHeroDoruven, isKind<HeroDoruvenProjectileSprite>, true},
        {kProjectileDragonBreath, isKind<DragonProjectileSprite>, true},
    };
    for (const Case& c : cases) {
        ProjectileSprite* view = make(c.type);
        // Stops at the first missing view, as the lines below read through it, and prints the log,
        // which may name the cause.
        ASSERT_NE(view, nullptr) << c.type << host.log().joined();
        EXPECT_TRUE(c.kind(view)) << c.type;
        EXPECT_EQ(view->getType(), c.type);
        EXPECT_EQ(view->isVisible(), c.visible) << c.type;
        // Turned by the model: every shot shows from then on.
        view->onChangeRotation(0.5f);
        EXPECT_TRUE(view->isVisible()) << c.type;
    }
    // Emptied so that the message checked below can come only from the types that follow.
    host.log().clear();
    // Two of these have names in the enumeration but no view of their own, so a named type is no
    // guarantee of a non-null result.
    for (ProjectileType other :
         {ProjectileType(0), kProjectileMegaAirTrap, kProjectileAirTrap, ProjectileType(21)})
        EXPECT_EQ(make(other), nullptr) << other;
    EXPECT_TRUE(host.log().contains("createUnit: unknown projectile type"));
}

TEST_F(ProjectileViews, TurnsAreDegreesOfTheModelsRadians) {
    ProjectileSprite* arrow = make(kProjectileArcherArrow);
    arrow->onChangeRotation(1.0f);
    // One radian is 180 / pi, about 57.29578 degrees.
    EXPECT_NEAR(arrow->rotation(), 57.29578f, 1e-3);
    // The lightning and the tesla bolt are given degrees.
    ProjectileSprite* lightning = make(kProjectileWizardLightning);
    // 30 must stay 30 here; converting it as for the arrow would give about 1719 degrees.
    lightning->onChangeRotation(30.0f);
    EXPECT_FLOAT_EQ(lightning->rotation(), 30.0f);
    // The x-bow bolt turns without changing its visibility.
    ProjectileSprite* bolt = make(kProjectileXBowBolt);
    bolt->setVisible(false);
    bolt->onChangeRotation(1.0f);
    EXPECT_FALSE(bolt->isVisible());
    // The two-value turn sets an extra transform over the current position.
    arrow->onChangeRotation(0.5f, 0.25f);
    ASSERT_TRUE(arrow->hasAdditionalTransform());
    const engine::AffineTransform t = arrow->additionalTransform();
    // The first value fills a and c, the second fills b and, negated, d: 0.5 and 0.25 give 0.5,
    // 0.25, 0.5 and -0.25. The pair goes in as it is and is not read as an angle.
    EXPECT_FLOAT_EQ(t.a, 0.5f);
    EXPECT_FLOAT_EQ(t.b, 0.25f);
    EXPECT_FLOAT_EQ(t.c, 0.5f);
    EXPECT_FLOAT_EQ(t.d, -0.25f);
    // The translation is the arrow's current position, so the position has to be set before this
    // kind of turn.
    EXPECT_EQ(engine::Vec2(t.tx, t.ty), arrow->position());
}

TEST_F(ProjectileViews, RocketPictureByLevel) {
    const struct {
        int level;
        // Levels 1 to 5 share a picture, 6 and 7 the next, and anything else falls to the last
        // one. That includes 0, so a level below the range gets the same rocket as level 8.
        const char* picture;
    } cases[] = {{1, "rocket_projectile.png"},  {5, "rocket_projectile.png"},  {6, "rocket_projectile3.png"},
                 {7, "rocket_projectile3.png"}, {8, "rocket_projectile2.png"}, {0, "rocket_projectile2.png"}};
    for (const auto& c : cases) {
        // The choice is a static function and can be checked by name; the next line then shows
        // that a view can be built for that level.
        EXPECT_STREQ(RocketProjectileSprite::pictureOfLevel(c.level), c.picture) << c.level;
        EXPECT_NE(make(kProjectileRocket, c.level), nullptr) << c.level;
    }
}

TEST_F(ProjectileViews, LightningStretchesAndFades) {
    ProjectileSprite* lightning = make(kProjectileWizardLightning);
    // The scale is the length of the flash. Only x takes it, so a long flash does not become thick
    // as well.
    lightning->onChangeScale(2.5f);
    EXPECT_FLOAT_EQ(lightning->scaleX(), 2.5f);
    EXPECT_FLOAT_EQ(lightning->scaleY(), 1.0f);
    lightning->onChangeOpacity(0.5f);
    // Half of 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(lightning->opacity(), 127);
    // The end only makes the flash transparent; the node itself can still be read here.
    lightning->onEnd();
    EXPECT_EQ(lightning->opacity(), 0);
}

TEST_F(ProjectileViews, TheTeslaBoltThinsWhenShortAndTagsItsHitOnTheModelsTick) {
    // A bolt at 0.2 is drawn at half thickness, one at 0.3 already at full, so the limit lies
    // above 0.2 and not above 0.3. Above it the thickness stays 1 and does not grow with the
    // length.
    const struct { float scale, thickness; } cases[] = {{0.2f, 0.5f}, {0.3f, 1.0f}, {1.5f, 1.0f}};
    for (const auto& c : cases) {
        ProjectileSprite* bolt = make(kProjectileTeslaBolt);
        EXPECT_EQ(static_cast<engine::Sprite*>(bolt)->blendFunc(), engine::BlendFunc::ADDITIVE);
        bolt->onChangeScale(c.scale);
        EXPECT_FLOAT_EQ(bolt->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(bolt->scaleY(), c.thickness) << c.scale;
    }
    // A fresh bolt, since its time starts with the turn on the next line.
    ProjectileSprite* bolt = make(kProjectileTeslaBolt);
    bolt->onChangeRotation(45.0f);
    EXPECT_FLOAT_EQ(bolt->rotation(), 45.0f);
    EXPECT_TRUE(bolt->isVisible());
    engine::Animation* flicker = engine::animations().byName(TeslaProjectileSprite::kAnimation);
    ASSERT_NE(flicker, nullptr);
    EXPECT_EQ(flicker->frames().size(), 3u);
    // 0.25 s is 6 ticks of 1/24 s, short of the 8 the bolt lasts. The later 0.1 s brings it to
    // 0.35 s, just past 8 / 24 = 0.333 s.
    host.advance(0.25);
    EXPECT_FALSE(bolt->getFireEndTag());
    EXPECT_TRUE(bolt->isVisible());
    host.advance(0.1);  // 8 animation ticks of 1/24 s after the turn
    // The tag and the hiding come together; whoever waits for the hit can rely on the bolt being
    // out of sight by then.
    EXPECT_TRUE(bolt->getFireEndTag());
    EXPECT_FALSE(bolt->isVisible());
    EXPECT_FLOAT_EQ(TeslaProjectileSprite::boltSeconds(), 8.0f / 24);
}

TEST_F(ProjectileViews, TheHealersHitPlaysOnlyTopParticles) {
    ProjectileSprite* orb = make(kProjectileHealer);
    EXPECT_EQ(orb->runningActionCount(), 1u);  // the pulse
    host.advance(0.08);
    EXPECT_NEAR(orb->scale(), 1.4f, 0.02f);
    orb->onHit();  // no effect row: nothing
    // Taken after the hit without an effect row, so the difference below belongs to the second hit
    // alone.
    const size_t before = layer->getOverGroundNode()->children().size();
    orb->setEffectEntryWithName("WizardHit");  // "wizard_hit;wizard_hit_top"
    ASSERT_NE(orb->getEffectEntry(), nullptr);
    ASSERT_EQ(orb->getEffectEntry()->ParticleEmitter.size(), 2u);
    orb->onHit();
    // The row names two emitters, but only the one with "top" in its name is played, hence one new
    // child and not two.
    EXPECT_EQ(layer->getOverGroundNode()->children().size(), before + 1);
    // New children go to the end of the list, so the last one is the effect just played, at the
    // orb's own place.
    engine::Node* played = layer->getOverGroundNode()->children().back();
    EXPECT_FLOAT_EQ(played->scale(), HealerProjectileSprite::kParticleScale);
    EXPECT_EQ(played->position(), orb->position());
}

TEST_F(ProjectileViews, MortarShellsShareTheirAnimationAndEachTrailStopsAfterItsShell) {
    ProjectileSprite* first = make(kProjectileMortarShell);
    ProjectileSprite* second = make(kProjectileMortarShell);
    // Two shells leave one entry in the cache, which works as a count because SetUp emptied it.
    // Seven frames of 0.03 s make a spin of 0.21 s.
    EXPECT_EQ(engine::animations().size(), 1u);
    engine::Animation* spin = engine::animations().byName(MortarProjectileSprite::kAnimation);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->frames().size(), 7u);
    EXPECT_FLOAT_EQ(spin->delayPerFrame(), 0.03f);
    auto* a = static_cast<MortarProjectileSprite*>(first);
    auto* b = static_cast<MortarProjectileSprite*>(second);
    ASSERT_NE(a->getTrail(), nullptr);
    ASSERT_NE(b->getTrail(), nullptr);
    // The animation is shared but the smoke is not. With a common trail, the end of the first
    // shell would cut off the smoke of the second.
    EXPECT_NE(a->getTrail(), b->getTrail());
    EXPECT_EQ(a->getTrail()->parent(), layer->getOverGroundNode());
    EXPECT_EQ(trailsOnOverGround(), 2);

    a->onChangeMapPos(engine::Vec2(300, 200), 50.0f);
    EXPECT_EQ(a->zOrder(), 0);
    // The trail is not a child of the shell, so the shell has to carry it along on each move, at
    // the raised position and one step above its own depth.
    EXPECT_EQ(a->getTrail()->position(), a->position());
    EXPECT_EQ(a->getTrail()->zOrder(), 1);

    // Saved first, because onEnd() clears the shell's own pointer. The system stays under the
    // over-ground node while its last smoke fades, so it can still be asked whether it is active.
    engine::fx::ParticleSystem* trail = a->getTrail();
    a->onEnd();
    EXPECT_EQ(a->getTrail(), nullptr);
    EXPECT_FALSE(trail->isActive());
    host.advance(0.5);
    EXPECT_TRUE(b->getTrail()->isActive());
    host.advance(3.0);  // the ended shell's last smoke is gone
    // A stopped trail leaves the node by itself once its particles are gone, so only the second
    // shell's trail remains.
    EXPECT_EQ(trailsOnOverGround(), 1);
    b->onEnd();
    host.advance(3.5);
    EXPECT_EQ(trailsOnOverGround(), 0);
}

TEST_F(ProjectileViews, HitEffectsGoToTheVillageLayer) {
    ProjectileSprite* rocket = make(kProjectileRocket, 3);
    rocket->onHit();
    // SetUp cleared the earlier requests, so a hit on this mark comes from this test.
    EXPECT_TRUE(AudioManager::getInstance()->isRequested(3));
    ProjectileSprite* tesla = make(kProjectileTeslaBolt);
    tesla->onHit();
    EXPECT_TRUE(AudioManager::getInstance()->isRequested(104));
    // The balloon's view does not count as a direct child of the layer, so the single extra child
    // is the burst.
    const size_t before = layer->children().size();
    make(kProjectileBalloonBomb)->onHit();
    EXPECT_EQ(layer->children().size(), before + 1);  // the one-shot burst
}

TEST_F(ProjectileViews, SpellLayoutsByLevel) {
    const struct {
        ProjectileType type;
        int level;
        const char* file;
    } cases[] = {{kProjectileThunder, 2, "spell_thunder2.ccbi"},
                 {kProjectileHeal, 3, "spell_heal_level3.ccbi"},
                 {kProjectileHaste, 1, "spell_haste_level1.ccbi"},
                 {kProjectileJump, 5, "spell_jump_level5.ccbi"},
                 {kProjectileCannonBall, 1, ""}};
    // The thunder file puts the level straight after its name, the other spells after "_level", so
    // the names can't be built with one pattern.
    for (const auto& c : cases) EXPECT_EQ(MagicProjectileSprite::layoutFileOf(c.type, c.level), c.file);
    // Every level the spell table has shows its layout; a level without one makes no view.
    for (ProjectileType spell : {kProjectileThunder, kProjectileHeal, kProjectileHaste, kProjectileJump}) {
        for (int level = 1; level <= 5; ++level) {
            auto* view = dynamic_cast<MagicProjectileSprite*>(make(spell, level));
            ASSERT_NE(view, nullptr) << spell << " " << level << host.log().joined();
            ASSERT_NE(view->getEffect(), nullptr);
            EXPECT_EQ(view->getEffect()->parent(), view);
        }
        // One past the last level: without a layout the whole view is refused, so no spell runs
        // without its effect.
        EXPECT_EQ(make(spell, 6), nullptr);
    }
    auto* haste = dynamic_cast<MagicProjectileSprite*>(make(kProjectileHaste, 1));
    // The haste layout is shown at twice its size; the factor sits on the effect and not on the
    // view that holds it.
    EXPECT_FLOAT_EQ(haste->getEffect()->scale(), 2.0f);
}

TEST_F(ProjectileViews, TheDragonsBreathByLevel) {
    auto* flame = dynamic_cast<DragonProjectileSprite*>(make(kProjectileDragonBreath, 1));
    ASSERT_NE(flame, nullptr);
    // The breath is handed out as a plain node, so the cast shows that level 1 is made of
    // particles.
    EXPECT_NE(dynamic_cast<engine::fx::ParticleSystem*>(flame->getBreath()), nullptr);
    EXPECT_NE(make(kProjectileDragonBreath, 2), nullptr);
    EXPECT_NE(make(kProjectileDragonBreath, 3), nullptr);
    // Breath exists for levels 1 to 3; the next level gives null, as with the spells.
    EXPECT_EQ(make(kProjectileDragonBreath, 4), nullptr);
    // Making this view is what registers its animation, as the cache started empty and nothing
    // before asked for it by that name.
    ASSERT_NE(make(kProjectileHeroKotamir), nullptr);
    EXPECT_NE(engine::animations().byName(HeroKotamirProjectileSprite::kAnimation), nullptr);
}

}  // namespace
