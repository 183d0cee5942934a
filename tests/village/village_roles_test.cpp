// The villages' roles around battles, replays and visits: who is created and replaced, what a
// revenge answer does, the troops and heroes a battle takes and gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager/Localization.h"
#include "Village/Battle/Battle.h"
#include "Village/Ports/VillageScenePort.h"
#include "recording_ports.h"
#include "support/scoped_port.h"
#include "troop_fixture.h"

namespace {

using villagetest::Bytes;

// All events go into one list as text, so a test can check their order across kinds as well as
// their arguments.
struct RoleEvents : Game::IVillageObserver {
    std::vector<std::string> heard;
    void onBattleChangeTroopCamp(int type, int level, int count) override {
        heard.push_back("camp " + std::to_string(type) + " " + std::to_string(level) + " " +
                        std::to_string(count));
    }
    void onBattleExpendTroopClan() override { heard.push_back("clan"); }
    void onBattleExpendHero(int type) override { heard.push_back("hero " + std::to_string(type)); }
    // The times are left out of the text; tests read them from the village.
    void onChangeShieldTime(int, int) override { heard.push_back("shield"); }
};

// One object stands in for two ports, so calls arriving through either end up in a single list and
// their order can be compared.
struct Revenges : Game::GameManagerQuestions, Game::VillageScenePort {
    Game::Village* villageInScene() const override { return nullptr; }
    void revengeBegin() override { calls.push_back("revenge"); }
    void closeBuildWindow() override { calls.push_back("close window"); }
    std::vector<std::string> calls;
};

class RolesTest : public villagetest::TroopTest {
protected:
    // The base set-up runs first, then the opponent role is emptied, because a replay request is
    // refused while an opponent exists. Each label's value equals its key, so a test recognises a
    // warning by its key.
    void SetUp() override {
        TroopTest::SetUp();
        vm()->setOpponentVillage(nullptr);
        home.registerVillageObserver(&events);
        std::string xml = "<labels><language name=\"Chinese\">";
        for (const char* key :
             {"WARNNING_USER_STAY_ONLINE", "WARNNING_USER_ENABLE_SHIELD", "WARNNING_UNKNOWN_ERROR"})
            xml += std::string("<node key=\"") + key + "\" value=\"" + key + "\"/>";
        ASSERT_TRUE(Game::uiLabelInitFromText(xml + "</language></labels>"));
    }
    // The roles are deleted and set to null before the base tears down, so it meets no dangling
    // pointer. A test may therefore put only heap villages into these roles and must not delete
    // them itself.
    void TearDown() override {
        Game::uiLabelDestroy();
        delete vm()->getOpponentVillage();
        delete vm()->getChallengerVillage();
        delete vm()->getPlayerVillage();
        vm()->setOpponentVillage(nullptr);
        vm()->setChallengerVillage(nullptr);
        vm()->setPlayerVillage(nullptr);
        TroopTest::TearDown();
    }
    std::vector<uint16_t> sentIds() const {
        std::vector<uint16_t> ids;
        // The id sits in bytes 2 and 3, low byte first: 0x00, 0x04 becomes 0x0400. The shift binds
        // tighter than the or, so no parentheses are needed.
        for (const Bytes& r : sink.sent) ids.push_back(static_cast<uint16_t>(r[2] | r[3] << 8));
        return ids;
    }
    // A troop standing in the home village's camps.
    Game::Unit* camp(Game::UnitType type, int level) {
        Game::Unit* u = Game::Unit::create(&home, type, level, cellCentre(-20, -20));
        home.addUnit(u);
        return u;
    }

    villagetest::RecordingRequestSink sink;
    villagetest::RecordingVillageUI ui;
    RoleEvents events;
};

TEST_F(RolesTest, TwoSearchesLeaveOneOpponentTheSecond) {
    home.record().uid = 77;
    home.matchOpponent();
    Game::Village* first = vm()->getOpponentVillage();
    ASSERT_NE(first, nullptr);
    // Unlike a replay, a search is not refused when an opponent already exists: it sends its
    // request again, with the uid 77 in bytes 4 to 7.
    home.matchOpponent();
    EXPECT_NE(vm()->getOpponentVillage(), nullptr);
    EXPECT_EQ(sentIds(), (std::vector<uint16_t>{0x0400, 0x0400}));
    EXPECT_EQ(sink.sent[1], (Bytes{8, 0, 0x00, 0x04, 77, 0, 0, 0}));
}

TEST_F(RolesTest, AReplayOrAVisitAlreadyUnderWaySendsNothing) {
    vm()->setOpponentVillage(new Game::Village());
    home.playbackBattle(1, 2, 3);
    // The refusal comes before any role is filled, so the challenger stays empty as well.
    EXPECT_EQ(vm()->getChallengerVillage(), nullptr);
    vm()->setPlayerVillage(new Game::Village());
    home.visitUser(9);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(RolesTest, ARevengeAnswerWarnsOrStartsTheRevenge) {
    Revenges port;
    // Installed by hand, unlike the scene port on the next line, so it has to be set back at the
    // end of the test.
    Game::setGameManagerQuestions(&port);
    test_support::ScopedPort<Game::VillageScenePort> scenePort(Game::setVillageScene, &port);
    struct Case {
        uint32_t result;
        const char* warning;
    };
    // 12 and 11 have warnings of their own; 3 stands for codes without one and falls to the
    // general text. In all three cases the shield keeps its 500 and no opponent is created.
    for (const Case& c : {Case{12, "WARNNING_USER_STAY_ONLINE"}, Case{11, "WARNNING_USER_ENABLE_SHIELD"},
                          Case{3, "WARNNING_UNKNOWN_ERROR"}}) {
        SCOPED_TRACE(c.result);
        ui.shown.clear();
        home.changeShieldTime(500);
        home.revengeUserConfirm(1, 2, c.result);
        EXPECT_EQ(ui.shown, (std::vector<villagetest::Shown>{{"warning", c.warning}}));
        EXPECT_EQ(home.getShieldTime(), 500u);
        EXPECT_EQ(vm()->getOpponentVillage(), nullptr);
    }
    EXPECT_TRUE(port.calls.empty());

    // 0: the shield ends, the window closes, a new opponent for the revenge, then the switch.
    vm()->setOpponentVillage(new Game::Village());
    // Drops the shield events caused by the rounds above, so the one event expected below belongs
    // to the accepted revenge.
    events.heard.clear();
    ui.shown.clear();
    home.revengeUserConfirm(1, 2, 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(home.getShieldTime(), 0u);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"shield"}));
    ASSERT_NE(vm()->getOpponentVillage(), nullptr);
    EXPECT_EQ(vm()->getOpponentVillage()->getRevenge(), 1);
    // The window closes before the switch to the revenge begins.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"close window", "revenge"}));
    // Port is a local, so the global pointer goes back to the fixture's scene before port is
    // destroyed.
    Game::setGameManagerQuestions(&scene);
}

TEST_F(RolesTest, DestroyUnitTakesOneTroopOutOfTheArmy) {
    // Troops are counted under a key with the type in the upper 16 bits and the level in the lower
    // ones; the barbarian, type 1 at level 1, has the key 65537.
    home.troops()[Game::kUnitBarbarian << 16 | 1] = 2;
    Game::Unit* standing = camp(Game::kUnitBarbarian, 1);
    camp(Game::kUnitArcher, 1);
    villagetest::RecordingUnitView view;
    standing->setObserver(&view);

    // One call lowers the count from 2 to 1 and also takes one standing unit of that type and
    // level out of the camp, telling its view. The archer stays.
    home.destroyUnit(Game::kUnitBarbarian, 1);
    EXPECT_EQ(home.troops().at(Game::kUnitBarbarian << 16 | 1), 1u);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"remove"}));
    EXPECT_EQ(home.units().size(), 1u) << "the standing barbarian went with it";
    // No barbarian stands in the camp any more, yet the count still drops. At 0 the entry is
    // erased, not kept with a zero.
    home.destroyUnit(Game::kUnitBarbarian, 1);
    EXPECT_EQ(home.troops().count(Game::kUnitBarbarian << 16 | 1), 0u);
    // None held of these: only a log line.
    home.destroyUnit(Game::kUnitBarbarian, 1);
    home.destroyUnit(Game::kUnitGiant, 1);
    EXPECT_EQ(home.units().size(), 1u);

    home.clanTroops()[Game::kUnitArcher << 16 | 1] = 4;
    // The clan type empties the whole clan map in one call, all four archers, and the level
    // argument does not select among them.
    home.destroyUnit(Game::kUnitClanTroops, 0);
    EXPECT_TRUE(home.clanTroops().empty());
    // The last number of a camp event is what is left, 1 and then 0. The calls for troops that
    // were not held add no event.
    EXPECT_EQ(events.heard, (std::vector<std::string>{"camp 1 1 1", "camp 1 1 0", "clan"}));
}

TEST_F(RolesTest, HeroHitPointsAroundAReplayAndAfterABattle) {
    Game::Building* throne = build(home, Game::kBuildingHeroThrone, 10, 10);
    Game::Hero* guarded = guard(home, Game::kHeroPavoLoSet, 10, 10, throne);
    Game::Hero* stray = guard(home, Game::kHeroNeBoDar, 12, 12);  // its throne is gone
    guarded->setCurrentHP(700);
    home.saveHeroHitPointBefortPlayBack();
    EXPECT_EQ(stray->getThroneID(), 0);
    // Stands for the damage a replay does to the hero; the reset brings back the 700 saved before
    // it.
    guarded->setCurrentHP(100);
    home.resetHeroHitPointAfterPlayBack();
    EXPECT_EQ(guarded->getCurrentHP(), 700u);

    // After a battle the deployed heroes' hit points go back; only a hurt one is reported.
    Game::Hero* fought = attackingHero(Game::kHeroPavoLoSet, 0, 0);
    fought->setCurrentHP(640);
    attackingHero(Game::kHeroNeBoDar, 0, 0);  // at full hit points
    // Moves the clock so that an update time taken before the battle's end would differ from the
    // one expected below.
    clock.advance(90);
    home.handleHeroEndBattle();
    EXPECT_EQ(guarded->getCurrentHP(), 640u);
    EXPECT_EQ(stray->getCurrentHP(), 1000u);
    // The regeneration counts from the battle's end, not from before it.
    EXPECT_EQ(guarded->getLastUpdateTime(), Game::nowtime());
    EXPECT_EQ(stray->getLastUpdateTime(), Game::nowtime());
    ASSERT_EQ(sink.sent.size(), 1u);
    // The last field is 640, which is 0x280 and so goes out as 80 02 00 00. The hero at full hit
    // points produces no record.
    EXPECT_EQ(sink.sent[0], (Bytes{12, 0, 0x10, 0x09, 1, 0, 0, 0, 0x80, 2, 0, 0}));

    // A replay's end writes nothing back and sends nothing.
    sink.sent.clear();
    fought->setCurrentHP(10);
    // The true argument makes it a replay: when that ends, the deployed hero's 10 hit points are
    // not copied to the one at home, which keeps 640.
    battle()->matchEnd(&home, &defender, true, 10);
    battle()->endBattle();
    EXPECT_EQ(guarded->getCurrentHP(), 640u);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(RolesTest, AHeroDeploymentMarksTheHeroAndGoesOutWithItsTraining) {
    Game::Hero* own = guard(home, Game::kHeroKoTaMir, 10, 10);
    own->setTraining({5, 100, 6, 7, 8});
    battle()->matchEnd(&home, &defender, false, 0);
    // Drops whatever the start of the battle sent, so the single record left is the deployment.
    sink.sent.clear();
    battle()->expendHero(engine::Vec2(2, 4), Game::kHeroKoTaMir, 1);
    EXPECT_TRUE(own->getIsDeployed());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"hero 4"}));
    ASSERT_EQ(sink.sent.size(), 1u);
    // 48 bytes are the 4-byte header and eleven 32-bit fields. The position 2, 4 goes out as
    // floats, 00 00 00 40 and 00 00 80 40. Further on come the hero type 4, the level 1 and the
    // five training values 5, 100, 6, 7 and 8 in the order they were set.
    Bytes expected{48, 0, 0x12, 0x04, 0, 0, 0, 0, 0,   0, 0, 0x40, 0, 0, 0x80, 0x40, 2, 0, 0, 0, 4, 0, 0, 0,
                   1,  0, 0,    0,    5, 0, 0, 0, 100, 0, 0, 0,    6, 0, 0,    0,    7, 0, 0, 0, 8, 0, 0, 0};
    EXPECT_EQ(sink.sent[0], expected);
    battle()->matchBegin();
}

}  // namespace
