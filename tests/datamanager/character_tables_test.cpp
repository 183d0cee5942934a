/*
 * Checks the loaders and lookups for characters, spells, heroes and hero spells against small CSV
 * tables. The tables differ in how level 0 is answered, in what an empty cell means and in what
 * makes a row unique, and the tests pin those differences. The loaded rows are global state, so
 * each test ends by purging them, and a LogCapture is placed ahead of the call whose message it
 * checks.
 */
#include <gtest/gtest.h>

#include "DataManager/CharacterTable.h"
#include "fixture.h"

namespace {

using tabletest::TableTest;

class CharacterTables : public TableTest {
protected:
    void TearDown() override {
        Game::purgeCharacterTable();
        Game::purgeHeroTable();
        Game::purgeSpellTable();
        Game::purgeHeroSpellTable();
        TableTest::TearDown();
    }
};

// Level 0 is a miss here, while buildings and spells answer it with level 1.
TEST_F(CharacterTables, CharactersNeedTheirExactLevel) {
    table("characters.csv", "TID,Level,Hitpoints,IsFlying,AirTargets,Animation",
          "string,int,int,boolean,boolean,string",
          {"TID_BARBARIAN,1,45,false,false,Barbarian_01", ",2,52,,,Barbarian_02", ",3,,,,", ",4,,,,",
           ",5,,,,", ",6,,,,", "TID_HEALER,1,500,TRUE,false,Healer_01"});
    ASSERT_TRUE(Game::loadCharacterTable("CSV"));
    EXPECT_EQ(Game::findCharacter(1, 0), nullptr);
    ASSERT_NE(Game::findCharacter(1, 1), nullptr);
    // Levels 3 to 6 are blank, so each copies the row above it and the values of level 2 travel
    // down to level 6.
    EXPECT_EQ(Game::findCharacter(1, 6)->Hitpoints, 52);
    EXPECT_STREQ(Game::findCharacter(1, 6)->Animation, "Barbarian_02");
    EXPECT_EQ(Game::getCharacterTopLevel(1), 6);
    EXPECT_EQ(Game::getCharacterTopLevel(8), 1);
    // A type without rows also gives 1, so this result does not prove that the type exists.
    EXPECT_EQ(Game::getCharacterTopLevel(4), 1);  // absent type
    // The cell holds TRUE in capitals; boolean cells accept that as well as the lower-case form.
    EXPECT_TRUE(Game::unitTypeIsFlying(Game::kUnitHealer, 1));
    EXPECT_FALSE(Game::unitTypeIsFlying(Game::kUnitBarbarian, 3));
    engine::LogCapture log;
    EXPECT_FALSE(Game::unitTypeIsFlying(Game::kUnitDragon, 1));  // missing row: failed check, false
    EXPECT_TRUE(log.contains("engine_assert", true) || log.contains("function:unitTypeIsFlying"));
    EXPECT_EQ(Game::getCharacterEntry(Game::kUnitBarbarian, 2), Game::findCharacter(1, 2));
    // A type wider than 16 bits packs to the barbarian's key; it names no row.
    EXPECT_EQ(Game::findCharacter(1 + 0x10000, 2), nullptr);
    // -0xffff is 0xFFFF0001 as an unsigned 32-bit value. Its low 16 bits are 1, the barbarian's
    // type, so a key built without a range check would find his row.
    EXPECT_EQ(Game::getCharacterEntry(static_cast<Game::UnitType>(-0xffff), 2), nullptr);
}

TEST_F(CharacterTables, EmptySpellTableAnswersAsAMiss) {
    EXPECT_FALSE(Game::loadSpellTable("CSV"));
    EXPECT_EQ(Game::findSpell(1, 0), nullptr);
    EXPECT_EQ(Game::findSpell(3, 2), nullptr);
    EXPECT_EQ(Game::getSpellTopLevel(1), 1);
}

// The table has no type column: SpellType comes from the English name, 1 for LightningStorm and 4
// for Jump. An unknown name such as Bogus adds no row.
TEST_F(CharacterTables, SpellLevelZeroIsLevelOne) {
    table("spells.csv", "English Name,Level,Damage,Name,Tips1", "string,int,int,string,string",
          {"LightningStorm,1,150,Thunder,t", ",2,180,,", ",3,,,", "Jump,1,0,Leap,j", "Bogus,1,1,x,y"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadSpellTable("CSV"));
    ASSERT_NE(Game::findSpell(1, 0), nullptr);
    EXPECT_EQ(Game::findSpell(1, 0), Game::findSpell(1, 1));
    // The level 3 row leaves Damage empty and takes 180 from level 2, not 150 from level 1.
    EXPECT_EQ(Game::findSpell(1, 3)->Damage, 180);
    EXPECT_EQ(Game::findSpell(1, 3)->SpellType, 1);
    EXPECT_STREQ(Game::findSpell(1, 3)->EnglishName, "LightningStorm");
    EXPECT_EQ(Game::findSpell(4, 1)->SpellType, 4);
    EXPECT_EQ(Game::getSpellTopLevel(1), 3);
    EXPECT_EQ(Game::getSpellTopLevel(4), 1);
    EXPECT_EQ(Game::findSpell(1 + 0x10000, 2), nullptr);
    EXPECT_STREQ(Game::findSpell(1, 2)->getName(), "Thunder");
    EXPECT_STREQ(Game::findSpell(1, 2)->getTips(), "t");
    // Three levels of LightningStorm and one of Jump.
    EXPECT_EQ(Game::getSpellTable().size(), 4u);
}

TEST_F(CharacterTables, HeroColumnRules) {
    // Icon is cleared by an empty cell (E), Damage keeps the row above (N), the names follow the
    // continuation rule (C).
    table("hero.csv", "Id,Level,Damage,Icon,EnglishName,IsFlying", "int,int,int,string,string,boolean",
          {"1,1,100,icon_a,PavoLoSet,false", ",2,,,,", "1,3,,icon_c,,", "4,1,80,icon_k,KoTaMir,true",
           ",2,90,icon_k,,false"});
    ASSERT_TRUE(Game::loadHeroTable("CSV"));
    Game::HeroEntry* l2 = Game::findHero(1, 2);
    ASSERT_NE(l2, nullptr);
    EXPECT_STREQ(l2->Icon, "");
    EXPECT_EQ(l2->Damage, 100);
    EXPECT_STREQ(l2->EnglishName, "PavoLoSet");
    Game::HeroEntry* l3 = Game::findHero(1, 3);
    ASSERT_NE(l3, nullptr);
    // The row "1,3,,icon_c,," gives its id again. That ends the continuation for the names but has
    // no effect on Damage, which still comes from level 2.
    EXPECT_EQ(l3->Damage, 100);         // N: kept although column 1 is filled
    EXPECT_STREQ(l3->EnglishName, "");  // C with column 1 filled: cleared
    EXPECT_STREQ(l3->Icon, "icon_c");
    // Level 30 would not matter: the level-1 row decides.
    EXPECT_TRUE(Game::heroTypeIsFlying(Game::kHeroKoTaMir, 30));
    EXPECT_FALSE(Game::findHero(4, 2)->IsFlying);
    // Level 2 of this hero has its own row saying false, as checked above, yet the answer is true
    // because the level passed in does not choose the row.
    EXPECT_TRUE(Game::heroTypeIsFlying(Game::kHeroKoTaMir, 2));
}

TEST_F(CharacterTables, EveryHeroMapHoldsTheLowestLevel) {
    std::string rows;
    std::vector<std::string> lines;
    for (int hero = 1; hero <= 5; ++hero) {
        for (int level = 1; level <= 40; ++level) {
            lines.push_back(std::to_string(hero) + "," + std::to_string(level) + "," +
                            std::to_string(hero * 1000 + level));
        }
    }
    // Four lines precede the data: names, types and two whose content does not matter. This text
    // is put together by hand because the rows are generated.
    std::string text = "Id,Level,Maxhp\nint,int,int\nx\nx\n";
    for (auto& l : lines) text += l + "\n";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the load.
    std::ofstream(root_ / "res" / "CSV" / "hero.csv", std::ios::binary) << text;
    ASSERT_TRUE(Game::loadHeroTable("CSV"));
    EXPECT_EQ(Game::getHeroTable().size(), 200u);
    const auto& every = Game::enumEveryHero();
    ASSERT_EQ(every.size(), 5u);
    for (auto& [type, entry] : every) {
        EXPECT_EQ(entry->Level, 1);
        // Maxhp was written as hero * 1000 + level, so hero 3 must show 3001. That proves the
        // entry is level 1 of the right hero and not just some level 1 row.
        EXPECT_EQ(entry->Maxhp, static_cast<int32_t>(type * 1000 + 1));
    }
    Game::purgeHeroTable();
    // The map is derived from the hero table and has to be emptied with it.
    EXPECT_TRUE(Game::enumEveryHero().empty());
}

// The level is not part of the key, so the second Fury row counts as a duplicate even though its
// level differs. It is logged and the first row stays, with 100 and not 200.
TEST_F(CharacterTables, HeroSpellsAreKeyedByBaseIdAlone) {
    table("spell.csv", "Baseid,Name,EnglishName,Level,UpgradeExp", "int,string,string,int,int",
          {"1,a,Fury,1,100", "1,b,Fury,2,200", "2,c,Gale,1,150"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadHeroSpellTable("CSV"));
    EXPECT_TRUE(log.contains("duplicate spell id:1, level:2\n"));
    ASSERT_NE(Game::findHeroSpell(1), nullptr);
    EXPECT_EQ(Game::findHeroSpell(1)->UpgradeExp, 100u);
    EXPECT_EQ(Game::findHeroSpell(2)->UpgradeExp, 150u);
}

}  // namespace
