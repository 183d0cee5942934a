// The home kinds of building view: the barrack's training bar and full tag driven by the home
// village's training events, the camps' full signs, the town hall's glow, the wall's piece across
// an upgrade, the forge's working effect, the hut's zzz and the laboratory's smoke ring.
#include <gtest/gtest.h>

#include "Asprite/AnimSprite.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "GameObject/UiEffectSprite.h"
#include "Protocol/Army.h"
#include "Village/Unit/Unit.h"
#include "engine/fx/particle_system.h"
#include "gameobject/home_views_fixture.h"

namespace {

using Game::BarrackSprite;
using Game::BuildingSprite;

// Adds troop levels to the home village of the base scene, together with helpers for the barrack
// and for filled camps. Barrack views made here hear the events that the tests send through
// `home`.
class HomeKinds : public testsupport::HomeViewsScene {
protected:
    void SetUp() override {
        HomeViewsScene::SetUp();
        const protocol::troops_level_record_entry levels[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
        // The count has to match the number of entries in the array above.
        home.unserializeTroopsLevel(levels, 5);
    }
    // Every barrack goes to the same tile, so two of them are told apart by their building id
    // alone. If place() fails, the cast passes the null on and `model` is not written.
    BarrackSprite* barrack(Game::Building** model) {
        return dynamic_cast<BarrackSprite*>(place(Game::kBuildingBarrack, -10, -10, 1, model));
    }
    // Troops in the camps up to `space` of housing (barbarians, one place each).
    void fillCamps(uint32_t space) { home.troops()[Game::kUnitBarbarian << 16 | 1] = space; }
};

TEST_F(HomeKinds, TheTrainingBarFollowsItsOwnBarracksCountDown) {
    Game::Building* model = nullptr;
    BarrackSprite* view = barrack(&model);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isRegistered());
    // A second barrack in the same village shows that events are sorted by id. It hears the same
    // village but must not react to the first one's training.
    Game::Building* otherModel = nullptr;
    BarrackSprite* other = barrack(&otherModel);
    ASSERT_NE(other, nullptr);
    place(Game::kBuildingArmyCamp, 6, 6);
    Game::UnitProcessBarLayer* bar = view->getTrainingBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), Game::kBarTypeTraining);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(view->getFullTag()->isVisible());

    model->addTroopTrain(Game::kUnitArcher, 2);
    const Game::CharacterEntry* row = model->firstTrainTroop();
    ASSERT_NE(row, nullptr);
    // With a time of 1 the half below would be 0, and the second count-down could not be told from
    // a finished one.
    ASSERT_GT(row->TrainingTime, 1);
    const auto time = static_cast<uint32_t>(row->TrainingTime);
    // The seconds left for the current troop decide the percentage: with all of them left the bar
    // is at 0. The second number is passed along but does not enter the expected percentage.
    home.notifyTrainCountdown(model->getId(), static_cast<float>(time), static_cast<float>(2 * time));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getUnitType(), Game::kUnitArcher);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0);
    home.notifyTrainCountdown(model->getId(), static_cast<float>(time / 2), static_cast<float>(time));
    // Whole-number arithmetic, as in the view. For a time of 25, half is 12, and (25 - 12) * 100 /
    // 25 gives 52.
    EXPECT_FLOAT_EQ(bar->getPercent(), static_cast<float>((time - time / 2) * 100 / time));
    char text[32];
    Game::setCDTimeStr(static_cast<int>(time / 2), text, sizeof text);
    EXPECT_EQ(bar->getLabel()->string(), text);
    // Only its own id reaches it.
    EXPECT_FALSE(other->getTrainingBar()->isVisible());
    home.notifyIncreaseTrainTroop(otherModel->getId(), Game::kUnitGiant);
    EXPECT_EQ(bar->getUnitType(), Game::kUnitArcher);
    // Only archers are queued in the model, so the giant on the bar comes from the event itself
    // and not from a look at the queue.
    home.notifyIncreaseTrainTroop(model->getId(), Game::kUnitGiant);
    EXPECT_EQ(bar->getUnitType(), Game::kUnitGiant);

    // Removing the last troop hides bar and tag.
    model->removeTroopTrain(Game::kUnitArcher);
    model->removeTroopTrain(Game::kUnitArcher);
    ASSERT_TRUE(model->troopTrainEmpty());
    // Two archers were queued, so it takes two removals to empty the queue. The event is sent
    // after the model has changed, because bar and tag are hidden on the strength of the empty
    // queue.
    home.notifyDecreaseTrainTroop(model->getId(), Game::kUnitArcher);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(view->getFullTag()->isVisible());
}

TEST_F(HomeKinds, FullCampsShowTheBarracksTag) {
    Game::Building* model = nullptr;
    BarrackSprite* view = barrack(&model);
    place(Game::kBuildingArmyCamp, 6, 6);
    // Filled to exactly the housing that the one camp gives, which is the point where
    // troopCampFull must turn true.
    fillCamps(home.getTotalHouseingSpace());
    model->addTroopTrain(Game::kUnitBarbarian, 1);
    ASSERT_TRUE(model->troopCampFull());
    home.notifyIncreaseTrainTroop(model->getId(), Game::kUnitBarbarian);
    EXPECT_TRUE(view->getFullTag()->isVisible());
    EXPECT_FALSE(view->getTrainingBar()->isVisible());
    // A count-down that arrives while the camps are full must not take the tag away again.
    home.notifyTrainCountdown(model->getId(), 5, 5);
    EXPECT_TRUE(view->getFullTag()->isVisible());
    // The tag is switched off by hand first, so that the next event has to bring it back. Without
    // this step the check after it would pass even if the event did nothing.
    view->onSetBarrackTopSpriteVisible(Game::BarrackTopTagVisible{Game::kBarrackTopNone});
    home.notifyCampFullTrainStop(model->getId());
    EXPECT_TRUE(view->getFullTag()->isVisible());
    // Any other value changes nothing.
    view->onSetBarrackTopSpriteVisible(static_cast<Game::BarrackTopTagVisible>(7));
    EXPECT_TRUE(view->getFullTag()->isVisible());
}

TEST_F(HomeKinds, ACompletionThatFillsTheCampsPopsEveryCampsSign) {
    Game::Building* model = nullptr;
    barrack(&model);
    BuildingSprite* first = place(Game::kBuildingArmyCamp, 6, 6);
    BuildingSprite* second = place(Game::kBuildingArmyCamp, 14, 6);
    // One place short of full, so the completion that follows must not put up a sign.
    fillCamps(home.getTotalHouseingSpace() - 1);
    home.notifyTrainTroopComplete(model->getId(), nullptr);
    EXPECT_EQ(first->childByTag(BuildingSprite::kTagCampFull), nullptr);
    // fillCamps sets the number of barbarians instead of adding to it, so the camps are now
    // exactly full and not nearly twice over.
    fillCamps(home.getTotalHouseingSpace());
    home.notifyTrainTroopComplete(model->getId(), nullptr);
    // Both camps are checked, since a sign on the first one found would not be enough.
    for (BuildingSprite* camp : {first, second}) {
        engine::Node* sign = camp->childByTag(BuildingSprite::kTagCampFull);
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(sign->isVisible());
    }
}

// The share done is (time - seconds) * 100 / time, so 10 s left of 20 give 50. A time of 0 counts
// as done, which avoids dividing by it, and 25 s left of 20 give 0, as an unsigned percentage must
// not fall below zero.
TEST_F(HomeKinds, ATrainingTimeOfZeroShowsAFullBar) {
    struct Case {
        int time;
        uint32_t seconds;
        unsigned percent;
    } cases[] = {{0, 0, 100}, {0, 10, 100}, {20, 20, 0}, {20, 10, 50}, {20, 0, 100}, {20, 25, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BarrackSprite::trainingPercent(c.time, c.seconds), c.percent) << c.time << " " << c.seconds;
}

TEST_F(HomeKinds, ABarrackOfAnotherVillageDoesNotHearTheHomeVillage) {
    Game::Village visited;
    // Whether a barrack view registers is settled when it is created, by the village then in the
    // scene. That is why the village is changed before create() and changed back before the second
    // view is made.
    Game::GameManager::getInstance()->setVillageInScene(&visited);
    BarrackSprite* view = dynamic_cast<BarrackSprite*>(BuildingSprite::create(Game::kBuildingBarrack, 1));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isRegistered());
    Game::GameManager::getInstance()->setVillageInScene(&home);
    // A registered view leaves the village's observers with its end.
    view = dynamic_cast<BarrackSprite*>(BuildingSprite::create(Game::kBuildingBarrack, 1));
    ASSERT_TRUE(view && view->isRegistered());
    layer->addChild(view);
    view->removeFromParent();
    // Lets the host finish off the removed view before the event is sent.
    host.drain();
    home.notifyCampFullTrainStop(1);  // would reach a dead view
}

TEST_F(HomeKinds, TheTownHallGlowsFromLevelSix) {
    for (int level : {5, 6}) {
        auto* hall = dynamic_cast<Game::TownHallSprite*>(view(Game::kBuildingTownHall, level));
        ASSERT_NE(hall, nullptr);
        // The glow exists at both levels and is only hidden at 5, so reaching level 6 has nothing
        // to create and just shows it.
        ASSERT_NE(hall->getGlow(), nullptr);
        EXPECT_EQ(hall->getGlow()->isVisible(), level == 6) << level;
        if (level == 5) {
            hall->onChangeLevel(6, 5);
            EXPECT_TRUE(hall->getGlow()->isVisible());
        }
    }
}

TEST_F(HomeKinds, AWallKeepsItsPieceAcrossAnUpgrade) {
    auto* wall = dynamic_cast<Game::WallSprite*>(view(Game::kBuildingWall, 1));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getShapeId(), 0);
    // The shape number is also the number of the animation that is played, so piece 3 plays
    // animation 3.
    wall->onChangeShape(3);
    EXPECT_EQ(wall->getAnimSprite()->getPlayer()->GetAnim(), 3);
    // A new level could bring a new sheet and start at animation 0. The view has to put its
    // remembered shape back, or an upgraded wall would no longer join its neighbours.
    wall->onChangeLevel(2, 1);
    EXPECT_EQ(wall->getShapeId(), 3);
    EXPECT_EQ(wall->getAnimSprite()->getPlayer()->GetAnim(), 3);
}

TEST_F(HomeKinds, TheForgeShowsOneWorkingEffectWhileItBrews) {
    BuildingSprite* forge = view(Game::kBuildingSpellForge);
    forge->onChangeBuildingAnimationWithState(Game::BUILDING_STATE_WORKING);
    engine::Node* effect = forge->childByTag(2014);
    ASSERT_NE(effect, nullptr) << host.log().joined();
    // The same state is reported twice, and the count below makes sure that the second report did
    // not stack another effect on the first.
    forge->onChangeBuildingAnimationWithState(Game::BUILDING_STATE_WORKING);
    int effects = 0;
    for (engine::Node* child : forge->children()) effects += child->tag() == 2014;
    EXPECT_EQ(effects, 1);
    // Here the effect is taken off the forge altogether, unlike the hut's zzz, which is only
    // hidden.
    forge->onChangeBuildingAnimationWithState(Game::BUILDING_STATE_IDLE);
    EXPECT_EQ(forge->childByTag(2014), nullptr);
}

TEST_F(HomeKinds, TheHutSleepsWithZzzAndTheLaboratorySmokes) {
    BuildingSprite* hut = view(Game::kBuildingBuilderHut);
    // Waking a hut that never slept must neither fail nor create the zzz.
    hut->onWakeupBuilder();
    EXPECT_EQ(hut->childByTag(Game::HutSprite::kTagSleep), nullptr);
    hut->onSleepBuilder();
    engine::Node* zzz = hut->childByTag(Game::HutSprite::kTagSleep);
    ASSERT_NE(zzz, nullptr);
    hut->onWakeupBuilder();
    EXPECT_FALSE(zzz->isVisible());
    hut->onSleepBuilder();
    EXPECT_TRUE(zzz->isVisible());
    // The same node is shown again, so a hut that sleeps and wakes many times does not gather
    // children.
    EXPECT_EQ(hut->childByTag(Game::HutSprite::kTagSleep), zzz);

    auto* lab = dynamic_cast<Game::LaboratorySprite*>(view(Game::kBuildingLaboratory));
    ASSERT_NE(lab, nullptr);
    engine::Sprite* smoke = lab->getSmokeRing();
    ASSERT_NE(smoke, nullptr);
    const engine::Vec2 start = smoke->position();
    host.advance(2.5);  // rising after its 2 s wait
    EXPECT_GT(smoke->position().y, start.y);
    EXPECT_GT(smoke->scale(), 0.3f);
    // 4.5 s in all. The ring has finished its first rise and stands at its starting height again,
    // in the wait of the next round.
    host.advance(2.0);  // round again
    EXPECT_FLOAT_EQ(smoke->position().y, start.y);
}

TEST_F(HomeKinds, CollectorsAndStoragesCarryTheirParticles) {
    auto* gold = dynamic_cast<Game::GoldCollectorSprite*>(view(Game::kBuildingGoldCollector));
    auto* goldStore = dynamic_cast<Game::GoldStorageSprite*>(view(Game::kBuildingGoldStorage));
    auto* elixir = dynamic_cast<Game::ElixirCollectorSprite*>(view(Game::kBuildingElixirCollector));
    ASSERT_TRUE(gold && goldStore && elixir);
    EXPECT_EQ(gold->getEffect()->file(), "particle/GoldCollectorEffect.plist");
    EXPECT_EQ(goldStore->getEffect()->file(), "particle/GoldStorageEffect.plist");
    EXPECT_EQ(elixir->getEffect()->file(), "particle/ElixirStorageEffect.plist");
    BuildingSprite* elixirStore = view(Game::kBuildingElixirStorage);
    // This storage has no getter for its particles in use here, so its children are searched for a
    // particle batch instead.
    bool batch = false;
    for (engine::Node* child : elixirStore->children())
        batch |= dynamic_cast<engine::fx::ParticleBatch*>(child) != nullptr;
    EXPECT_TRUE(batch);
    // The construction site nothing makes still shows its sheet.
    Game::FalseworkSprite* site = Game::FalseworkSprite::create(Game::kBuildingCannon);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getBuildingType(), Game::kBuildingCannon);
    EXPECT_NE(site->getAnimSprite(), nullptr);
}

// Runs on a host of its own with only the resource folder set, as no village or layer is needed.
// An effect that does not exist must give null and leave a line in the log naming the function.
TEST(UnusedViews, TheEffectReaderStandsReady) {
    engine::test::TestHost::Options o;
    o.resourceRoot = VILLAGE_RESOURCES_DIR;
    engine::test::TestHost host(o);
    EXPECT_EQ(Game::UiEffectSprite::initWithLayoutEffectName("NoSuchEffect.ccbi"), nullptr);
    EXPECT_TRUE(host.log().contains("initWithLayoutEffectName"));
}

}  // namespace
