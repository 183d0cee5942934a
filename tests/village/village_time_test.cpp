// The home village in whole seconds (the tick, the local notifications) and what it does once
// per login (obstacles grown while away, builders and farmers).
#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "DataManager/CharacterTable.h"
#include "Village/Battle/Battle.h"
#include "Village/Hero/Hero.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Unit/IUnitObserver.h"
#include "Village/Unit/WorkerUnits.h"
#include "Village/VillageTimeFrame.h"
#include "Village/VillageTimeWork.h"
#include "engine/log.h"
#include "village_fixture.h"

namespace villagetest {
namespace {

// What the tick and the frames asked of the queues and the heroes, one text per call; a
// barrack's queue seconds are set by the test.
class RecordingWork final : public Game::VillageTimeWork {
public:
    // Registers itself as the global work port for the life of the object. The destructor sets the
    // port to null rather than to an earlier one, so a test keeps a single recorder and declares
    // it before the first update it wants to record.
    RecordingWork() { Game::setVillageTimeWork(this); }
    ~RecordingWork() override { Game::setVillageTimeWork(nullptr); }
    void troopTrainUpdate(Game::Building& b, unsigned s) override { add("train", b, s); }
    // Brewing receives float seconds; they are cut to whole seconds here so that the text has the
    // same form as the other entries.
    void spellTrainUpdate(Game::Building& b, float s) override { add("brew", b, static_cast<unsigned>(s)); }
    void troopResearchUpdate(Game::Building& b, unsigned s) override { add("troop research", b, s); }
    void spellResearchUpdate(Game::Building& b, unsigned s) override { add("spell research", b, s); }
    // A barrack without an entry in queueSeconds counts as having nothing in training, so a test
    // lists just the barracks it cares about.
    unsigned troopTrainTotalSeconds(const Game::Building& b) override {
        auto it = queueSeconds.find(b.getId());
        return it == queueSeconds.end() ? 0 : it->second;
    }
    // The number in the text is the hero type's enum value, so kHeroPavoLoSet is recorded as "heal
    // 1" and kHeroDoRuVen as "heal 3".
    void heroUpdateForResume(Game::Hero& h) override {
        calls.push_back("heal " + std::to_string(static_cast<int>(h.getType())));
    }
    void troopTrainQueue(Game::Building& b) override {
        calls.push_back("queue " + std::to_string(b.getId()));
    }
    void cannonAtHome(Game::Building& b) override { calls.push_back("cannon " + std::to_string(b.getId())); }
    // Only the third hero has a view.
    bool heroHasView(const Game::Hero& h) override { return h.getType() == Game::kHeroDoRuVen; }
    // The frame time is dropped from the text, which keeps the expected strings free of float
    // formatting.
    void heroUpdateStateForBuild(Game::Hero& h, float) override {
        calls.push_back("hero " + std::to_string(static_cast<int>(h.getType())));
    }

    // Tests compare the whole list, so the order of the calls is checked as well as their
    // presence.
    std::vector<std::string> calls;
    // Keyed by building id, in seconds.
    std::map<unsigned short, unsigned> queueSeconds;

private:
    void add(const char* what, const Game::Building& b, unsigned s) {
        calls.push_back(std::string(what) + " " + std::to_string(b.getId()) + " " + std::to_string(s));
    }
};

class NotificationRecorder final : public Game::VillagePlatformPort {
public:
    NotificationRecorder() { Game::setVillagePlatform(this); }
    ~NotificationRecorder() override { Game::setVillagePlatform(nullptr); }
    // Delay first, then the finished text, so one string checks both the schedule and the label
    // formatting.
    void registerLocalNotification(int seconds, const std::string& text) override {
        calls.push_back(std::to_string(seconds) + " " + text);
    }
    void unregisterLocalNotification() override { calls.push_back("cancel all"); }
    // Obstacle growth is counted and other events are ignored; the text and number passed along
    // are not checked.
    void reportEvent(Event event, const char*, int) override {
        if (event == Event::ObstacleGrow) ++grown;
    }
    std::vector<std::string> calls;
    int grown = 0;
};

class ShieldObserver final : public Game::IVillageObserver {
public:
    // Stores the pair in the order of the parameters, the current value first.
    void onChangeShieldTime(int now, int previous) override { seen.emplace_back(now, previous); }
    std::vector<std::pair<int, int>> seen;
};

// What the unit factory was asked for.
class UnitViews final : public Game::IUnitSpriteDelegate {
public:
    // Hands out a pointer to the element just added. Adding to the end of a deque leaves
    // references to its elements valid, so earlier observers stay usable as more units ask for
    // views; a vector could move them.
    Game::IUnitObserver* loadUnitSprite(Game::UnitType type, int, const engine::Vec2&, float, bool) override {
        views.emplace_back();
        types.push_back(type);
        return &views.back();
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    std::deque<Game::IUnitObserver> views;  // stable addresses
    std::vector<Game::UnitType> types;
};

// The scene shows the home village (where the workers look for their targets).
class HomeInScene final : public Game::GameManagerQuestions {
public:
    // Reads the global at each call, so the answer follows whatever homeVillage points to at that
    // moment.
    Game::Village* villageInScene() const override { return Game::homeVillage; }
};

class VillageTimeTest : public VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        // Column names, column types and two filler rows come before the data. The barbarian,
        // builder and farmer rows let units of those types be created; the farmer test purges this
        // table to see what happens without them.
        writeRes("CSV/characters.csv",
                 "TID,Level,Hitpoints,Speed,AttackRange,AttackSpeed,Damage\n"
                 "string,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BARBARIAN,1,400,200,40,1000,10\nTID_BUILDER,1,100,300,40,1000,0\n"
                 "TID_FARMER,1,100,200,40,1000,0\n");
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        // The ids 1 and 3 are the values of the two hero types used below, each with a row for
        // level 1.
        writeRes("CSV/hero.csv", "Id,Level,Maxhp\nint,int,int\nfixture\nfixture\n1,1,1000\n3,1,800\n");
        ASSERT_TRUE(Game::loadHeroTable("CSV"));
        // Every key in kKeys is given itself as its label. The notification keys get real texts
        // instead, because the pause test checks how level and name are filled in: "level %d %s
        // ready" becomes "level 2 cannon ready".
        std::string xml = "<labels><language name=\"Chinese\">";
        for (const char* key : kKeys) xml += std::string("<node key=\"") + key + "\" value=\"" + key + "\"/>";
        xml +=
            "<node key=\"NOTIFICATION_FINISH_BUILDING_UPGRADE\" value=\"level %d %s ready\"/>"
            "<node key=\"NOTIFICATION_FINISH_TRAIN_TROOP\" value=\"troops ready\"/>"
            "<node key=\"NOTIFICATION_ONE_DAY\" value=\"come back\"/></language></labels>";
        ASSERT_TRUE(Game::uiLabelInitFromText(xml));
        // Two builders, both free. Each call of busy() takes one, so the idle count drops below
        // two until the work finishes.
        home.record().totalBuilder = 2;
        home.record().idleBuilder = 2;
        Game::setGameManagerQuestions(&inScene);
    }
    void TearDown() override {
        // The global pointer is dropped while inScene still exists, and the base teardown runs
        // last, mirroring the order in SetUp.
        Game::setGameManagerQuestions(nullptr);
        Game::purgeCharacterTable();
        Game::purgeHeroTable();
        VillageTest::TearDown();
    }

    // A running construction (level 0) or upgrade with `left` seconds, holding a builder.
    Game::Building* busy(Game::BuildingType type, int x, int y, unsigned left, bool construction = false) {
        // Level 0 marks a building under construction; an upgrade starts from level 1 and needs
        // the upgrade tag as well. Either way, finishing raises the level by one.
        Game::Building* b = add(type, x, y, construction ? 0 : 1);
        if (!construction) b->setUpgradeTag(true);
        b->setUpgradeCountdown(left);
        // Keeps the idle count consistent with the running work, so that tests can check that
        // finishing gives the builder back.
        home.allocateBuilder();
        return b;
    }
    std::vector<Bytes> sentWithId(uint16_t id) const {
        std::vector<Bytes> out;
        // Bytes 2 and 3 hold the message id, low byte first: 0x0C, 0x01 reads as 0x010C. Frames
        // shorter than the four header bytes are skipped before those bytes are read.
        for (const Bytes& f : sink.sent)
            if (f.size() >= 4 && (f[2] | f[3] << 8) == id) out.push_back(f);
        return out;
    }
    HomeInScene inScene;

    // The first two bytes are the length of the whole frame, low byte first: two for the length,
    // two for the id 0x010C and two for the building id make 6.
    static Bytes finishFrame(uint16_t building) {
        return {6, 0, 0x0C, 0x01, static_cast<uint8_t>(building), static_cast<uint8_t>(building >> 8)};
    }
    // The obstacles of the village as (type, tile x, tile y), in id order.
    std::vector<std::vector<int>> obstacleCells(const Game::Village& v) const {
        std::vector<std::vector<int>> cells;
        for (const auto& [id, o] : v.obstacles())
            cells.push_back({o->getType(), o->getTilePos().x, o->getTilePos().y});
        return cells;
    }
    // Away for `seconds` before now.
    void awayFor(Game::Village& v, uint32_t seconds) { v.record().logoutTime = Game::nowtime() - seconds; }
};

TEST_F(VillageTimeTest, AnUpgradeWithThreeSecondsLeftFinishesInAFiveSecondTickAndFreesItsBuilder) {
    Game::Building* hut = add(Game::kBuildingBuilderHut, 10, 10);
    Game::Building* cannon = busy(Game::kBuildingCannon, 0, 0, 3);
    // Comes after the hut and the running upgrade, because the unit is tied to both: the lookups
    // below find it from the cannon and find the hut from it.
    home.createBuilderUnit();
    auto* builder = dynamic_cast<Game::BuilderUnit*>(home.getBuilderUnit(cannon));
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(home.getBuilderBuilding(builder->getId()), hut);
    // Two idle builders at the start, less the one that busy() took for the cannon.
    EXPECT_EQ(home.getIdleBuilder(), 1);

    // 3 - 2 leaves one second, so nothing finishes and no frame goes out.
    home.update(2);
    EXPECT_EQ(cannon->getUpgradeCountdown(), 1u);
    EXPECT_TRUE(sink.sent.empty());
    // The tick is longer than the second that is left. The countdown stops at 0 instead of
    // wrapping round as an unsigned value would, and the finish happens within this tick.
    home.update(5);
    EXPECT_EQ(cannon->getUpgradeCountdown(), 0u);
    EXPECT_EQ(cannon->getLevel(), 2);
    EXPECT_EQ(sentWithId(0x010C), std::vector<Bytes>{finishFrame(cannon->getId())});
    EXPECT_EQ(home.getIdleBuilder(), 2);
    EXPECT_FALSE(builder->isWorking());
    // A countdown already at 0 must not finish again: the count of finish frames stays at one.
    home.update(5);
    EXPECT_EQ(sentWithId(0x010C).size(), 1u);
}

TEST_F(VillageTimeTest, TheTickMovesEachCountDownAndNoneBelowZero) {
    RecordingWork work;
    Game::Building* castle = add(Game::kBuildingClanCastle, -10, -10);
    Game::Building* mine = add(Game::kBuildingGoldCollector, 5, 5);    // 1800 an hour, 500 at most
    Game::Building* vault = add(Game::kBuildingGoldStorage, 10, -10);  // stores, produces nothing
    Game::Building* barrack = add(Game::kBuildingBarrack, -5, 5);
    Game::Building* upgrading = busy(Game::kBuildingGoldCollector, 12, 0, 100);  // no production meanwhile
    // The castle is given no countdown of its own, yet its donation countdown below reads the same
    // 70 and later 0 as this request countdown.
    home.setTroopRequestCountdown(100);
    home.getVipData().level = 1;
    home.getVipData().seconds = 4;

    // 1800 an hour is half a unit a second, so 30 seconds give the mine 15. The VIP time of 4
    // seconds is shorter than the tick and ends at 0.
    home.update(30);
    EXPECT_EQ(home.getTroopRequestCountdown(), 70u);
    EXPECT_EQ(castle->getDonationCountdown(), 70u);
    EXPECT_EQ(mine->getCurrentValue(), 15u);
    EXPECT_EQ(vault->getCurrentValue(), 0u);
    EXPECT_EQ(upgrading->getCurrentValue(), 0u);
    EXPECT_EQ(upgrading->getUpgradeCountdown(), 70u);
    EXPECT_EQ(home.getVipData().seconds, 0u);
    // The ready barrack is the sole caller of the queue port; the castle, the mines and the vault
    // record nothing.
    EXPECT_EQ(work.calls, std::vector<std::string>{"train " + std::to_string(barrack->getId()) + " 30"});

    // Longer than the 70 seconds that are left, so this checks that the countdowns stop at zero.
    home.update(80);
    EXPECT_EQ(home.getTroopRequestCountdown(), 0u);
    EXPECT_EQ(castle->getDonationCountdown(), 0u);
    EXPECT_EQ(home.getVipData().seconds, 0u);
    // Without a VIP level its seconds stay as they are.
    home.getVipData().level = 0;
    home.getVipData().seconds = 9;
    home.update(5);
    EXPECT_EQ(home.getVipData().seconds, 9u);
}

TEST_F(VillageTimeTest, AShieldOfOneSecondEndsOnceAndTellsTheServerOnce) {
    ShieldObserver observer;
    home.registerVillageObserver(&observer);
    home.record().shield = 1;
    home.update(1);
    EXPECT_EQ(home.getShieldTime(), 0u);
    // The change from 1 to 0 is reported in a single call, and both values in it are 0.
    EXPECT_EQ(observer.seen, (std::vector<std::pair<int, int>>{{0, 0}}));
    // A bare header: length 4 and id 0x011B, with no payload.
    EXPECT_EQ(sink.sent, std::vector<Bytes>{Bytes({4, 0, 0x1B, 0x01})});
    // With the shield already at 0, a further tick brings neither a second frame nor a second
    // observer call.
    home.update(1);
    EXPECT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(observer.seen.size(), 1u);
    home.unregisterVillageObserver(&observer);
}

TEST_F(VillageTimeTest, ALongAbsenceCatchesUpInOneCall) {
    RecordingWork work;
    Game::Building* mine = add(Game::kBuildingGoldCollector, 5, 5);
    Game::Building* barrack = add(Game::kBuildingBarrack, -5, 5);
    Game::Building* wall = busy(Game::kBuildingWall, 12, 0, 30);
    // The construction time equals the length of the tick exactly, which checks that reaching zero
    // counts as finished and not just passing it.
    Game::Building* busyBarrack = busy(Game::kBuildingBarrack, -12, 0, 7200, true);
    // The heroes are added with type 3 before type 1, while the expected calls below run 1 then 3:
    // the order of healing does not follow the order of adding.
    home.addHero(Game::Hero::create(&home, Game::kHeroDoRuVen, 1, engine::Vec2()));
    home.addHero(Game::Hero::create(&home, Game::kHeroPavoLoSet, 1, engine::Vec2()));
    home.record().shield = 3600;

    // Two hours in one step. Each timer has to handle the whole span itself, since nobody splits
    // it into smaller ticks.
    home.update(7200);
    // Two hours at 1800 would be 3600, so the mine stops at its limit of 500.
    EXPECT_EQ(mine->getCurrentValue(), 500u);
    EXPECT_EQ(wall->getLevel(), 2);
    EXPECT_EQ(busyBarrack->getLevel(), 1);
    EXPECT_FALSE(busyBarrack->isConstructBuilding());
    EXPECT_EQ(home.getShieldTime(), 0u);
    // Both works finish in the same call, yet each sends its own frame, the wall's before the
    // barrack's.
    EXPECT_EQ(sentWithId(0x010C),
              (std::vector<Bytes>{finishFrame(wall->getId()), finishFrame(busyBarrack->getId())}));
    EXPECT_EQ(sentWithId(0x011B).size(), 1u);
    // The barrack that was being built trains nothing in the tick that finished it.
    EXPECT_EQ(work.calls, (std::vector<std::string>{"train " + std::to_string(barrack->getId()) + " 7200",
                                                    "heal 1", "heal 3"}));
    // Both builders come back, although their work ended at different moments within the absence.
    EXPECT_EQ(home.getIdleBuilder(), 2);
}

TEST_F(VillageTimeTest, PausingSchedulesWhatFinishesAndResumingCancelsIt) {
    RecordingWork work;
    NotificationRecorder notes;
    Game::Building* first = add(Game::kBuildingBarrack, -5, 5);
    busy(Game::kBuildingCannon, 0, 0, 50);
    Game::Building* second = add(Game::kBuildingBarrack, 5, -5);
    busy(Game::kBuildingGoldStorage, 10, 10, 70, true);
    Game::Building* upgradingBarrack = busy(Game::kBuildingBarrack, -10, -10, 90);
    // The training notice adds up the queues of the barracks that can train: 100 + 300 = 400. The
    // 1000 seconds of the barrack being upgraded are left out.
    work.queueSeconds = {{first->getId(), 100}, {second->getId(), 300}, {upgradingBarrack->getId(), 1000}};

    home.onGamePause();
    // Old notices are cancelled first, so repeated pauses do not pile up. Each text names the
    // level that will be reached: the cannon goes from 1 to 2, the vault under construction from 0
    // to 1. The reminder comes after 86400 seconds, one day.
    EXPECT_EQ(notes.calls,
              (std::vector<std::string>{"cancel all", "50 level 2 cannon ready", "70 level 1 vault ready",
                                        "90 level 2 barrack ready", "400 troops ready", "86400 come back"}));
    notes.calls.clear();
    home.onGameResume();
    EXPECT_EQ(notes.calls, std::vector<std::string>{"cancel all"});

    // Nothing training: only the reminder.
    for (const auto& [id, b] : home.buildings()) b->setUpgradeCountdown(0);
    // Together with the zeroed countdowns this leaves no work to announce, so neither a finish
    // notice nor a training notice is due.
    work.queueSeconds.clear();
    notes.calls.clear();
    home.onGamePause();
    EXPECT_EQ(notes.calls, (std::vector<std::string>{"cancel all", "86400 come back"}));
}

TEST_F(VillageTimeTest, ObstaclesGrowForTheTimeAwayOnTheSeededGenerator) {
    NotificationRecorder notes;
    struct Case {
        uint32_t away;
        unsigned seed;
        std::vector<std::vector<int>> grown;  // type, tile x, tile y
    };
    const int t = treeType;
    // An hour or three away: none or one; nine hours: one or two; two days: one to twelve.
    const Case cases[] = {{3 * 3600, 11, {{t, -18, 12}}},
                          {3600, 7, {}},
                          {9 * 3600, 5, {{t, -17, 4}, {t, -14, 16}}},
                          {48 * 3600, 9, {{t, -19, -18}}}};
    // The number of obstacles is drawn between 1 and the time away divided by 14400 seconds,
    // rounded down. Nine hours give 32400 / 14400 = 2, two days give 12. Under four hours the
    // quotient is 0, which is why a short absence may grow nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE("away " + std::to_string(c.away) + " seed " + std::to_string(c.seed));
        for (int run = 0; run < 2; ++run) {  // the same draws give the same obstacles
            Game::Village v;
            awayFor(v, c.away);
            sink.sent.clear();
            // Seeded directly before the growth, so that no other draw gets in between and shifts
            // the expected cells.
            Game::setSeed(c.seed);
            v.growObstacle();
            EXPECT_EQ(obstacleCells(v), c.grown);
            EXPECT_EQ(sentWithId(0x0120).size(), c.grown.size());
        }
    }
    // Never away (no logout time): nothing grows.
    home.record().logoutTime = 0;
    // With this seed a three hour absence grew a tree above, so an empty village here comes from
    // the missing logout time and not from an unlucky draw.
    Game::setSeed(11);
    home.growObstacle();
    EXPECT_TRUE(home.obstacles().empty());
}

TEST_F(VillageTimeTest, AGrownObstacleIsStampedAndReportedByteForByte) {
    NotificationRecorder notes;
    // This overload takes the type and tile directly and makes no use of the time away.
    ASSERT_TRUE(home.growObstacle(treeType, Base::IntPoint2D(-15, 7)));
    ASSERT_EQ(home.obstacles().size(), 1u);
    const Game::Obstacle* tree = home.obstacles().begin()->second;
    const uint16_t id = tree->getId();
    // Length 9, id 0x0120, the obstacle id low byte first, the type, then the tile as two signed
    // bytes: -15 is sent as 0xF1.
    EXPECT_EQ(sink.sent, std::vector<Bytes>{Bytes({9, 0, 0x20, 0x01, static_cast<uint8_t>(id),
                                                   static_cast<uint8_t>(id >> 8), treeType, 0xF1, 7})});
    // The lookup takes finer cells, two to a tile in each direction: tile (-15, 7) is found at
    // (-30, 14).
    EXPECT_EQ(home.getObstacle(-30, 14), tree);
    EXPECT_EQ(notes.grown, 1);
    // Taken cells, an unknown type: nothing grows and nothing is sent.
    EXPECT_FALSE(home.growObstacle(treeType, Base::IntPoint2D(-15, 7)));
    // The tile is free, so the refusal comes from the type alone.
    EXPECT_FALSE(home.growObstacle(0xEE, Base::IntPoint2D(3, 3)));
    // Still the single frame of the first growth.
    EXPECT_EQ(sink.sent.size(), 1u);
}

TEST_F(VillageTimeTest, ObstaclesGrowOnlyWhileTheVillageHoldsAtMost48) {
    for (const size_t held : {48u, 49u}) {
        SCOPED_TRACE(held);
        Game::Village v;
        // Rows of 22 obstacles, two tiles apart: index 0 stands at (-22, -22), index 21 at (20,
        // -22) and index 22 starts the next row at (-22, -20). No two share a tile, so the size
        // checked below equals held.
        for (size_t i = 0; i < held; ++i)
            plant(v, -22 + 2 * static_cast<int>(i % 22), -22 + 2 * static_cast<int>(i / 22));
        ASSERT_EQ(v.obstacles().size(), held);
        // Thirty days allow up to 180 obstacles, so the limit on the village is what ends the
        // growth, not the time away.
        awayFor(v, 30 * 86400);
        Game::setSeed(3);
        v.growObstacle();
        EXPECT_EQ(v.obstacles().size(), 49u);  // one more at 48, none at 49
    }
}

// The growth loop as a cell-by-cell reading gives it: every attempt draws its cell and checks it.
std::vector<std::vector<int>> growByEveryCheck(Game::Village& v) {
    const uint32_t now = Game::nowtime();
    const uint32_t since = now - v.record().logoutTime;
    // Draws come from one shared generator, so their order is part of the result: the number
    // first, then for each obstacle its type, and for each attempt the ring, x and y.
    const int number = Game::randomBetween(1, static_cast<int>(since / 14400));
    // An empty holiday table falls back to the ordinary one; otherwise the type draw below would
    // have no entry to pick.
    const bool holiday = Game::checkTodayIsHoliday() && !Game::findHolidayDecorationTable().empty();
    const Game::ObstacleTable& kinds =
        holiday ? Game::findHolidayDecorationTable() : Game::findObstacleTable();
    auto within = [](int c, int bound) { return c >= -bound && c <= bound; };
    std::vector<std::vector<int>> grown;
    // The limit is tested before each obstacle, so the village can reach 49 but not go beyond it.
    for (int g = 0; g < number && v.obstacles().size() <= 48; ++g) {
        // Drawn once per obstacle; all its attempts try to place this same type.
        const uint8_t type =
            kinds[static_cast<size_t>(Game::randomBetween(0, static_cast<int>(kinds.size()) - 1))]
                ->ObstacleType;
        // After ten cells that do not fit, the obstacle is given up and the next one begins with a
        // new type.
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Chooses the zone. 0 to 9 is the middle square, -5 to 5; 10 to 19 the band around it
            // out to 11; 20 to 100 the outer band out to 20. The middle has an inner bound of -1,
            // which no coordinate satisfies, so nothing is cut out of it.
            const int ring = Game::randomBetween(0, 100);
            int x = 0, y = 0;
            const int outer = ring <= 9 ? 5 : ring >= 20 ? 20 : 11;
            const int inner = ring <= 9 ? -1 : ring >= 20 ? 11 : 5;
            // A cell is drawn again only if both coordinates lie inside the inner square. In the
            // outer band (3, -4) is rejected while (12, 0) is kept. The redraws use up the
            // generator too, so the code under test has to repeat them.
            do {
                x = Game::randomBetween(-outer, outer);
                y = Game::randomBetween(-outer, outer);
            } while (within(x, inner) && within(y, inner));
            // A cell that passes the check ends the attempts, whether or not the growth itself
            // then succeeds.
            if (Game::checkObstacleOfTilePos(&v, type, Base::IntPoint2D(x, y))) {
                if (v.growObstacle(type, Base::IntPoint2D(x, y))) grown.push_back({type, x, y});
                break;
            }
        }
    }
    return grown;
}

TEST_F(VillageTimeTest, ACrowdedMapMakesEveryDrawAndGrowsWhereACheckOfEveryAttemptWould) {
    // Buildings over the middle with a few gaps: most attempts fail, again and again on the same
    // cells, while the absence allows thousands of them.
    auto crowd = [this](Game::Village& v) {
        // A grid of 21 by 21 places. A place stays empty when 7x + 3y is a multiple of 23: (0, 0)
        // is a gap, while (2, 0) gives 14 and gets a hut.
        for (int y = -20; y <= 20; y += 2) {
            for (int x = -20; x <= 20; x += 2) {
                if ((x * 7 + y * 3) % 23 != 0) build(v, Game::kBuildingBuilderHut, x, y);
            }
        }
    };
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Game::Village expected;
        crowd(expected);
        // 17280100 / 14400 rounds down to 1200, so up to 1200 obstacles with ten attempts each may
        // be tried.
        awayFor(expected, 200 * 86400 + 100);
        // Set after the map is built and the absence is stored, at the same point as for the
        // second village, so both growths start from the same state of the generator.
        Game::setSeed(seed);
        const std::vector<std::vector<int>> grown = growByEveryCheck(expected);
        // One more draw acts as a fingerprint of how far the generator has moved. The range is
        // wide, so a different number of draws would hardly give the same value.
        const int nextDraw = Game::randomBetween(0, 1 << 30);

        // Built after the first growth has finished, because both villages use the same global
        // generator and would otherwise mix their draws.
        Game::Village v;
        crowd(v);
        awayFor(v, 200 * 86400 + 100);
        Game::setSeed(seed);
        v.growObstacle();
        EXPECT_EQ(obstacleCells(v), obstacleCells(expected));
        EXPECT_EQ(Game::randomBetween(0, 1 << 30), nextDraw);  // the same draws were made
        // Guards against a comparison of two empty villages, which would pass without showing
        // anything.
        EXPECT_FALSE(grown.empty());
    }
}

TEST_F(VillageTimeTest, FarmersStandOnTheSameCellsForTheSameSeed) {
    for (int run = 0; run < 2; ++run) {
        Game::Village v;
        // Seeding again for each run is what makes the second village repeat the first; without it
        // the second run would continue the sequence.
        Game::setSeed(42);
        v.createFarmerUnit();
        std::vector<engine::Vec2> cells;
        for (const auto& [id, f] : v.farmerUnits()) {
            EXPECT_EQ(f->getType(), Game::kUnitFarmer);
            cells.push_back(f->getMapPos());
        }
        // Three farmers in id order, given as map positions and not as tiles.
        EXPECT_EQ(cells, (std::vector<engine::Vec2>{{-400, -250}, {1000, -50}, {-50, 50}}));
    }
    // Without the farmer's row no farmer is made; the check is logged.
    Game::purgeCharacterTable();
    // Has to exist before the call below for the message to be captured.
    engine::LogCapture log;
    Game::Village v;
    v.createFarmerUnit();
    EXPECT_TRUE(v.farmerUnits().empty());
    EXPECT_TRUE(log.contains("createFarmerUnit"));
}

TEST_F(VillageTimeTest, EachBuilderGetsOneViewAtLoginAndAHutHiredLaterItsOwn) {
    Game::Building* hutA = add(Game::kBuildingBuilderHut, 10, 10);
    Game::Building* hutB = add(Game::kBuildingBuilderHut, 14, 10);
    Game::Building* cannon = busy(Game::kBuildingCannon, 0, 0, 60);
    // Each of the two huts gets a unit, though just one of them has work. The first unit in id
    // order belongs to the first hut and takes the cannon.
    home.createBuilderUnit();
    ASSERT_EQ(home.builderUnits().size(), 2u);
    const Game::Unit* first = home.builderUnits().begin()->second;
    EXPECT_EQ(home.getBuilderBuilding(first->getId()), hutA);
    EXPECT_NE(home.getBuilderBuilding(std::next(home.builderUnits().begin())->second->getId()), nullptr);
    EXPECT_EQ(home.getBuilderUnit(cannon), first);
    EXPECT_EQ(hutB->getAssignedBuilder(), std::next(home.builderUnits().begin())->first);
    // Units made before the views are loaded have no observer yet.
    for (const auto& [id, u] : home.builderUnits()) EXPECT_EQ(u->getObserver(), nullptr);

    UnitViews views;
    // Gives views to the units that exist already, and the village keeps the delegate: the hut
    // built later gets its view without another call.
    home.loadBuilderUnitSprite(&views);
    EXPECT_EQ(views.types.size(), 2u);

    add(Game::kBuildingTownHall, -4, -4);
    home.record().gem = 1000;
    // Goes through the real construction path instead of the test's add(), since hiring the third
    // builder is part of what is checked.
    Game::Building* hutC = home.constructBuilding(Game::kBuildingBuilderHut, Base::IntPoint2D(18, 10), false);
    ASSERT_NE(hutC, nullptr);
    ASSERT_EQ(home.builderUnits().size(), 3u);
    // Three requests in all: the two earlier builders were not given a second view when the third
    // arrived.
    EXPECT_EQ(views.types,
              (std::vector<Game::UnitType>{Game::kUnitBuilder, Game::kUnitBuilder, Game::kUnitBuilder}));
    // Follows the new hut to its own builder, so the last view is shown to belong to that unit and
    // not to one of the first two.
    const Game::Unit* hired = home.getUnit(static_cast<uint16_t>(hutC->getAssignedBuilder()));
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(hired->getObserver(), &views.views.back());
}

TEST_F(VillageTimeTest, MoreRunningUpgradesThanBuildersLeavesTheRestWithoutOne) {
    // One hut against two running upgrades. The record still says two builders, so the number of
    // units follows the huts and not the record.
    add(Game::kBuildingBuilderHut, 10, 10);
    Game::Building* a = busy(Game::kBuildingCannon, 0, 0, 60);
    Game::Building* b = busy(Game::kBuildingCannon, 4, 0, 60);
    engine::LogCapture log;
    home.createBuilderUnit();
    // The first upgrade gets the one unit; the second is left without, and the shortage is logged
    // instead of stopping the login.
    EXPECT_NE(home.getBuilderUnit(a), nullptr);
    EXPECT_EQ(home.getBuilderUnit(b), nullptr);
    EXPECT_TRUE(log.contains("createBuilderUnit"));
}

TEST_F(VillageTimeTest, AFrameMovesTheWorkersTheDefencesTheBarracksAtHomeOnlyAndTheHeroesWithAView) {
    RecordingWork work;
    add(Game::kBuildingBuilderHut, 10, 10);
    Game::Building* cannon = add(Game::kBuildingCannon, -10, 0);
    Game::Building* barrack = add(Game::kBuildingBarrack, 0, -10);
    // A construction that lasts far beyond one frame gives the builder a place to run to.
    busy(Game::kBuildingGoldStorage, -14, -14, 600, true);
    home.reorderBuilding();
    home.createBuilderUnit();
    // Both heroes are in the village, but the recorder reports a view for type 3 alone, so type 1
    // must not appear in the calls.
    home.addHero(Game::Hero::create(&home, Game::kHeroPavoLoSet, 1, engine::Vec2()));
    home.addHero(Game::Hero::create(&home, Game::kHeroDoRuVen, 1, engine::Vec2()));
    auto* builder = dynamic_cast<Game::BuilderUnit*>(home.builderUnits().begin()->second);
    ASSERT_NE(builder, nullptr);
    // The starting state is checked first, so the change to running below is known to come from
    // the single frame.
    ASSERT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_WAKEUP);

    // The last argument says whether the player is at home, which decides if the barracks are
    // asked for their queue.
    Game::updateVillageFrame(home, 1.0f / 60.0f, true);
    EXPECT_EQ(builder->getBuilderState(), Game::BUILDER_STATE_RUN);
    // Fixed order within a frame: defences, then barracks, then heroes.
    EXPECT_EQ(work.calls, (std::vector<std::string>{"cannon " + std::to_string(cannon->getId()),
                                                    "queue " + std::to_string(barrack->getId()), "hero 3"}));
    // Cleared so that the second frame is compared on its own.
    work.calls.clear();
    // On a visit the barracks send nobody.
    Game::updateVillageFrame(home, 1.0f / 60.0f, false);
    EXPECT_EQ(work.calls, (std::vector<std::string>{"cannon " + std::to_string(cannon->getId()), "hero 3"}));
}

}  // namespace
}  // namespace villagetest
