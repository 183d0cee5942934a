// The heroes of a village: the hero records, the requests byte for byte, the purchase gates, the
// guard swap, the limits of strengthening and the views beside the thrones.
#include <gtest/gtest.h>

#include "DataManager/ShopTable.h"
#include "Village/Building/BuildingKinds.h"
#include "hero_fixture.h"

namespace villagetest {
namespace {

using Game::Hero;
using protocol::hero_record_entry;

// Adds a table of two cards to the hero fixture: card 1 is of type "exp" and costs 30, card 2 is
// of type "pro" and costs 10. The table is global, so it is purged after each test, before the
// base fixture is taken down.
class VillageHeroesTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        writeRes("CSV/card.csv", "Id,Type,Price\nint,string,int\nfixture\nfixture\n1,exp,30\n2,pro,10\n");
        ASSERT_TRUE(Game::loadCardTable("CSV"));
    }
    void TearDown() override {
        Game::purgeCardTable();
        HeroTest::TearDown();
    }
    // The record is zeroed first, so experience and all the extra values are 0 unless a test sets
    // them. A throne id of 0 means that the hero guards no throne.
    static hero_record_entry record(uint32_t type, uint32_t level, uint32_t hp, uint32_t throne = 0) {
        hero_record_entry r{};
        r.type = type;
        r.level = level;
        r.currentHP = hp;
        r.throneId = throne;
        return r;
    }
};

// Stands in for the scene that makes hero views. Each request is noted as "type level x,y", with
// the position cut to whole numbers, and every hero is given the same view, so its calls are not
// separated by hero.
class HeroViews final : public Game::IHeroSpriteDelegate {
public:
    Game::IHeroObserver* loadHeroSprite(Game::HeroType type, int level, const engine::Vec2& p, float,
                                        bool) override {
        made.push_back(std::to_string(type) + " " + std::to_string(level) + " " +
                       std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
        return &view;
    }
    std::vector<std::string> made;
    RecordingHeroView view;
};

TEST_F(VillageHeroesTest, RecordsMakeHeroesAndReplaceTheirValues) {
    // Throne 7 is not built here: reading a record takes the id over without looking for the
    // throne.
    hero_record_entry r = record(1, 1, 900, 7);
    r.exp = 11;
    r.extraHP = 100;
    r.extraDamage = 2;
    r.extraDamageDefense = 3;
    r.extraDamageResource = 4;
    r.extraDamageHero = 5;
    home.unserializeHero(&r, 1);
    Hero* h = home.getHero(1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getThroneID(), 7);
    EXPECT_TRUE(h->getIsBattle());
    EXPECT_EQ(h->getExp(), 11u);
    // 1200 for level 1 plus the 100 extra from the record.
    EXPECT_EQ(h->getMaxHP(), 1300u);
    EXPECT_EQ(h->getCurrentHP(), 900u);
    EXPECT_EQ(h->getExtraDamage(), 2u);
    EXPECT_EQ(h->getExtraDamageDefense(), 3u);
    EXPECT_EQ(h->getExtraDamageResource(), 4u);
    EXPECT_EQ(h->getExtraDamageHero(), 5u);

    // A second record for the same type changes the hero in place, so pointers to it stay valid.
    // 99999 is cut to the maximum of 1300, and throne 0 ends the guarding.
    r.currentHP = 99999;  // capped
    r.throneId = 0;
    home.unserializeHero(&r, 1);
    EXPECT_EQ(home.getHero(1), h);
    EXPECT_EQ(h->getCurrentHP(), 1300u);
    EXPECT_FALSE(h->getIsBattle());
}

TEST_F(VillageHeroesTest, RecordsOfUnknownHeroesOrLevelsAreSkippedAndTheRestRead) {
    // The one good record comes last, so reading has to go on past an unknown type, an unknown
    // level and the largest values the fields can hold.
    const hero_record_entry records[] = {record(9, 1, 10), record(1, 99, 10),
                                         record(0xFFFFFFFF, 0xFFFFFFFF, 1), record(2, 1, 10)};
    home.unserializeHero(records, 4);
    EXPECT_EQ(home.heroes().size(), 1u);
    ASSERT_NE(home.getHero(2), nullptr);
    EXPECT_EQ(home.getHero(2)->getCurrentHP(), 10u);
}

TEST_F(VillageHeroesTest, AHigherLevelRecordRaisesTheHeroOneLevelAtATimeWithAPromptEach) {
    const hero_record_entry three = record(1, 3, 10);
    home.unserializeHero(&three, 1);
    // Prompts from making the hero at level 3 are dropped, so only the climb to level 5 is
    // compared: one prompt for 4 and one for 5.
    ui.shown.clear();
    const hero_record_entry five = record(1, 5, 1600);
    home.unserializeHero(&five, 1);
    EXPECT_EQ(home.getHero(1)->getLevel(), 5);
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"HINT_HERO_UPGRADE Pavo 4", "HINT_HERO_UPGRADE Pavo 5"}));
    EXPECT_EQ(home.getHero(1)->getCurrentHP(), 1600u);
}

TEST_F(VillageHeroesTest, PurchaseGatesRefuseSilentlyAndABoughtHeroIsSent) {
    home.record().gem = 100;
    // Heroes 3 and 4 are held back by different gates, and neither shows a prompt.
    EXPECT_FALSE(home.buyHero(3));  // the first-purchase reward is not collected
    home.setTownHallLevel(6);
    EXPECT_FALSE(home.buyHero(4));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(sink.sent.empty());

    // Level 7 opens the town hall gate for hero 4. Only then does the missing throne matter, and
    // that refusal does show a prompt.
    home.setTownHallLevel(7);
    EXPECT_FALSE(home.buyHero(4));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"WARNNING_NEED_HERO_THRONE"});

    ui.shown.clear();
    build(home, Game::kBuildingHeroThrone, 0, 0);
    EXPECT_TRUE(home.buyHero(4));
    // The price is 40 gems, so 100 become 60. The same 40 goes out in the request as its last
    // number.
    EXPECT_EQ(home.getGem(), 60);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"HINT_BUY_HERO_OK Kota"});
    ASSERT_EQ(sink.sent.size(), 1u);
    // Numbers are sent with the low byte first. The first two bytes are the length of the whole
    // message, 12, then come two bytes of message number, the hero type and the gems.
    EXPECT_EQ(sink.sent[0], (Bytes{12, 0, 0x0F, 0x09, 4, 0, 0, 0, 40, 0, 0, 0}));
}

TEST_F(VillageHeroesTest, AHeroShortOfItsPriceIsNotBought) {
    // The throne has to stand first, or its own prompt would come up instead of the price prompts.
    build(home, Game::kBuildingHeroThrone, 0, 0);
    EXPECT_FALSE(home.buyHero(1));  // elixir
    EXPECT_FALSE(home.buyHero(5));
    // Opens the gate that refuses hero 3, so the purchase gets as far as its price.
    home.setReceiveChargeReward();
    EXPECT_FALSE(home.buyHero(3));  // gold
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"WARNNING_ELIXIR_NOT_ENOUGH", "WARNNING_ELIXIR_NOT_ENOUGH",
                                        "WARNNING_GOLD_NOT_ENOUGH"}));
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(VillageHeroesTest, GuardingATakenThroneTakesTheOtherHeroOffIt) {
    Game::Building* throne = build(home, Game::kBuildingHeroThrone, 0, 0);
    const uint16_t id = throne->getId();
    const hero_record_entry records[] = {record(1, 1, 1200, id), record(2, 1, 1000)};
    home.unserializeHero(records, 2);
    // The reference is to the throne itself, so it shows each later change of the guarding hero.
    const auto& seat = static_cast<const Game::HeroThroneBuilding&>(*throne);
    EXPECT_EQ(seat.getHeroID(), 1);
    RecordingHeroView first;
    home.getHero(1)->setObserver(&first);

    // The swap touches both heroes: the new one gets the throne id, the old one gets 0, and its
    // view is told to remove itself and is then let go. Only one request is sent, for the hero
    // that takes the throne.
    home.guardHero(2, id);
    EXPECT_EQ(seat.getHeroID(), 2);
    EXPECT_EQ(home.getHero(1)->getThroneID(), 0);
    EXPECT_EQ(home.getHero(1)->getObserver(), nullptr);
    EXPECT_EQ(first.calls, std::vector<std::string>{"remove"});
    EXPECT_EQ(home.getHero(2)->getThroneID(), id);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (Bytes{12, 0, 0x00, 0x09, 2, 0, 0, 0, static_cast<uint8_t>(id),
                                   static_cast<uint8_t>(id >> 8), 0, 0}));

    // Refused: no such throne, not a throne, no such hero, a hero already guarding.
    const Game::Building* cannon = build(home, Game::kBuildingCannon, 8, 8);
    // None of these calls sends a request or changes who sits on the throne. The last one asks for
    // the throne that hero 2 already guards.
    home.guardHero(1, 999);
    home.guardHero(1, cannon->getId());
    home.guardHero(3, id);
    home.guardHero(2, id);
    EXPECT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(seat.getHeroID(), 2);

    // A record that has the hero guard no throne any more leaves the throne empty.
    const hero_record_entry off = record(2, 1, 1000);
    home.unserializeHero(&off, 1);
    EXPECT_EQ(seat.getHeroID(), 0);
}

TEST_F(VillageHeroesTest, CardUpgradesAreSentWithTheGemsPaid) {
    const hero_record_entry r = record(1, 1, 1200);
    home.unserializeHero(&r, 1);
    // Without paying, the request carries 0 gems and the balance stays at 50. With paying it
    // carries 30, which leaves 20, too few for a second card.
    home.record().gem = 50;
    EXPECT_TRUE(home.upgradeHero(1, 1, false));
    EXPECT_TRUE(home.upgradeHero(1, 1, true));
    EXPECT_EQ(home.getGem(), 20);
    EXPECT_FALSE(home.upgradeHero(1, 1, true));   // 20 gems left for a card of 30
    // Card 2 exists but is of type "pro", and hero upgrades take type "exp".
    EXPECT_FALSE(home.upgradeHero(1, 2, false));  // not a hero card
    EXPECT_FALSE(home.upgradeHero(1, 7, false));  // no such card
    EXPECT_FALSE(home.upgradeHero(3, 1, false));  // no such hero
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0], (Bytes{16, 0, 0x01, 0x09, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sink.sent[1], (Bytes{16, 0, 0x01, 0x09, 1, 0, 0, 0, 1, 0, 0, 0, 30, 0, 0, 0}));
}

TEST_F(VillageHeroesTest, AHeroAtItsLastLevelTakesACardUntilItsExperienceIsFull) {
    // Level 5 is the last level, and its experience is full at 500. With 499 a card is still
    // accepted, with 500 it is refused with a prompt.
    hero_record_entry r = record(1, 5, 1600);
    r.exp = 499;
    home.unserializeHero(&r, 1);
    EXPECT_TRUE(home.upgradeHero(1, 1, false));
    r.exp = 500;
    home.unserializeHero(&r, 1);
    ui.shown.clear();
    EXPECT_FALSE(home.upgradeHero(1, 1, false));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"HINT_HERO_TOP_LEVEL"});
    // The one request is from the accepted card.
    EXPECT_EQ(sink.sent.size(), 1u);
}

TEST_F(VillageHeroesTest, StrengtheningStopsAtEachLimitWithItsPrompt) {
    hero_record_entry r = record(1, 1, 1200);
    home.unserializeHero(&r, 1);
    // Kinds 1 to 5 each send a request. Kinds 6 and 0 are ignored without a request or a prompt,
    // which leaves five messages, the last of them for kind 5.
    for (uint32_t kind = 1; kind <= 6; ++kind) home.strengthenHero(1, kind);
    home.strengthenHero(1, 0);
    ASSERT_EQ(sink.sent.size(), 5u);
    EXPECT_EQ(sink.sent[4], (Bytes{12, 0, 0x02, 0x09, 1, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_TRUE(ui.shown.empty());

    // The fixture's limits: 10, 20, 30, 40, 50.
    r.extraDamage = 10;
    r.extraHP = 20;
    r.extraDamageResource = 30;
    r.extraDamageDefense = 40;
    r.extraDamageHero = 50;
    home.unserializeHero(&r, 1);
    sink.sent.clear();
    for (uint32_t kind = 1; kind <= 5; ++kind) home.strengthenHero(1, kind);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"HINT_HERO_EXTRA_DAMAGE_LIMIT", "HINT_HERO_EXTRA_DAMAGE_HP",
                                        "HINT_HERO_EXTRA_DAMAGE_RESOURCE", "HINT_HERO_EXTRA_DAMAGE_DEFENSE",
                                        "HINT_HERI_EXTRA_DAMAGE_HERO"}));
}

TEST_F(VillageHeroesTest, GemHealAndPresentAndTheFifthHeroFlags) {
    // The village has no hero 2 at this point: the request is sent without looking the hero up.
    home.gemResumeHero(2, 17);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], (Bytes{12, 0, 0x12, 0x09, 2, 0, 0, 0, 17, 0, 0, 0}));

    home.presentHero(5);
    ASSERT_NE(home.getHero(5), nullptr);
    EXPECT_TRUE(home.getHero(5)->getIsFullHP());
    home.presentHero(5);  // a duplicate is dropped
    // Type 8 has no hero, so nothing is added.
    home.presentHero(8);
    EXPECT_EQ(home.heroes().size(), 1u);

    // Despite its name, isBuyFenTor sets the flag and getIsBuyFenTor reads it. setIsBuyFenTor
    // takes no value and clears it, leaving the other flag as it was.
    home.isBuyFenTor(true);
    home.SetFenTorTag(true);
    EXPECT_TRUE(home.getIsBuyFenTor());
    EXPECT_TRUE(home.getFenTorTag());
    EXPECT_EQ(home.getThronePrice(), 0u);
    home.setIsBuyFenTor();
    EXPECT_FALSE(home.getIsBuyFenTor());
    EXPECT_TRUE(home.getFenTorTag());
}

TEST_F(VillageHeroesTest, GuardingHeroesStandBesideTheirThronesAndAMissingThroneIsForgotten) {
    Game::Building* throne = build(home, Game::kBuildingHeroThrone, 0, 0);
    // One hero guards a real throne, one names a throne that does not exist, and one guards none.
    // Only the first gets a view.
    const hero_record_entry records[] = {record(1, 1, 700, throne->getId()), record(2, 1, 1000, 999),
                                         record(4, 1, 900)};
    home.unserializeHero(records, 3);
    HeroViews views;
    home.loadHeroSprites(&views);
    ASSERT_EQ(views.made.size(), 1u);
    EXPECT_EQ(home.getHero(1)->getObserver(), &views.view);
    EXPECT_EQ(views.view.calls, std::vector<std::string>{"hp 700/1200"});
    // The id 999 is reset to 0 while the views are loaded, so the hero counts as not guarding from
    // then on.
    EXPECT_EQ(home.getHero(2)->getThroneID(), 0);
    EXPECT_EQ(home.getHero(4)->getObserver(), nullptr);
    // Beside the throne, not on it.
    EXPECT_EQ(home.getBuilding(home.getHero(1)->getMapPos()), nullptr);

    // Without views the guards are placed all the same.
    home.getHero(1)->setMapPos(cellCentre(20, 20));
    home.loadHeroSprites(nullptr);
    // Loading without a delegate also takes away the view set before.
    EXPECT_EQ(home.getHero(1)->getObserver(), nullptr);
    // 200 map units are four cells of 50.
    EXPECT_LT(home.getHero(1)->getMapPos().distance(throne->getMapPos()), 200.0f);
}

}  // namespace
}  // namespace villagetest
