// The hero panels over the started game: the throne dialog opened from the throne's bar, the
// carousel and its healing count-down, the hand-over to the information, training and level-up
// panels by touch, and the requests each sends on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/ShopTable.h"
#include "GameManager/BuildManager.h"
#include "Protocol/Shop.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Hero/UIHeroInfoLayer.h"
#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/Hero/UIHeroTrainLayer.h"
#include "UI/Hero/UIHeroUpgradeLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/layout/layout.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::UIHeroInfoLayer;
using Game::UIHeroSelectionLayer;
using Game::UIHeroTrainLayer;
using Game::UIHeroUpgradeLayer;
using Ability = UIHeroTrainLayer::Ability;

// Common ground for the panel tests: a finished throne, heroes in a known state and an empty
// request list. The tests open the dialog with openThrone, act through touches and compare the
// bytes in requests->sent with packets built by the helpers below.
class HeroPanelsHudTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before the village is used.
        if (HasFatalFailure()) return;
        restorePrompt = Game::heroPanelServices().scenePrompt;
        // The hook records each prompt and still passes it on to the previous handler, so the
        // prompt also reaches the scene. It captures this fixture, so TearDown must put the old
        // handler back before the fixture is destroyed.
        Game::heroPanelServices().scenePrompt = [this, forward = restorePrompt](const std::string& text,
                                                                                int kind) {
            scenePrompts.push_back(text);
            promptKinds.push_back(kind);
            if (forward) forward(text, kind);
        };
        for (const auto& [id, b] : home()->buildings())
            if (b->getType() == Game::kBuildingHeroThrone && !b->isConstructBuilding()) throne = b;
        ASSERT_NE(throne, nullptr);
        // Heroes 1 to 4 at home, at full health and off any throne, hero 1 guarding this one;
        // hero 5 is not owned.
        for (uint32_t type = 1; type <= 4; ++type)
            if (!home()->getHero(static_cast<uint16_t>(type))) home()->presentHero(type);
        ASSERT_EQ(home()->getHero(5), nullptr);
        // This covers every hero the village holds, so a seat or wound left by the loaded village
        // cannot change which hero the dialog opens on. Hero 1 is seated only after this loop,
        // which would otherwise unseat it.
        for (const auto& [type, hero] : home()->heroes()) {
            hero->setThroneID(0);
            hero->setCurrentHP(hero->getMaxHP());
        }
        hero(1)->setThroneID(throne->getId());
        // Drops whatever was sent while the game started, so that a test sees only its own
        // requests.
        requests->sent.clear();
    }
    // The service hooks and the gem dialog flag are shared beyond one fixture, so they are reset
    // here, ahead of the base class taking the game down.
    void TearDown() override {
        Game::heroPanelServices().scenePrompt = restorePrompt;
        Game::popupServices().hudMode = nullptr;
        Game::Village::setGemDialogShowed(false);
        HudTest::TearDown();
    }

    Game::Hero* hero(uint16_t type) { return home()->getHero(type); }
    Game::HeroEntry* row(uint8_t type, uint8_t level = 1) { return Game::findHero(type, level); }
    void cards(std::vector<protocol::card_record_entry> records) {
        home()->unserializeCard(records.data(), static_cast<uint32_t>(records.size()));
    }
    Game::CardEntry* card(uint32_t id) { return Game::getCardTable().at(id).get(); }

    template <class W>
    W* window() {
        // Gives the last match in the tree, or null when there is none. Tests use the null to show
        // that a panel has closed, and call this again after a hand-over because the old pointer
        // may be gone.
        auto all = engine::test::findAllOf<W>(scene());
        return all.empty() ? nullptr : all.back();
    }
    void tap(engine::Node* node) {
        // A fatal assertion leaves only this helper, not the calling test, so a null node is
        // reported and the test carries on. The step afterwards lets the touch take effect before
        // anything is checked.
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    // The throne selected and its bar's information button touched; `before` runs just before
    // the touch (the village heals its heroes meanwhile).
    UIHeroSelectionLayer* openThrone(const std::function<void()>& before = {}) {
        // Selecting the throne brings up its bar, and the half second gives the bar time to
        // arrive. Heroes heal during that time, so a health value that must be exact when the
        // dialog opens is set in `before`. The result is null if the bar or the dialog did not
        // appear, which callers assert.
        Game::BuildManager::getInstance()->selectBuilding(throne);
        host.advance(0.5);
        if (before) before();
        Game::BuildingInfoLayer* bar = hud()->getCurUILayer()->getBuildingInfoLayer();
        if (!bar) return nullptr;
        for (engine::Node* n : bar->buttons())
            if (auto* node = dynamic_cast<Game::BarButtonNode*>(n);
                node && node->button()->tag() == Game::kBuildInfoTagInfo)
                fingers.tapNode(node->button());
        host.step();
        // Forgets the sounds of selecting and opening, so later sound checks concern the dialog
        // alone.
        clearSounds();
        return window<UIHeroSelectionLayer>();
    }
    // The place in the UI layer where the bar hangs. A panel that takes over from the bar is
    // looked for under this same tag.
    engine::Node* barSlot() {
        return hud()->getCurUILayer()->childByTag(Game::BuildingInfoLayer::kBuildWindowTag);
    }
    // Turns the carousel until the hero type is in the middle.
    void turnTo(UIHeroSelectionLayer* w, uint8_t type) {
        // The left button moves to the next index, so going from type 1 to type 4 takes three
        // taps. The limit of 6 covers a full turn of five rows and ends the loop when the type is
        // not in the carousel.
        for (int i = 0; i < 6 && w->heroRows()[w->middleIndex()]->Id != type; ++i)
            tap(w->button("leftButton"));
    }
    // A missing sprite or frame gives an empty name, so a comparison fails with a readable message
    // instead of a null access.
    static std::string frameOf(engine::Sprite* s) {
        return s && s->displayFrame() ? s->displayFrame()->name() : "";
    }
    // Builds a packet of two 16-bit fields, length and id, then two 32-bit values, all with the
    // low byte first. The length counts itself: 2 + 2 + 4 + 4 = 12. For id 0x0900 and a first
    // value of 4 the bytes begin 12, 0, 0, 9, 4, 0, 0, 0.
    static villagetest::Bytes pair(uint16_t id, uint32_t a, uint32_t b) {
        villagetest::Bytes out{12, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
        for (uint32_t v : {a, b})
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return out;
    }
    // The same layout with a single value, so the length is 8; the id bytes 0x2B, 0x01 read as
    // 0x012B.
    static villagetest::Bytes buyCard(uint32_t id) {
        villagetest::Bytes out{8, 0, 0x2B, 0x01};
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id >> (8 * i)));
        return out;
    }
    // Three values follow the header, 4 + 3 * 4 = 16 bytes, under id 0x0901. The last value is
    // expected to be zero in these tests.
    static villagetest::Bytes useCard(uint32_t hero, uint32_t card) {
        villagetest::Bytes out{16, 0, 0x01, 0x09};
        for (uint32_t v : {hero, card, 0u})
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return out;
    }
    // The distinct texts of the labels under a node (an outlined label carries copies of its text).
    static std::vector<std::string> texts(engine::Node* node) {
        std::vector<std::string> out;
        for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(node))
            if (std::find(out.begin(), out.end(), l->string()) == out.end()) out.push_back(l->string());
        return out;
    }
    // The training warnings on the scene.
    std::vector<std::string> shownPrompts() {
        // Keeps only the two training warnings, each at most once because texts() drops repeats.
        // Comparing with a one-element list therefore also proves that the other warning is not
        // showing.
        std::vector<std::string> out;
        for (const std::string& t : texts(scene()))
            if (t == Game::uiLabelFind("TRAIN_WARNING_LACK") || t == Game::uiLabelFind("TRAIN_WARNING_FULL"))
                out.push_back(t);
        return out;
    }
    void confirmGemBox() {
        auto boxes = engine::test::findAllOf<Game::MessageBoxLayer>(scene());
        // The last box found is the one confirmed. As in tap, the assertion and the failure at the
        // end leave this helper only, so the caller's next checks still run.
        ASSERT_FALSE(boxes.empty());
        for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(boxes.back()))
            if (b->tag() == Game::kMessageBoxConfirmTag) return tap(b);
        FAIL() << "no confirm button";
    }

    Game::Building* throne = nullptr;
    std::vector<std::string> scenePrompts;
    std::vector<int> promptKinds;
    std::function<void(const std::string&, int)> restorePrompt;
};

TEST_F(HeroPanelsHudTest, TheThroneDialogOpensOnItsGuardAndTurnsWithWrap) {
    UIHeroSelectionLayer* w = openThrone();
    ASSERT_NE(w, nullptr);
    // The carousel lists hero types, not owned heroes, so there are five rows although hero 5 is
    // missing from the village.
    ASSERT_EQ(w->heroRows().size(), 5u);
    EXPECT_EQ(w->heroRows()[w->middleIndex()]->Id, 1);
    EXPECT_EQ(w->titleLabel()->string(), Game::formatLabel("BUILDING_INFO_TITLE", throne->getName(),
                                                           static_cast<int>(throne->getLevel())));
    EXPECT_TRUE(w->checkSprite(1)->isVisible());
    // The middle hero already guards this throne, so there is nothing to hand over and the battle
    // button is off.
    EXPECT_FALSE(w->button("battleButton")->isEnabled());
    EXPECT_EQ(w->hpLabel()->string(), "100%");
    // Hero 2 guards another throne: its mark shows on the right.
    hero(2)->setThroneID(throne->getId() + 1000);
    // On the last type onLeft wraps to the first; onRight on the first back to the last.
    turnTo(w, 5);
    tap(w->button("leftButton"));
    // Five rows wrap in both directions: from index 4 the next is 0, whose neighbours are 4 on the
    // left and 1 on the right. Avatar slots 0, 1 and 2 are left, middle and right, so slot 0 now
    // shows hero 5.
    EXPECT_EQ(w->middleIndex(), 0);
    EXPECT_EQ(w->leftIndex(), 4);
    EXPECT_EQ(w->rightIndex(), 1);
    EXPECT_TRUE(w->checkSprite(2)->isVisible());
    EXPECT_EQ(frameOf(w->avatar(1)), row(1)->BigPicture);
    EXPECT_EQ(frameOf(w->avatar(0)), row(5)->BigPicture);
    tap(w->button("rightButton"));
    EXPECT_EQ(w->middleIndex(), 4);
    EXPECT_EQ(w->heroRows()[w->middleIndex()]->Id, 5);
    // Hero 5 is not owned: grey, no battle, no health.
    EXPECT_FALSE(w->button("battleButton")->isEnabled());
    EXPECT_TRUE(engine::fx::isGreyed(*w->avatar(1)));
    EXPECT_FALSE(w->hpNode()->isVisible());
    EXPECT_TRUE(played(static_cast<Game::AudioEffectIndex>(40)));
    // Closed by its button, back to the throne's bar.
    tap(w->closeButton());
    EXPECT_EQ(window<UIHeroSelectionLayer>(), nullptr);
    EXPECT_EQ(hud()->getCurUILayer()->getBuildingInfoLayer()->getBuilding(), throne);
}

TEST_F(HeroPanelsHudTest, AThroneWithoutGuardOpensOnTheFirstTypeAndATableWithoutTypeTwoKeepsThePortraits) {
    hero(1)->setThroneID(0);
    UIHeroSelectionLayer* w = openThrone();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->middleIndex(), 0);
    tap(w->closeButton());
    // The heroes table without type 2: hero 3 guarding sits in the middle by its type.
    auto& every = const_cast<Game::EveryHeroTable&>(Game::enumEveryHero());
    // The table is shared by the whole game, so the row's pointer is kept here and put back at the
    // end of the test.
    Game::HeroEntry* second = every.at(2);
    every.erase(2);
    hero(3)->setThroneID(throne->getId());
    w = openThrone();
    ASSERT_NE(w, nullptr);
    // With rows 1, 3, 4 and 5, hero 3 sits at index 1. Taking type minus one as the index would
    // give 2, which is hero 4, so the dialog has to search for the type. The three portraits
    // follow the rows that are left, with no gap for type 2.
    EXPECT_EQ(w->heroRows()[w->middleIndex()]->Id, 3);
    EXPECT_EQ(frameOf(w->avatar(1)), row(3)->BigPicture);
    EXPECT_EQ(frameOf(w->avatar(0)), row(1)->BigPicture);
    EXPECT_EQ(frameOf(w->avatar(2)), row(4)->BigPicture);
    every[2] = second;
}

TEST_F(HeroPanelsHudTest, AHealingHeroCountsDownAndRefusesTrainingUntilHealed) {
    // The entry is edited to round numbers, and the extra hit points are cleared so that the
    // hero's maximum is exactly 1000.
    Game::HeroEntry* own = hero(1)->getEntry();
    own->Maxhp = 1000;
    own->RegenerationTimeMinute = 10;
    hero(1)->setExtraHitpoint(0);
    // The health is set at the last moment, because healing during the wait for the bar would
    // raise it above 250 and shift the count-down.
    UIHeroSelectionLayer* w = openThrone([this] { hero(1)->setCurrentHP(250); });
    ASSERT_NE(w, nullptr);
    // Ten minutes are 600 seconds for the whole bar. With 250 of 1000 left, three quarters are
    // missing, so 600 * 750 / 1000 = 450 seconds remain and the bar is scaled to 0.25.
    EXPECT_EQ(w->healTotal(), 600);
    EXPECT_EQ(w->healRemaining(), 450);
    char text[64] = {};
    Game::setCDTimeStr(450, text, sizeof text);
    EXPECT_EQ(w->hpLabel()->string(), text);
    EXPECT_FLOAT_EQ(w->hpBar()->scaleX(), 0.25f);
    EXPECT_FALSE(w->mayTrain());
    tap(w->button("trainButton"));
    // The refusal is a prompt naming the hero, and the dialog stays open behind it.
    ASSERT_EQ(scenePrompts.size(), 1u);
    EXPECT_EQ(scenePrompts[0], Game::formatLabel("HERO_HEALING_PROMPT", hero(1)->getName()));
    EXPECT_EQ(promptKinds[0], 2);
    EXPECT_EQ(window<UIHeroSelectionLayer>(), w);
    // The dialog's own count keeps going even when the model heals first.
    hero(1)->setCurrentHP(hero(1)->getMaxHP());
    // Half-second frames bring the 450 seconds down to about 900 steps instead of 27000 at 60 per
    // second. The usual interval is put back once the count has ended.
    engine::Director::instance().setAnimationInterval(0.5);
    host.advance(449);
    // After 449 of the 450 seconds one is left and training is still refused; the next second ends
    // the count, which sets the label to 100% and lets the hero train.
    EXPECT_TRUE(w->counting());
    EXPECT_EQ(w->healRemaining(), 1);
    host.advance(1);
    engine::Director::instance().setAnimationInterval(1.0 / 60);
    EXPECT_FALSE(w->counting());
    EXPECT_EQ(w->hpLabel()->string(), "100%");
    EXPECT_TRUE(w->mayTrain());
    tap(w->button("trainButton"));
    EXPECT_EQ(window<UIHeroSelectionLayer>(), nullptr);
    // The training panel takes the place of the bar, so it is looked for in the bar's slot after
    // the dialog has closed.
    ASSERT_NE(barSlot(), nullptr);
    EXPECT_NE(Game::heropanel::windowIn<UIHeroTrainLayer>(barSlot()), nullptr);
}

TEST_F(HeroPanelsHudTest, NoMaximumOrHealingTimeShowsAFullBarWithoutCounting) {
    // Runs the same check twice through a pointer to member, with one of the two columns set to 0
    // each time. Both enter the healing time calculation, the maximum as its divisor, so a zero in
    // either must lead to a full bar and no count.
    for (auto zero : {&Game::HeroEntry::Maxhp, &Game::HeroEntry::RegenerationTimeMinute}) {
        Game::HeroEntry* own = hero(1)->getEntry();
        const int32_t kept = own->*zero;
        own->*zero = 0;
        // One hit point would normally start a long count, so a full bar here comes from the zero
        // column and not from a healthy hero.
        hero(1)->setCurrentHP(1);
        UIHeroSelectionLayer* w = openThrone();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->counting());
        EXPECT_EQ(w->hpLabel()->string(), "100%");
        EXPECT_FLOAT_EQ(w->hpBar()->scaleX(), 1.0f);
        tap(w->closeButton());
        own->*zero = kept;
    }
}

TEST_F(HeroPanelsHudTest, BattleSeatsTheMiddleHeroAndSendsTheGuardRequest) {
    UIHeroSelectionLayer* w = openThrone();
    ASSERT_NE(w, nullptr);
    // Hero 4 is owned and guards nothing, which is what enables the battle button.
    turnTo(w, 4);
    ASSERT_TRUE(w->button("battleButton")->isEnabled());
    requests->sent.clear();
    tap(w->button("battleButton"));
    ASSERT_EQ(requests->sent.size(), 1u);
    // The request names the hero first and the throne second. The village is updated in the same
    // tap, without waiting for an answer: hero 4 takes the seat and hero 1 drops to 0, so the
    // throne keeps a single guard.
    EXPECT_EQ(requests->sent[0], pair(0x0900, 4, throne->getId()));
    EXPECT_EQ(hero(4)->getThroneID(), throne->getId());
    EXPECT_EQ(hero(1)->getThroneID(), 0);
    EXPECT_EQ(window<UIHeroSelectionLayer>(), nullptr);
    EXPECT_EQ(hud()->getCurUILayer()->getBuildingInfoLayer()->getBuilding(), throne);
}

TEST_F(HeroPanelsHudTest, TheDialogClaimsTouchesOnlyAtHome) {
    UIHeroSelectionLayer* w = openThrone();
    ASSERT_NE(w, nullptr);
    // A touch on the panel that hits no button leaves it open.
    fingers.tap(engine::test::TouchInjector::worldCentre(w->backgroundSprite()) + engine::Vec2(0, -10));
    host.step();
    EXPECT_EQ(window<UIHeroSelectionLayer>(), w);
    // The mode is asked for at each touch, so the one open dialog can be tried under every value.
    // Modes 1 to 3 decline the touch and 0 claims it.
    for (int mode : {1, 2, 3}) {
        Game::popupServices().hudMode = [mode] { return mode; };
        EXPECT_FALSE(w->onTouchBegan(nullptr, nullptr)) << mode;
    }
    Game::popupServices().hudMode = [] { return 0; };
    EXPECT_TRUE(w->onTouchBegan(nullptr, nullptr));
    // A touch outside closes it.
    Game::popupServices().hudMode = nullptr;
    // Three points in from the corner of the visible area lie outside the panel, so this touch
    // dismisses the dialog.
    fingers.tap(engine::Director::instance().visibleOrigin() + engine::Vec2(3, 3));
    host.step();
    EXPECT_EQ(window<UIHeroSelectionLayer>(), nullptr);
}

TEST_F(HeroPanelsHudTest, InformationShowsTheRowsOfTheHeroAndGoesBack) {
    // A hero not owned: its level-1 row, 0 over each extra limit, and back from training does nothing.
    UIHeroSelectionLayer* w = openThrone();
    ASSERT_NE(w, nullptr);
    turnTo(w, 5);
    EXPECT_TRUE(engine::fx::isGreyed(*w->avatar(1)));
    EXPECT_FALSE(w->button("trainButton")->isEnabled());
    tap(w->button("middleInfoButton"));
    UIHeroInfoLayer* info = window<UIHeroInfoLayer>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPreInterface(), Game::PreviousSelection);
    // Without an owned hero there is no level to go by, so the panel gets the table row of level
    // 1. The training button is off for such a hero, but its information can still be opened.
    EXPECT_EQ(info->getHeroEntry(), row(5));
    const Game::HeroEntry* r = row(5);
    EXPECT_EQ(info->label("defensiveDamageValueLabel")->string(),
              "0 / " + std::to_string(r->ExtraDamageDefenseLimit));
    EXPECT_EQ(info->label("heroDamageValueLabel")->string(),
              "0 / " + std::to_string(r->ExtraDamageHeroLimit));
    EXPECT_FLOAT_EQ(info->sprite("heroDamageProgress")->scaleX(), 0.0f);
    // The left number is the damage now and the right one the damage with the whole extra limit
    // added. With no owned hero there is no trained bonus to include.
    EXPECT_EQ(info->label("dpsValueLabel")->string(),
              std::to_string(r->Damage) + " / " + std::to_string(r->Damage + r->ExtraDamageLimit));
    EXPECT_EQ(info->label("noticeLabel")->string(), Game::uiLabelFind("HERO_NOTICE"));
    // No value in this list leads back anywhere, so the panel stays open and the same pointer
    // serves the next round. Only the selection origin set afterwards closes it and brings the
    // dialog back.
    for (int from : {int{Game::PreviousTrain}, int{Game::PreviousUpgrade}, 0, 7}) {
        info->setPreInterface(from);
        tap(info->button("backButton"));
        EXPECT_EQ(window<UIHeroInfoLayer>(), info) << from;
    }
    info->setPreInterface(Game::PreviousSelection);
    tap(info->button("backButton"));
    EXPECT_EQ(window<UIHeroInfoLayer>(), nullptr);
    ASSERT_NE(window<UIHeroSelectionLayer>(), nullptr);
}

TEST_F(HeroPanelsHudTest, InformationRowsFollowTheTableLimits) {
    // One changed table row and what the panel should make of it. A limit of 0 means the hero
    // cannot gain that ability, and its row is then hidden.
    struct Case {
        const char* name;
        unsigned defence, hero, resource;
        bool flying;
        int damage, damageLimit;
        std::string dps;
        float dpsBar;
    };
    // The bar is the current damage over the most it can reach: 100 / (100 + 10). A flyer's damage
    // is stored as a negative number and grows downwards, so -40 with a limit of 60 reads as 40
    // out of 100 and fills 0.4 of the bar.
    const Case cases[] = {
        {"resource row moves up", 0, 15, 15, false, 100, 10, "100 / 110", 100.0f / 110},
        {"only damage and hit points", 0, 0, 0, false, 100, 10, "100 / 110", 100.0f / 110},
        {"a flyer's negative damage", 15, 15, 15, true, -40, 60, "40 / 100", 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::HeroEntry* r = row(5);
        // A full copy of the row, written back at the end of each pass so that one case does not
        // leak into the next.
        const Game::HeroEntry kept = *r;
        r->ExtraDamageDefenseLimit = c.defence;
        r->ExtraDamageHeroLimit = c.hero;
        r->ExtraDamageResourceLimit = c.resource;
        r->IsFlying = c.flying;
        r->Damage = c.damage;
        r->ExtraDamageLimit = c.damageLimit;
        // The panel is built directly instead of through the dialog, because each case needs a
        // fresh one made from the row as just changed. The node returned is a holder; the window
        // itself is looked up inside it.
        Game::UIHeroPanelNode* owner = UIHeroInfoLayer::initUIHeroInfoLayer(throne, r);
        ASSERT_NE(owner, nullptr);
        hud()->getCurUILayer()->addChild(owner);
        host.step();
        auto* info = Game::heropanel::windowIn<UIHeroInfoLayer>(owner);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->label("dpsValueLabel")->string(), c.dps);
        EXPECT_FLOAT_EQ(info->sprite("dpsProgress")->scaleX(), c.dpsBar);
        EXPECT_EQ(
            info->label("dpsLabel")->string(),
            Game::uiLabelFind(c.flying ? "TOWER_INFO_HIT_FIRST_TAG_SHEEP" : "TOWER_INFO_HIT_FIRST_TAG"));
        EXPECT_EQ(info->sprite("defensiveDamageBar")->isVisible(), c.defence != 0);
        EXPECT_EQ(info->sprite("heroDamageBar")->isVisible(), c.hero != 0);
        EXPECT_EQ(info->sprite("resourceDamageBar")->isVisible(), c.resource != 0);
        EXPECT_EQ(info->label("resourceDamageLabel")->isVisible(), c.resource != 0);
        // The resource row takes the defence row's place only when it is shown and the defence row
        // is not. In the second case both are hidden and the positions stay apart.
        const bool moved = c.resource != 0 && c.defence == 0;
        EXPECT_EQ(
            info->sprite("resourceDamageBar")->position() == info->sprite("defensiveDamageBar")->position(),
            moved);
        EXPECT_EQ(
            info->label("resourceDamageLabel")->position() == info->label("defensiveDamageLabel")->position(),
            moved);
        // The panel goes before its row is restored, so it is never on screen with values other
        // than those it was built from.
        owner->removeFromParentAndCleanup(true);
        *r = kept;
    }
}

// Adds the training set-up. Pressing an ability spends a book only inside the panel; the village
// and the server hear of it on confirm, so books() and committedBooks() differ while presses are
// pending.
class HeroTrainingHudTest : public HeroPanelsHudTest {
protected:
    // The guarding hero 1 with only damage and hit points to train (room 150 on hit points), the
    // book adding 50 hit points, `books` of them, and its training panel opened from the dialog.
    UIHeroTrainLayer* openTraining(uint32_t books) {
        Game::HeroEntry* own = hero(1)->getEntry();
        // With these three limits at 0 only damage and hit points can be trained. The room of 150
        // takes exactly three books of 50, so tests can run into the book count or the limit
        // separately.
        own->ExtraDamageHeroLimit = own->ExtraDamageResourceLimit = own->ExtraDamageDefenseLimit = 0;
        own->ExtraHitPointLimit = 150;
        hero(1)->setExtraHitpoint(0);
        hero(1)->setExtraDamage(0);
        hero(1)->setCurrentHP(hero(1)->getMaxHP());
        card(1)->ExtraHitPoint = 50;
        cards({{1, books, 0}});
        UIHeroSelectionLayer* w = openThrone();
        if (!w) return nullptr;
        fingers.tapNode(w->button("trainButton"));
        host.step();
        return window<UIHeroTrainLayer>();
    }
    void train(UIHeroTrainLayer* t, Ability a, int times = 1) {
        for (int i = 0; i < times; ++i) tap(t->menuItem(a));
    }
};

TEST_F(HeroTrainingHudTest, TwoAbilitiesDrawATriangleAndBooksPendUntilConfirmed) {
    UIHeroTrainLayer* t = openTraining(2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->abilityCount(), 2);
    EXPECT_FALSE(t->menuItem(Ability::VsHeroes)->isVisible());
    EXPECT_EQ(t->bookNumLabel()->string(), "x2");
    // The triangle: the damage and hit-point corners and the centre.
    const engine::Size s = t->pentagonSprite()->contentSize();
    const engine::Vec2 centre(s.width / 2, s.height / 2);
    auto points = t->diagramPoints();
    // Two corners alone enclose no area, so the centre is added as the third point. The factor
    // 0.95105654 is the sine of 72 degrees, the sideways reach of a pentagon's upper corners: hit
    // points go to the right and damage to the left.
    ASSERT_EQ(points.size(), 3u);
    const float hp = t->radius(Ability::HitPoints), dps = t->radius(Ability::Damage);
    EXPECT_NEAR(points[0].x, centre.x + 0.95105654f * hp, 1e-3);
    EXPECT_NEAR(points[1].x, centre.x - 0.95105654f * dps, 1e-3);
    EXPECT_EQ(points[2], centre);
    // Two presses on hit points pend 100; the third has no book.
    train(t, Ability::HitPoints, 2);
    EXPECT_EQ(t->pending(Ability::HitPoints), 100);
    EXPECT_EQ(t->books(), 0);
    EXPECT_EQ(t->pendingLabel(Ability::HitPoints)->string(), "+100");
    EXPECT_TRUE(t->pendingLabel(Ability::HitPoints)->isVisible());
    EXPECT_GT(t->radius(Ability::HitPoints), hp);
    train(t, Ability::HitPoints);
    // Of the 150 points of room, 50 are still free after two books, so the third press is refused
    // for want of a book and not because of the limit.
    EXPECT_EQ(shownPrompts(), std::vector<std::string>{Game::uiLabelFind("TRAIN_WARNING_LACK")});
    requests->sent.clear();
    tap(t->button("confirmButton"));
    // Confirming sends one request per book, so two books on the same ability give two equal
    // packets instead of one with the sum.
    EXPECT_EQ(requests->sent, (std::vector<villagetest::Bytes>{pair(0x0902, 1, 2), pair(0x0902, 1, 2)}));
    EXPECT_EQ(t->committedBooks(), 0);
    EXPECT_FALSE(t->pendingLabel(Ability::HitPoints)->isVisible());
    const int maxHp = hero(1)->getEntry()->Maxhp;
    EXPECT_EQ(t->valueLabel(Ability::HitPoints)->string(),
              std::to_string(maxHp + 100) + " / " + std::to_string(maxHp + 150));
    // Confirming adds one floating label for the gain. It lives under the animation node until the
    // closing timeline has finished, which three seconds are enough for.
    EXPECT_EQ(engine::test::findAllOf<engine::TextLabel>(t->animationNode()).size(), 1u);
    host.advance(3);
    EXPECT_EQ(engine::layout::timelines(t)->lastCompleted(), UIHeroTrainLayer::kCompleteTimeline);
    EXPECT_TRUE(engine::test::findAllOf<engine::TextLabel>(t->animationNode()).empty());
}

TEST_F(HeroTrainingHudTest, ResetGivesTheBooksBackAndABoughtBookStays) {
    UIHeroTrainLayer* t = openTraining(3);
    ASSERT_NE(t, nullptr);
    const float hp = t->radius(Ability::HitPoints);
    train(t, Ability::HitPoints, 3);
    EXPECT_EQ(t->books(), 0);
    tap(t->button("resetButton"));
    EXPECT_EQ(t->books(), 3);
    EXPECT_EQ(t->pending(Ability::HitPoints), 0);
    EXPECT_EQ(t->bookNumLabel()->string(), "x3");
    // The radius includes pending points, so going back to the first value shows that the diagram
    // was redrawn as well as the numbers.
    EXPECT_FLOAT_EQ(t->radius(Ability::HitPoints), hp);
    // A book bought while one is pending survives the reset.
    home()->addGem(100000);
    // The counts run as follows: 3 books, 2 after this press, 3 after the purchase. The committed
    // count goes from 3 to 4, since the purchase is final and the press is not. Reset returns to
    // the committed 4.
    train(t, Ability::HitPoints);
    requests->sent.clear();
    tap(t->button("gemButton"));
    confirmGemBox();
    EXPECT_EQ(requests->sent, std::vector<villagetest::Bytes>{buyCard(1)});
    EXPECT_EQ(t->books(), 3);
    EXPECT_EQ(t->committedBooks(), 4);
    tap(t->button("resetButton"));
    EXPECT_EQ(t->books(), 4);
}

TEST_F(HeroTrainingHudTest, APressPastTheLimitKeepsTheBook) {
    card(1)->ExtraHitPoint = 0;
    UIHeroTrainLayer* t = openTraining(2);
    ASSERT_NE(t, nullptr);
    // Changed after opening, because openTraining writes 50 into the same column. The panel reads
    // it at the press, and 151 is one more than the room of 150, so the press is refused whole and
    // the book is kept.
    card(1)->ExtraHitPoint = 151;
    train(t, Ability::HitPoints);
    EXPECT_EQ(shownPrompts(), std::vector<std::string>{Game::uiLabelFind("TRAIN_WARNING_FULL")});
    EXPECT_EQ(t->books(), 2);
    EXPECT_EQ(t->pending(Ability::HitPoints), 0);
    // A book column of 0 still sends one request per book spent.
    card(1)->ExtraHitPoint = 0;
    // This press adds no points but still spends a book, so confirm has to count books rather than
    // divide the pending points by the book's value.
    train(t, Ability::HitPoints);
    requests->sent.clear();
    tap(t->button("confirmButton"));
    EXPECT_EQ(requests->sent, std::vector<villagetest::Bytes>{pair(0x0902, 1, 2)});
}

TEST_F(HeroTrainingHudTest, HeroThreeKeepsItsDamageNegative) {
    Game::HeroEntry* own = hero(3)->getEntry();
    // Negative damage grows downwards in the training panel: -30 with a limit of 70 can reach
    // -100, shown without signs as 30 / 100. The information panel adds the limit plainly for this
    // hero and shows -30 + 70 = 40.
    own->Damage = -30;
    own->ExtraDamageLimit = 70;
    hero(3)->setExtraDamage(0);
    Game::UIHeroPanelNode* owner = UIHeroTrainLayer::initUIHeroTrainLayer(throne, hero(3));
    ASSERT_NE(owner, nullptr);
    hud()->getCurUILayer()->addChild(owner);
    host.step();
    auto* t = Game::heropanel::windowIn<UIHeroTrainLayer>(owner);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->valueLabel(Ability::Damage)->string(), "30 / 100");
    // The information panel keys it on IsFlying instead: hero 3 is no flyer there.
    tap(t->button("infoButton"));
    auto* info = window<UIHeroInfoLayer>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPreInterface(), Game::PreviousTrain);
    EXPECT_EQ(info->label("dpsValueLabel")->string(), "-30 / 40");
    tap(info->button("backButton"));
    // Going back to training works here because hero 3 is owned; the same origin did nothing for a
    // hero the player lacks.
    EXPECT_NE(window<UIHeroTrainLayer>(), nullptr);
}

// Adds the level-up set-up. The experience an owned card gives is edited in the shared card table,
// and the panel predicts the new level and experience itself as soon as a card is used.
class HeroLevelUpHudTest : public HeroPanelsHudTest {
protected:
    // Hero 1 at level 3 with 900 experience; levels 4 and 5 need 1000 and 2000; the first
    // experience card gives `exp` and the player holds `count` of it.
    UIHeroUpgradeLayer* openLevelUp(uint32_t exp, uint32_t count) {
        // Levels are only ever raised here, so a test that has already taken the hero further
        // keeps its level.
        Game::Hero* h = hero(1);
        while (h->getLevel() < 3) h->addLevel();
        h->setExp(900);
        h->setCurrentHP(h->getMaxHP());
        // The row of a level holds the experience needed to reach it from the one below, so a hero
        // at level 3 is measured against the row of level 4.
        row(1, 4)->UpgradeCost = 1000;
        row(1, 5)->UpgradeCost = 2000;
        // Without an experience card there is nothing to edit or hand out, and the panel is opened
        // all the same.
        if (Game::CardEntry* c = firstCard()) {
            c->Exp = exp;
            cards({{c->Id, count, 0}});
        }
        UIHeroSelectionLayer* w = openThrone();
        if (!w) return nullptr;
        fingers.tapNode(w->button("upgradeButton"));
        host.step();
        return window<UIHeroUpgradeLayer>();
    }
    Game::CardEntry* firstCard() {
        for (const auto& [id, c] : Game::getCardTable())
            if (c->Type == UIHeroUpgradeLayer::kExperienceCard) return c.get();
        return nullptr;
    }
    void onlyExperienceCards(size_t n) {
        size_t kept = 0;
        // The count goes up only for experience cards, because the type is tested first. The first
        // n in table order stay and the rest are moved to another type, so a later call can lower
        // the number but not raise it.
        for (const auto& [id, c] : Game::getCardTable())
            if (c->Type == UIHeroUpgradeLayer::kExperienceCard && ++kept > n) c->Type = 3;
    }
    std::string buttonText(UIHeroUpgradeLayer* u) {
        std::string text;
        // Each text is followed by a bar, so comparing with one text and one bar also proves that
        // the button carries nothing else.
        for (const std::string& t : texts(u->buttonContent())) text += t + "|";
        return text;
    }
    // The gem icon on the button, or null.
    engine::Sprite* buttonGem(UIHeroUpgradeLayer* u) {
        // A text label is a sprite too, so labels are passed over to leave the gem.
        for (engine::Sprite* s : engine::test::findAllOf<engine::Sprite>(u->buttonContent()))
            if (!dynamic_cast<engine::TextLabel*>(s)) return s;
        return nullptr;
    }
};

TEST_F(HeroLevelUpHudTest, ACardPastTheNextLevelPredictsTheLevelAndTheLastCardTurnsToItsPrice) {
    UIHeroUpgradeLayer* u = openLevelUp(1500, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->selected(), 0);
    EXPECT_EQ(u->text("levelLabel")->string(), "3");
    EXPECT_EQ(u->text("expLabel")->string(), "900 / 1000");
    EXPECT_EQ(u->numLabel(0)->string(), "X1");
    EXPECT_EQ(u->rewardLabel(0)->string(), "+1500");
    EXPECT_EQ(buttonText(u), Game::uiLabelFind("USE") + std::string("|"));
    requests->sent.clear();
    tap(u->upgradeButton());
    // The card is spent at once and the panel works out the outcome: 900 + 1500 = 2400, less the
    // 1000 for level 4 leaves 1400 of the 2000 for level 5, a bar of 0.7.
    EXPECT_EQ(requests->sent, std::vector<villagetest::Bytes>{useCard(1, firstCard()->Id)});
    EXPECT_EQ(u->text("levelLabel")->string(), "4");
    EXPECT_EQ(u->text("risingLabel")->string(), "Lv 4");
    EXPECT_EQ(u->text("expLabel")->string(), "1400 / 2000");
    EXPECT_FLOAT_EQ(u->currentProgress()->scaleX(), 0.7f);
    EXPECT_EQ(engine::layout::timelines(u)->running(), std::string(UIHeroUpgradeLayer::kUpgradeTimeline));
    // The last card used: the button shows its price with the gem.
    EXPECT_EQ(u->numLabel(0)->string(), "X0");
    // With none left, the same button changes from using a card to buying one, so it shows the
    // price and the gem.
    EXPECT_EQ(u->upgradePrice(), static_cast<int>(firstCard()->Price));
    EXPECT_EQ(buttonText(u), std::to_string(firstCard()->Price) + "|");
    EXPECT_NE(buttonGem(u), nullptr);
    // Bought and used: 0x012B then 0x0901.
    home()->addGem(100000);
    requests->sent.clear();
    tap(u->upgradeButton());
    confirmGemBox();
    // The order matters: the card has to be bought before it can be used. Both requests follow the
    // one confirmation, so the count ends at 0 again.
    EXPECT_EQ(requests->sent,
              (std::vector<villagetest::Bytes>{buyCard(firstCard()->Id), useCard(1, firstCard()->Id)}));
    EXPECT_EQ(u->numLabel(0)->string(), "X0");
}

TEST_F(HeroLevelUpHudTest, ASmallCardAddsExperience) {
    UIHeroUpgradeLayer* u = openLevelUp(50, 2);
    ASSERT_NE(u, nullptr);
    // 900 + 50 stays below 1000, so the level holds and the rising text shows the gain instead of
    // a new level. One card is left, so the button still offers to use it.
    tap(u->upgradeButton());
    EXPECT_EQ(u->text("levelLabel")->string(), "3");
    EXPECT_EQ(u->text("risingLabel")->string(), "+50");
    EXPECT_EQ(u->text("expLabel")->string(), "950 / 1000");
    EXPECT_EQ(engine::layout::timelines(u)->running(), std::string(UIHeroUpgradeLayer::kAddExpTimeline));
    EXPECT_EQ(u->numLabel(0)->string(), "X1");
    EXPECT_EQ(buttonText(u), Game::uiLabelFind("USE") + std::string("|"));
}

TEST_F(HeroLevelUpHudTest, TheTopLevelLeavesTheButtonUntouchable) {
    Game::Hero* h = hero(1);
    // Climbs until the table has no row for the next level. The bound of 20 ends the loop even if
    // levels stop rising, and openLevelUp does not bring the hero down again.
    for (int guard = 0; guard < 20 && row(1, static_cast<uint8_t>(h->getLevel() + 1)); ++guard) h->addLevel();
    UIHeroUpgradeLayer* u = openLevelUp(50, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_FALSE(u->takesTouches());
    EXPECT_FALSE(u->upgradeButton()->isEnabled());
    ASSERT_NE(buttonGem(u), nullptr);
    EXPECT_TRUE(engine::fx::isGreyed(*buttonGem(u)));
    requests->sent.clear();
    tap(u->upgradeButton());
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(HeroLevelUpHudTest, TwoOrNoExperienceCardsAreSafe) {
    // The table is changed before the panel opens, so the panel finds two cards for its three
    // slots.
    onlyExperienceCards(2);
    UIHeroUpgradeLayer* u = openLevelUp(50, 1);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->cards().size(), 2u);
    EXPECT_FALSE(u->numLabel(2)->isVisible());
    // The empty slot cannot be chosen; the middle one can.
    tap(u->cardSprite(2));
    // Touching the empty slot leaves the choice where it was. Choosing a filled one moves the
    // colour with it: the chosen card is bright and the other turns grey.
    EXPECT_EQ(u->selected(), 0);
    tap(u->cardSprite(1));
    EXPECT_EQ(u->selected(), 1);
    EXPECT_FALSE(engine::fx::isGreyed(*u->cardSprite(1)));
    EXPECT_TRUE(engine::fx::isGreyed(*u->cardSprite(0)));
    tap(u->closeButton());
    onlyExperienceCards(0);
    u = openLevelUp(50, 1);
    ASSERT_NE(u, nullptr);
    // With no cards the choice is -1, so neither the button nor a slot may lead to a request.
    EXPECT_EQ(u->selected(), -1);
    EXPECT_FALSE(u->upgradeButton()->isEnabled());
    requests->sent.clear();
    tap(u->upgradeButton());
    tap(u->cardSprite(0));
    EXPECT_TRUE(requests->sent.empty());
    // Its information and back buttons hand over to the other panels.
    tap(u->button("infoButton"));
    auto* info = window<UIHeroInfoLayer>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPreInterface(), Game::PreviousUpgrade);
    tap(info->button("backButton"));
    // Coming back builds the level-up panel anew, so the pointer is fetched again before its back
    // button is touched.
    u = window<UIHeroUpgradeLayer>();
    ASSERT_NE(u, nullptr);
    tap(u->button("backButton"));
    EXPECT_NE(window<UIHeroSelectionLayer>(), nullptr);
}

}  // namespace
}  // namespace apptest
