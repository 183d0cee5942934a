// The quest list, the newbie quest dialogue, the prologue and the guide narrator over the started
// game: opened as the player opens them, driven by touches on the virtual clock, and the reward
// request checked on the wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GuideManager.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Guide/IntroduceLayer.h"
#include "UI/Guide/IntroduceStoryLayer.h"
#include "UI/MessageBox/UISetNameLayer.h"
#include "UI/Quest/UINewbieQuestLayer.h"
#include "UI/Quest/UIQuestLayer.h"
#include "UI/Quest/UIQuestPopups.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/layout/layout.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::BuildUILayer;
using Game::UINewbieQuestLayer;
using Game::UIQuestLayer;
using Record = protocol::quest_record_entry;

Record record(uint32_t id, uint32_t node, uint8_t type, int32_t progress, uint8_t claimed = 0,
              uint32_t sort = 0) {
    return Record{id, node, type, progress, claimed, sort};
}

villagetest::Bytes claimFrame(uint32_t id, uint32_t node) {
    villagetest::Bytes out{12, 0, 0x00, 0x07};
    for (uint32_t v : {id, node})
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

std::string frameOf(engine::Sprite* s) { return s && s->displayFrame() ? s->displayFrame()->name() : ""; }

// A quest table entry changed for one test and put back afterwards.
struct EntryChange {
    Game::QuestEntry* entry;
    Game::QuestEntry saved;
    explicit EntryChange(uint32_t id, uint32_t node) : entry(Game::findQuest(id, node)), saved(*entry) {}
    ~EntryChange() { *entry = saved; }
};

class QuestGuideTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        home()->setFinishGuide();
        requests->sent.clear();
    }
    void TearDown() override {
        Game::GameGuideManager::getInstance()->setGuideObserver(nullptr);
        Game::popupServices().hudMode = nullptr;
    }
    BuildUILayer* homeHud() { return dynamic_cast<BuildUILayer*>(hud()->getModeUI(0)); }
    void setQuests(std::vector<Record> quests) {
        home()->unserializeQuest(quests.data(), static_cast<uint32_t>(quests.size()));
        host.step();
    }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    void tapAt(engine::Vec2 p) {
        fingers.tap(p);
        host.step();
    }
    UIQuestLayer* questList() {
        return dynamic_cast<UIQuestLayer*>(homeHud()->childByTag(BuildUILayer::kListWindowTag));
    }
    UINewbieQuestLayer* newbie() {
        return dynamic_cast<UINewbieQuestLayer*>(homeHud()->childByTag(BuildUILayer::kNewbieQuestTag));
    }
    // The ids and nodes of a list's rows from the top.
    template <class Row>
    static std::vector<std::pair<uint32_t, uint32_t>> keys(const std::vector<engine::Node*>& rows) {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (engine::Node* n : rows)
            if (auto* r = dynamic_cast<Row*>(n)) out.emplace_back(r->getQID(), r->getQNode());
        return out;
    }
};

TEST_F(QuestGuideTest, TheListOrderIsCompleteFirstThenRatioThenSortValueAndTotal) {
    EntryChange zero(203, 1);
    zero.entry->QConditionNumber = 0;
    // Daily 101 needs 3, 102 needs 20, 103 needs 5; main 201/1 needs 2, 202/1 needs 10000.
    const std::vector<Record> given = {
        record(102, 1, 1, 10, 0, 50),    // ratio 0.5
        record(101, 1, 1, 3, 0, 1),      // complete
        record(201, 1, 3, 2, 1, 90),     // complete but claimed: among the others by ratio 1
        record(103, 1, 1, 5, 0, 9),      // complete, larger sort value
        record(202, 1, 3, 9000, 0, 70),  // ratio 0.9
        record(203, 1, 3, 0, 0, 5),      // a zero target: complete, ratio 1
        record(999, 1, 1, 40, 0, 99),    // no quest entry: incomplete, ratio 0
    };
    const std::vector<uint32_t> expected = {103, 203, 101, 201, 202, 102, 999};
    std::vector<Record> order = given;
    std::sort(order.begin(), order.end(), Game::quest_sort);
    std::vector<uint32_t> ids;
    for (const Record& r : order) ids.push_back(uint32_t{r.id});
    EXPECT_EQ(ids, expected);
    // Every starting order gives the same list.
    std::vector<Record> shuffled = given;
    for (int i = 0; i < 20; ++i) {
        std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
        std::swap(shuffled[i % shuffled.size()], shuffled[(i * 5 + 1) % shuffled.size()]);
        std::vector<Record> again = shuffled;
        std::sort(again.begin(), again.end(), Game::quest_sort);
        std::vector<uint32_t> againIds;
        for (const Record& r : again) againIds.push_back(uint32_t{r.id});
        EXPECT_EQ(againIds, expected);
    }
    EXPECT_EQ(Game::questRatio(7, 0), 1.0);
    EXPECT_EQ(Game::questRatio(-4, 8), -0.5);
}

TEST_F(QuestGuideTest, TheQuestButtonOpensTheListWithItsRowsStarsBarsAndBadges) {
    setQuests({record(101, 1, 1, 12, 0, 1),      // daily, "12 / 10" after the target change below
               record(102, 1, 1, 20, 1, 2),      // daily, claimed: not listed
               record(103, 1, 1, -3, 0, 3),      // daily, negative progress
               record(203, 2, 3, 1, 0, 4),       // main at node 2, not done: one star
               record(202, 3, 3, 200000, 0, 5),  // main at node 3, done: three stars, no bar
               record(201, 1, 3, 1, 1, 6),       // main, claimed: still listed
               record(999, 1, 3, 0, 0, 7)});     // no quest entry: left out
    EntryChange ten(101, 1);
    ten.entry->QConditionNumber = 10;
    BuildUILayer* h = homeHud();
    tap(h->questButton());
    UIQuestLayer* w = questList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->zOrder(), 2);
    EXPECT_EQ(h->openQuestList(), w);
    EXPECT_EQ(w->currentTab(), 1);
    EXPECT_FALSE(w->tabItem(1)->isEnabled());
    EXPECT_TRUE(w->tabItem(2)->isEnabled());
    EXPECT_FALSE(w->built(2));

    // Daily: complete 101 first, then 103; the claimed 102 is not listed.
    auto daily = w->rows(1);
    EXPECT_EQ(keys<Game::UIQuestDailyItemLayer>(daily),
              (std::vector<std::pair<uint32_t, uint32_t>>{{101, 1}, {103, 1}}));
    auto* full = dynamic_cast<Game::UIQuestDailyItemLayer*>(daily[0]);
    EXPECT_EQ(full->text("progressNumber")->string(), "12 / 10");
    EXPECT_FLOAT_EQ(full->progressBar()->scaleX(), 1.0f);
    EXPECT_TRUE(full->claimButton()->isVisible());
    EXPECT_FALSE(full->accomplishedSprite()->isVisible());
    EXPECT_EQ(full->text("questName")->string(), Game::findQuest(101, 1)->getName());
    EXPECT_EQ(full->text("rewardLabel")->string(), Game::uiLabelFind("REWARD"));
    EXPECT_EQ(full->text("rewardNum1")->string(), "5 x");  // 5 gems
    EXPECT_EQ(frameOf(full->rewardSprite(1)), "icon_gem.png");
    auto* empty = dynamic_cast<Game::UIQuestDailyItemLayer*>(daily[1]);
    EXPECT_EQ(empty->text("progressNumber")->string(), "-3 / 5");
    EXPECT_FLOAT_EQ(empty->progressBar()->scaleX(), 0.0f);
    EXPECT_FALSE(empty->claimButton()->isVisible());
    EXPECT_FALSE(empty->accomplishedSprite()->isVisible());

    // Badges: one claimable daily quest (101), one main (202).
    EXPECT_TRUE(w->badge(1)->isVisible());
    EXPECT_EQ(w->badgeLabel(1)->string(), "1");
    EXPECT_TRUE(w->badge(2)->isVisible());
    EXPECT_EQ(w->badgeLabel(2)->string(), "1");

    // The main tab: built once, the daily list parked; back again rebuilds nothing.
    w->onTabMain(nullptr);
    EXPECT_EQ(w->currentTab(), 2);
    EXPECT_EQ(w->list(1)->position(), w->parkingPoint());
    auto main = w->rows(2);
    EXPECT_EQ(keys<Game::UIQuestMainItemLayer>(main),
              (std::vector<std::pair<uint32_t, uint32_t>>{{202, 3}, {201, 1}, {203, 2}}));
    auto* three = dynamic_cast<Game::UIQuestMainItemLayer*>(main[0]);
    EXPECT_EQ(three->starsShown(), 3);
    EXPECT_FALSE(three->blankBar()->isVisible());
    auto* one = dynamic_cast<Game::UIQuestMainItemLayer*>(main[2]);
    EXPECT_EQ(one->starsShown(), 1);
    EXPECT_TRUE(one->blankBar()->isVisible());
    EXPECT_FALSE(dynamic_cast<Game::UIQuestMainItemLayer*>(main[1])->claimButton()->isVisible());
    w->onTabDaily(nullptr);
    w->onTabMain(nullptr);
    w->onTabDaily(nullptr);
    EXPECT_EQ(w->builds(1), 1);
    EXPECT_EQ(w->builds(2), 1);
    EXPECT_EQ(w->list(1)->position(), w->listPosition());
    EXPECT_EQ(w->list(2)->position(), w->parkingPoint());
}

TEST_F(QuestGuideTest, OnlyClaimableDailyQuestsBadgeTheDailyTab) {
    setQuests({record(101, 1, 1, 3), record(102, 1, 1, 20), record(103, 1, 1, 5), record(201, 1, 3, 0)});
    tap(homeHud()->questButton());
    UIQuestLayer* w = questList();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->badge(1)->isVisible());
    EXPECT_EQ(w->badgeLabel(1)->string(), "3");
    EXPECT_FALSE(w->badge(2)->isVisible());
    w->removeFromParent();
    setQuests({record(101, 1, 1, 0), record(201, 1, 3, 0)});
    tap(homeHud()->questButton());
    ASSERT_NE(questList(), nullptr);
    EXPECT_FALSE(questList()->badge(1)->isVisible());
    EXPECT_FALSE(questList()->badge(2)->isVisible());
}

TEST_F(QuestGuideTest, AClaimSendsTheRewardRequestAndBothClosePathsRecountTheHudBadge) {
    setQuests({record(101, 1, 1, 3), record(102, 1, 1, 20), record(201, 1, 3, 2)});
    BuildUILayer* h = homeHud();
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path == 0 ? "close button" : "outside touch");
        tap(h->questButton());
        UIQuestLayer* w = questList();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(h->questBadge()->isVisible());  // the button hides it while the list is open
        if (path == 0) {
            auto* row = dynamic_cast<Game::UIQuestDailyItemLayer*>(w->rows(1)[0]);
            ASSERT_NE(row, nullptr);
            const uint32_t id = row->getQID();
            requests->sent.clear();
            tap(row->claimButton());
            ASSERT_EQ(requests->sent.size(), 1u);
            EXPECT_EQ(requests->sent[0], claimFrame(id, 1));
            EXPECT_FALSE(row->claimButton()->isVisible());
            EXPECT_TRUE(row->accomplishedSprite()->isVisible());
            tap(w->closeButton());
        } else {
            const engine::Vec2 o = engine::Director::instance().visibleOrigin();
            tapAt(o + engine::Vec2(3, 3));
        }
        EXPECT_EQ(questList(), nullptr);
        EXPECT_EQ(h->openQuestList(), nullptr);
        EXPECT_TRUE(h->questBadge()->isVisible());
        EXPECT_EQ(h->questBadgeLabel()->string(), "3");
    }
}

// ---- the prologue ----

struct RecordingGuide : Game::IGuideObserver {
    std::vector<uint32_t> shown;
    void showGuideWithStep(uint32_t step) override { shown.push_back(step); }
};

TEST_F(QuestGuideTest, ThePrologueTurnsItsPagesOnTouchesAfterItsPresentation) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    guide->setInGuideState(true);
    guide->setNowGuideStep(1);
    RecordingGuide observer;
    guide->setGuideObserver(&observer);
    Game::IntroduceStoryLayer* story = Game::IntroduceStoryLayer::initIntroduceStroyLayer();
    ASSERT_NE(story, nullptr);
    scene()->addChild(story, 10);
    host.step();
    const engine::Vec2 middle = engine::Director::instance().visibleOrigin() + engine::Vec2(300, 300);
    tapAt(middle);  // before "present" ends: nothing
    EXPECT_EQ(story->page(), 1);
    EXPECT_EQ(story->dialogueLabel()->string(), "");
    host.advance(1.1);
    EXPECT_TRUE(story->touchAccepted());
    EXPECT_EQ(story->dialogueLabel()->string(), Game::uiLabelFind("INTRODUCE_STORY_CONTENT_ONE"));
    tapAt(middle);  // "leftspeak" runs
    EXPECT_EQ(story->page(), 2);
    host.advance(0.2);
    tapAt(middle);  // during "leftspeak": the page turns at once, "rightspeak" runs
    EXPECT_EQ(story->page(), 3);
    host.advance(0.7);
    EXPECT_EQ(story->dialogueLabel()->string(), Game::uiLabelFind("INTRODUCE_STORY_CONTENT_THREE"));
    tapAt(middle);
    host.advance(0.7);
    EXPECT_EQ(story->dialogueLabel()->string(), Game::uiLabelFind("INTRODUCE_STORY_CONTENT_FOUR"));
    engine::RefPtr<Game::IntroduceStoryLayer> keep(story);
    tapAt(middle);  // the fourth: "disappear"
    EXPECT_FALSE(story->touchAccepted());
    EXPECT_FALSE(story->dialogueLabel()->isVisible());
    EXPECT_TRUE(observer.shown.empty());
    host.advance(0.9);
    EXPECT_EQ(story->parent(), nullptr);
    EXPECT_EQ(observer.shown, std::vector<uint32_t>{2});
    EXPECT_EQ(guide->getNowGuideStep(), 2u);
}

// ---- the narrator ----

class NarratorTest : public QuestGuideTest {
protected:
    void SetUp() override {
        QuestGuideTest::SetUp();
        if (HasFatalFailure()) return;
        guide = Game::GameGuideManager::getInstance();
        guide->setInGuideState(true);
        narrator = Game::IntroduceLayer::create();
        ASSERT_NE(narrator, nullptr);
        scene()->addChild(narrator, 4);
        guide->setGuideObserver(narrator);
        host.step();
    }
    void show(uint32_t step) {
        guide->setNowGuideStep(step);
        narrator->showGuideWithStep(step);
        host.step();
    }
    engine::Vec2 middle() const {
        return engine::Director::instance().visibleOrigin() + engine::Vec2(500, 400);
    }
    Game::GameGuideManager* guide = nullptr;
    Game::IntroduceLayer* narrator = nullptr;
};

TEST_F(NarratorTest, EachStepShowsItsWordsAndHighlightsTheHudAfterItsDelay) {
    BuildUILayer* h = homeHud();
    struct Case {
        uint32_t step;
        const char* words;
        float delay;  // 0: no highlight
        engine::Node* (*shown)(BuildUILayer*);
    };
    const auto shop = +[](BuildUILayer* b) -> engine::Node* { return b->shopButton(); };
    const auto attack = +[](BuildUILayer* b) -> engine::Node* { return b->attackButton(); };
    for (const Case& c :
         {Case{3, "GUIDE_CONTENT_BUILDBARRACK", 1.0f, shop}, Case{7, "GUIDE_CONTENT_BUILDCANNON", 1.6f, shop},
          Case{8, "GUIDE_CONTENT_BUILDHUT", 1.6f, shop}, Case{5, "GUIDE_CONTENT_ATTACKONE", 1.6f, attack}}) {
        SCOPED_TRACE(c.words);
        h->hideAllButtonAndUserInfoNode();
        show(c.step);
        EXPECT_EQ(narrator->words()->string(), Game::uiLabelFind(c.words));
        EXPECT_TRUE(narrator->onScreen() || c.step != 3);
        host.advance(c.delay - 0.1f);
        EXPECT_FALSE(c.shown(h)->isVisible());
        host.advance(0.2f);
        EXPECT_TRUE(c.shown(h)->isVisible());
        EXPECT_TRUE(narrator->onCheckIsMovingEnd());
    }
    // After step 5 the attack button moves the narrator out and undoes the mirroring.
    EXPECT_TRUE(narrator->character()->isFlipX());
    narrator->onAttackButtonSelected();
    EXPECT_FALSE(narrator->onScreen());
    EXPECT_FALSE(narrator->character()->isFlipX());
    EXPECT_FLOAT_EQ(narrator->character()->position().x, -narrator->character()->contentSize().width);
    // A step between 10 and 19 records the step and clears the bubble flag only.
    show(12);
    EXPECT_EQ(narrator->shownStep(), 12u);
    EXPECT_FALSE(narrator->onCheckIsMovingEnd());
}

TEST_F(NarratorTest, StepTwoIgnoresTouchesDuringThePopAndStartsItsSequenceOnce) {
    BuildUILayer* h = homeHud();
    show(2);
    EXPECT_FALSE(h->shopButton()->isVisible());
    EXPECT_FALSE(h->userInfoNode()->isVisible());
    host.advance(1.1);  // the slide has ended, the bubble pops
    tapAt(middle());
    EXPECT_FALSE(narrator->busy());
    host.advance(0.5);
    ASSERT_TRUE(narrator->onCheckIsMovingEnd());
    tapAt(middle());
    EXPECT_TRUE(narrator->busy());
    tapAt(middle());  // a second touch while the sequence runs does nothing more
    host.advance(0.4);
    EXPECT_EQ(guide->getNowGuideStep(), 3u);
    EXPECT_EQ(narrator->shownStep(), 3u);
    EXPECT_FALSE(narrator->swallowsTouches());
    EXPECT_FALSE(narrator->busy());
}

TEST_F(NarratorTest, StepSixOpensTheSetNameDialogOnceAndStepTwentyEndsTheGuide) {
    BuildUILayer* h = homeHud();
    show(6);
    host.advance(1.5);
    tapAt(middle());
    host.advance(0.4);
    ASSERT_NE(narrator->nameWindow(), nullptr);
    EXPECT_EQ(narrator->nameWindow()->zOrder(), 4);
    // Back in view, another touch makes no second dialog.
    narrator->nameWindow()->removeFromParent();
    show(6);
    host.advance(1.5);
    tapAt(middle());
    host.advance(0.4);
    EXPECT_EQ(narrator->nameWindow(), nullptr);

    show(7);  // the step after the name clears the busy flag
    engine::RefPtr<Game::IntroduceLayer> keep(narrator);
    show(20);
    EXPECT_EQ(narrator->words()->string(), Game::uiLabelFind("GUIDE_CONTENT_FINISH"));
    host.advance(1.5);
    tapAt(middle());
    host.advance(0.5);
    EXPECT_EQ(narrator->parent(), nullptr);
    EXPECT_TRUE(engine::test::findAllOf<Game::IntroduceLayer>(scene()).empty());
    for (engine::Node* n :
         {static_cast<engine::Node*>(h->shopButton()), static_cast<engine::Node*>(h->attackButton()),
          h->userInfoNode(), static_cast<engine::Node*>(h->activityButton())})
        EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(h->guideArrow(), nullptr);
    EXPECT_EQ(guide->getGuideObserver(), nullptr);
}

// ---- the newbie quest dialogue ----

class NewbieDialogueTest : public QuestGuideTest {
protected:
    // Newbie quest 1 at `node` with its progress: node 5 tells story 2 (three steps).
    void openNewbie(uint32_t node, int32_t progress) {
        setQuests({record(1, node, protocol::kNewbieQuest, progress)});
        while (engine::Node* w = homeHud()->childByTag(BuildUILayer::kNewbieQuestTag)) w->removeFromParent();
        tap(homeHud()->questButton());
    }
    void touch() { tapAt(engine::Director::instance().visibleOrigin() + engine::Vec2(400, 300)); }
};

TEST_F(NewbieDialogueTest, AThreeStepStoryTurnsToTheAcceptPageOnTheThirdTouch) {
    openNewbie(5, 0);
    UINewbieQuestLayer* w = newbie();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getInitMode(), Game::kInitModeStory);
    EXPECT_EQ(w->stepCount(), 3);
    EXPECT_EQ(w->leftCode(), 1);   // spirite
    EXPECT_EQ(w->rightCode(), 4);  // kotamir
    EXPECT_FALSE(w->questNode()->isVisible());
    touch();  // still presenting: ignored
    EXPECT_EQ(w->step(), 1);
    host.advance(0.5);
    EXPECT_TRUE(w->text("multiLineLabel")->isVisible());
    EXPECT_TRUE(w->button("skipButton")->isVisible());
    engine::layout::TimelinePlayer* player = engine::layout::timelines(w);
    EXPECT_EQ(player->running(), "rightspeak");  // kotamir speaks first, on the right
    touch();
    EXPECT_EQ(w->step(), 2);
    EXPECT_EQ(w->phase(), 0);  // the same portraits: no change
    EXPECT_EQ(player->running(), "leftspeak");
    EXPECT_EQ(w->text("multiLineLabel")->string(), Game::findStory(2, 2)->QDialogueContent);
    touch();
    EXPECT_EQ(w->step(), 3);
    touch();
    // The story is over: kotamir stands on the right, so both leave and the narrator enters there.
    EXPECT_EQ(w->getInitMode(), Game::kInitModeAccept);
    EXPECT_EQ(w->phase(), 1);
    EXPECT_EQ(player->running(), "bothdisappear");
    host.advance(0.8);
    EXPECT_EQ(w->rightCode(), 1);
    EXPECT_LT(w->sprite("rightSprite")->scaleX(), 0);
    EXPECT_FALSE(w->sprite("leftSprite")->isVisible());
    EXPECT_TRUE(w->questNode()->isVisible());
    EXPECT_FALSE(w->button("skipButton")->isVisible());
    EXPECT_EQ(w->text("titleLabel")->string(), Game::findQuest(1, 5)->getName());
}

TEST_F(NewbieDialogueTest, SkipReachesTheAcceptPageFromAnyStep) {
    for (int touches = 0; touches < 3; ++touches) {
        SCOPED_TRACE(touches);
        openNewbie(5, 0);
        UINewbieQuestLayer* w = newbie();
        ASSERT_NE(w, nullptr);
        host.advance(0.5);
        for (int i = 0; i < touches; ++i) touch();
        tap(w->button("skipButton"));
        EXPECT_EQ(w->getInitMode(), Game::kInitModeAccept);
        EXPECT_EQ(w->step(), 4);
        host.advance(0.8);
        EXPECT_TRUE(w->questNode()->isVisible());
    }
}

TEST_F(NewbieDialogueTest, AcceptingABarrackQuestSelectsABarrackAndStartsTheQuestGuide) {
    EntryChange barrack(1, 4);
    barrack.entry->QBuildingType = Game::kBuildingBarrack;
    openNewbie(4, 0);
    UINewbieQuestLayer* w = newbie();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getInitMode(), Game::kInitModeAccept);
    EXPECT_EQ(w->text("rewardNumLabel1")->string(), "2000X");
    tap(w->button("questButton"));
    Game::Building* selected = Game::BuildManager::getInstance()->getSelectedBuilding();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getType(), Game::kBuildingBarrack);
    EXPECT_EQ(Game::GuideManager::getInstance()->guidePositions(), barrack.entry->Steps);
    EXPECT_TRUE(w->closing());
    host.advance(0.5);
    EXPECT_EQ(newbie(), nullptr);
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(NewbieDialogueTest, TheClaimPageSendsTheRequestOnlyAfterItsCloseAnimation) {
    openNewbie(1, 1);  // a gold mine built: the step is done
    UINewbieQuestLayer* w = newbie();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getInitMode(), Game::kInitModeClaim);
    engine::RefPtr<UINewbieQuestLayer> keep(w);
    requests->sent.clear();
    tap(w->button("questButton"));
    EXPECT_TRUE(requests->sent.empty());
    host.advance(0.2);
    EXPECT_TRUE(requests->sent.empty());
    host.advance(0.2);
    ASSERT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(requests->sent[0], claimFrame(1, 1));
    EXPECT_EQ(w->parent(), nullptr);

    openNewbie(1, 1);
    requests->sent.clear();
    tap(newbie()->button("closeButton"));
    host.advance(0.5);
    EXPECT_EQ(newbie(), nullptr);
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(NewbieDialogueTest, RewardsShowTheirPictureAndCount) {
    auto* sprite = engine::Sprite::createWithFrameName("icon_gold.png");
    auto* label = engine::TextLabel::create("", "main.ttf", 20);
    scene()->addChild(sprite);
    scene()->addChild(label);
    UINewbieQuestLayer::setReward(5, 5, 1, sprite, label);
    const Game::CharacterEntry* troop = Game::findCharacter(5, 1);
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(frameOf(sprite), troop->IconExportName);
    EXPECT_FLOAT_EQ(sprite->scaleX(), 0.7f);
    EXPECT_EQ(label->string(), "5X");
    UINewbieQuestLayer::setReward(101, 300, 0, sprite, label);
    EXPECT_EQ(frameOf(sprite), "icon_elixir.png");
    EXPECT_FLOAT_EQ(sprite->scaleX(), 0.8f);
    UINewbieQuestLayer::setReward(77, 3, 0, sprite, label);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(label->string(), "");
}

// ---- the two pop-ups nothing opens ----

TEST_F(NewbieDialogueTest, TheClaimWindowClaimsOnceAfterItsCloseAndItsCloseButtonRemovesItOnce) {
    setQuests({record(1, 1, protocol::kNewbieQuest, 1)});
    Record quest = record(1, 1, protocol::kNewbieQuest, 1);
    Game::UIQuestClaimLayer* w = Game::UIQuestClaimLayer::initUIQuestClaimLayer(quest);
    ASSERT_NE(w, nullptr);
    homeHud()->addChild(w, 2);
    host.advance(0.4);
    EXPECT_EQ(w->text("titleLabel")->string(), Game::uiLabelFind("QUEST_REWARD"));
    EXPECT_EQ(w->text("rewardNumLabel1")->string(), "500X");
    EXPECT_NE(engine::animations().byName(Game::UIQuestClaimLayer::kAnimation), nullptr);
    engine::RefPtr<Game::UIQuestClaimLayer> keep(w);
    requests->sent.clear();
    tap(w->claimButton());
    w->onClaim(nullptr, engine::ui::ControlEvent::TouchUpInside);  // a second press: nothing more
    EXPECT_TRUE(requests->sent.empty());
    host.advance(0.3);
    EXPECT_EQ(requests->sent, std::vector<villagetest::Bytes>{claimFrame(1, 1)});
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(engine::animations().byName(Game::UIQuestClaimLayer::kAnimation), nullptr);

    Game::UIQuestClaimLayer* again = Game::UIQuestClaimLayer::initUIQuestClaimLayer(quest);
    ASSERT_NE(again, nullptr);
    homeHud()->addChild(again, 2);
    host.step();
    engine::RefPtr<Game::UIQuestClaimLayer> keepAgain(again);
    requests->sent.clear();
    tap(again->closeButton());
    EXPECT_EQ(again->parent(), nullptr);
    host.advance(0.5);
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(NewbieDialogueTest, TheAcceptWindowShowsTheChainStepAndAcceptsLikeTheDialogue) {
    EntryChange barrack(1, 2);
    barrack.entry->QBuildingType = Game::kBuildingBarrack;
    Record quest = record(1, 2, protocol::kNewbieQuest, 0);
    Game::UIQuestAcceptLayer* w = Game::UIQuestAcceptLayer::initUIQuestAcceptLayer(quest);
    ASSERT_NE(w, nullptr);
    homeHud()->addChild(w, 2);
    host.advance(0.4);
    EXPECT_EQ(
        w->text("titleLabel")->string(),
        Game::formatText("%s (%d/%d)", Game::findQuest(1, 2)->getName(), 2, home()->getQuestMaxNode(1)));
    EXPECT_FALSE(w->shadowSprite()->isVisible());  // the quest has its icon
    engine::RefPtr<Game::UIQuestAcceptLayer> keep(w);
    tap(w->acceptButton());
    Game::Building* selected = Game::BuildManager::getInstance()->getSelectedBuilding();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getType(), Game::kBuildingBarrack);
    host.advance(0.3);
    EXPECT_EQ(w->parent(), nullptr);
}

}  // namespace
}  // namespace apptest
