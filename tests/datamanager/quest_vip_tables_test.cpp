/*
 * Checks how the quest, dialogue, word-filter and VIP loaders turn small CSV files into lookup
 * tables. Each fixture test writes a file from column names, column types and rows, runs the
 * loader, and then queries the result through the find functions, often beside the captured log.
 * The expected values pin down what happens to empty cells, whose rule differs between the tables,
 * and to rejected and duplicate rows. The loaded tables are global state that outlives a test, so
 * the fixture purges them each time.
 */
#include <gtest/gtest.h>

#include "DataManager/QuestTable.h"
#include "DataManager/VIPTable.h"
#include "fixture.h"

namespace {

using tabletest::TableTest;

class QuestTables : public TableTest {
protected:
    // All five purges run whichever tables the test loaded, so the next test starts empty.
    // WordFilter depends on this, since it first expects that no word list exists.
    void TearDown() override {
        Game::purgeQuestTable();
        Game::purgeQuestDialogueTable();
        Game::purgeSensitiveTable();
        Game::purgeVIPTable();
        Game::purgeVIPDescTable();
        TableTest::TearDown();
    }
};

TEST_F(QuestTables, NodesTypesAndSteps) {
    table("quest.csv", "QId,QType,QNode,QConditionType,QConditionId,QRewardResTypeA,QSteps,QNote",
          "int,string,int,string,string,string,string,string",
          {"1,newbie,,end_build_building,gold_collector,Gold,ui_button_shop;;shop_throne;,n",
           ",,2,battle,,barbarian,ui_button_shop;bogus;shop_wall,n", "2,weekly,1,battle,,Gold,,n",
           "3,trunk,1,point,hall,Exp,,n"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadQuestTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid quest entry\n"));
    EXPECT_EQ(log.count("missing field:", true), 4u);  // the QNote cell of every data row

    Game::QuestEntry* first = Game::findQuest(1, 1);  // empty QNode with column 1 filled: node 1
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->QType, 2u);
    EXPECT_EQ(first->QConditionType, 5u);
    EXPECT_EQ(first->QConditionId, 3u);
    EXPECT_EQ(first->QRewardResTypeA, 100u);
    // Empty parts between and after the semicolons are skipped, so ui_button_shop;;shop_throne;
    // gives just the two numbers 1 and 3.
    EXPECT_EQ(first->Steps, (std::vector<uint32_t>{1, 3}));

    Game::QuestEntry* second = Game::findQuest(1, 2);  // continuation row: same quest, type kept
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->QType, 2u);
    EXPECT_EQ(second->QConditionId, 0u);     // rule E: cleared
    EXPECT_EQ(second->QRewardResTypeA, 1u);  // a troop word
    // The list starts afresh for this row instead of extending the 1 and 3 above. The word bogus
    // is reported with its whole cell, and shop_wall after it adds nothing.
    EXPECT_EQ(second->Steps, (std::vector<uint32_t>{1}));
    EXPECT_TRUE(log.contains("########## error quest step:ui_button_shop;bogus;shop_wall ##########"));

    // The row 2,weekly,1 is not stored: weekly is the one word in it that no accepted row uses.
    // Loading goes on with the row after it.
    EXPECT_EQ(Game::findQuest(2, 1), nullptr);
    EXPECT_EQ(Game::findQuest(3, 1)->QConditionId, 1u);
}

TEST(QuestSteps, ParseAppends) {
    std::vector<uint32_t> steps{99};
    // Parsing adds to the end of the vector and leaves the 99 in place, so a caller that wants the
    // steps of one cell alone has to pass an empty vector.
    Game::parse_quest_step("hero_train;ui_button_pray", steps);
    EXPECT_EQ(steps, (std::vector<uint32_t>{99, 30, 5}));
}

TEST_F(QuestTables, PartsWiderThanSixteenBitsFindNothing) {
    table("quest.csv", "QId,QType,QNode", "int,string,int", {"1,newbie,2", "2,weekly,1"});
    table("quest_dialogue.csv", "QStoryId,QDialogueStep", "int,int", {"1,2", "2,1"});
    ASSERT_TRUE(Game::loadQuestTable("CSV"));
    ASSERT_TRUE(Game::loadQuestDialogueTable("CSV"));
    ASSERT_NE(Game::findQuest(1, 2), nullptr);
    // The id sits in the upper 16 bits of the key, so (1, 2) becomes 0x10002. ORing the wide part
    // 0x10002 into id 1 gives the same number, which is why the width has to be checked before
    // packing.
    ASSERT_NE(Game::findStory(1, 2), nullptr);
    // Each of these packs to the key of one of the rows above.
    EXPECT_EQ(Game::findQuest(1, 0x10002), nullptr);
    // In 32 bits, 0x10001 shifted left by 16 loses its top bit and leaves 0x10000, which with node
    // 2 is 0x10002 again.
    EXPECT_EQ(Game::findQuest(0x10001, 2), nullptr);
    EXPECT_EQ(Game::findQuest(0, 0x20001), nullptr);
    EXPECT_EQ(Game::findStory(1, 0x10002), nullptr);
    EXPECT_EQ(Game::findStory(0, 0x20001), nullptr);
}

TEST_F(QuestTables, DialogueContinuationKeepsTheSpeakers) {
    table("quest_dialogue.csv",
          "QStoryId,QDialogueStepCount,QDialogueStep,QDialogueLeftPeople,QDialogueRightPeople,"
          "QDialoguePeople,QDialogueContent",
          "int,int,int,string,string,string,string",
          {"1,2,1,spirite,kotamir,spirite,Hello", ",,2,,,kotamir,Bye", "0,1,1,a,b,c,d", "1,2,2,x,x,x,dup"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadQuestDialogueTable("CSV"));
    EXPECT_TRUE(log.contains("found invalid quest dialogue entry\n"));
    EXPECT_TRUE(log.contains("duplicate quest dialogue id:1\n"));
    Game::QuestStoryEntry* s = Game::findStory(1, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->QStoryId, 1);
    EXPECT_EQ(s->QDialogueLeftPeople, 1u);
    EXPECT_EQ(s->QDialogueRightPeople, 4u);
    EXPECT_EQ(s->QDialoguePeople, 4u);
    // The later row 1,2,2 is only reported as a duplicate; its text dup does not replace the line
    // stored first.
    EXPECT_EQ(s->QDialogueContent, "Bye");
    EXPECT_EQ(Game::findStory(1, 3), nullptr);
}

TEST_F(QuestTables, WordFilter) {
    EXPECT_TRUE(Game::checkSensitive("anything"));  // no list: every text passes
    table("sensitive.csv", "name", "string", {"Bad", "", "ugly"});
    ASSERT_TRUE(Game::loadSensitiveTable("CSV"));
    // The blank row is dropped. Kept as an empty word, it would be found inside every text and
    // reject them all.
    EXPECT_EQ(Game::getSensitiveTable().size(), 2u);
    struct Case {
        const char* text;
        bool ok;
    };
    // Spaces in the text are ignored and a word matches anywhere inside it, but letter case
    // counts: the list holds Bad, so bad and BAD pass.
    for (const Case& c : std::vector<Case>{{"B a d", false},
                                           {"Bad", false},
                                           {"xxBadxx", false},
                                           {"bad", true},
                                           {"BAD", true},
                                           {"", true},
                                           {"u g l y name", false},
                                           {"fine", true}}) {
        EXPECT_EQ(Game::checkSensitive(c.text), c.ok) << c.text;
    }
    EXPECT_TRUE(Game::checkSensitive(nullptr));
}

TEST_F(QuestTables, VipRowsCopyAndDuplicates) {
    table("vip.csv", "Level,Gem,Population,AutoArmy,BuyId,ExtraRewardGold,VipName",
          "int,int,int,boolean,int,float,string",
          {"1,10,5,false,101,0.05,One", "2,20,10,true,102,0.1,Two", "0,99,99,true,1,1,Zero",
           "3,30,,,103,,Three", "3,31,16,,104,,Three again", ",,,,,,", "4,40,,,105,,Four",
           "abc,1,1,true,1,1,x"});
    engine::LogCapture log;
    ASSERT_TRUE(Game::loadVIPTable("CSV"));
    EXPECT_EQ(Game::findVIP(0), nullptr);
    EXPECT_TRUE(log.contains("found invalid vip entry\n"));
    EXPECT_TRUE(log.contains("duplicate vip level:3\n"));
    EXPECT_EQ(log.count("found invalid vip entry\n", false), 2u);  // "abc" reads as 0
    Game::VIPEntry* three = Game::findVIP(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Gem, 30u);
    EXPECT_EQ(three->Population, 10u);  // copied from level 2: the zero row was not remembered
    EXPECT_EQ(three->AutoArmy, 1u);     // empty, column 1 filled: still kept
    EXPECT_FLOAT_EQ(three->ExtraRewardGold, 0.1f);
    // The stored level 3 holds 10, so the 16 shows that a duplicate row, though not stored, is
    // still the one later empty cells copy from.
    EXPECT_EQ(Game::findVIP(4)->Population, 16u);  // copied from the duplicate level-3 row
    // Levels 1 to 4 remain. The zero row, the second level 3, the blank row and abc add no entry.
    EXPECT_EQ(Game::findVIPTable().size(), 4u);
}

TEST_F(QuestTables, VipDescriptionLines) {
    table("vip-text.csv", "Level,DescPrefix,DescReward,DescSuffix", "int,string,string,string",
          {"2,a,b,c", ",d,e,", "2,f,g,", "0,x,y,z", "1,h,i,j"});
    ASSERT_TRUE(Game::loadVIPDescTable("CSV"));
    auto lines = Game::findVIPDesc(2);
    // Unlike in the VIP table, a repeated level is no duplicate here: each row is one more line of
    // that level, in file order.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0]->getDesc(0), "a");
    EXPECT_STREQ(lines[1]->getDesc(1), "e");
    EXPECT_STREQ(lines[1]->getDesc(2), "c");  // continuation: the suffix above
    EXPECT_STREQ(lines[2]->getDesc(2), "");   // column 1 filled: cleared
    EXPECT_EQ(lines[0]->getDesc(3), nullptr);
    EXPECT_EQ(lines[0]->getDesc(-1), nullptr);
    EXPECT_TRUE(Game::findVIPDesc(5).empty());
    EXPECT_EQ(Game::findVIPDescTable().size(), 4u);
}

TEST_F(QuestTables, VipNamesAreConvertedAndCut) {
    // 20 two-byte GB2312 characters become 60 bytes of UTF-8: cut to 31 at a character boundary.
    std::string gb;
    // Fifteen characters take 30 bytes in GB2312 and 45 in UTF-8, three each. Ten whole characters
    // fill 30 of the 31 bytes that fit, and the last one stays free rather than hold part of an
    // eleventh.
    for (int i = 0; i < 15; ++i) gb += "\xD6\xD0";  // 中
    table("vip.csv", "Level,VipName,CardName", "int,string,string", {"1," + gb + ",\xCE\xC4"});
    ASSERT_TRUE(Game::loadVIPTable("CSV"));
    std::string name = Game::findVIP(1)->VipName;
    EXPECT_EQ(name.size(), 30u);
    EXPECT_EQ(name.substr(0, 3), "\xE4\xB8\xAD");
    EXPECT_STREQ(Game::findVIP(1)->CardName, "\xE6\x96\x87");  // 文
}

}  // namespace
