// Building views over the home village's state: the upgrade and healing bars, the storage look,
// collecting (particles by size, rising numbers, the collect icon's reversible fade), the camp-full
// sign, the arrows, and the purchase buttons with their gem offer.
#include <gtest/gtest.h>

#include "Asprite/AnimSprite.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "GameObject/Building/BuildingSpritePool.h"
#include "GameObject/Building/FadeOutInExchangeAction.h"
#include "GameObject/Misc/ResourceIconSprite.h"
#include "SceneManager/MainScene.h"
#include "Village/Hero/Hero.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/director.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "gameobject/home_views_fixture.h"
#include "village/recording_ports.h"

namespace {

using Game::BuildingSprite;

// Adds nothing to the base fixture, which supplies the village, the layer and the helpers that
// make views, bars and captions.
class BuildingBars : public testsupport::HomeViewsScene {};

// Formats with the game's own function, so the tests check which number of seconds a bar was given
// and do not depend on how the text is worded.
std::string countDown(int seconds) {
    char text[256];
    Game::setCDTimeStr(seconds, text, sizeof text);
    return text;
}

// Follows a bar from no upgrade through a running one to its end, and then through the donation
// calls that show and hide the same bar.
TEST_F(BuildingBars, AnUpgradeBarShowsTheShareLeftWithItsCountDown) {
    BuildingSprite* b = view(Game::kBuildingCannon);
    Game::UnitProcessBarLayer* bar = attachBar(b);
    // With no seconds left the percentage is ignored: the bar is a full hit point bar, not one at
    // 60.
    b->onUpgrade(0, 40);
    EXPECT_EQ(bar->getType(), Game::kBarTypeBuildingHitPoint);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);

    // The 40 is the share already done and the bar shows what is left, 100 - 40 = 60.
    b->onUpgrade(3600, 40);
    EXPECT_EQ(bar->getType(), Game::kBarTypeBuildingCountDown);
    EXPECT_FLOAT_EQ(bar->getPercent(), 60);
    ASSERT_NE(bar->getLabel(), nullptr);
    EXPECT_EQ(bar->getLabel()->string(), countDown(3600));

    Game::OnMapSprite* barrier = Game::OnMapSprite::create();
    layer->getOverGroundNode()->addChild(barrier);
    // Hidden by hand first, so that its showing up below can only come from the upgrade call.
    barrier->setVisible(false);
    b->setBarrier(barrier);
    // The argument is the time left: a positive value shows the bar and the barrier, zero hides
    // them both.
    b->setVisibleOnUpgrade(3600);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(barrier->isVisible());
    b->setVisibleOnUpgrade(0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(barrier->isVisible());
    EXPECT_TRUE(Game::AudioManager::getInstance()->isRequested(116));

    // Donations follow the same rule, time left or none, on the same bar.
    b->setVisibleOnDonation(30);
    EXPECT_TRUE(bar->isVisible());
    b->setVisibleOnDonation(0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(BuildingBars, TheCaptionRisesAboveAShowingBarOfTheSelectedView) {
    BuildingSprite* b = view(Game::kBuildingCannon);
    Game::UnitProcessBarLayer* bar = attachBar(b);
    attachCaption(b);
    b->onSelect(layer, 3);
    // The bar is shown before the caption is laid out, because the layout depends on whether the
    // bar is visible at that moment.
    bar->setVisible(true);
    b->updateNameAndLevel();
    engine::TextLabel* level = b->getBuildLevelLabel();
    EXPECT_FLOAT_EQ(level->scale(), 1.5f);
    const float h = b->getFrameRect().size.height;
    // The label is placed by its middle, so half its height is added. With a frame of 100, a bar
    // of 20 and a label of 30 it sits 135 above the view's position; the label's scale of 1.5 does
    // not enter the sum.
    EXPECT_FLOAT_EQ(level->position().y,
                    b->position().y + h + bar->contentSize().height + level->contentSize().height * 0.5f);
}

// All rows run on one view in the order given. That order matters, because the rows marked as kept
// expect the look left by the row before them.
TEST_F(BuildingBars, TheStorageLookFollowsTheFillFraction) {
    BuildingSprite* storage = view(Game::kBuildingGoldStorage);
    auto anim = [storage] { return storage->getAnimSprite()->getPlayer()->GetAnim(); };
    struct Case {
        // The limits belong to the lower look: 300 of 1000 is still look 1 and 301 is look 2, 600
        // is look 2 and 601 is look 3. Look 0 is for an empty storage.
        int value, capacity, look;
    } cases[] = {
        {0, 1000, 0},   {300, 1000, 1},  {301, 1000, 2},  {600, 1000, 2},
        {601, 1000, 3}, {1000, 1000, 3}, {1001, 1000, 3},  // above the capacity: kept
        {0, 1000, 0},   {-5, 1000, 0},   {5, 0, 0},        // negative, divided by zero: kept
    };
    for (const Case& c : cases) {
        storage->onCurrentStorage(c.value, 0, c.capacity);
        EXPECT_EQ(anim(), c.look) << c.value << " of " << c.capacity;
    }
    // Only storages change their look.
    BuildingSprite* cannon = view(Game::kBuildingCannon);
    // A full cannon would have look 3 if the kind were not checked.
    cannon->onCurrentStorage(1000, 0, 1000);
    EXPECT_EQ(cannon->getAnimSprite()->getPlayer()->GetAnim(), 0);
}

// The cases sit on both sides of each limit: 1 to 29 is little, 30 to 80 is the middle size, and
// 81 is a lot. Zero plays neither particle nor sound.
TEST_F(BuildingBars, CollectingPlaysParticlesBySizeAndItsSound) {
    struct Case {
        int percent;
        const char* suffix;  // null: nothing plays
    } cases[] = {{0, nullptr}, {1, "_Little"}, {29, "_Little"}, {30, "_Midle"}, {80, "_Midle"}, {81, "_Lot"}};
    BuildingSprite* mine = view(Game::kBuildingGoldCollector);
    for (const Case& c : cases) {
        // The nodes and the sound requests of the previous case are wiped, so that each case sees
        // only what its own call started.
        layer->getOverGroundNode()->removeAllChildren();
        Game::AudioManager::getInstance()->reset();
        mine->onPopResource(c.percent);
        const std::vector<std::string> played = surfaceParticles();
        if (!c.suffix) {
            EXPECT_TRUE(played.empty()) << c.percent;
            EXPECT_FALSE(Game::AudioManager::getInstance()->isRequested(62)) << c.percent;
            continue;
        }
        ASSERT_EQ(played.size(), 1u) << c.percent;
        // The suffix becomes part of the file name, so its spelling has to match the particle
        // files exactly.
        EXPECT_EQ(played[0], std::string("particle/GoldCollect") + c.suffix + ".plist");
        EXPECT_TRUE(Game::AudioManager::getInstance()->isRequested(62)) << c.percent;
    }
    EXPECT_STREQ(BuildingSprite::collectParticleSuffix(30), "_Midle");
}

// Two numbers overlap: the first starts at 0 s and the second at 1 s, and each runs for 2.6 s. The
// label pointer follows the newest one.
TEST_F(BuildingBars, EachRisingNumberLeavesAtTheEndOfItsOwnRun) {
    BuildingSprite* mine = view(Game::kBuildingElixirCollector);
    mine->showResourceNumber(120);
    engine::Node* first = mine->getNumberLabel();
    ASSERT_NE(first, nullptr);
    // The test holds its own reference, so the node can still be asked for its parent after the
    // view has let go of it.
    first->retain();
    host.advance(1.0);
    mine->showResourceNumber(80);
    engine::Node* second = mine->getNumberLabel();
    ASSERT_NE(second, first);
    auto* text = dynamic_cast<engine::BitmapLabel*>(second);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), "80");
    EXPECT_EQ(text->color(), (engine::Color3B{100, 230, 255}));
    second->retain();
    host.advance(1.6);  // the first ran 2.6 s
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), mine);
    // The end of the first number must not clear the pointer, which by now belongs to the second.
    EXPECT_EQ(mine->getNumberLabel(), second);
    // The second has now run 1.6 + 1.0 = 2.6 s, so it leaves too and the pointer becomes null.
    host.advance(1.0);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(mine->getNumberLabel(), nullptr);
    first->release();
    second->release();
}

// The fade moves at a constant rate in both directions: 0.1 s brings 0.4 of full opacity, so a
// whole fade would take 0.25 s. Turning round early therefore takes only as long as the part
// already covered.
TEST_F(BuildingBars, TheCollectFadeTurnsRoundFromTheOpacityItReached) {
    BuildingSprite* mine = view(Game::kBuildingGoldCollector);
    Game::ResourceIconSprite* icon = mine->getCollectIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), mine);
    mine->onPopCollectIcon(Game::kResourceGold, false);
    EXPECT_TRUE(icon->getButton()->isVisible());
    mine->onBeginFadeInResourceCollectIcon();
    host.advance(0.1);
    const uint8_t reached = icon->getBackground()->opacity();
    // 0.4 of 255 is 102; the tolerance of 4 allows for rounding.
    EXPECT_NEAR(reached, 0.4 * 255, 4);
    mine->onBeginFadeOutResourceCollectIcon();
    mine->onBeginFadeOutResourceCollectIcon();  // the same state changes nothing
    host.advance(0.05);
    // Half of the way back from 102 is about 51. A fade-out that started from full opacity would
    // be far above this.
    EXPECT_NEAR(icon->getBackground()->opacity(), 0.2 * 255, 4);
    // The way back takes 0.1 s in all, so 0.05 + 0.06 goes just past its end. The action has then
    // removed itself and the button is hidden with the icon.
    host.advance(0.06);
    EXPECT_EQ(icon->getBackground()->opacity(), 0);
    EXPECT_EQ(mine->actionByTag(BuildingSprite::kTagCollectFade), nullptr);
    EXPECT_FALSE(icon->getButton()->isVisible());

    // Collecting hides the icon and stops a running fade.
    mine->onBeginFadeInResourceCollectIcon();
    host.advance(0.1);
    // Takes effect at once, which is why the clock is not advanced before the checks.
    mine->onHideResourceCollectIcon();
    EXPECT_EQ(mine->actionByTag(BuildingSprite::kTagCollectFade), nullptr);
    EXPECT_EQ(icon->getBackground()->opacity(), 0);
    // Storages carry no icon.
    EXPECT_EQ(view(Game::kBuildingGoldStorage)->getCollectIcon(), nullptr);
}

// The throne's bar shows one hero at a time. The hero's id picks the table row for the icon and
// the healing time, and reaching full hit points clears bar, icon and id together.
TEST_F(BuildingBars, TheHealingBarShowsTheHeroHealingAndGoesAtFullHitPoints) {
    BuildingSprite* throne = view(Game::kBuildingHeroThrone);
    Game::UnitProcessBarLayer* bar = attachBar(throne);
    Game::Hero* first = Game::Hero::create(&home, Game::kHeroPavoLoSet, 1, engine::Vec2());
    Game::Hero* second = Game::Hero::create(&home, Game::kHeroNeBoDar, 1, engine::Vec2());
    ASSERT_TRUE(first && second);
    // The heroes have to be in the home village before the bar is told to show them.
    ASSERT_TRUE(home.addHero(first));
    ASSERT_TRUE(home.addHero(second));
    // Looks the icon up afresh on every call, since the bar replaces it when the hero changes and
    // a kept pointer could be stale.
    auto icon = [bar]() {
        return dynamic_cast<engine::Sprite*>(bar->childByTag(BuildingSprite::kTagBarHeroIcon));
    };

    throne->setVisibleOnHealing(true, Game::kHeroPavoLoSet);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getType(), Game::kBarTypeHeroHealing);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->displayName(), first->getEntry()->IconExportName);
    const int max = first->getEntry()->Maxhp;
    // The halving is done in whole numbers, so the exact 50 below holds only for an even maximum
    // in the hero's row.
    throne->onHealing(max / 2, max, Game::kHeroPavoLoSet);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50);
    // The time left is the missing share of the full healing time, cut to whole seconds. With 500
    // of 1000 hit points missing and 10 minutes for all of them, it is 500 * 600 / 1000 = 300
    // seconds.
    const int seconds = static_cast<int>(
        static_cast<float>((max - max / 2) * first->getEntry()->RegenerationTimeMinute * 60) /
        static_cast<float>(first->getEntry()->Maxhp));
    EXPECT_EQ(bar->getLabel()->string(), countDown(seconds));

    // Another hero replaces the icon at once and shows its figures from its next report.
    throne->onHealing(10, second->getEntry()->Maxhp, Game::kHeroNeBoDar);
    EXPECT_EQ(throne->getHealingHeroId(), Game::kHeroNeBoDar);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->displayName(), second->getEntry()->IconExportName);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50);

    // The maximum of the first hero is passed for both figures: equal figures count as full,
    // whatever the row of the hero says.
    throne->onHealing(max, max, Game::kHeroNeBoDar);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(icon(), nullptr);
    EXPECT_EQ(throne->getHealingHeroId(), 0);
    // A zero maximum counts as healed rather than dividing by it.
    throne->setVisibleOnHealing(true, Game::kHeroPavoLoSet);
    throne->onHealing(0, 0, Game::kHeroPavoLoSet);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(BuildingBars, TheCampFullSignIsMadeOnceAndShownOrHidden) {
    BuildingSprite* camp = view(Game::kBuildingArmyCamp);
    // Hiding a sign that was never made must not make one.
    camp->SetFullUnVisible();
    EXPECT_EQ(camp->childByTag(BuildingSprite::kTagCampFull), nullptr);
    camp->onPopCampFullSprite();
    engine::Node* sign = camp->childByTag(BuildingSprite::kTagCampFull);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->zOrder(), BuildingSprite::kZOverlay);
    EXPECT_FLOAT_EQ(sign->position().y, camp->getFrameRect().size.height);
    camp->SetFullUnVisible();
    EXPECT_FALSE(sign->isVisible());
    camp->onPopCampFullSprite();
    EXPECT_TRUE(sign->isVisible());
    // The second showing reuses the hidden node, so repeated calls do not stack signs on the camp.
    EXPECT_EQ(camp->childByTag(BuildingSprite::kTagCampFull), sign);
    // The end of an upgrade takes it away.
    camp->setVisibleOnUpgrade(0);
    EXPECT_EQ(camp->childByTag(BuildingSprite::kTagCampFull), nullptr);
    // Other kinds show none.
    BuildingSprite* barrack = view(Game::kBuildingBarrack);
    barrack->onPopCampFullSprite();
    EXPECT_EQ(barrack->childByTag(BuildingSprite::kTagCampFull), nullptr);
}

// Covers two separate arrows, the collecting one and the guide's, which have their own pointers
// and their own base heights.
TEST_F(BuildingBars, ArrowsBounceOverTheView) {
    BuildingSprite* storage = view(Game::kBuildingGoldStorage);
    storage->indicatorCollect();
    engine::Sprite* arrow = storage->getCollectArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(storage->childByTag(BuildingSprite::kTagCollectArrow), arrow);
    const float h = storage->getFrameRect().size.height;
    // The base point is at 55 percent of the frame's height, so 55 for a frame of 100.
    EXPECT_FLOAT_EQ(arrow->position().y, h * 0.55f);
    host.advance(0.15);  // squashed below the base point
    EXPECT_LT(arrow->position().y, h * 0.55f);
    EXPECT_LT(arrow->scaleY(), 1);
    attachCaption(storage);
    storage->onSelect(layer, 3);
    // Selecting the view only hides the arrow; it remains a child and the pointer stays valid.
    EXPECT_FALSE(arrow->isVisible());

    // The guide arrow: away from the top it bounces at the origin, squash and stretch only.
    BuildingSprite* barrack = view(Game::kBuildingBarrack);
    barrack->changeGameGuideArrowPos(static_cast<Game::GameGuideArrowPos>(1));
    engine::Sprite* guide = barrack->getGuideArrow();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    host.advance(0.1);  // its first step takes it to the origin
    // The times add up, so the arrow is looked at 0.05, 0.15, 0.35 and 0.85 s after it reached the
    // origin. Its y must stay at zero in each of these moments.
    for (double t : {0.05, 0.1, 0.2, 0.5}) {
        host.advance(t);
        EXPECT_FLOAT_EQ(guide->position().y, 0) << t;
    }
    barrack->changeGameGuideArrowPos(Game::GAME_GUIDE_ARROW_TOP);
    host.advance(0.1);
    // At the top the arrow settles at 85 percent of the frame's height, within half a unit.
    EXPECT_NEAR(guide->position().y, barrack->getFrameRect().size.height * 0.85f, 0.5f);
    // Keeps the arrow alive past its removal, so that its parent can be checked.
    guide->retain();
    barrack->removeGameGuideArrow();
    EXPECT_EQ(barrack->getGuideArrow(), nullptr);
    EXPECT_EQ(guide->parent(), nullptr);
    guide->release();
}

// The guide's state and step are set before the view is made, and the view then carries its arrow
// from the start.
TEST_F(BuildingBars, TheGuidesArrowStandsOnTheBuildingItsStepAsksFor) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    Game::GameGuideSteps step = 0;
    // Looks for the first step that names a building. The search stops after the last step, so a
    // table without such a step fails the assertion below and does not loop for ever.
    while (step <= Game::GameGuideManager::kLastStep &&
           Game::GameGuideManager::getBuildingTypeWithStep(step) == 0)
        ++step;
    ASSERT_LE(step, Game::GameGuideManager::kLastStep);
    guide->setNowGuideStep(step);
    const auto type = static_cast<Game::BuildingType>(Game::GameGuideManager::getBuildingTypeWithStep(step));
    BuildingSprite* asked = view(type);
    ASSERT_NE(asked->getGuideArrow(), nullptr);
    EXPECT_EQ(asked->getGuideArrow()->zOrder(), BuildingSprite::kZArrow);
    // Only the guide's own building obeys: a view of another id keeps the arrow as it is.
    asked->setBuildingId(7);
    guide->setBuildingId(7);
    asked->setGuideArrowVisible(false);
    EXPECT_FALSE(asked->getGuideArrow()->isVisible());
    // The guide now points at building 8 while the view is 7, so the call to show is ignored and
    // the arrow stays hidden.
    guide->setBuildingId(8);
    asked->setGuideArrowVisible(true);
    EXPECT_FALSE(asked->getGuideArrow()->isVisible());
    guide->setBuildingId(7);
    asked->setGuideArrowVisible(true);
    EXPECT_TRUE(asked->getGuideArrow()->isVisible());
    // Picks a kind that differs from the one asked for: the wall, or the cannon if the step asks
    // for the wall itself.
    EXPECT_EQ(
        view(type == Game::kBuildingWall ? Game::kBuildingCannon : Game::kBuildingWall)->getGuideArrow(),
        nullptr);
}

// Both calls must return the same object.
TEST(BuildingSpritePool, IsARegisteredSingletonHoldingNothing) {
    EXPECT_EQ(Game::BuildingSpritePool::getInstance(), Game::BuildingSpritePool::getInstance());
}

// ---- purchase buttons ----

class PurchaseButtons : public testsupport::HomeViewsScene {
protected:
    // The buttons go into the main scene's build pop-up layer, so that layer is added if the scene
    // came without one. The game manager is told of the main scene because the views reach the
    // layer through it.
    void SetUp() override {
        HomeViewsScene::SetUp();
        main = Game::MainScene::create();
        ASSERT_NE(main, nullptr);
        if (!main->getBuildPopLayer()) main->addBuildPopLayer();
        scene->addChild(main);
        Game::GameManager::getInstance()->setMainScene(main);
        ASSERT_NE(main->getBuildPopLayer(), nullptr);
    }
    void TearDown() override {
        // The game manager drops its pointer before the base fixture takes down the scene that
        // holds the main scene.
        Game::GameManager::getInstance()->setMainScene(nullptr);
        HomeViewsScene::TearDown();
    }
    // Null means that there is no child with this tag or that the child is no button, so the tests
    // use it for presence and absence alike.
    engine::ui::Button* button(int tag) {
        return dynamic_cast<engine::ui::Button*>(main->getBuildPopLayer()->childByTag(tag));
    }

    Game::MainScene* main = nullptr;
};

// Follows the pair from creation to removal: they take the place of the caption, carry their own
// states, and give the caption back when they go.
TEST_F(PurchaseButtons, ConfirmAndCancelSitInTheBuildPopUpLayer) {
    BuildingSprite* b = view(Game::kBuildingCannon);
    attachCaption(b);
    // Both labels are shown first, so that their disappearance can be put down to the creation of
    // the buttons.
    b->getBuildLevelLabel()->setVisible(true);
    b->getBuildNameLabel()->setVisible(true);
    b->createShopButtons();
    engine::ui::Button* yes = button(BuildingSprite::kTagBuyYes);
    engine::ui::Button* no = button(BuildingSprite::kTagBuyNo);
    ASSERT_TRUE(yes && no);
    const engine::Size visible = engine::Director::instance().visibleSize();
    // The two sit evenly around the middle: on a screen 1000 wide they are at 570 and 430, both at
    // a twentieth of the height.
    EXPECT_FLOAT_EQ(yes->position().x, 0.57f * visible.width);
    EXPECT_FLOAT_EQ(no->position().x, 0.43f * visible.width);
    EXPECT_FLOAT_EQ(yes->position().y, 0.05f * visible.height);
    EXPECT_EQ(yes->touchPriority(), -130);
    EXPECT_EQ(no->touchPriority(), -130);
    EXPECT_EQ(yes->zOrder(), 1);
    EXPECT_FALSE(b->getBuildLevelLabel()->isVisible());
    // The disabled confirm button draws grey through its own batch; the cancel has no such state.
    engine::ui::NineSlice* gray = yes->backgroundForState(engine::ui::ControlState::Disabled);
    ASSERT_NE(gray, nullptr);
    EXPECT_NE(dynamic_cast<GrayBatchNode*>(gray->batchNode()), nullptr);
    EXPECT_NE(gray, yes->backgroundForState(engine::ui::ControlState::Normal));
    b->setYesButtonEnabled(false);
    EXPECT_FALSE(yes->isEnabled());
    b->setYesButtonEnabled(true);
    EXPECT_TRUE(yes->isEnabled());
    // Outside the guide the cancel is fully opaque; the next test finds it at 128.
    EXPECT_EQ(no->backgroundForState(engine::ui::ControlState::Normal)->opacity(), 255);

    b->removeShopButtons();
    EXPECT_EQ(button(BuildingSprite::kTagBuyYes), nullptr);
    EXPECT_EQ(button(BuildingSprite::kTagBuyNo), nullptr);
    EXPECT_TRUE(b->getBuildLevelLabel()->isVisible());
    // Without a confirm button the enabling is a failed check.
    host.log().clear();
    b->setYesButtonEnabled(true);
    EXPECT_TRUE(host.log().contains("no confirm button"));
}

// Checks the look and the behaviour of the cancel apart from each other: the opacity on the
// button, and the refusal by calling its handler directly.
TEST_F(PurchaseButtons, DuringAGuideStepThatAsksForABuildingTheCancelIsHalfTransparentAndDead) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    Game::GameGuideSteps step = 0;
    while (Game::GameGuideManager::getBuildingTypeWithStep(step) == 0) ++step;
    guide->setNowGuideStep(step);
    BuildingSprite* b = view(Game::kBuildingCannon);
    b->createShopButtons();
    engine::ui::Button* no = button(BuildingSprite::kTagBuyNo);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->backgroundForState(engine::ui::ControlState::Normal)->opacity(), 128);
    host.log().clear();
    Game::BuildManager* build = Game::BuildManager::getInstance();
    // Something has to be up for purchase, or a refused cancel could not be told from one that
    // went through and cleared the entry.
    build->setBuildingEntryToBuy(Game::findBuilding(Game::kBuildingCannon, 1));
    b->onBuyBuildingNo(no, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(host.log().contains("buy: no"));
    EXPECT_NE(build->getBuildingEntryToBuy(), nullptr);
    // The build manager is shared by the tests, so the entry is taken out by hand.
    build->setBuildingEntryToBuy(nullptr);
}

// Sets up a purchase that fails for lack of the resource alone, reads the offer from the recording
// UI, and then answers it with a cancel through the recorded callback.
TEST_F(PurchaseButtons, AShortPurchaseOffersGemsForTheMissingResource) {
    villagetest::RecordingVillageUI ui;
    // Storages that hold the price, and nothing in them; the drop tile stays free.
    place(Game::kBuildingTownHall, -30, -30);
    place(Game::kBuildingGoldStorage, -30, 20);
    place(Game::kBuildingElixirStorage, 20, -30);
    // One builder, and idle, so that the purchase is not held up for want of one.
    home.record().totalBuilder = home.record().idleBuilder = 1;
    // The capacity is worked out from the storages, so this comes after they have been placed.
    home.recalcResourceCapacity();
    BuildingSprite* b = view(Game::kBuildingCannon);
    const Game::BuildingEntry* row = Game::findBuilding(Game::kBuildingCannon, 1);
    ASSERT_NE(row, nullptr);
    ASSERT_GT(row->BuildCost, 0u);
    // The missing amount. It is also what the offer converts into gems and what tells at the end
    // whether anything was filled up.
    const int64_t need = home.getNeedResNumber(row);
    ASSERT_GT(need, 0);
    Game::BuildManager::getInstance()->setBuildingEntryToBuy(Game::findBuilding(Game::kBuildingCannon, 1));
    b->onBuyBuildingYes(nullptr, engine::ui::ControlEvent::TouchUpInside);
    // Cleared before the assertions, since a failing one would leave the test with the entry still
    // set in the shared manager.
    Game::BuildManager::getInstance()->setBuildingEntryToBuy(nullptr);
    ASSERT_EQ(ui.shown.size(), 1u) << ui.shown.back().kind << ": " << ui.shown.back().text;
    const std::string word = Game::uiLabelFind(row->BuildResource == Game::kResourceGold ? "GOLD" : "ELIXIR");
    // The recorded kind joins the title and the price in gems, so one comparison covers both. The
    // price comes from the missing amount, not from the full cost.
    EXPECT_EQ(ui.shown[0].kind,
              "gem " + Game::formatLabel("TITLE_GEM_UPGRADE", word) + " " +
                  std::to_string(Game::Village::convertResToGem(static_cast<uint32_t>(need))));
    EXPECT_EQ(ui.shown[0].text, Game::formatLabel("CONTENT_GEM_UPGRADE", static_cast<int>(need), word));
    // The box must hand back the view that asked, because the callback gets it as its target.
    EXPECT_EQ(ui.target, b);
    ASSERT_NE(ui.callback, nullptr);
    // Cancelling the box buys nothing.
    host.log().clear();
    // The callback tells the buttons apart by the tag of the sender, so a plain node with tag 2
    // can stand for the cancel button.
    engine::Node* cancel = engine::Node::create();
    cancel->setTag(2);
    ui.callback(ui.target, cancel, ui.data);
    EXPECT_TRUE(host.log().contains("gemFinishUpgradeBuildingCallback"));
    // The resource is still missing, so no gems were turned into it.
    EXPECT_GT(home.getNeedResNumber(row), 0);
}

}  // namespace
