// Shop, reward and announcement tables ("card.csv", "shields.csv", "treasure.csv",
// "android_pay.csv", "lottery.csv", "login_reward.csv", "charge_reward.csv", "announcement.csv",
// and the readers of "league.csv" and of the VIP experience levels in "vip.csv").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Base/TimeUtil.h"

namespace Game {

// Only pointers to the context appear here, so users of these tables need not include the CSV
// loader.
struct context_event;

struct CardEntry {
    // One byte, so ids run from 0 to 255 although CardTable has 32-bit keys; storeInt would narrow
    // a cell of 300 to 44.
    uint8_t Id = 0;
    uint8_t Type = 0;  // 1 "pro", 2 "exp"
    char EnglishName[32] = {};
    // Capacity is in bytes and includes the terminator: 31 are usable, so ten Chinese characters
    // at three UTF-8 bytes each take 30. copyCut drops the excess.
    char ChineseName[32] = {};
    uint32_t Exp = 0;
    uint32_t CostElixir = 0;
    uint32_t CostGemDouble = 0;
    uint32_t ExtraDamage = 0;
    uint32_t ExtraHitPoint = 0;
    uint32_t ExtraDamageResource = 0;
    uint32_t ExtraDamageDefense = 0;
    uint32_t ExtraDamageHero = 0;
    uint32_t CanSell = 0;
    uint32_t Price = 0;
    char Icon[64] = {};

    const char* getName() const;
};

// There is no id field, so a shield is looked up by its duration. When two entries last equally
// long, findShield gives the one nearer the front of the vector.
struct ShieldEntry {
    char EnglishName[32] = {};
    char Name[32] = {};
    // findShield compares in this unit: an 8 hour shield is found with 28800, not with 8.
    uint32_t TimeH = 0;  // seconds: the cell gives hours
    uint32_t Diamonds = 0;
    char IconSWF[64] = {};

    const char* getName() const;
};

struct TreasureEntry {
    char EnglishName[32] = {};
    char Name[32] = {};
    uint8_t SellResource = 0;
    uint32_t SellPercentage = 0;
    uint8_t CostResource = 0;

    const char* getName() const;
};

struct AndroidPayEntry {
    uint32_t CostMoney = 0;
    char EnglishName[32] = {};
    char Name[32] = {};
    uint32_t BuyId = 0;
    char LocalDesc[1024] = {};
    uint32_t BuyGemNumber = 0;
    uint32_t ShopShow = 0;
    char Identifier[32] = {};
    char Icon[1024] = {};

    const char* getName() const;
    uint32_t get_cost_money() const { return CostMoney; }
    // Changes the record itself. On a record reached through getAndroidPayTable this alters the
    // table's own entry, so later readers see the new amount.
    void set_cost_money(uint32_t money) { CostMoney = money; }
};

struct LotteryEntry {
    uint32_t Id = 0;
    char EnglishName[32] = {};
    char ChineseName[32] = {};
    // Signed, so a cell of -1 stays -1 instead of becoming 4294967295.
    int32_t RewardId = 0;
    uint32_t RewardType = 0;
    int32_t RewardStar = 0;
    int32_t RewardNumber = 0;
    uint32_t SchemeId = 0;
    char Icon[64] = {};
    // Indexes start at 0 while the column names start at 1: "WeightHall_3" belongs to
    // WeightHall[2].
    uint32_t WeightHall[10] = {};  // "WeightHall_1" .. "WeightHall_10"
    char Description[1024] = {};

    const char* getName() const;
};

// Fixed storage without pointers: when a row starts as a copy of the previous one, the lists are
// duplicated with it and nothing is shared between the two records.
struct LoginRewardDay {
    uint32_t count = 0;
    uint32_t reward[10] = {};  // lottery ids
};

struct LoginRewardEntry {
    uint32_t HallLevel = 0;
    // Valid days are 1 to 7, so day 7 is Days[6]; a day of 0 must not reach the subtraction.
    LoginRewardDay Days[7];  // day d (1 to 7) is Days[d - 1]
    // The day lists as text, from which parse_login_reward_days fills Days. It has to be filled
    // before that call.
    char RewardDay[160] = {};
};

// No field identifies a row, so the position in ChargeRewardTable is all that tells entries apart.
struct ChargeRewardEntry {
    uint32_t RewardExpCardId = 0;
    uint32_t RewardExpCardNumber = 0;
    uint32_t RewardProCardId = 0;
    uint32_t RewardProCardNumber = 0;
    uint32_t RewardGem = 0;
    uint32_t RewardHero = 0;
    uint32_t RewardVip = 0;
    uint32_t RewardVipExperience = 0;
};

// Eight 1024-byte texts make a record larger than 8 KB, so keep it on the heap, as
// AnnouncementTable does, and avoid passing it by value.
struct AnnouncementEntry {
    uint8_t Id = 0;
    uint8_t Type = 0;  // 1 notice, 2 activity, 3 activitys
    char AnouncementName[64] = {};
    char StartTime[32] = {};
    // The blank uses one of the 31 usable bytes, leaving 30 for the cell's text. Code comparing
    // this with StartTime must allow for the shift.
    char EndTime[32] = {};  // one blank in front of the cell's text
    char Content[1024] = {};
    char AnnouncementOne[1024] = {};
    char AnnouncementTwo[1024] = {};
    char AnnouncementThree[1024] = {};
    char AnnouncementFour[1024] = {};
    char AnnouncementFive[1024] = {};
    char AnnouncementSix[1024] = {};
    char AnnoucementReward[1024] = {};

    const char* getName() const { return AnouncementName; }
};

// Schedule times are parsed from their text ("sec min hour day month weekday", "*" for any).
struct LeagueEntry {
    Timestamp SignupBeginTime;
    Timestamp SignupEndTime;
    uint32_t SignupCostGold = 0;
    uint32_t SignupCostElixir = 0;
    uint32_t SignupCostGem = 0;
    uint32_t SignupMemberLimit = 0;
    Timestamp FightBeginTime;
    Timestamp FightEndTime;
    uint32_t FightGroupNumber = 0;
    uint32_t FightCountdown = 0;
    // The vectors own heap memory, so this record must be copied and reset by assignment; a memset
    // over it would corrupt them.
    std::vector<uint32_t> RewardGoldPool;
    std::vector<uint32_t> RewardElixirPool;
    std::vector<uint32_t> RewardGemPool;
    std::vector<uint32_t> RewardDivid;
    std::vector<uint32_t> RewardGoldRound;
    std::vector<uint32_t> RewardElixirRound;
    std::vector<uint32_t> RewardGemRound;
    uint32_t PromoteRequireVictory = 0;
    uint32_t DemoteRequireFailure = 0;
};

// A row of the VIP experience reading of "vip.csv".
struct VipLevelRow {
    uint32_t level = 0;
    uint32_t exp = 0;
};

using CardTable = std::map<uint32_t, std::unique_ptr<CardEntry>>;
using ShieldTable = std::vector<std::unique_ptr<ShieldEntry>>;
using TreasureTable = std::vector<std::unique_ptr<TreasureEntry>>;
using AndroidPayTable = std::map<uint32_t, std::unique_ptr<AndroidPayEntry>>;
using LotteryTable = std::map<uint32_t, std::unique_ptr<LotteryEntry>>;
using LoginRewardTable = std::map<uint32_t, std::unique_ptr<LoginRewardEntry>>;
using ChargeRewardTable = std::vector<std::unique_ptr<ChargeRewardEntry>>;
using AnnouncementTable = std::map<uint32_t, std::unique_ptr<AnnouncementEntry>>;

bool loadCardTable(const char* dir);
bool loadShieldTable(const char* dir);
bool loadTreasureTable(const char* dir);
bool loadAndroidPay(const char* dir);
bool loadLotteryTable(const char* dir);
bool loadLoginRewardTable(const char* dir);
bool loadChargeRewardTable(const char* dir);
bool loadAnnouncementTable(const char* dir);
bool loadLeagueTable(const char* dir);
bool loadVipLevelTable(const char* dir);

// The signature matches the row function that loadTable installs in the context. Such a function
// can start with beginRow, which copies the previous record or makes an empty one, and then pass
// the cells through fillRow.
void new_card_callback(context_event* ctx);
void new_shield_callback(context_event* ctx);
void new_treasure_callback(context_event* ctx);
void new_android_pay_callback(context_event* ctx);
void new_lottery_callback(context_event* ctx);
void new_login_reward_callback(context_event* ctx);
void new_charge_reward_callback(context_event* ctx);
void new_announcement_callback(context_event* ctx);
void new_league_callback(context_event* ctx);
void new_viplevel_callback(context_event* ctx);
// The last argument is a slot number, not the slot: ctxSlot turns it into the field. The context
// has 96 slots and fillRow visits 1 to 95. In ColumnSet::setup false means a type mismatch, while
// an unknown column still counts as success.
bool setup_card_entry(context_event* ctx, CardEntry* rec, unsigned slot);
bool setup_shield_entry(context_event* ctx, ShieldEntry* rec, unsigned slot);
bool setup_treasure_entry(context_event* ctx, TreasureEntry* rec, unsigned slot);
bool setup_android_pay_entry(context_event* ctx, AndroidPayEntry* rec, unsigned slot);
bool setup_lottery_entry(context_event* ctx, LotteryEntry* rec, unsigned slot);
bool setup_login_reward_entry(context_event* ctx, LoginRewardEntry* rec, unsigned slot);
bool setup_charge_reward_entry(context_event* ctx, ChargeRewardEntry* rec, unsigned slot);
bool setup_annoucement_entry(context_event* ctx, AnnouncementEntry* rec, unsigned slot);
bool setup_league_entry(context_event* ctx, LeagueEntry* rec, unsigned slot);
bool setup_viplevel_entry(context_event* ctx, VipLevelRow* rec, unsigned slot);
// The tables own their records through unique_ptr, so a record pointer kept by a caller dangles
// once its entry is removed. Drop such pointers before purging or reloading.
void purgeCardTable();
void purgeShieldTable();
void purgeTreasureTable();
void purgeAndroidPayTable();
void purgeLotteryTable();
void purgeLoginRewardTable();
void purgeChargeRewardTable();
void purgeAnnoucementTable();
void purgeLeagueTable();
void purgeVipLevelTable();
// Conversion belongs after loading and once per text, because convertField overwrites the GB2312
// source with UTF-8 and a second pass would read that result as GB2312.
void convert_card_table();
void convert_shield_table();
void convert_treasure_table();
void convert_android_pay_table();
void convert_lottery_table();
void convert_announcement_table();
void dump_res_card_table();
void dump_res_shield_table();
void dump_res_treasure_table();
void dump_android_pay_table();
void dump_res_charge_reward_table();
void dump_res_login_reward_table();
void dump_res_annoucement_table();
void dump_res_league_table();
void dump_res_viplevel_table();
void dump_res_lottery_table();

CardEntry* findCard(uint8_t id);
// The const protects the map, not the records: callers cannot add or remove entries, but can still
// write through the unique_ptr values.
const CardTable& getCardTable();
// The first shield lasting exactly `seconds`.
ShieldEntry* findShield(uint32_t seconds);
const ShieldTable& getShield();
TreasureEntry* findTreasure(uint8_t sellResource, uint32_t percentage);
const TreasureTable& getTreasure();
AndroidPayEntry* findAndroidPay(uint32_t buyId);
const AndroidPayTable& getAndroidPayTable();
LotteryEntry* findLottery(uint32_t id);
// The number of arguments picks the overload, so giving the lookup above a second argument still
// compiles but finds nothing.
LotteryEntry* findLottery(uint32_t, uint32_t);  // always null
const LotteryTable& getLotteryTable();
LoginRewardEntry* findLoginReward(uint32_t hallLevel);
const LoginRewardTable& findLoginRewardTable();
ChargeRewardEntry* getChargeRewardEntry();
AnnouncementEntry* findAnnouncement(uint8_t id);
const AnnouncementTable& getAnnouncementTable();
LeagueEntry* findQuest();  // the league record
bool checkSignupOpen(uint32_t);
bool checkFightOpen(uint32_t);
bool parseSectionArray(std::vector<uint32_t>& list, const char* text);
bool parsePercentageArray(std::vector<uint32_t>& list, const char* text);
uint32_t findNextVipLevelExp(uint32_t level);

// Splits a login-reward day text into the seven day lists of `rec`.
void parse_login_reward_days(LoginRewardEntry* rec);

}  // namespace Game
