// The shipped data set: every table loads through the real loaders without a dropped row or a
// type mismatch, and the references between tables that the game relies on hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/GameTables.h"
#include "DataManager/MapObjectTable.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

// Loads the shipped tables once for the whole suite; the tests then read that shared copy through
// the Game find and get functions. A test that changes the tables must leave them loaded, as
// ASecondLoadReplacesTheRows does by loading the same data again, or the tests that run after it
// would find nothing.
class ShippedTables : public ::testing::Test {
protected:
    // The resource root and writable path are set after the reset and before the load, since the
    // loaders need both in place. The capture must exist before loadGameTables runs, and its
    // records are copied into log_ because the capture ends with this function.
    static void SetUpTestSuite() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/village-shipped-XXXXXX";
        writable_ = mkdtemp(pattern);
        engine::files().reset();
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        engine::files().setWritablePath(writable_);
        engine::setStderrLogging(false);
        engine::LogCapture capture;
        loaded_ = Game::loadGameTables("CSV");
        for (const auto& r : capture.records()) log_.push_back(r.text);
        engine::setStderrLogging(true);
    }
    static void TearDownTestSuite() {
        Game::purgeGameTables();
        engine::files().reset();
        // The error_code overload reports a failed removal through ec instead of throwing, so
        // leftover files cannot fail the suite.
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }

    // An empty name means the row uses no effect and passes. Any other name must resolve, and the
    // where text tells which row broke. Rows that must have a name need their own check for an
    // empty one, because this helper lets it through.
    static void expectEffect(const char* name, const std::string& where) {
        if (name[0] != '\0') {
            EXPECT_NE(Game::findEffect(name), nullptr) << where << " names effect " << name;
        }
    }
    static void expectProjectile(const char* name, const std::string& where) {
        if (name[0] != '\0') {
            EXPECT_NE(Game::findProjectile(name), nullptr) << where << " names projectile " << name;
        }
    }

    static inline std::string writable_;
    static inline int loaded_ = 0;
    // Message texts of the load in SetUpTestSuite. The reload in ASecondLoadReplacesTheRows adds
    // nothing here, so the order of the tests does not change what EveryTableLoadsCleanly sees.
    static inline std::vector<std::string> log_;
};

TEST_F(ShippedTables, EveryTableLoadsCleanly) {
    // The loader's return value is compared with a fixed number, so adding or removing a table
    // means changing it here and in ASecondLoadReplacesTheRows.
    EXPECT_EQ(loaded_, 25);
    ASSERT_FALSE(log_.empty());  // the loader reports every file it reads
    for (const std::string& line : log_) {
        // Matched as plain, case-sensitive substrings anywhere in a line. A harmless message or a
        // file name that contains one of these words would fail the test too.
        for (const char* bad : {"invalid", "duplicate", "mismatch", "error", "unrecognize", "missing field",
                                "overflow", "not a gb2312", "unexpected"}) {
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
        }
    }
}

TEST_F(ShippedTables, BuildingsAtEveryLevelTheHallUnlocks) {
    // Type ids run to 21 with 20 left out. They index top and counts directly, so a higher id
    // needs both arrays of 22 widened.
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21};
    int top[22] = {};
    for (auto& [key, b] : Game::getBuildingTable()) {
        // The explicit int gives both arguments of max one type, whatever integer type the row
        // uses for Level.
        top[b->TID] = std::max<int>(top[b->TID], b->Level);
        EXPECT_LE(b->TownHallLevel, 10) << b->EnglishName;
        EXPECT_GT(b->Width, 0) << b->EnglishName;
        EXPECT_NE(b->Sprite[0], '\0') << b->EnglishName;
        std::string where = std::string(b->EnglishName) + " " + std::to_string(b->Level);
        expectEffect(b->DestroyEffect, where);
        expectEffect(b->HitEffect, where);
        expectEffect(b->CollectResourceEffect, where);
        expectEffect(b->BuildingFinishEffect, where);
        expectProjectile(b->Projectile, where);
        // expectProjectile accepts an empty name, so rows of class 4, which must have a
        // projectile, are checked for one separately.
        if (b->BuildingClass == 4) {
            EXPECT_NE(b->Projectile[0], '\0') << where;
        }
    }
    for (int t : types) {
        // Fatal, because the level 1 row is dereferenced below to find the hall level.
        ASSERT_NE(Game::findBuilding(t, 1), nullptr) << t;
        // Looks for gaps between level 1 and the highest level seen. With a top of 3, l takes 1
        // and 2, so levels 2 and 3 are looked up; a table holding just 1 and 3 would fail at 2.
        for (int l = 1; l < top[t]; ++l)
            EXPECT_NE(Game::findBuilding(t, static_cast<uint8_t>(l + 1)), nullptr) << t;
        // The hall level that unlocks level 1 allows at least one building of the type.
        const Game::BuildingEntry* first = Game::findBuilding(t, 1);
        // A TownHallLevel of 0 is treated as hall 1, since hall rows are looked up from 1 upwards.
        uint32_t hall = std::max<uint32_t>(1, first->TownHallLevel);
        const Game::HallLevelEntry* h = Game::findHallLevel(hall);
        ASSERT_NE(h, nullptr);
        // The position in this list is the building type id, so the order must follow the ids:
        // type 7 reads Barrack, type 8 Laboratory, type 16 SpellForge. Type 1 gets a constant 1
        // instead of a column. Slots 0 and 20 are fillers that the loop does not read, because
        // neither id is in types.
        const uint32_t counts[22] = {0,
                                     1,
                                     h->Wall,
                                     h->GoldCollector,
                                     h->GoldStorage,
                                     h->ElixirCollector,
                                     h->ElixirStorage,
                                     h->Barrack,
                                     h->Laboratory,
                                     h->Cannon,
                                     h->ArcherTower,
                                     h->TroopHousing,
                                     h->WizardTower,
                                     h->AirDefense,
                                     h->Mortar,
                                     h->AllianceCastle,
                                     h->SpellForge,
                                     h->Bow,
                                     h->TeslaTower,
                                     h->HeroThrone,
                                     0,
                                     h->WorkerBuilding};
        EXPECT_GT(counts[t], 0u) << "building type " << t << " at hall " << hall;
    }
    for (uint32_t level = 1; level <= 10; ++level) EXPECT_NE(Game::findHallLevel(level), nullptr);
    EXPECT_EQ(top[1], 10);
    EXPECT_EQ(Game::findBuilding(17, 4)->AmmoCount, 1500u);
}

TEST_F(ShippedTables, TroopsHeroesAndSpells) {
    // Finds the highest level of building types 7, 8 and 16 by climbing until the next level is
    // missing; with levels 1 to 8 present it stops at 8. Level 1 is taken for granted here and
    // checked by the building test. The casts are needed because adding 1 turns a uint8_t into an
    // int.
    uint8_t barrackTop = 1, labTop = 1, forgeTop = 1;
    while (Game::findBuilding(7, static_cast<uint8_t>(barrackTop + 1))) ++barrackTop;
    while (Game::findBuilding(8, static_cast<uint8_t>(labTop + 1))) ++labTop;
    while (Game::findBuilding(16, static_cast<uint8_t>(forgeTop + 1))) ++forgeTop;
    // Types 1 to 10 must have six levels each, while 11 and 12 are looked up at level 1 alone
    // further down.
    for (uint32_t t = 1; t <= 10; ++t) {
        EXPECT_EQ(Game::getCharacterTopLevel(t), 6) << t;
        for (uint8_t l = 1; l <= 6; ++l) {
            const Game::CharacterEntry* c = Game::findCharacter(t, l);
            ASSERT_NE(c, nullptr);
            std::string where = std::string(c->EnglishName) + " " + std::to_string(l);
            // A troop asking for a building level above the highest one in the table could never
            // meet its own requirement. The laboratory check follows the same rule, as do the
            // forge and laboratory checks for spells.
            EXPECT_LE(c->BarrackLevel, barrackTop) << where;
            EXPECT_LE(c->LaboratoryLevel, labTop) << where;
            EXPECT_GT(c->HouseingSpace, 0) << where;
            expectEffect(c->HitEffect, where);
            expectProjectile(c->Projectile, where);
        }
    }
    EXPECT_TRUE(Game::unitTypeIsFlying(Game::kUnitDragon, 1));
    EXPECT_TRUE(Game::unitTypeIsFlying(Game::kUnitHealer, 1));
    EXPECT_FALSE(Game::unitTypeIsFlying(Game::kUnitGiant, 1));
    EXPECT_NE(Game::findCharacter(11, 1), nullptr);
    EXPECT_NE(Game::findCharacter(12, 1), nullptr);

    EXPECT_EQ(Game::enumEveryHero().size(), 5u);
    for (uint8_t h = 1; h <= 5; ++h) {
        for (uint8_t l = 1; l <= 10; ++l) {
            const Game::HeroEntry* e = Game::findHero(h, l);
            ASSERT_NE(e, nullptr);
            std::string where = std::string(e->EnglishName) + " " + std::to_string(l);
            // Checked directly because a hero needs a picture, whereas the effect and projectile
            // names below may be empty.
            EXPECT_NE(e->Animation[0], '\0') << where;
            expectEffect(e->AttackEffect, where);
            expectEffect(e->HitEffect, where);
            expectEffect(e->DeployEffect, where);
            expectEffect(e->DieEffect, where);
            expectProjectile(e->Projectile, where);
        }
    }
    for (uint32_t s = 1; s <= 4; ++s) {
        // The top level is asserted apart from the loop, so a sixth level fails here although the
        // loop would not look at it.
        EXPECT_EQ(Game::getSpellTopLevel(s), 5) << s;
        for (uint8_t l = 1; l <= 5; ++l) {
            const Game::SpellEntry* e = Game::findSpell(s, l);
            ASSERT_NE(e, nullptr);
            EXPECT_LE(e->SpellForgeLevel, forgeTop);
            EXPECT_LE(e->LaboratoryLevel, labTop);
            expectEffect(e->DeployEffect, e->EnglishName);
            expectEffect(e->ChargingEffect, e->EnglishName);
            expectEffect(e->HitEffect, e->EnglishName);
        }
    }
    EXPECT_NE(Game::findHeroSpell(1), nullptr);
}

TEST_F(ShippedTables, RewardsShopAndVip) {
    for (uint32_t hall = 1; hall <= 10; ++hall) {
        const Game::LoginRewardEntry* r = Game::findLoginReward(hall);
        ASSERT_NE(r, nullptr) << hall;
        // Each day must offer at least one prize, and just the first count slots of reward are
        // read; the slots after them hold no prize.
        for (const auto& day : r->Days) {
            EXPECT_GT(day.count, 0u) << hall;
            for (uint32_t i = 0; i < day.count; ++i)
                EXPECT_NE(Game::findLottery(day.reward[i]), nullptr) << day.reward[i];
        }
    }
    // Collects the reward types that occur. The exact comparison after the loop fails both when
    // one of 1 to 7 has no row and when a new type appears.
    std::set<uint32_t> kinds;
    for (auto& [id, l] : Game::getLotteryTable()) {
        kinds.insert(l->RewardType);
        // For types 1, 2 and 7 RewardId is a key into another table. Type 1 also uses RewardStar
        // as the character's level, while type 7 is checked at hero level 1.
        if (l->RewardType == 1) {
            EXPECT_NE(Game::findCharacter(l->RewardId, l->RewardStar), nullptr) << id;
        }
        if (l->RewardType == 2) {
            EXPECT_NE(Game::findCard(l->RewardId), nullptr) << id;
        }
        if (l->RewardType == 7) {
            EXPECT_NE(Game::findHero(l->RewardId, 1), nullptr) << id;
        }
    }
    EXPECT_EQ(kinds, (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7}));

    const Game::ChargeRewardEntry* charge = Game::getChargeRewardEntry();
    ASSERT_NE(charge, nullptr);
    // Each card is asserted to exist before its Type is read. The experience card must be type 2
    // and the pro card type 1, the numbers the card loader gives to the texts exp and pro.
    ASSERT_NE(Game::findCard(charge->RewardExpCardId), nullptr);
    EXPECT_EQ(Game::findCard(charge->RewardExpCardId)->Type, 2);
    ASSERT_NE(Game::findCard(charge->RewardProCardId), nullptr);
    EXPECT_EQ(Game::findCard(charge->RewardProCardId)->Type, 1);
    EXPECT_NE(Game::findVIP(charge->RewardVip), nullptr);
    EXPECT_NE(Game::findHero(charge->RewardHero, 1), nullptr);

    // VIP levels start at 1, so 0 finds no row even though it is a valid argument.
    EXPECT_EQ(Game::findVIP(0), nullptr);
    EXPECT_EQ(Game::findVIPTable().size(), 10u);
    for (unsigned v = 1; v <= 10; ++v) {
        const Game::VIPEntry* e = Game::findVIP(v);
        ASSERT_NE(e, nullptr);
        // BuyId links a VIP row to a payment row, which must exist and grant gems, or the level
        // could not be bought.
        const Game::AndroidPayEntry* pay = Game::findAndroidPay(e->BuyId);
        ASSERT_NE(pay, nullptr) << "VIP " << v;
        EXPECT_GT(pay->BuyGemNumber, 0u);
        EXPECT_GE(Game::findVIPDesc(v).size(), 2u);
    }
    // Shields are keyed by seconds: 86400 is 24 hours times 3600.
    EXPECT_NE(Game::findShield(86400), nullptr);
    // Resource 100 is what the treasure loader makes of the text Gold, and 50 is the percentage
    // sold.
    EXPECT_NE(Game::findTreasure(100, 50), nullptr);
    for (uint8_t id = 1; id <= 3; ++id) EXPECT_NE(Game::findAnnouncement(id), nullptr);
    // The blank is put in front by the loader and is not part of the table text;
    // AnnouncementEndTimeGetsALeadingBlank covers that rule.
    EXPECT_EQ(Game::findAnnouncement(1)->EndTime[0], ' ');
}

TEST_F(ShippedTables, MapThingsQuestsAndProgress) {
    for (uint8_t t = 1; t <= 24; ++t) EXPECT_NE(Game::findObstacle(t), nullptr) << int(t);
    // The two list sizes, 10 and 14, add up to the 24 ids looked up above, so a new row may mean
    // changing several of these numbers.
    EXPECT_EQ(Game::findHolidayDecorationTable().size(), 10u);
    EXPECT_EQ(Game::findObstacleTable().size(), 14u);
    EXPECT_GE(Game::getDecorationTable().size(), 3u);

    for (auto& [key, q] : Game::getQuestTable()) {
        // A QStoryId of 0 means the quest has no story. Any other id needs at least dialogue step
        // 1.
        if (q->QStoryId) {
            EXPECT_NE(Game::findStory(q->QStoryId, 1), nullptr) << q->QId;
        }
        // Requires the node before this one. As the check runs for each row, a chain cannot have a
        // gap: node 3 needs node 2, whose own row needs node 1.
        if (q->QNode > 1) {
            EXPECT_NE(Game::findQuest(q->QId, q->QNode - 1), nullptr) << q->QId;
        }
        // QSteps is the raw text and Steps its parsed form, so a text that yields no steps means
        // the parser did not understand it.
        if (q->QSteps[0]) {
            EXPECT_FALSE(q->Steps.empty()) << q->QId;
        }
    }
    EXPECT_NE(Game::findQuest(1, 1), nullptr);
    for (auto& [key, s] : Game::getQuestStoryTable()) {
        // The row states how many dialogue steps its story has, and each number from 1 to that
        // count must have a row.
        for (uint32_t step = 1; step <= s->QDialogueStepCount; ++step)
            EXPECT_NE(Game::findStory(s->QStoryId, step), nullptr);
    }
    // True means the text is acceptable and false that it was refused, the reverse of what the
    // name may suggest.
    EXPECT_FALSE(Game::checkSensitive("fuck you"));
    EXPECT_TRUE(Game::checkSensitive("village"));

    for (uint32_t level = 1; level <= 50; ++level) EXPECT_GT(Game::findNextLevelExp(level), 0u) << level;
    // Moves the first score from 7000 to 12994 in steps of 37 against a fixed 10000, so
    // differences of both signs must find a row. The sum is made in int before the cast and stays
    // positive.
    for (int d = -3000; d < 3000; d += 37) {
        EXPECT_NE(Game::findBattlePoint(static_cast<uint32_t>(10000 + d), 10000u), nullptr) << d;
    }
}

// The animation files the client carries (spriteBin/): families with their numbered variants and
// single files. Every building, troop, hero and obstacle row must name one of them.
bool isAnimationFile(const std::string& name) {
    // Maps a family name to its highest variant number, counting from 1. A new variant needs the
    // number raised here, or rows naming it fail.
    static const std::map<std::string, int> families = {{"AirDefense", 8},
                                                        {"ArcherTower", 11},
                                                        {"Archer", 4},
                                                        {"ArmyCamp", 8},
                                                        {"BalloonGoblin", 4},
                                                        {"Barbarian", 4},
                                                        {"Barrack", 10},
                                                        {"Cannon", 11},
                                                        {"ClanCastle", 5},
                                                        {"ElixirCollector", 11},
                                                        {"ElixirStorage", 11},
                                                        {"GoldCollector", 11},
                                                        {"GoldStorage", 11},
                                                        {"Hall", 10},
                                                        {"Laboratory", 8},
                                                        {"Mortar", 8},
                                                        {"TeslaTower", 7},
                                                        {"Wall", 11},
                                                        {"WizardTower", 7},
                                                        {"XBow", 4},
                                                        {"Giant", 4},
                                                        {"Goblin", 4},
                                                        {"Tolvak", 4},
                                                        {"WallBreaker", 4},
                                                        {"Wizard", 4},
                                                        {"Healer", 1},
                                                        {"Farmer", 1},
                                                        {"Spirite", 1},
                                                        {"ObstacleStone", 3},
                                                        {"ObstacleTree", 3},
                                                        {"DandelionBomb", 1},
                                                        {"PumpkinBombGroup", 1},
                                                        {"PumpkinBombSingle", 1},
                                                        {"VinesTrap", 1}};
    // Names compared whole, with no variant number behind them.
    static const std::set<std::string> singles = {
        "Hero",           "HeroDoRuVen", "HeroNeBoDar", "HeroFenTor", "HeroKoTaMir",     "HeroPavoLoSet",
        "Christmas",      "Halloween",   "NationalDay", "SinglesDay", "ThanksgivingDay", "TheSpringFestival",
        "Valentine'sDay", "Falsework",   "ghost",       "Hut",        "Relic",           "tombstone"};
    if (singles.count(name)) return true;
    size_t us = name.rfind('_');
    // Demands exactly two characters after the last underscore. Wall_03 has the underscore at 4
    // and a size of 7, so it goes on; Wall_3 is refused.
    if (us == std::string::npos || name.size() != us + 3) return false;
    auto it = families.find(name.substr(0, us));
    // atoi gives 0 when no digits lead the text, which the lower bound then rejects. Wall_12 gives
    // 12, above the 11 listed for Wall, and fails. The iterator is tested first, so it->second is
    // not read for an unknown family.
    int n = std::atoi(name.c_str() + us + 1);
    return it != families.end() && n >= 1 && n <= it->second;
}

TEST_F(ShippedTables, PicturesNameShippedAnimationFiles) {
    // An empty name fails isAnimationFile, so these checks also prove that each picture column is
    // filled, including Relic.
    for (auto& [key, b] : Game::getBuildingTable()) {
        EXPECT_TRUE(isAnimationFile(b->Sprite)) << b->Sprite;
        EXPECT_TRUE(isAnimationFile(b->Relic)) << b->Relic;
    }
    for (auto& [key, c] : Game::getCharacterTable())
        EXPECT_TRUE(isAnimationFile(c->Animation)) << c->Animation;
    for (auto& [key, h] : Game::getHeroTable()) EXPECT_TRUE(isAnimationFile(h->Animation)) << h->Animation;
    for (auto& o : Game::findObstacleTable()) EXPECT_TRUE(isAnimationFile(o->SpriteName)) << o->SpriteName;
    for (auto& o : Game::findHolidayDecorationTable())
        EXPECT_TRUE(isAnimationFile(o->SpriteName)) << o->SpriteName;
    for (auto& [id, d] : Game::getDecorationTable()) EXPECT_TRUE(isAnimationFile(d->Sprite)) << d->Sprite;
}

TEST_F(ShippedTables, TextsArriveAsUtf8) {
    // The expected name is written as UTF-8 bytes, three for each character, so the comparison
    // does not depend on the encoding of this source file.
    EXPECT_STREQ(Game::findBuilding(1, 1)->Name, "\xE5\xA4\xA7\xE6\x9C\xAC\xE8\x90\xA5");  // 大本营
    EXPECT_STREQ(Game::findBuilding(1, 1)->getName(), Game::findBuilding(1, 1)->Name);
}

TEST_F(ShippedTables, ASecondLoadReplacesTheRows) {
    // The sizes are taken before the reload. Were rows added to the old ones instead of replacing
    // them, the counts would differ afterwards.
    size_t buildings = Game::getBuildingTable().size();
    size_t quests = Game::getQuestTable().size();
    engine::setStderrLogging(false);
    EXPECT_EQ(Game::loadGameTables("CSV"), 25);
    engine::setStderrLogging(true);
    EXPECT_EQ(Game::getBuildingTable().size(), buildings);
    EXPECT_EQ(Game::getQuestTable().size(), quests);
}

}  // namespace
