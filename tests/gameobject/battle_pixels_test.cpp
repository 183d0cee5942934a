// The battle drawn through the GLES 2 backend: a deployed troop shows where it was dropped, a
// cannon's barrel points toward what it aims at, and a shot in flight is drawn between the tower
// and its target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "AppDelegate/GameManager.h"
#include "Base/Coordinates.h"
#include "GameManager/BattleManager.h"
#include "GameObject/Building/DefenceBuildingSprites.h"
#include "Misc/Singleton.h"
#include "Projectile/IProjectileObserver.h"
#include "Projectile/ProjectileKinds.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleDefences.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "gameobject/village_layer_scene.h"

namespace fx = engine::fx;

namespace {

using namespace Game;

// Renders the whole scene into images and finds things by their pixels. Expected places come from
// the map position taken through the same layer transform, so the tests compare what is drawn with
// where the model says it is.
class BattlePixels : public testsupport::VillageLayerScene {
protected:
    // The layer is made by the base set-up and is then handed to both managers. The battle manager
    // becomes the projectile port, which is how a new shot gets the view that the pictures show.
    void SetUp() override {
        backend = fx::GlBackend::create();
        ASSERT_NE(backend, nullptr);
        VillageLayerScene::SetUp();
        // screenOf goes through the layer's own transform, so this scale and offset enter the
        // expected points without being repeated there.
        layer->setScale(0.5f);
        layer->setPosition(engine::Vec2(568, 320));
        GameManager::getInstance()->setVillageLayer(layer);
        BattleManager::getInstance()->setVillageLayer(layer);
        // The managers keep the address of a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        villages()->setOpponentVillage(&opponent);
        GameManager::getInstance()->setVillageInScene(&opponent);
        Battle::current().setProjectilePort(BattleManager::getInstance());
    }
    // The world is cleared while the port and the layers are still set, so that views can still be
    // removed through them. The pointers are dropped next, and the scene goes last.
    void TearDown() override {
        Battle::current().world().clear();
        Battle::current().setProjectilePort(nullptr);
        BattleManager::getInstance()->setVillageLayer(nullptr);
        GameManager::getInstance()->setVillageInScene(nullptr);
        GameManager::getInstance()->setVillageLayer(nullptr);
        villages()->setOpponentVillage(nullptr);
        VillageLayerScene::TearDown();
    }
    static VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }

    // A function that returns a value cannot use a fatal assertion, so a failed render marks the
    // test as failed and goes on with an empty image.
    fx::Image render() {
        auto image = backend->render(*scene);
        EXPECT_TRUE(image.has_value());
        return image ? *image : fx::Image{};
    }
    // The height z is turned into node units and added to y before the layer's transform, so it is
    // scaled along with the map position. The result has y up, like the helpers below.
    engine::Vec2 screenOf(engine::Vec2 mapPos, float z = 0) {
        return layer->convertToWorldSpace(transformMapPosToCCNodePos(mapPos) +
                                          engine::Vec2(0, transformMapZToCCNodeY(z)));
    }
    // The centre of the pixels that differ between two pictures (y up); false when none do.
    static bool changedCentre(const fx::Image& a, const fx::Image& b, engine::Vec2& centre) {
        // Adds up the coordinates of the changed pixels and divides by their count at the end. The
        // size of the first picture bounds the loop for both, so the two must be equally large.
        double sx = 0, sy = 0;
        long n = 0;
        for (int row = 0; row < a.height; ++row)
            for (int x = 0; x < a.width; ++x) {
                const fx::Pixel p = a.at(x, row), q = b.at(x, row);
                // Only colour counts; a pixel that differs in nothing but alpha is taken as
                // unchanged.
                if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
                sx += x;
                // Image rows run downward while screen points run upward: in a picture 640 high,
                // row 0 becomes y 639.
                sy += a.height - 1 - row;
                ++n;
            }
        if (n == 0) return false;
        centre = engine::Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n));
        return true;
    }
    // The centre of the muzzle's pixels (the cannon's grey (70, 70, 80) at twice its light, far
    // lighter than any face of the block) in a box around a screen point (y up).
    static engine::Vec2 muzzleCentre(const fx::Image& image, engine::Vec2 around, int half) {
        double sx = 0, sy = 0;
        long n = 0;
        // Both ends are included, so a half of 160 searches a square of 321 by 321 pixels.
        for (int y = static_cast<int>(around.y) - half; y <= static_cast<int>(around.y) + half; ++y)
            for (int x = static_cast<int>(around.x) - half; x <= static_cast<int>(around.x) + half; ++x) {
                // The loop runs in screen coordinates, so y is turned back into an image row.
                // Parts of the box that lie outside the picture are skipped.
                const int row = image.height - 1 - y;
                if (x < 0 || row < 0 || x >= image.width || row >= image.height) continue;
                const fx::Pixel p = image.at(x, row);
                // Red and green may lie between 128 and 152 and blue between 148 and 172, which
                // leaves room for blended edges.
                if (std::abs(p.r - 140) > 12 || std::abs(p.g - 140) > 12 || std::abs(p.b - 160) > 12)
                    continue;
                sx += x;
                sy += y;
                ++n;
            }
        // With no matching pixel the given point comes back. The caller then gets a barrel of
        // length zero, its cosine becomes not a number, and the comparison fails as it should.
        return n ? engine::Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n)) : around;
    }

    std::unique_ptr<fx::GlBackend> backend;
    Village opponent;
    Village army;
};

TEST_F(BattlePixels, ATroopShowsWhereItWasDropped) {
    // The shift binds tighter than the or, so the key is 65537. The count is entered before the
    // army is handed to the world.
    army.troops()[1u << 16 | 1] = 5;
    Battle::current().world().setArmy(&army, BattleManager::getInstance());
    // Taken after the army is set and before the drop, so the troop is the only thing that can
    // differ between the two pictures.
    const fx::Image before = render();
    const engine::Vec2 drop(300, 300);
    ASSERT_NE(Battle::current().world().expendUnit(kUnitBarbarian, 1, drop), nullptr);
    const fx::Image after = render();
    engine::Vec2 centre;
    ASSERT_TRUE(changedCentre(before, after, centre));
    const engine::Vec2 expected = screenOf(drop);
    // The figure stands on its point: drawn just above it.
    EXPECT_NEAR(centre.x, expected.x, 6);
    EXPECT_GT(centre.y, expected.y - 6);
    EXPECT_LT(centre.y, expected.y + 60);
}

// Turns the model toward six points around it and checks after each turn which way the drawn
// muzzle lies from the middle of the tower.
TEST_F(BattlePixels, TheCannonsBarrelPointsTowardItsTarget) {
    Building* model = Building::create(&opponent, 7, kBuildingCannon, 1, 0, 0);
    ASSERT_TRUE(opponent.addBuilding(model));
    auto* cannon = CannonSprite::create(1);
    ASSERT_NE(cannon, nullptr);
    // The view carries the same id as the model made above.
    cannon->setBuildingId(7);
    layer->AddBuildingSprite(cannon, model->getMapPos());
    // This link carries the aim from the model to the view: the test gives the angle to the
    // building and then watches the sprite turn.
    model->setBuildingObserver(cannon);
    auto* aiming = static_cast<CannonBuilding*>(model);
    // The building's ground point is raised to the middle of its picture. A frame 100 high at the
    // layer's scale of 0.5 covers 50 on screen, so the centre lies 25 higher.
    const engine::Vec2 centre = screenOf(model->getMapPos()) +
                                engine::Vec2(0, cannon->getFrameRect().size.height * layer->scale() * 0.5f);
    for (const engine::Vec2 target :
         {engine::Vec2(800, 0), engine::Vec2(0, 800), engine::Vec2(-800, 0), engine::Vec2(0, -800),
          engine::Vec2(600, 600), engine::Vec2(-600, -600)}) {
        aiming->caculateCannonRotateAngleInAttack(model->getMapPos(), model->getMapPos() + target);
        // Plays at most 30 steps of 0.025 s, that is 0.75 s, so a turn that never finished could
        // not hang the test. The direction check below then judges whatever angle was reached.
        for (int guard = 0; cannon->isTurningInAttack() && guard < 30; ++guard)
            cannon->playCannonRotationAnimation(0.025f);
        const fx::Image image = render();
        const engine::Vec2 barrel = muzzleCentre(image, centre, 160) - centre;
        // The direction is taken between two screen points, because a direction on the map is not
        // the same one on screen. The subtraction also cancels the layer's offset.
        const engine::Vec2 toward = screenOf(model->getMapPos() + target) - screenOf(model->getMapPos());
        // The dot product divided by both lengths gives the cosine of the angle between barrel and
        // target, whatever their distances.
        const float cosine =
            (barrel.x * toward.x + barrel.y * toward.y) / (barrel.length() * toward.length());
        // 0.2 pi is 36 degrees, so the cosine must be above about 0.809.
        EXPECT_GT(cosine, std::cos(0.2f * 3.14159265f)) << target.x << "," << target.y;
    }
    // The model sits in the village and the view in the layer, so the link is cut before either is
    // taken down.
    model->setBuildingObserver(nullptr);
}

// The two ends are 800 and 600 apart on the axes, so the path is 1000 long on the map.
TEST_F(BattlePixels, AShotInFlightIsDrawnBetweenTowerAndTarget) {
    const engine::Vec2 from(-300, -300), to(500, 300);
    const fx::Image before = render();
    Projectile* p = Battle::current().defences().expendProjectile(BATTLE_SIDE_DEFENDER, kProjectileCannonBall,
                                                                  1, from, 0, "CannonBall");
    ASSERT_NE(p, nullptr);
    // Without a view from the port nothing would be drawn and the two pictures would be equal.
    ASSERT_NE(p->getProjectileObserver(), nullptr);
    // The unchecked cast relies on the cannon ball kind requested above.
    auto* ball = static_cast<CannonProjectile*>(p);
    ball->setSourceAndDestination(600, from, 0, to, nullptr);
    // Half a second of flight in 20 steps. The shot must not have ended by then, or there would be
    // nothing left to find between the two points.
    for (int i = 0; i < 20; ++i) p->updateState(0.025f);
    ASSERT_FALSE(p->isEnded());
    const fx::Image after = render();
    engine::Vec2 centre;
    ASSERT_TRUE(changedCentre(before, after, centre));
    const engine::Vec2 a = screenOf(from), b = screenOf(to);
    // Along the line from tower to target, away from both ends.
    const engine::Vec2 ab = b - a, ac = centre - a;
    // Projects the found centre onto the line: 0 is the tower, 1 the target, and 0.5 the middle.
    const float along = (ac.x * ab.x + ac.y * ab.y) / (ab.x * ab.x + ab.y * ab.y);
    EXPECT_GT(along, 0.1f);
    EXPECT_LT(along, 0.9f);
    // The cross product divided by the length of the line is the distance from it, in pixels; up
    // to 25 is accepted on either side.
    EXPECT_LT(std::abs(ac.x * ab.y - ac.y * ab.x) / ab.length(), 25);
}

}  // namespace

namespace {

// Checks the life of projectile views by counting nodes in the layer, so it needs no rendering
// backend.
class BattleProjectileViews : public testsupport::VillageLayerScene {
protected:
    void SetUp() override {
        VillageLayerScene::SetUp();
        Game::GameManager::getInstance()->setVillageLayer(layer);
        Game::BattleManager::getInstance()->setVillageLayer(layer);
        Game::Battle::current().setProjectilePort(Game::BattleManager::getInstance());
    }
    // The defences are cleared first, while the port can still take the views away; the pointers
    // to the layer go after that.
    void TearDown() override {
        Game::Battle::current().defences().clear();
        Game::Battle::current().setProjectilePort(nullptr);
        Game::BattleManager::getInstance()->setVillageLayer(nullptr);
        Game::GameManager::getInstance()->setVillageLayer(nullptr);
        VillageLayerScene::TearDown();
    }
    // Adds up the direct children of four node layers. A view counts once however many children it
    // has itself, and it does not matter which of the four holds it.
    size_t shown() {
        size_t n = 0;
        for (Game::VillageLayer::NodeLayer l :
             {Game::VillageLayer::OverGround, Game::VillageLayer::SurfaceEffect, Game::VillageLayer::Sky,
              Game::VillageLayer::Spell})
            n += layer->nodeLayer(l)->children().size();
        return n;
    }
};

TEST_F(BattleProjectileViews, AShotAndASpellGetTheirViewsAndLoseThemWhenTheyEnd) {
    Game::Projectile* shot = Game::Battle::current().defences().expendProjectile(
        Game::BATTLE_SIDE_DEFENDER, Game::kProjectileCannonBall, 1, engine::Vec2(100, 100), 0, "CannonBall");
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->getProjectileObserver(), nullptr);
    Game::Battle::current().defences().expendSpell(Game::BATTLE_SIDE_ATTACKER, Game::kProjectileHeal, 1,
                                                   engine::Vec2(), 1);
    EXPECT_EQ(shown(), 2u);
    // Another side makes nothing.
    EXPECT_EQ(Game::Battle::current().defences().expendProjectile(2, Game::kProjectileCannonBall, 1,
                                                                  engine::Vec2(), 0, "CannonBall"),
              nullptr);
    EXPECT_EQ(shown(), 2u);
    // Ending the shot is only a mark; the clean-up of its side takes the view away. The spell
    // belongs to the attacker's side and has not ended, so its view is the one that remains.
    shot->setState(Game::PROJECTILE_STATE_ENDED);
    Game::Battle::current().defences().cleanUpEndedProjectiles(Game::BATTLE_SIDE_DEFENDER);
    EXPECT_EQ(shown(), 1u);
}

// The observer is a bare object with no node behind it. The manager has to notice that and log it,
// and the logged name is that of the clean-up, not of the method called here.
TEST_F(BattleProjectileViews, AnObserverThatIsNoViewIsAFailedCheck) {
    Game::IProjectileObserver plain;
    Game::BattleManager::getInstance()->removeProjectileSprite(&plain);
    EXPECT_NE(host.log().joined().find("cleanUpEndedProjectiles"), std::string::npos);
}

}  // namespace
