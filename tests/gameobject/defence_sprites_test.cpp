// Defence views on the shipped tables and sheets: the cannon's barrel directions and turns, its
// idle look-around at home, the troop on the towers' tops, the mortar's shots, the x-bow's glow.
#include <gtest/gtest.h>

#include <vector>

#include "AppDelegate/GameManager.h"
#include "Asprite/AnimSprite.h"
#include "Asprite/GameEnginePlayer.h"
#include "DataManager/BuildingTable.h"
#include "GameObject/Building/DefenceBuildingSprites.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Misc/Singleton.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/CosmeticRandom.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/fx/particle_system.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "gameobject/shipped_scene.h"

namespace {

using Game::CannonSprite;

// Fixture for the defence views. It also owns an opponent village, which tests can put in the
// scene so that a cannon view finds its model and attacks.
class DefenceViews : public testsupport::ShippedScene {
protected:
    void SetUp() override {
        loadShipped();
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/BattleUI.plist"));
    }
    // The managers outlive the test but the opponent village is a member of this fixture, so their
    // pointers to it are cleared before it is destroyed.
    void TearDown() override {
        Game::GameManager::getInstance()->setVillageInScene(nullptr);
        villages()->setOpponentVillage(nullptr);
        ShippedScene::TearDown();
    }
    static Game::VillageManager* villages() { return Misc::Singleton<Game::VillageManager>::Instance(); }

    // Makes a view of a given class and adds it to the scene; on failure the host's log is
    // printed, since that is where a reason would stand.
    template <class Kind>
    Kind* view(int level = 1) {
        Kind* v = Kind::create(level);
        EXPECT_NE(v, nullptr) << host.log().joined();
        if (v) scene->addChild(v);
        return v;
    }
    // The index of the animation now playing. For the cannon this is its direction, or the
    // direction plus 24 while it shows a shot.
    static int shown(Game::BuildingSprite* v) { return v->getAnimSprite()->getPlayer()->GetAnim(); }

    // A cannon view of a cannon standing in the opponent village shown in the scene.
    CannonSprite* attackingCannon() {
        // The id 7 ties model and view together: the view is given the same id below, and without
        // a match in the shown village the cannon does not attack.
        Game::Building* model = Game::Building::create(&opponent, 7, Game::kBuildingCannon, 1, 0, 0);
        EXPECT_TRUE(opponent.addBuilding(model));
        villages()->setOpponentVillage(&opponent);
        Game::GameManager::getInstance()->setVillageInScene(&opponent);
        CannonSprite* cannon = view<CannonSprite>();
        cannon->setBuildingId(7);
        return cannon;
    }
    // Aims at an angle and steps the turn as the battle's projectile step does: the directions
    // shown, then the animation the turn ends on.
    static std::vector<int> aim(CannonSprite* cannon, float degrees) {
        cannon->setCannonRotateAngle(degrees);
        cannon->playCannonAnimation();
        std::vector<int> seen;
        // The shorter way round 24 directions is at most 12 steps, so the limit of 30 is reached
        // only if a turn fails to end, and then stops the loop from hanging.
        for (int guard = 0; cannon->isTurningInAttack() && guard < 30; ++guard) {
            cannon->playCannonRotationAnimation(0.025f);
            seen.push_back(shown(cannon));
        }
        return seen;
    }

    Game::Village opponent;
};

// The cases fit steps of 15 degrees, with one added below 90 only: 89.9 gives 5 + 1 = 6, while 90
// and 104.9 both give 6 with nothing added and 105 gives 7. A full 360 wraps to 0 and so gives 1,
// like 0 itself.
TEST_F(DefenceViews, CannonTargetDirectionOfAnAngle) {
    const struct {
        float degrees;
        int direction;
    } cases[] = {{89.9f, 6}, {90, 6},     {104.9f, 6}, {105, 7}, {0, 1},
                 {359, 23},  {14.99f, 1}, {345, 23},   {360, 1}};
    CannonSprite* cannon = view<CannonSprite>();
    for (const auto& c : cases) {
        cannon->setCannonRotateAngle(c.degrees);
        EXPECT_EQ(cannon->getTargetDirection(), c.direction) << c.degrees;
    }
    // Setting an angle marks the cannon as attacking, in contrast to the idle turns at home, which
    // leave the flag false.
    EXPECT_TRUE(cannon->getIsAttack());
}

// The three aims build on one another, as each starts from the direction the last one ended in.
// The final number is the shot, 24 plus the target: 27 for direction 3, 44 for 20 and 26 for 2.
TEST_F(DefenceViews, CannonTurnsTheShorterWayAndShowsTheShot) {
    CannonSprite* cannon = attackingCannon();
    // From 0 to 3 (three steps up), the shot in direction 3 on the step after.
    EXPECT_EQ(aim(cannon, 30), (std::vector<int>{1, 2, 3, 27}));
    EXPECT_EQ(cannon->getCurrentDirection(), 3);
    // 17 up is shorter down through the wrap-around, which skips 0.
    EXPECT_EQ(aim(cannon, 300), (std::vector<int>{3, 2, 1, 23, 22, 21, 20, 44}));
    // 18 down is shorter up through 0.
    EXPECT_EQ(aim(cannon, 20), (std::vector<int>{20, 21, 22, 23, 0, 1, 26}));
    EXPECT_EQ(cannon->getCurrentDirection(), 2);
}

// Both 30 and 40 degrees fall in direction 3 (two whole steps plus one), so there is nothing to
// turn and shot 27 shows without a rotation step.
TEST_F(DefenceViews, CannonAimedWhereItPointsShootsAtOnce) {
    CannonSprite* cannon = attackingCannon();
    aim(cannon, 30);
    cannon->setCannonRotateAngle(40);
    cannon->playCannonAnimation();
    EXPECT_FALSE(cannon->isTurningInAttack());
    EXPECT_EQ(shown(cannon), 27);
}

// The opponent village holds no building 99, so the lookup by id fails: no turn starts and the
// view stays on animation 0.
TEST_F(DefenceViews, CannonWithoutItsModelDoesNotAttack) {
    villages()->setOpponentVillage(&opponent);
    Game::GameManager::getInstance()->setVillageInScene(&opponent);
    CannonSprite* cannon = view<CannonSprite>();
    cannon->setBuildingId(99);
    cannon->setCannonRotateAngle(30);
    cannon->playCannonAnimation();
    EXPECT_FALSE(cannon->isTurningInAttack());
    EXPECT_EQ(shown(cannon), 0);
}

TEST_F(DefenceViews, IdleCannonAtHomeLooksAroundAndNeverShoots) {
    // A fixed seed makes the random look-around the same on every run.
    Game::cosmeticRandom().seed(42);
    Game::GameManager::getInstance()->setVillageInScene(Game::homeVillage);
    CannonSprite* cannon = view<CannonSprite>();
    cannon->playCannonAnimation();
    EXPECT_TRUE(cannon->isIdleScheduled());
    std::vector<int> seen;
    // 1800 frames leave time for several idle turns.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        host.step();
        const int a = shown(cannon);
        // Records changes only, so the size of the list below counts turns and not frames.
        if (seen.empty() || seen.back() != a) seen.push_back(a);
    }
    EXPECT_GT(seen.size(), 3u);
    // Indices from kDirections up are shots, so staying below it means that only barrel directions
    // were shown.
    for (int a : seen) EXPECT_LT(a, CannonSprite::kDirections);
    EXPECT_FALSE(cannon->getIsAttack());
    // A destroyed cannon stops looking around.
    cannon->onBuildingDestroyed();
    EXPECT_FALSE(cannon->isIdleScheduled());
    EXPECT_FALSE(cannon->isIdleTurnScheduled());
}

// Both tower classes share the same code for the troop on top, so one loop puts them through the
// same checks: the troop's tag and depth, its own shadow, hiding and showing, and an attack.
TEST_F(DefenceViews, TowersCarryTheirTroopOnTop) {
    for (Game::BuildingSprite* tower :
         {static_cast<Game::BuildingSprite*>(view<Game::ArcherTowerSprite>()),
          static_cast<Game::BuildingSprite*>(view<Game::WizardTowerSprite>())}) {
        engine::Node* unit = tower->childByTag(Game::TowerUnitOnTop::kTagUnit);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->zOrder(), Game::TowerUnitOnTop::kZUnit);
        auto* troop = dynamic_cast<Game::UnitSprite*>(unit);
        ASSERT_NE(troop, nullptr);
        EXPECT_EQ(troop->getUnitAnimScale(), 3);
        ASSERT_NE(troop->getShadow(), nullptr);
        EXPECT_EQ(troop->getShadow()->parent(), troop);
        EXPECT_FLOAT_EQ(troop->getShadow()->scale(), 0.6f);
        tower->onSetUnitVisibleOnTop(false);
        EXPECT_FALSE(troop->isVisible());
        // The shadow's own flag is checked as well as the troop's, since being a child of the
        // troop would not change that flag.
        EXPECT_FALSE(troop->getShadow()->isVisible());
        tower->onSetUnitVisibleOnTop(true);
        EXPECT_TRUE(troop->getShadow()->isVisible());
        // An attack plays once in the asked direction; its end is the tower's re-arm.
        tower->onSetUnitDirectionAndAttackOnTop(Game::DIRECTION_X_LEFT, Game::DIRECTION_Y_UP);
        // No time has passed since the attack began, so it cannot have finished yet.
        EXPECT_FALSE(tower->onCheckUnitFireFinishOnTop());
    }
}

// The wizard's height is a share of the tower's frame: 0.47 at level 3 and 0.48 at level 4. The
// frame is read again after each change, as the new level may bring another size.
TEST_F(DefenceViews, WizardStandsHigherFromLevelFour) {
    Game::WizardTowerSprite* tower = view<Game::WizardTowerSprite>(2);
    engine::Node* wizard = tower->childByTag(Game::TowerUnitOnTop::kTagUnit);
    ASSERT_NE(wizard, nullptr);
    tower->onChangeLevel(3, 2);
    EXPECT_FLOAT_EQ(wizard->position().y, tower->getFrameRect().size.height * 0.47f);
    tower->onChangeLevel(4, 3);
    EXPECT_FLOAT_EQ(wizard->position().y, tower->getFrameRect().size.height * 0.48f);
    EXPECT_FLOAT_EQ(wizard->position().x, 0);
}

TEST_F(DefenceViews, TowerRowWithoutATroopLevelStillGetsItsTroop) {
    for (Game::BuildingType type : {Game::kBuildingArcherTower, Game::kBuildingWizardTower}) {
        Game::BuildingEntry* row = Game::findBuilding(type, 1);
        ASSERT_NE(row, nullptr);
        // Edits the table row before the tower is made, because the troop is created along with
        // it. A troop level of 0 is replaced by 1 and logged.
        row->UnitOnTopLevel = 0;
        Game::BuildingSprite* tower = Game::BuildingSprite::create(type, 1);
        ASSERT_NE(tower, nullptr);
        auto* troop = dynamic_cast<Game::UnitSprite*>(tower->childByTag(Game::TowerUnitOnTop::kTagUnit));
        ASSERT_NE(troop, nullptr) << type;
        EXPECT_EQ(troop->getUnitLevel(), 1);
        EXPECT_NE(host.log().joined().find("some wrong in building.csv"), std::string::npos);
    }
}

// Even poses are aim poses and give the shot 8 + pose / 2, so pose 4 gives 10. Odd poses lie
// between them: the animation stays as it is and an error is logged, although the mortar counts as
// aiming.
TEST_F(DefenceViews, MortarShootsOnlyFromAnAimPose) {
    Game::MortarSprite* mortar = view<Game::MortarSprite>();
    const struct { int pose, after; } cases[] = {{0, 8}, {2, 9}, {4, 10}, {6, 11}, {3, 3}, {1, 1}};
    for (const auto& c : cases) {
        mortar->changeMortarAnimationWithEndIndex(c.pose, true);
        EXPECT_TRUE(mortar->getIsAiming());
        mortar->playMortarAttackAnimation();
        EXPECT_EQ(shown(mortar), c.after) << c.pose;
    }
    EXPECT_NE(host.log().joined().find("error mortar animation attack index 3"), std::string::npos);
    // After a shot the aim pose comes back.
    mortar->changeMortarAnimationWithEndIndex(4, true);
    mortar->playMortarAttackAnimation();
    // Pausing goes back from shot 10 to aim pose 4 and ends the aiming.
    mortar->pauseMortarAnimation();
    EXPECT_EQ(shown(mortar), 4);
    EXPECT_FALSE(mortar->getIsAiming());
}

// The index is the animation number itself. Going back to 0 shows that a later call replaces the
// earlier direction.
TEST_F(DefenceViews, AirDefenseShowsItsDirection) {
    Game::AirDefenseSprite* air = view<Game::AirDefenseSprite>();
    air->changeDefenceAnimationWithIndex(1);
    EXPECT_EQ(shown(air), 1);
    air->changeDefenceAnimationWithIndex(0);
    EXPECT_EQ(shown(air), 0);
}

// Links a model to the view as its observer, so the glow is driven by the model's bullet count and
// not set by the test directly.
TEST_F(DefenceViews, XBowGlowFollowsItsBullets) {
    Game::XBowSprite* xbow = view<Game::XBowSprite>();
    ASSERT_NE(xbow->getIceGlow(), nullptr);
    EXPECT_EQ(xbow->getIceGlow()->zOrder(), Game::XBowSprite::kZGlow);
    EXPECT_FALSE(xbow->getIceGlow()->isVisible());
    Game::Building* model = Game::Building::create(&opponent, 3, Game::kBuildingXBow, 1, 0, 0);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(opponent.addBuilding(model));
    model->setBuildingObserver(xbow);
    // Valid because the model was created with the x-bow type.
    auto* bow = static_cast<Game::XBowBuilding*>(model);
    xbow->showXbowIceParticle(true);
    // With two bullets the first shot leaves one and the glow stays on; the second leaves none and
    // the glow goes out.
    bow->setCurrentValue(2);
    bow->minusBulletFromBulletContainer();
    EXPECT_TRUE(xbow->getIceGlow()->isVisible());
    bow->minusBulletFromBulletContainer();
    EXPECT_FALSE(xbow->getIceGlow()->isVisible());
    // Unlinks the view, so the model holds no pointer to it when the scene and the village are
    // torn down.
    model->setBuildingObserver(nullptr);
}

}  // namespace
