// The battle result screen over a live battle, the replay HUD and the replay result screen over a
// replay answered on the wire, and the visit HUD over visits answered on the wire: the counts and
// their ends, the VIP extra, the spent troops' row, the timelines, the observed villages, the
// troop row from the replayed battle-log record and the ways home.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/VIPTable.h"
#include "GameManager/BattleManager.h"
#include "GameManager/VisitManager.h"
#include "Protocol/Army.h"
#include "SceneManager/MainScene.h"
#include "UI/Battle/PVPUILayer.h"
#include "UI/Battle/UIBattleSummaryLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/Replay/UIReplayLayer.h"
#include "UI/Replay/UIReplaySummaryLayer.h"
#include "UI/Visit/UIVisitLayer.h"
#include "Village/Building/Building.h"
#include "Village/Hero/Hero.h"
#include "Village/VillageBattle.h"
#include "Widgets/StrokeLabel.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::PVPUILayer;
using Game::UIBattleSummaryLayer;
using Game::UIReplayLayer;
using Game::UIReplaySummaryLayer;

std::string text(const engine::BitmapLabel* l) { return l ? l->string() : "<none>"; }
std::string text(const engine::TextLabel* l) { return l ? l->string() : "<none>"; }

// The spent troops' items a result screen drew: its frames at z 1 with their caption.
struct Item {
    engine::Vec2 at;
    std::string caption;
    int stars = 0;
};
// Looks only at direct children and keeps their order, so item k is the k-th one drawn. Troops
// carry their level as small stars, which are counted here; the caption is the text label inside
// the frame.
std::vector<Item> spentItems(engine::Node* screen) {
    std::vector<Item> items;
    for (engine::Node* child : screen->children()) {
        auto* frame = dynamic_cast<engine::Sprite*>(child);
        if (!frame || frame->zOrder() != 1) continue;
        Item item{frame->position(), "", 0};
        for (engine::Node* part : frame->children()) {
            if (auto* label = dynamic_cast<engine::TextLabel*>(part)) item.caption = label->string();
            // The null test is needed because frameByName may find nothing. Without it a sprite
            // that has no frame would equal the missing one and count as a star.
            if (auto* s = dynamic_cast<engine::Sprite*>(part);
                s && s->displayFrame() &&
                s->displayFrame() == engine::spriteFrames().frameByName("star_bs.png"))
                ++item.stars;
        }
        items.push_back(item);
    }
    return items;
}

// The x of item k of n centred on a screen `width` wide.
float centredX(float width, int n, int k) {
    // The pitch is 1% of the width plus 65. An odd count puts its middle item on the centre, an
    // even one puts the centre between two items. At width 960 the pitch is 74.6: five items start
    // at 480 - 2 * 74.6 = 330.8, four at 480 - 1.5 * 74.6 = 368.1.
    const float pitch = 0.01f * width + 65;
    const float x0 = n % 2 ? 0.5f * width - static_cast<float>(n / 2) * pitch
                           : 0.5f * width + (0.5f - static_cast<float>(n / 2)) * pitch;
    return x0 + pitch * static_cast<float>(k);
}

// The screens run each count as a keyed timer and drop the timer at the goal, so a missing key
// means that the count has ended or was never started.
bool scheduled(engine::RefCounted* target, const char* key) {
    for (const auto& t : engine::Director::instance().scheduler().timersOf(target))
        if (t.key == key) return true;
    return false;
}

// ---- the battle result ----

class BattleResultTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A fatal assertion leaves only the function it stands in. Without these checks the setup
        // would go on without a HUD or a battle.
        if (HasFatalFailure()) return;
        enterBattle();
        if (HasFatalFailure()) return;
        // The first deployment's part of the battle: the battle stage, the HUD told.
        rules().beginBattle();
        home()->notifyBattleBegin();
        rules().setDeployed();
        host.step();
    }
    // The battle manager is a singleton, so its battle has to be cleared or it would carry over
    // into the next test.
    void TearDown() override { Game::BattleManager::getInstance()->clear(); }

    Game::VillageBattle& rules() { return Game::BattleManager::getInstance()->battle().rules(); }
    PVPUILayer* pvp() { return dynamic_cast<PVPUILayer*>(hud()->getModeUI(1)); }
    // The screen the battle HUD adds when the battle ends.
    UIBattleSummaryLayer* endBattle() {
        // Takes the real way: the rules end the battle, and the battle HUD adds the screen under
        // its result tag. openScreen() skips this and builds a screen directly from whatever
        // results the test has set.
        rules().endBattle();
        host.step();
        return dynamic_cast<UIBattleSummaryLayer*>(pvp()->childByTag(PVPUILayer::kResultTag));
    }
    // A screen opened now over the battle's results.
    UIBattleSummaryLayer* openScreen() {
        // The screen takes its goals from the rules as it is created, so loot, stars and trophy
        // stakes must be set before this call.
        UIBattleSummaryLayer* screen = UIBattleSummaryLayer::initUIBattleSummaryLayer();
        EXPECT_NE(screen, nullptr);
        if (screen) scene()->addChild(screen, 100);
        return screen;
    }
};

TEST_F(BattleResultTest, CountsEndExactlyAtTheirGoalsAndNoTrophiesScheduleNothing) {
    rules().setAttackerLootElixir(45);  // below the frame rate: a step of 1
    rules().setTrophyStakes(30, -7);    // no star: -7
    UIBattleSummaryLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen->sunLootedLabel()), "0");
    EXPECT_EQ(text(screen->percentageLabel()), "0%");
    EXPECT_EQ(screen->opacity(), 192);
    host.step();
    EXPECT_EQ(text(screen->sunLootedLabel()), "0");  // loot 0 ends at once
    EXPECT_FALSE(scheduled(screen, "updateSunLootedLabel"));
    EXPECT_EQ(text(screen->waterLootedLabel()), "1");
    EXPECT_EQ(text(screen->cupLootedLabel()), "-1");
    host.step(2);
    EXPECT_EQ(text(screen->cupLootedLabel()), "-3");  // one a frame towards the goal
    // These are frames 4 to 44. The trophies reached -7 on frame 7 and stopped there, while the
    // elixir, one a frame, is still one short of 45 and ends on the next step.
    host.step(41);
    EXPECT_EQ(text(screen->waterLootedLabel()), "44");
    EXPECT_EQ(text(screen->cupLootedLabel()), "-7");
    EXPECT_FALSE(scheduled(screen, "updateCupLootedLabel"));
    host.step();
    EXPECT_EQ(text(screen->waterLootedLabel()), "45");
    EXPECT_FALSE(scheduled(screen, "updateWaterLootedLabel"));
    // Thirty frames beyond the goal show that the count neither overshoots nor starts again.
    host.step(30);
    EXPECT_EQ(text(screen->waterLootedLabel()), "45");
    EXPECT_GT(logCount("water num:1"), 40u);
    screen->removeFromParent();

    // With nothing at stake the trophy timer is not started at all, unlike the loot of 0 above,
    // whose timer runs one frame and then ends. The percentage timer shows that the other counts
    // were still scheduled.
    rules().setTrophyStakes(0, 0);
    screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(scheduled(screen, "updateCupLootedLabel"));
    EXPECT_TRUE(scheduled(screen, "updatePercentageLabel"));
    host.step(3);
    EXPECT_EQ(text(screen->cupLootedLabel()), "0");
}

TEST_F(BattleResultTest, AVipRowAddsItsShareToTheGoalAndCreditsItToTheHomeVillage) {
    const Game::VIPEntry* vip = Game::findVIP(2);
    ASSERT_NE(vip, nullptr);
    ASSERT_NEAR(vip->ExtraRewardGold, 0.1f, 1e-6);
    home()->setVipLevel(2);
    // The share of 100 is credited to the home storage, so there must be room for it; otherwise
    // the check on the gold below would say nothing.
    ASSERT_GE(home()->getGoldCapacity(), home()->getGoldCurrent() + 1100) << "the fixture's storage is full";
    rules().setAttackerLootGold(1000);
    // Read after the loot was set and before the screen opens, because opening the screen is what
    // credits the extra. The difference is then the VIP share alone: 0.1 * 1000 = 100.
    const uint32_t afterBattle = home()->getGoldCurrent();
    UIBattleSummaryLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->goldGoal(), 1100u);
    // The step is the goal divided by 60 frames and cut to a whole number: 1100 / 60 gives 18.
    // After 30 frames the label shows 540, after 61 it shows 1098, and the 62nd frame stops at
    // 1100 instead of 1116.
    EXPECT_EQ(screen->goldStep(), 18u);
    EXPECT_EQ(home()->getGoldCurrent(), afterBattle + 100);
    ASSERT_NE(screen->vipNode(), nullptr);
    EXPECT_TRUE(screen->vipNode()->isVisible());
    auto lines = engine::test::findAllOf<StrokeLabel>(screen->vipNode());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_STREQ(lines[0]->getString(), "10 %");
    host.step(30);
    EXPECT_EQ(text(screen->sunLootedLabel()), "540");
    host.step(31);
    EXPECT_EQ(text(screen->sunLootedLabel()), "1098");
    host.step();
    EXPECT_EQ(text(screen->sunLootedLabel()), "1100");
}

TEST_F(BattleResultTest, SpentTroopsAndHeroesStandCentredWithTheirCountsAndLevels) {
    // Two types the village has researched and one it has not: that one takes its troop's level.
    const protocol::troops_level_record_entry researched[] = {{1, 2}, {2, 2}};
    home()->unserializeTroopsLevel(researched, 2);
    std::vector<int> known;
    int unknown = 0;
    // Takes the first two researched types that have a table row at their level, and the first
    // unresearched type that has a row at level 3. Searching the tables keeps the test independent
    // of which types these are.
    for (int t = 1; t <= 12; ++t) {
        const int level = home()->getTroopLevel(static_cast<uint8_t>(t));
        if (level > 0 && known.size() < 2 &&
            Game::findCharacter(static_cast<uint32_t>(t), static_cast<uint8_t>(level)))
            known.push_back(t);
        if (level == 0 && !unknown && Game::findCharacter(static_cast<uint32_t>(t), 3)) unknown = t;
    }
    ASSERT_EQ(known.size(), 2u);
    ASSERT_NE(unknown, 0) << "every troop type is researched in the fixture";
    Game::BattleManager* battle = Game::BattleManager::getInstance();
    const engine::Vec2 corner(-2000, -2000);
    // The first type is spent twice and must become a single item with "X2". The unresearched type
    // is spent at level 3, which has to show as three stars.
    battle->expendUnit(static_cast<Game::UnitType>(known[0]), 1, corner);
    battle->expendUnit(static_cast<Game::UnitType>(known[0]), 1, corner);
    battle->expendUnit(static_cast<Game::UnitType>(known[1]), 1, corner);
    battle->expendUnit(static_cast<Game::UnitType>(unknown), 3, corner);
    for (int type : {1, 2})
        ASSERT_NE(battle->expendHero(static_cast<Game::HeroType>(type), 1, corner, {}), nullptr);

    UIBattleSummaryLayer* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Item> items = spentItems(screen);
    // Four troops of three types plus two heroes make five items, since the count goes by type and
    // not by unit.
    ASSERT_EQ(items.size(), 5u);
    const engine::Size visible = engine::Director::instance().visibleSize();
    std::vector<std::string> captions;
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(items[static_cast<size_t>(k)].at.x, centredX(visible.width, 5, k), 0.01f) << k;
        EXPECT_NEAR(items[static_cast<size_t>(k)].at.y, 0.2f * visible.height, 0.01f) << k;
        captions.push_back(items[static_cast<size_t>(k)].caption);
    }
    // By type, then the heroes in their order.
    const bool unknownLast = unknown > known[1];
    // The items are sorted by type and known[0] is below known[1], so the place of the
    // unresearched type follows from comparing it with both: last, between them or first. With
    // known types 1 and 2 and the unresearched type 3 it is index 2.
    const size_t u = unknownLast ? 2 : (unknown > known[0] ? 1 : 0);
    EXPECT_EQ(captions[u], "X1");
    EXPECT_EQ(items[u].stars, 3);
    EXPECT_EQ(captions[3], "Lv 1");
    EXPECT_EQ(captions[4], "Lv 1");
    EXPECT_EQ(items[3].stars, 0);
    // Only the type that was spent twice may read "X2"; the other two stay at "X1".
    int twos = 0;
    for (size_t k = 0; k < 3; ++k) twos += captions[k] == "X2";
    EXPECT_EQ(twos, 1);
}

TEST_F(BattleResultTest, EachStarCountRunsItsTimelineAndItsCharacter) {
    struct Case {
        uint32_t stars;
        const char* timeline;
        size_t frames;
    };
    for (const Case& c : {Case{0, "FailStarAnimationChained", 5}, Case{1, "OneStarAnimationChained", 8},
                          Case{2, "TwoStarAnimationChained", 8}, Case{3, "ThreeStarAnimationChained", 8}}) {
        SCOPED_TRACE(c.timeline);
        rules().setAttackerStar(c.stars);
        UIBattleSummaryLayer* screen = openScreen();
        ASSERT_NE(screen, nullptr);
        engine::layout::TimelinePlayer* player = engine::layout::timelines(screen);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->running(), c.timeline);
        // The character's animation sits in the shared cache under one name for all outcomes. A
        // leftover would therefore be played for the next one, such as the 5 frames of a defeat
        // where a star needs 8.
        engine::Animation* character = engine::animations().byName(UIBattleSummaryLayer::kCharacterAnimation);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->frames().size(), c.frames);
        ASSERT_EQ(screen->animationSprite()->children().size(), 1u);
        // Two seconds are enough for the timeline to finish, after which the player reports it as
        // the last completed one.
        host.advance(2.0);
        EXPECT_EQ(player->lastCompleted(), c.timeline);
        screen->removeFromParent();
        // Leaving takes the animation out of the cache: the next outcome builds its own.
        EXPECT_EQ(engine::animations().byName(UIBattleSummaryLayer::kCharacterAnimation), nullptr);
    }
}

TEST_F(BattleResultTest, TheReturnButtonClosesTheCloudsForHome) {
    UIBattleSummaryLayer* screen = endBattle();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->zOrder(), PVPUILayer::kResultZ);
    EXPECT_FALSE(screen->shareWeiChatButton()->isVisible());
    EXPECT_FALSE(screen->shareWeiChatLabel()->isVisible());
    EXPECT_EQ(text(screen->outcomeLabel()), Game::uiLabelFind("RESULT_NO_COLON"));
    EXPECT_EQ(text(screen->youLootedLabel()), Game::uiLabelFind("YOU_RECEIVED"));
    EXPECT_EQ(text(screen->troopExpendedLabel()), Game::uiLabelFind("TROOP_EXPENDED"));
    bool captioned = false;
    // Looks for the caption among all text labels below the button, so it does not depend on how
    // deep the layout nests it.
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(screen->returnHomeButton()))
        captioned = captioned || l->string() == Game::uiLabelFind("RETURN_HOME");
    EXPECT_TRUE(captioned);
    clearSounds();
    fingers.tapNode(screen->returnHomeButton());
    host.step();
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    // The screen goes at once, but the way home is a transition: the HUD is back in mode 0 only
    // after the time has been advanced.
    EXPECT_EQ(pvp()->childByTag(PVPUILayer::kResultTag), nullptr);
    EXPECT_EQ(logCount("return home"), 1u);
    EXPECT_NE(scene()->childByTag(Game::MainScene::kTransitionTag), nullptr);
    host.advance(4.0);
    EXPECT_EQ(hud()->getCurrMode(), 0);
}

// ---- the replay ----

class ReplayTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        defender = fixtureVillage(3, "Neighbour");
        attacker = fixtureVillage(4, "Raider");
        // The defender comes first. In the game the attacker then is the challenger village and
        // the defender is the opponent village, which is how the two accessors below are to be
        // read.
        enterReplay(defender, attacker);
    }
    void TearDown() override { Game::BattleManager::getInstance()->clear(); }

    Game::VillageBattle& rules() { return Game::BattleManager::getInstance()->battle().rules(); }
    UIReplayLayer* replayHud() { return dynamic_cast<UIReplayLayer*>(hud()->getModeUI(2)); }
    Game::Village* challenger() { return villages()->getChallengerVillage(); }
    Game::Village* opponent() { return villages()->getOpponentVillage(); }
    // The arguments are the gold and elixir that were available to loot; the defender's labels
    // count down from them. The default of 500 gold is what the trophy test's 470 is based on.
    UIReplaySummaryLayer* openSummary(uint32_t gold = 500, uint32_t elixir = 400) {
        UIReplaySummaryLayer* screen = UIReplaySummaryLayer::initUIReplaySummaryLayer(gold, elixir);
        EXPECT_NE(screen, nullptr);
        if (screen) hud()->addChild(screen, 100);
        return screen;
    }
    // The record of a defence the home village keeps, with `troops` (type, level, count).
    void keepDefenceLog(uint32_t id, const std::vector<std::array<int, 3>>& troops) {
        protocol::user_battle_log_record_entry record{};
        record.id = id;
        for (const auto& [type, level, count] : troops) {
            // The record's troop array is indexed by type. It starts zeroed, so the types not
            // listed have a count of 0 and produce no item.
            record.troops[type].level = static_cast<uint8_t>(level);
            record.troops[type].count = static_cast<uint16_t>(count);
        }
        home()->unserializeDefenseBattleLog(&record, 1);
    }

    devserver::FixtureVillage defender, attacker;
};

TEST_F(ReplayTest, TheHudObservesBothVillagesAndEachSideKeepsItsOwnLabels) {
    UIReplayLayer* r = replayHud();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->observesChallenger());
    EXPECT_TRUE(r->observesOpponent());
    EXPECT_EQ(text(r->defenderNameLabel()), "Neighbour");
    EXPECT_EQ(text(r->attackerNameLabel()), "Raider");
    EXPECT_EQ(text(r->defenderGoldNumLabel()), std::to_string(rules().getDefenserAvailableLootGold()));
    EXPECT_EQ(text(r->attackerGoldNumLabel()), "0");
    EXPECT_EQ(text(r->percentageLabel()), "0 %");
    EXPECT_EQ(text(r->countDownLabel()), Game::uiLabelFind("COUNT_DOWN_LABEL"));

    // Progress, stars, countdown and the end of the battle all reach the HUD through the
    // attacker's village, so the tests raise them there.
    challenger()->notifyBattleChangeProgress(37);
    EXPECT_EQ(text(r->percentageLabel()), "37 %");
    // The defender's own gold changing is not the attacker's loot.
    opponent()->notifyChangeGoldCurrent();
    EXPECT_EQ(text(r->attackerGoldNumLabel()), "0");
    challenger()->notifyChangeGoldCurrent();
    EXPECT_EQ(text(r->attackerGoldNumLabel()), std::to_string(challenger()->getGoldCurrent()));
    rules().setDefenserAvailableLootGold(123);
    EXPECT_EQ(text(r->defenderGoldNumLabel()), "123");
    challenger()->notifyBattleCountdown(75);
    EXPECT_FALSE(text(r->timeLabel()).empty());

    engine::layout::TimelinePlayer* player = engine::layout::timelines(r);
    ASSERT_NE(player, nullptr);
    // Stops whatever ran since the replay was entered. An empty name after the loop then proves
    // that the star counts 0 and 4 started no timeline, whereas 2 starts "star2".
    player->stop();
    for (int stars : {0, 4}) {
        challenger()->notifyBattleChangeStar(stars);
        EXPECT_EQ(player->running(), "") << stars;
    }
    challenger()->notifyBattleChangeStar(2);
    EXPECT_EQ(player->running(), "star2");
}

TEST_F(ReplayTest, TheEndOpensTheResultWithTheLootOfTheFillingAndLeavesBothVillages) {
    UIReplayLayer* r = replayHud();
    ASSERT_NE(r, nullptr);
    // The amounts the HUD noted when it was filled. They must be read before the replay ends and
    // are what the result screen is expected to receive, even though the rules hold only half the
    // gold by then.
    const uint32_t gold = r->keptGold(), elixir = r->keptElixir();
    rules().setDefenserAvailableLootGold(gold / 2);  // changed during the replay: not handed on
    // Set to a different rate first, so that the return to 60 frames a second at the end of the
    // replay can be seen.
    engine::Director::instance().setAnimationInterval(1.0 / 30.0);
    challenger()->notifyBattleEnd();
    EXPECT_DOUBLE_EQ(engine::Director::instance().animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(r->isVisible());
    // The HUD object outlives the replay, so it must let go of both villages before they are
    // removed; otherwise it would go on observing villages that no longer exist.
    EXPECT_FALSE(r->observesChallenger());
    EXPECT_FALSE(r->observesOpponent());
    EXPECT_EQ(logCount("game over"), 1u);
    auto* result = dynamic_cast<UIReplaySummaryLayer*>(hud()->childByTag(UIReplayLayer::kResultTag));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->zOrder(), UIReplayLayer::kResultZ);
    EXPECT_EQ(result->getGoldAvailable(), static_cast<int>(gold));
    EXPECT_EQ(result->getElixirAvailable(), static_cast<int>(elixir));

    clearSounds();
    host.step();
    fingers.tapNode(result->returnButton());
    host.step();
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    EXPECT_EQ(hud()->childByTag(UIReplayLayer::kResultTag), nullptr);
    host.advance(4.0);
    EXPECT_EQ(hud()->getCurrMode(), 0);
}

TEST_F(ReplayTest, ReturningBeforeTheEndLeavesBothVillagesAndTheNextReplayObservesItsOwn) {
    UIReplayLayer* r = replayHud();
    ASSERT_NE(r, nullptr);
    // Kept because the accessor returns null once the replay has been left. It may be used only
    // until the transition is over.
    Game::Village* a = challenger();
    fingers.tapNode(r->returnButton());
    host.step();
    EXPECT_EQ(logCount("return home"), 1u);
    EXPECT_FALSE(r->observesChallenger());
    EXPECT_FALSE(r->observesOpponent());
    // The village still exists at this point, but the HUD has stopped observing it. Its late end
    // must not open a result screen over the way home.
    a->notifyBattleEnd();
    EXPECT_EQ(logCount("game over"), 0u);
    EXPECT_EQ(hud()->childByTag(UIReplayLayer::kResultTag), nullptr);
    host.advance(4.0);
    EXPECT_EQ(hud()->getCurrMode(), 0);
    EXPECT_EQ(villages()->getChallengerVillage(), nullptr);

    // The next replay reuses the HUD on its own villages, the stars cleared.
    enterReplay(fixtureVillage(7, "Baker"), fixtureVillage(8, "Archer"));
    ASSERT_EQ(replayHud(), r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->observesChallenger());
    EXPECT_TRUE(r->observesOpponent());
    EXPECT_EQ(text(r->defenderNameLabel()), "Baker");
    EXPECT_EQ(text(r->attackerNameLabel()), "Archer");
    // The reset to "star0" matters because the same HUD is used again; stars from the previous
    // replay would otherwise still be showing.
    EXPECT_EQ(engine::layout::timelines(r)->lastCompleted(), "star0");
    challenger()->notifyBattleChangeProgress(12);
    EXPECT_EQ(text(r->percentageLabel()), "12 %");
}

TEST_F(ReplayTest, TheResultPassesTrophiesBetweenTheSidesAndEndsTheLootExactly) {
    struct Case {
        uint32_t stars;
        // The attacker's stakes: conquer applies with at least one star, defeat with none. The
        // defender receives the same amount with the opposite sign.
        int conquer, defeat;
        std::vector<std::string> defender, attacker;  // frame by frame, then kept
    };
    const Case cases[] = {
        {3, 12, -3, {"-1", "-2", "-11", "-12", "-12"}, {"1", "2", "11", "12", "12"}},
        {0, 12, -8, {"1", "2", "7", "8", "8"}, {"-1", "-2", "-7", "-8", "-8"}},
        {1, 0, 0, {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0"}},
    };
    rules().setAttackerLootGold(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conquer * (c.stars ? 1 : 0) + (c.stars ? 0 : c.defeat));
        rules().setAttackerStar(c.stars);
        rules().setTrophyStakes(c.conquer, c.defeat);
        UIReplaySummaryLayer* screen = openSummary();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->noStar(), c.stars == 0);
        EXPECT_EQ(text(screen->defenderPointLabel()), "0");
        const int goal = rules().getAttackerPoint();
        // Frames counted from the opening: the first two, the one before the goal, the goal and
        // one long after it. A goal of 12 gives 1, 2, 11, 12, 40 and one of -8 gives 1, 2, 7, 8,
        // 40. The lower limits 3 and 4 keep the list rising when the goal is 0.
        const int at[] = {1, 2, std::max(std::abs(goal) - 1, 3), std::max(std::abs(goal), 4), 40};
        int stepped = 0;
        for (size_t k = 0; k < 5; ++k) {
            // The list holds absolute frames, so only the distance from the previous check is
            // stepped.
            host.step(at[k] - stepped);
            stepped = at[k];
            EXPECT_EQ(text(screen->defenderPointLabel()), c.defender[k]) << "frame " << at[k];
            EXPECT_EQ(text(screen->attackerPointLabel()), c.attacker[k]) << "frame " << at[k];
        }
        EXPECT_FALSE(scheduled(screen, "updatePoint"));
        // 30 gold at 60 frames a second, one a frame: exactly 500 - 30 and 30.
        EXPECT_EQ(text(screen->defenderGoldNumLabel()), "470");
        EXPECT_EQ(text(screen->attackerGoldNumLabel()), "30");
        EXPECT_FALSE(scheduled(screen, "updateGold"));
        screen->removeFromParent();
    }
}

TEST_F(ReplayTest, TheResultPlacesItsStarsByCount) {
    struct Case {
        uint32_t stars;
        float scale;
        int shown;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0.2f, 1}, Case{2, 0.2f, 2}, Case{3, 0.18f, 3}}) {
        SCOPED_TRACE(c.stars);
        rules().setAttackerStar(c.stars);
        UIReplaySummaryLayer* screen = openSummary();
        ASSERT_NE(screen, nullptr);
        for (int n = 1; n <= 3; ++n) {
            engine::Sprite* frame = screen->starFrame(n);
            ASSERT_NE(frame, nullptr);
            // Only the first c.shown frames receive a star, one each; the remaining frames stay
            // empty. Three stars are drawn slightly smaller, at 0.18 instead of 0.2.
            ASSERT_EQ(frame->children().size(), n <= c.shown ? 1u : 0u) << n;
            if (n > c.shown) continue;
            engine::Node* star = frame->children()[0];
            EXPECT_FLOAT_EQ(star->scale(), c.scale);
            EXPECT_EQ(star->position(),
                      engine::Vec2(frame->contentSize().width / 2, frame->contentSize().height / 2));
        }
        screen->removeFromParent();
    }
}

TEST_F(ReplayTest, TheResultReadsTheSpentTroopsFromTheReplayedLog) {
    Game::BattleManager* battle = Game::BattleManager::getInstance();
    std::vector<std::array<int, 3>> troops = {{1, 2, 5}, {4, 1, 3}, {9, 3, 1}};
    // A type with no characters row at its level is left out.
    troops.push_back({12, 200, 2});
    ASSERT_EQ(Game::findCharacter(12, 200), nullptr);
    keepDefenceLog(41, troops);
    // The screen finds its record through the battle manager: the type selects the log, the id the
    // record in it. Both must be set, and the log kept, before the screen opens.
    battle->setReplayLogType(UIReplaySummaryLayer::kDefenceLog);
    battle->setReplayLogID(41);
    UIReplaySummaryLayer* screen = openSummary();
    ASSERT_NE(screen, nullptr);
    const std::vector<Item> items = spentItems(screen);
    ASSERT_EQ(items.size(), 3u);
    const engine::Size visible = engine::Director::instance().visibleSize();
    const char* captions[] = {"X5", "X3", "X1"};
    const int stars[] = {2, 1, 3};
    for (int k = 0; k < 3; ++k) {
        const Item& item = items[static_cast<size_t>(k)];
        // The row is laid out for four items before the one without a table row is dropped, so the
        // three drawn ones take places 0 to 2 and the last place stays empty.
        EXPECT_NEAR(item.at.x, centredX(visible.width, 4, k), 0.01f) << k;  // centred for the four counted
        EXPECT_NEAR(item.at.y, 0.35f * visible.height, 0.01f) << k;
        EXPECT_EQ(item.caption, captions[k]);
        EXPECT_EQ(item.stars, stars[k]);
    }
    screen->removeFromParent();

    // For this log type no record is found, so the screen reports it, draws no items and still
    // shows its caption.
    battle->setReplayLogType(3);  // another player's shared replay
    screen = openSummary();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(spentItems(screen).empty());
    EXPECT_EQ(logCount("replay other share record not found data"), 1u);
    EXPECT_EQ(text(screen->troopExpendedLabel()), Game::uiLabelFind("TROOP_EXPENDED"));
}

TEST_F(ReplayTest, TheResultShowsAFullNameWholeAndTheClansOfBothSides) {
    Game::Village* a = challenger();
    // The name fills the whole field, so reading it as a terminated string would run on into the
    // bytes behind it. The label must stop after 25 characters.
    std::memset(a->record().name, 'A', sizeof a->record().name);  // 25 bytes, no terminator
    a->clanRecord().id = 9;
    a->clanRecord().symbol = 7;
    std::strcpy(a->clanRecord().name, "Knights");
    // An id of 0 means no clan: the logo is hidden and the name stays empty, while the attacker's
    // side shows both.
    opponent()->clanRecord().id = 0;
    opponent()->clanRecord().name[0] = '\0';
    UIReplaySummaryLayer* screen = openSummary();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen->attackerNameLabel()), std::string(25, 'A'));
    EXPECT_TRUE(screen->attackerClanLogoSprite()->isVisible());
    EXPECT_EQ(screen->attackerClanLogoSprite()->displayFrame(), engine::spriteFrames().frameByName("34.png"));
    EXPECT_FLOAT_EQ(screen->attackerClanLogoSprite()->scale(), 0.5f);
    EXPECT_EQ(text(screen->attackerClanNameLabel()), "Knights");
    EXPECT_FALSE(screen->defenderClanLogoSprite()->isVisible());
    EXPECT_EQ(text(screen->defenderClanNameLabel()), "");
    EXPECT_EQ(text(screen->defenderNameLabel()), "Neighbour");
}

// ---- the visit ----

class VisitHudTest : public HudTest {
protected:
    Game::UIVisitLayer* visitHud() { return dynamic_cast<Game::UIVisitLayer*>(hud()->getModeUI(3)); }
    // Starts from a generated village and sets only the player values that the visit HUD displays,
    // so each check compares with a number chosen in the test.
    devserver::FixtureVillage visited(uint32_t seed, const std::string& name, uint8_t level, uint8_t gender,
                                      int trophies) {
        devserver::FixtureVillage v = fixtureVillage(seed, name);
        v.player.level = level;
        v.player.gender = gender;
        v.player.trophies = trophies;
        return v;
    }
};

TEST_F(VisitHudTest, AVisitShowsThePlayerAndItsBarAndASecondVisitItsOwn) {
    enterVisit(visited(5, "Farmer", 17, 2, 1234));
    Game::UIVisitLayer* v = visitHud();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(text(v->levelLabel()), "17");
    EXPECT_EQ(text(v->nameLabel()), "Farmer");
    EXPECT_EQ(text(v->cupNumLabel()), "1234");
    EXPECT_EQ(v->genderSprite()->displayFrame(), engine::spriteFrames().frameByName("girlIcon.png"));
    ASSERT_NE(v->getBuildingInfoLayer(), nullptr);
    EXPECT_EQ(v->childByTag(Game::BuildingInfoLayer::kTag), v->getBuildingInfoLayer());

    // An information window from the visit's bar closes back to it.
    Game::Building* hall = villages()->getPlayerVillage()->getBuilding(Game::kBuildingTownHall);
    ASSERT_NE(hall, nullptr);
    Game::VisitManager::getInstance()->showBuildingInfo(hall);
    host.advance(0.5);
    // Looks for the bar's button with tag 1, which opens the information window. If there were
    // none, nothing would be tapped and the assertion on the window below would fail.
    for (engine::Node* n : bar()->buttons())
        if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == 1) {
            fingers.tapNode(node->button());
            host.step();
        }
    ASSERT_NE(window(), nullptr);
    // The window's owner must hang below the visit HUD, so that closing it leads back to this bar
    // with the same building still selected.
    EXPECT_EQ(owner()->parent(), v);
    fingers.tapNode(window()->closeButton());
    host.advance(0.5);
    EXPECT_EQ(owner(), nullptr);
    EXPECT_TRUE(bar()->getIsShow());
    EXPECT_EQ(bar()->getBuilding(), hall);

    // Ends the first visit through the game manager and not by the button. That is why "return
    // home" is logged only once at the end, for the second visit.
    gm()->onEndVisit();
    host.advance(3.0);
    ASSERT_EQ(hud()->getCurrMode(), 0);
    // Gender 0 keeps the picture of the last visit.
    enterVisit(visited(6, "Smith", 8, 0, 77));
    ASSERT_EQ(visitHud(), v);
    EXPECT_EQ(text(v->levelLabel()), "8");
    EXPECT_EQ(text(v->nameLabel()), "Smith");
    EXPECT_EQ(text(v->cupNumLabel()), "77");
    EXPECT_EQ(v->genderSprite()->displayFrame(), engine::spriteFrames().frameByName("girlIcon.png"));
    // The icon node may be missing, which is as good as empty. Whatever is there must have been
    // cleared, because the building selected before belonged to the first village.
    if (engine::Node* icons = bar()->getIconNode()) {
        EXPECT_TRUE(icons->children().empty());
    }
    EXPECT_TRUE(bar()->buttons().empty());
    EXPECT_EQ(text(bar()->getBuildInfoLabel()), "");

    clearSounds();
    fingers.tapNode(v->returnButton());
    host.step();
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    EXPECT_EQ(logCount("return home"), 1u);
    host.advance(3.0);
    EXPECT_EQ(hud()->getCurrMode(), 0);
    EXPECT_EQ(villages()->getPlayerVillage(), nullptr);
}

}  // namespace
}  // namespace apptest
