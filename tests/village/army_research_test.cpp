// Spells and the laboratory: brewing with its capacity and refund, the gem finish, troop research
// to the level-6 cap with the swap of every unit, spell research, the gem finishes of research
// and the laboratory's unlock, each request byte for byte.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Village/Ports/VillageScenePort.h"
#include "Village/Unit/Unit.h"
#include "army_fixture.h"
#include "troop_fixture.h"

namespace villagetest {
namespace {

using Game::kUnitArcher;
using Game::kUnitBarbarian;

// The troops whose views the build mode was asked to make.
class RecordingScene final : public Game::VillageScenePort {
public:
    // The scene registers itself for as long as it lives, so the swap of units in a test reports
    // its new troops here. Declare it as a local before the research finishes.
    RecordingScene() { Game::setVillageScene(this); }
    // Puts the port back to null, because the global would otherwise keep pointing at a local that
    // died with its test.
    ~RecordingScene() override { Game::setVillageScene(nullptr); }
    void buildUnit(Game::Unit* unit) override { built.push_back(unit); }
    // Borrowed pointers. The tests read only how many there are, so none is followed after its
    // unit may have gone.
    std::vector<Game::Unit*> built;
};

// Gives each test a camp (id 30), a level-2 laboratory (id 50) and a spell forge (id 40). These
// ids come back in the expected events and message bytes.
class ResearchTest : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        c = camp(-10, 4, 30);
        lab = build(home, Game::kBuildingLaboratory, 10, 10, 50, 2);
        forge = build(home, Game::kBuildingSpellForge, 10, -10, 40);
        // Opens the spell list once before a test begins, which makes the later call in
        // ResearchedSpellLevelsSurviveOpeningTheSpellList a second opening.
        home.getSpellLevelArray(forge);
        // Drops what the building work reported. takeEvents() is compared as a whole list, so
        // leftovers would fail the first check of a test.
        events.calls.clear();
    }
    Game::Building* c = nullptr;
    Game::Building* lab = nullptr;
    Game::Building* forge = nullptr;
};

TEST_F(ResearchTest, BrewingIsPaidQueuedAndSent) {
    const uint32_t elixir = home.getElixirCurrent();
    ASSERT_TRUE(home.increaseSpellTrain(forge, 1));
    EXPECT_EQ(home.getElixirCurrent(), elixir - 1500);
    // A message starts with its own length in two little-endian bytes, here 5, then its id, here
    // 0x0116. The last byte is the spell type; the forge's id is not sent.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({5, 0, 0x16, 0x01, 1})}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"spell+ 40 1", "countdown 40 10 10"}));
    EXPECT_FALSE(home.increaseSpellTrain(lab, 1));  // not a forge
}

// Five spells of type 1 fill five spaces, one each. The sixth is of another type, which shows that
// the limit is on space and not on the number of one type.
TEST_F(ResearchTest, AForgeOfFiveRefusesASixth) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(home.increaseSpellTrain(forge, 1));
    EXPECT_FALSE(home.increaseSpellTrain(forge, 2));
    EXPECT_EQ(forge->getSpellTrainHouseingSpace(), 5u);
    EXPECT_TRUE(forge->spellTrainFull());
}

TEST_F(ResearchTest, CancellingASpellRefundsItAndSendsOnlyItsType) {
    ASSERT_TRUE(home.increaseSpellTrain(forge, 2));
    sink.sent.clear();
    events.calls.clear();
    const uint32_t elixir = home.getElixirCurrent();
    ASSERT_TRUE(home.decreaseSpellTrain(forge, 2));
    EXPECT_EQ(home.getElixirCurrent(), elixir + 1500);
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({5, 0, 0x17, 0x01, 2})}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"spell- 40 2", "countdown 40 0 0"}));
    EXPECT_EQ(forge->getBuildingState(), Game::BUILDING_STATE_IDLE);
    // The queue is empty again, so a second cancel must fail and cannot refund elixir for a spell
    // that is not there.
    EXPECT_FALSE(home.decreaseSpellTrain(forge, 2));
}

TEST_F(ResearchTest, AGemFinishBrewsTheWholeQueue) {
    ASSERT_TRUE(home.increaseSpellTrain(forge, 1));
    ASSERT_TRUE(home.increaseSpellTrain(forge, 2));  // 25 s: 1 gem
    // The gems are written straight into the record, so that the price of 1 is visible as 5 going
    // to 4.
    home.record().gem = 5;
    sink.sent.clear();
    ASSERT_TRUE(home.gemTrainSpell(forge));
    EXPECT_EQ(home.getGem(), 4);
    // The order matters: one 0x0119 for each finished spell, in queue order, and only then 0x0118
    // with the gem price as a 32-bit number.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({5, 0, 0x19, 0x01, 1}), frame({5, 0, 0x19, 0x01, 2}),
                                          frame({8, 0, 0x18, 0x01, 1, 0, 0, 0})}));
    EXPECT_EQ(home.getSpellNumber(1), 1);
    EXPECT_EQ(home.getSpellNumber(2), 1);
    EXPECT_TRUE(forge->spellTrainEmpty());
    EXPECT_EQ(forge->getBuildingState(), Game::BUILDING_STATE_IDLE);
}

TEST_F(ResearchTest, TroopLevelsEndAtSix) {
    // Starting at 5 leaves exactly one step to the cap, so one test can cover both the last
    // allowed research and the refusal after it.
    levels({{kUnitBarbarian, 5}});
    const uint32_t elixir = home.getElixirCurrent();
    ASSERT_TRUE(home.researchTroopLevel(lab, kUnitBarbarian, false));
    EXPECT_EQ(home.getElixirCurrent(), elixir - 6000);  // the level-6 row's cost
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({7, 0, 0x0D, 0x01, 50, 0, 1})}));
    EXPECT_EQ(lab->getTroopResearchCountdown(kUnitBarbarian), 5u * 3600);
    // The last number tells the kind of research: 0 for a troop here, 1 for a spell in "research+
    // 50 2 1".
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"research+ 50 1 0"}));
    EXPECT_FALSE(home.researchTroopLevel(lab, kUnitBarbarian, true));  // already running
    // Finishes the research directly instead of running its five hours of countdown.
    home.finishTroopResearch(lab, kUnitBarbarian, false);
    EXPECT_EQ(home.getTroopLevel(kUnitBarbarian), 6);
    EXPECT_FALSE(home.researchTroopLevel(lab, kUnitBarbarian, true));  // a level-7 row is no matter
}

TEST_F(ResearchTest, ALowLaboratoryOrAFullPurseRefuses) {
    levels({{kUnitBarbarian, 3}, {kUnitArcher, 1}});
    Game::Building* low = build(home, Game::kBuildingLaboratory, -16, -16, 51, 1);
    EXPECT_FALSE(home.researchTroopLevel(low, kUnitBarbarian, false));  // level 3 needs laboratory 2
    EXPECT_FALSE(home.researchTroopLevel(lab, kUnitArcher, false));     // no level-2 archer row
    home.changeElixirCurrent(100);
    home.reconfigElixirCurrent();
    // The laboratory is now the level-2 one that the first refusal asked for, so what stops this
    // request is the elixir changed by the two calls before it.
    EXPECT_FALSE(home.researchTroopLevel(lab, kUnitBarbarian, false));
    // All three refusals happen before anything is sent or started, so the server hears of none of
    // them.
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(lab->getTroopResearchNumber(), 0u);
}

// A finished research replaces units instead of changing their level in place. Position, camp,
// number and pool use must come out the same, while the level, the count's key and the views
// change.
TEST_F(ResearchTest, FinishingAResearchSwapsEveryUnitAndMovesTheCounts) {
    RecordingScene scene;
    levels({{kUnitBarbarian, 2}, {kUnitArcher, 1}});
    army({{kUnitBarbarian, 2, 3}, {kUnitArcher, 1, 2}});
    // Old and new units are compared by position, since they are different units. Being a set, it
    // would merge two troops standing on the same spot.
    std::set<std::pair<float, float>> before;
    // Sized once for the three barbarians below. The units keep pointers into it, so it must not
    // grow afterwards, and a fourth barbarian would run past its end.
    std::vector<RecordingUnitView> views(3);
    size_t next = 0;
    for (const auto& [id, u] : home.units()) {
        if (u->getType() != kUnitBarbarian) continue;
        before.insert({u->getMapPos().x, u->getMapPos().y});
        u->setObserver(&views[next++]);
    }
    const size_t live = Game::UnitPool::getInstance()->liveCount();
    ASSERT_TRUE(home.researchTroopLevel(lab, kUnitBarbarian, true));
    // One update may cover the whole countdown: 2 hours, or 7200 seconds, take the barbarian from
    // level 2 to 3 in a single call.
    lab->troopResearchUpdate(2 * 3600);
    EXPECT_EQ(home.getTroopLevel(kUnitBarbarian), 3);
    EXPECT_EQ(count(kUnitBarbarian, 2), 0u);
    EXPECT_EQ(count(kUnitBarbarian, 3), 3u);
    EXPECT_EQ(count(kUnitArcher, 1), 2u);
    // The old level's key has to leave the map altogether, not stay behind with a count of zero.
    EXPECT_EQ(home.troops().count(Game::Village::troopKey(kUnitBarbarian, 2)), 0u);
    std::set<std::pair<float, float>> after;
    for (const auto& [id, u] : home.units()) {
        if (u->getType() != kUnitBarbarian) continue;
        EXPECT_EQ(u->getLevel(), 3);
        EXPECT_EQ(u->getArmyCampId(), 30);
        after.insert({u->getMapPos().x, u->getMapPos().y});
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(scene.built.size(), 3u);
    for (const RecordingUnitView& v : views) EXPECT_EQ(v.calls, (std::vector<std::string>{"remove"}));
    // Three units were made and three given back, so a swap that forgot to release the old ones
    // would show here as three too many.
    EXPECT_EQ(Game::UnitPool::getInstance()->liveCount(), live);
    EXPECT_EQ(lab->getTroopResearchNumber(), 0u);
    EXPECT_EQ(sent().back(), frame({7, 0, 0x13, 0x01, 50, 0, 1}));
}

TEST_F(ResearchTest, ADonatedTroopLeavesWithItsUnitAndAResearchDoesNotBringItBack) {
    levels({{kUnitBarbarian, 2}});
    army({{kUnitBarbarian, 2, 3}});
    // A donation has to take one from the count and also one unit from the camp. If the unit
    // stayed, the research below would turn three units instead of two.
    home.clanDonateConfirm(kUnitBarbarian, 2);
    auto units = [&](int level) {
        // Counts the units themselves, to be compared with the stored count; each comparison adds
        // 0 or 1.
        uint32_t n = 0;
        for (const auto& [id, u] : home.units())
            n += u->getType() == kUnitBarbarian && u->getLevel() == level;
        return n;
    };
    EXPECT_EQ(count(kUnitBarbarian, 2), 2u);
    EXPECT_EQ(units(2), 2u);
    ASSERT_TRUE(home.researchTroopLevel(lab, kUnitBarbarian, true));
    lab->troopResearchUpdate(2 * 3600);
    EXPECT_EQ(count(kUnitBarbarian, 3), 2u);
    EXPECT_EQ(units(3), 2u);
    EXPECT_EQ(units(2), 0u);
}

TEST_F(ResearchTest, GemFinishesOfResearchSendTheirPrice) {
    levels({{kUnitBarbarian, 1}});
    ASSERT_TRUE(home.researchTroopLevel(lab, kUnitBarbarian, true));  // 1 hour: 20 gems
    home.record().gem = 100;
    sink.sent.clear();
    ASSERT_TRUE(home.gemResearchTroopLevel(lab, kUnitBarbarian));
    EXPECT_EQ(home.getGem(), 80);
    // The 11 bytes are the header, laboratory id 50 in two bytes, type 1, and the price of 20 in
    // four. No separate 0x0113 for the finish is sent.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({11, 0, 0x0F, 0x01, 50, 0, 1, 20, 0, 0, 0})}));
    EXPECT_EQ(home.getTroopLevel(kUnitBarbarian), 2);
    EXPECT_FALSE(home.gemResearchTroopLevel(lab, kUnitBarbarian));  // nothing running

    ASSERT_TRUE(home.researchSpellLevel(lab, 2));
    // The one message is still the gem finish from above, as the sink was not cleared in between.
    EXPECT_EQ(sent().size(), 1u);  // starting a spell research sends nothing
    sink.sent.clear();
    ASSERT_TRUE(home.gemResearchSpellLevel(lab, 2));
    // Spells share message 0x010F with troops. Nothing in the bytes marks the 2 as a spell.
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({11, 0, 0x0F, 0x01, 50, 0, 2, 20, 0, 0, 0})}));
    EXPECT_EQ(home.getGem(), 60);
}

TEST_F(ResearchTest, ResearchedSpellLevelsSurviveOpeningTheSpellList) {
    ASSERT_TRUE(home.researchSpellLevel(lab, 2));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"research+ 50 2 1"}));
    // Stops one second short of the hour to show that the level is not given early. The next
    // update of 1 reaches 3600 exactly and finishes.
    lab->spellResearchUpdate(3599);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"research 50 2 1 1"}));
    lab->spellResearchUpdate(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"researched 50 2 1"}));
    EXPECT_EQ(sent().back(), frame({7, 0, 0x13, 0x01, 50, 0, 2}));
    EXPECT_EQ(home.getSpellLevel(2), 2);  // only the heal spell
    EXPECT_EQ(home.getSpellLevel(1), 1);
    home.getSpellLevelArray(forge);
    // Opening the list again must not put the heal spell back to level 1.
    EXPECT_EQ(home.getSpellLevel(2), 2);
    EXPECT_FALSE(home.researchSpellLevel(lab, 2));  // no level-3 row
}

TEST_F(ResearchTest, TheLaboratoryIsUnlockedOnce) {
    EXPECT_EQ(Game::Village::getUnlockLaboratoryPrice(), 650u);
    home.setUnlockLaboratory();
    // The second call is on purpose: the unlock is sent once, as a message of four bytes with no
    // body.
    home.setUnlockLaboratory();
    EXPECT_TRUE(home.getUnlockLaboratory());
    EXPECT_EQ(sent(), (std::vector<Bytes>{frame({4, 0, 0x1A, 0x01})}));
}

}  // namespace
}  // namespace villagetest
