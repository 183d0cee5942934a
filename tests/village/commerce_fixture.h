// A home village with the shop's, the quests' and the rewards' tables: a town hall that stores
// 1000 of each resource, army camps of 15 housing space, archers and giants of two levels, the
// shields, packs, cards, VIP levels and store rows, quests, lottery rows and a login-reward row,
// and label texts that are their keys followed by the conversions their callers pass.
#pragma once

#include <string>
#include <vector>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace villagetest {

// What the platform and the build mode were asked: stored settings and new unit views.
class RecordingCommercePlatform final : public Game::VillagePlatformPort, public Game::VillageScenePort {
public:
    // The object installs itself as both global ports, so only one should be alive at a time: a
    // second would take over the ports, and its destructor would clear them for the first as well.
    RecordingCommercePlatform() {
        Game::setVillagePlatform(this);
        Game::setVillageScene(this);
    }
    // The ports hold plain pointers to this object, so they are reset before it goes away.
    ~RecordingCommercePlatform() override {
        Game::setVillagePlatform(nullptr);
        Game::setVillageScene(nullptr);
    }
    void storeUserSetting(const char* key, bool value) override {
        // Key and value are joined into one string, such as "music=true", so a test can compare a
        // whole list of settings at once.
        settings.push_back(std::string(key) + (value ? "=true" : "=false"));
    }
    void buildUnit(Game::Unit* unit) override { unitViews.push_back(unit); }
    std::vector<std::string> settings;
    // These are borrowed pointers, good for checking which units were asked for but not to be
    // followed once a unit is gone.
    std::vector<Game::Unit*> unitViews;
};

class CommerceTest : public ModelTest {
protected:
    // The order matters: the base village comes first, then the files are written, loaded into the
    // tables and followed by the labels, and only then is the town hall built from its table row.
    void SetUp() override {
        ModelTest::SetUp();
        // The building table is emptied before the load below, so that the rows written here are
        // the ones the tests see.
        Game::purgeBuildingTable();
        // Each table has a line of column names, a line of types and two filler lines before its
        // data. A row with an empty TID is a further level of the building above it, so the second
        // town hall row is level 2 with room for 2000.
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,MaxStoredGold,"
                 "MaxStoredElixir,HouseingSpace\n"
                 "string,int,string,int,int,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,1000,1000,0\n"
                 ",2,Town Hall,1200,4,4,2,2,2000,2000,0\n"
                 "TID_BUILDING_HOUSING,1,Army,250,5,5,2,2,0,0,15\n"
                 ",2,Army,250,5,5,2,2,0,0,200\n"
                 "TID_BUILDING_CANNON,1,Defense,420,3,3,2,2,0,0,0\n"
                 ",2,Defense,470,3,3,2,2,0,0,0\n"
                 "TID_BUILDING_BARRACK,1,Army,250,3,3,2,2,0,0,0\n");
        // An archer takes 1 housing space and a giant 5, so a level 1 camp of 15 holds three
        // giants and a fourth does not fit.
        writeRes("CSV/characters.csv",
                 "TID,Level,Hitpoints,Speed,HouseingSpace\nstring,int,int,int,int\nfixture\nfixture\n"
                 "TID_ARCHER,1,200,200,1\n,2,220,200,1\nTID_GIANT,1,800,150,5\n,2,900,150,5\n");
        writeRes("CSV/shields.csv",
                 "EnglishName,Name,TimeH,Diamonds\nstring,string,int,int\nfixture\nfixture\n"
                 "Day,Day,24,100\nWeek,Week,168,250\n");
        writeRes("CSV/treasure.csv",
                 "EnglishName,Name,SellResource,SellPercentage,CostResource\n"
                 "string,string,string,int,string\nfixture\nfixture\n"
                 "g10,g10,Gold,10,Gem\ng50,g50,Gold,50,Gem\ne50,e50,Elixir,50,Gem\n");
        // The exp card sits between the two pro cards, so picking cards by type cannot rely on
        // them being neighbours.
        writeRes("CSV/card.csv",
                 "Id,Type,EnglishName,Price\nint,string,string,int\nfixture\nfixture\n"
                 "1,pro,Power,30\n2,exp,Wisdom,20\n3,pro,Might,40\n");
        writeRes("CSV/android_pay.csv",
                 "CostMoney,EnglishName,BuyId,BuyGemNumber\nint,string,int,int\nfixture\nfixture\n"
                 "6,Pack,101,0\n30,Gold pack,102,300\n");
        // The first two levels name buy ids found in the pay table above, 101 and 102; 999 has no
        // row there, which gives a level whose pack cannot be looked up.
        writeRes("CSV/vip.csv",
                 "Level,BuyId,VipName\nint,int,string\nfixture\nfixture\n"
                 "1,101,One\n2,102,Two\n3,999,Three\n");
        // Quest 1 has two nodes, the second on a row that leaves id, type and name empty. The
        // later quests have one node each and differ in condition. Quest 9 has a second reward
        // with the number 0, and quest 10 leaves its second reward blank.
        writeRes("CSV/quest.csv",
                 "QId,QType,QEnglishName,QNode,QConditionType,QConditionId,QConditionNumber,QRewardResTypeA,"
                 "QRewardResIdA,QRewardResNumberA,QRewardResTypeB,QRewardResIdB,QRewardResNumberB\n"
                 "int,string,string,int,string,string,int,string,int,int,string,int,int\nfixture\nfixture\n"
                 "1,newbie,Build,1,begin_build_building,cannon,2,Gold,0,100,,,\n"
                 ",,,2,end_build_building,cannon,2,Gold,0,100,,,\n"
                 "2,trunk,Camp,1,begin_upgrade_building,cannon,2,Gold,0,100,,,\n"
                 "3,trunk,Level,1,end_upgrade_building,cannon,2,Gold,0,100,,,\n"
                 "4,trunk,Clan,1,join_clan,,0,Gold,0,100,,,\n"
                 "5,trunk,Tidy,1,remove_obstacle,,3,Gold,0,100,,,\n"
                 "6,trunk,Fight,1,attack_victory,,3,Gold,0,100,,,\n"
                 "7,trunk,Format,1,save_troop_format,,0,Gold,0,100,,,\n"
                 "8,trunk,Trophy,1,point,,50,Gold,0,100,,,\n"
                 "9,trunk,Giants,1,battle,,0,giant,1,4,archer,1,0\n"
                 "10,trunk,Archers,1,battle,,0,archer,2,3,,,\n");
        writeRes("CSV/lottery.csv",
                 "Id,EnglishName,RewardId,RewardType,RewardStar,RewardNumber\n"
                 "int,string,int,string,int,int\nfixture\nfixture\n"
                 "1,Giants,4,troop,1,4\n2,Gold,0,gold,0,300\n3,Gems,0,gem,0,5\n4,Card,1,card,0,2\n");
        // The reward column contains a comma itself, so it is quoted to stay a single field.
        writeRes("CSV/login_reward.csv",
                 "HallLevel,RewardDay\nint,string\nfixture\nfixture\n"
                 "1,\"2,1;2;3;4;2;2;2\"\n");
        // A failed load ends the set-up here, and GoogleTest then skips the test body but still
        // runs TearDown, so the purges there can meet tables that were never loaded.
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        ASSERT_TRUE(Game::loadShieldTable("CSV"));
        ASSERT_TRUE(Game::loadTreasureTable("CSV"));
        ASSERT_TRUE(Game::loadCardTable("CSV"));
        ASSERT_TRUE(Game::loadAndroidPay("CSV"));
        ASSERT_TRUE(Game::loadVIPTable("CSV"));
        ASSERT_TRUE(Game::loadQuestTable("CSV"));
        ASSERT_TRUE(Game::loadLotteryTable("CSV"));
        ASSERT_TRUE(Game::loadLoginRewardTable("CSV"));
        std::string xml = "<labels><language name=\"Chinese\">";
        // The value is the key itself, so a shown text tells which label was used. Keys go into
        // the XML unescaped and must not contain quotes, ampersands or angle brackets.
        for (const char* key : kLabels) {
            std::string text = key;
            const std::string k = key;
            // The conversions have to match the callers' arguments in number, type and order: here
            // a count and then a name. A mismatch in a printf-style call is undefined behaviour,
            // not just a wrong text.
            if (k == "HINT_RECEIVE_REWARD_TROOP" || k == "HINT_RECEIVE_REWARD_CARD") {
                text += " %d %s";
            } else if (k.starts_with("HINT_GET") || k == "WARNNING_VIP_RECEIVE_GEM_SUCCESS" ||
                       k == "HINT_RECEIVE_RECEIVE_CARD") {
                text += " %d";
            } else if (k == "HINT_RECEIVE_HERO") {
                text += " %s";
            }
            xml += "<node key=\"" + k + "\" value=\"" + text + "\"/>";
        }
        xml += "</language></labels>";
        ASSERT_TRUE(Game::uiLabelInitFromText(xml));
        hall = build(home, Game::kBuildingTownHall, 0, 0);
        home.record().gem = 1000;
    }
    // The labels and tables added here are released before the base class takes down its own
    // state, the reverse of the set-up, so nothing carries over to the next test.
    void TearDown() override {
        Game::uiLabelDestroy();
        Game::purgeCharacterTable();
        Game::purgeShieldTable();
        Game::purgeTreasureTable();
        Game::purgeCardTable();
        Game::purgeAndroidPayTable();
        Game::purgeVIPTable();
        Game::purgeQuestTable();
        Game::purgeLotteryTable();
        Game::purgeLoginRewardTable();
        ModelTest::TearDown();
    }
    // Gold and elixir as the village counts them (the storages are not consulted).
    void resources(uint32_t capacity, uint32_t gold, uint32_t elixir) {
        // The capacities go in before the amounts, so that the amounts are not set against an
        // older limit.
        home.changeGoldCapacity(capacity);
        home.changeElixirCapacity(capacity);
        home.changeGoldCurrent(gold);
        home.changeElixirCurrent(elixir);
    }
    // The ids of the frames sent, for failure messages.
    std::string sentIds() const {
        std::string ids;
        // The id is in bytes 2 and 3, low byte first, and is printed in decimal: 0x10, 0x04 reads
        // as 1040. A frame too short to hold an id prints a question mark instead of reading past
        // its end.
        for (const Bytes& b : sink.sent) ids += b.size() >= 4 ? std::to_string(b[2] | b[3] << 8) + " " : "? ";
        return ids;
    }
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const Shown& s : ui.shown) texts.push_back(s.kind + ": " + s.text);
        return texts;
    }

    // SetUp creates exactly these labels. A test that reaches another text has to add its key
    // here, and its conversions to the loop in SetUp if the caller passes arguments.
    static constexpr const char* kLabels[] = {"HINT_GOLD_STORAGE_FULL",
                                              "HINT_ELIXIR_STORAGE_FULL",
                                              "HINT_GET_GOLD",
                                              "HINT_GET_ELIXIR",
                                              "HINT_GET_GEM",
                                              "HINT_GET_EXP",
                                              "WARNNING_GEM_NOT_ENOUGH",
                                              "WARNNING_BUY_CARD_FAILURE",
                                              "WARNNING_BUY_VIP_FAILURE",
                                              "WARNNING_BUY_VIP_SUCCESS",
                                              "WARNNING_VIP_RECEIVE_GEM_EXPIRE",
                                              "WARNNING_VIP_RECEIVE_GEM_FAILURE",
                                              "WARNNING_VIP_RECEIVE_GEM_SUCCESS",
                                              "HINT_RECEIVE_REWARD_CARD",
                                              "HINT_RECEIVE_HERO",
                                              "WARNNING_SENSITIVE_CHECK_ERROR",
                                              "PASSPORT_ALREADY_BIND",
                                              "PASSPORT_CURRENT_MATCH",
                                              "WARNNING_RECEIVED_REWARD",
                                              "HINT_NOT_ENOUGH_HOUSEING_SPACE",
                                              "HINT_RECEIVE_REWARD_TROOP",
                                              "HINT_RECEIVE_RECEIVE_CARD",
                                              "WARNNING_RECEIVE_LOGIN_REWARD_ERROR",
                                              "WARNNING_NEED_INPUT_REWARD_CODE",
                                              "WARNNING_USE_REWARD_CODE_ERROR",
                                              "WARNNING_GOLD_NOT_ENOUGH",
                                              "WARNNING_ELIXIR_NOT_ENOUGH"};

    RecordingRequestSink sink;
    RecordingVillageUI ui;
    // As a member it installs the ports before SetUp runs and removes them after TearDown, but
    // before the members of the base class are destroyed.
    RecordingCommercePlatform platform;
    Game::Building* hall = nullptr;
};

// Little-endian bytes of a frame, built field by field.
class FrameBytes {
public:
    // The length is written as given, not computed, so the caller must count the whole frame with
    // these four header bytes: two 32-bit fields make 12.
    FrameBytes(uint16_t length, uint16_t id) {
        u16(length);
        u16(id);
    }
    FrameBytes& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // The wider writers all end in u8, low part first, so the result does not depend on the byte
    // order of the machine: 0x0A0B0C0D becomes 0D 0C 0B 0A.
    FrameBytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    FrameBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    FrameBytes& text(const std::string& s, size_t field) {
        // Always writes exactly the field's size: "Ode" in a field of 5 is followed by two zero
        // bytes, and a longer text is cut without a terminator.
        for (size_t i = 0; i < field; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    Bytes bytes;
};

}  // namespace villagetest
